// onlineform.h - the live view of the inputs: created hidden at start-up and shown on demand.
// Window thread only. Its controls and handlers come with its feature.
#pragma once
#include <QWidget>

class Tonline : public QWidget {
    Q_OBJECT
public:
    explicit Tonline(QWidget* parent = nullptr);
    ~Tonline() override;
};

extern Tonline* online;
