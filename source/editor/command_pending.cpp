// command_pending.cpp - stand-ins for the views the panel commands reach and whose windows are
// built with their own features: the SMS console. Each moves into its window's file with that
// window.
#include "editor/command_pending.h"
#include "editor/glowny.h"

QString sms_console_input() { return {}; }

void append_sms_console_line(const QString&) {}
