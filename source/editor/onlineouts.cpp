// onlineouts.cpp - the live view of the outputs. Window thread only.
#include "editor/onlineouts.h"

Twinouts* winouts = nullptr;

Twinouts::Twinouts(QWidget* parent) : QWidget(parent, Qt::Window)
{
    winouts = this;
    setObjectName(QStringLiteral("winouts"));
    setAttribute(Qt::WA_QuitOnClose, false);
}

Twinouts::~Twinouts()
{
    if (winouts == this) winouts = nullptr;
}
