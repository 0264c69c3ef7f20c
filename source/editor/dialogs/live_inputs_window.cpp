// live_inputs_window.cpp - the live view of the inputs. Window thread only. The status views draw into
// its grid; the grid keeps every input, so rows made later are drawn at once.
#include "editor/dialogs/live_inputs_window.h"

#include <QHeaderView>
#include <QVBoxLayout>
#include <string>

#include "editor/shell/main_window.h"
#include "views/live_grid.h"
#include "platform/qt/qt_platform.h"
#include "panel/status_frame.h"
#include "platform/texts.h"
#include "views/control_texts.h"

// The one live inputs window. The constructor sets it and the destructor clears it only while it
// still points at this object, so destroying an older window cannot unhook a newer one.
LiveInputsWindow* online = nullptr;

namespace {
constexpr int input_columns = 5;
// Pixel widths of the five grid columns, in column order.
constexpr int input_column_widths[input_columns] = {40, 160, 160, 50, 70};
}

LiveInputsWindow::LiveInputsWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    online = this;
    setObjectName(QStringLiteral("online"));
    // Closing this window alone does not end the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    build_controls();
    // The main window gets the grid so status frames can be drawn into it. The destructor hands
    // back nullptr, so the main window never keeps a pointer to a deleted grid.
    if (main_window_instance) main_window_instance->attach_live_input_grid(online_wejscia);
}

LiveInputsWindow::~LiveInputsWindow()
{
    if (main_window_instance) main_window_instance->attach_live_input_grid(nullptr);
    if (online == this) online = nullptr;
}

void LiveInputsWindow::build_controls()
{
    set_text_key(this, QStringLiteral("Tonline.caption"));
    resize(520, 420);
    auto* column = new QVBoxLayout(this);
    online_wejscia = new LiveIoGrid(this, QStringLiteral("online_wejscia"), frame_input_count, input_columns);
    // All five column captions come from keys numbered 0 to 4 under one prefix.
    set_column_keys(online_wejscia, 0, numbered_keys(QStringLiteral("Tonline.online_wejscia.col"), 0, input_columns));
    for (int c = 0; c < input_columns; ++c) online_wejscia->setColumnWidth(c, input_column_widths[c]);
    column->addWidget(online_wejscia);
}

// The grid does all the work. Rows beyond the first input_count are the grid's business, not this
// window's.
void LiveInputsWindow::set_input_rows(int input_count) { online_wejscia->set_rows_for_points(input_count); }
