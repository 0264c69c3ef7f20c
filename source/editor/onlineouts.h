// onlineouts.h - the live view of the outputs: created hidden at start-up and shown on demand.
// Window thread only. Its controls and handlers come with its feature.
#pragma once
#include <QWidget>

class Twinouts : public QWidget {
    Q_OBJECT
public:
    explicit Twinouts(QWidget* parent = nullptr);
    ~Twinouts() override;
};

extern Twinouts* winouts;
