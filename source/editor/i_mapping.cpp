// i_mapping.cpp - the input allocation window. Window thread only.
#include "editor/i_mapping.h"

Tinp_window* inp_window = nullptr;

Tinp_window::Tinp_window(QWidget* parent) : QWidget(parent, Qt::Window)
{
    inp_window = this;
    setObjectName(QStringLiteral("inp_window"));
    setAttribute(Qt::WA_QuitOnClose, false);
}

Tinp_window::~Tinp_window()
{
    if (inp_window == this) inp_window = nullptr;
}
