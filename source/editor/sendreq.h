// sendreq.h - the notification editor: created hidden at start-up and shown on demand.
// Window thread only. Its controls and handlers come with its feature.
#pragma once
#include <QWidget>

class Tsendreqwindow : public QWidget {
    Q_OBJECT
public:
    explicit Tsendreqwindow(QWidget* parent = nullptr);
    ~Tsendreqwindow() override;
};

extern Tsendreqwindow* sendreqwindow;
