// onlineform.cpp - the live view of the inputs. Window thread only.
#include "editor/onlineform.h"

Tonline* online = nullptr;

Tonline::Tonline(QWidget* parent) : QWidget(parent, Qt::Window)
{
    online = this;
    setObjectName(QStringLiteral("online"));
    setAttribute(Qt::WA_QuitOnClose, false);
}

Tonline::~Tonline()
{
    if (online == this) online = nullptr;
}
