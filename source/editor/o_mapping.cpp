// o_mapping.cpp - the output allocation window. Window thread only.
#include "editor/o_mapping.h"

Tout_window* out_window = nullptr;

Tout_window::Tout_window(QWidget* parent) : QWidget(parent, Qt::Window)
{
    out_window = this;
    setObjectName(QStringLiteral("out_window"));
    setAttribute(Qt::WA_QuitOnClose, false);
}

Tout_window::~Tout_window()
{
    if (out_window == this) out_window = nullptr;
}
