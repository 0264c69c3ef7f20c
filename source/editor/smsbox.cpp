// smsbox.cpp - the SMS console. Window thread only.
#include "editor/smsbox.h"

Tvirtualsms* virtualsms = nullptr;

Tvirtualsms::Tvirtualsms(QWidget* parent) : QWidget(parent, Qt::Window)
{
    virtualsms = this;
    setObjectName(QStringLiteral("virtualsms"));
    setAttribute(Qt::WA_QuitOnClose, false);
}

Tvirtualsms::~Tvirtualsms()
{
    if (virtualsms == this) virtualsms = nullptr;
}
