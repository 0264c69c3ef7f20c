// command_pending.h - what the panel commands hand to windows that are built elsewhere: the SMS
// console's input and reply box. Window thread only.
#pragma once
#include <QString>

// The text of the SMS console's sms_input.
QString sms_console_input();
// Appends one line, as plain text, to the SMS console's sms_box.
void append_sms_console_line(const QString& line);
