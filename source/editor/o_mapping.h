// o_mapping.h - the output allocation window: created hidden at start-up and shown on demand.
// Window thread only. Its controls and handlers come with its feature.
#pragma once
#include <QWidget>

class Tout_window : public QWidget {
    Q_OBJECT
public:
    explicit Tout_window(QWidget* parent = nullptr);
    ~Tout_window() override;
};

extern Tout_window* out_window;
