// sendreq.cpp - the notification editor. Window thread only.
#include "editor/sendreq.h"

// Points to the one editor: the constructor sets it and the destructor clears it.
Tsendreqwindow* sendreqwindow = nullptr;

Tsendreqwindow::Tsendreqwindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    sendreqwindow = this;
    setObjectName(QStringLiteral("sendreqwindow"));
    // Closing this window does not quit the application.
    setAttribute(Qt::WA_QuitOnClose, false);
}

Tsendreqwindow::~Tsendreqwindow()
{
    // Cleared only while it still points here, so a newer editor's pointer is left alone.
    if (sendreqwindow == this) sendreqwindow = nullptr;
}
