// sensor_page_rows.cpp - the grid rows and notification openers of the sensor pages.
#include "editor/pages/sensor_page_rows.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "editor/dialogs/notification_editor.h"
#include "editor/parts/page_layout.h"

QGridLayout* settings_grid_layout()
{
    auto* grid = new QGridLayout;
    grid->setColumnStretch(3, 1);
    return grid;
}

void add_settings_row(QGridLayout* grid, QWidget* page, QWidget* control, QPushButton* opener, bool wide)
{
    // rowCount() gives the next row, so rows are stacked in the order of the calls.
    const int row = grid->rowCount();
    grid->addWidget(caption_label(page, control), row, 0);
    // A wide control spans columns 1 and 2.
    grid->addWidget(control, row, 1, 1, wide ? 2 : 1, Qt::AlignLeft);
    if (opener) grid->addWidget(opener, row, 2, Qt::AlignLeft);
}

QPushButton* notification_opener(QWidget* parent, const char* name)
{
    return named_and_captioned(new QPushButton(parent), name);
}

void edit_notification(const QString& caption, NotificationBlock& block)
{
    // Does nothing while no notification editor window exists.
    if (sendreqwindow) sendreqwindow->edit_notification(caption, block);
}
