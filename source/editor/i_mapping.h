// i_mapping.h - the input allocation window: created hidden at start-up and shown on demand.
// Window thread only. Its controls and handlers come with its feature.
#pragma once
#include <QWidget>

class Tinp_window : public QWidget {
    Q_OBJECT
public:
    explicit Tinp_window(QWidget* parent = nullptr);
    ~Tinp_window() override;
};

extern Tinp_window* inp_window;
