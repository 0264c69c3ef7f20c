// command_pending.h - what the panel commands hand to windows that are built elsewhere: the
// wireless hub's settings after a write, and the SMS console's input and reply box. Window
// thread only.
#pragma once
#include <QString>

// Empties the queue and queues the hub command with the hub page's settings.
void send_hub_settings();
// The text of the SMS console's sms_input.
QString sms_console_input();
// Appends one line, as plain text, to the SMS console's sms_box.
void append_sms_console_line(const QString& line);
