// sensor_page_rows.h - what the temperature and analog input pages share: their grid of caption,
// control and notification opener, and the opening of the notification editor on one block.
// Window thread only.
#pragma once

class QGridLayout;
class QPushButton;
class QString;
class QWidget;
struct NotificationBlock;

// A grid whose fourth column takes the spare width, so the three before it stay together.
QGridLayout* settings_grid_layout();

// A row of the grid: the control's caption, the control, and an opener when it has one; a control
// without an opener may take the opener's column as well.
void add_settings_row(QGridLayout* grid, QWidget* page, QWidget* control, QPushButton* opener = nullptr,
                      bool wide = false);

// A button named `name` and captioned "Tokno.<name>" that opens the notification editor.
QPushButton* notification_opener(QWidget* parent, const char* name);

// The notification editor on `block`, under `caption`.
void edit_notification(const QString& caption, NotificationBlock& block);
