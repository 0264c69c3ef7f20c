// smsbox.h - the SMS console: created hidden at start-up and shown on demand.
// Window thread only. Its controls and handlers come with its feature.
#pragma once
#include <QWidget>

class Tvirtualsms : public QWidget {
    Q_OBJECT
public:
    explicit Tvirtualsms(QWidget* parent = nullptr);
    ~Tvirtualsms() override;
};

extern Tvirtualsms* virtualsms;
