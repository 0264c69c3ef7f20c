// live_outputs_window.cpp - the live view of the outputs and its switch buttons. Window thread only.
#include "editor/dialogs/live_outputs_window.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "panel/command_queue.h"
#include "editor/shell/main_window.h"
#include "views/live_grid.h"
#include "platform/qt/qt_platform.h"
#include "panel/status_frame.h"
#include "platform/texts.h"
#include "views/control_texts.h"

// The one live outputs window, kept by the same rule as the inputs window's pointer.
LiveOutputsWindow* winouts = nullptr;

namespace {
constexpr int output_columns = 6;
// Columns on_column (4) and off_column (5) hold the buttons. Their 70 px widths leave room for the
// 65 px buttons.
constexpr int output_column_widths[output_columns] = {40, 160, 160, 50, 70, 70};
constexpr QSize button_size(65, 20);
}

LiveOutputsWindow::LiveOutputsWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    winouts = this;
    setObjectName(QStringLiteral("winouts"));
    setAttribute(Qt::WA_QuitOnClose, false);
    build_controls();
    // The destructor detaches the grid before it is deleted with this window.
    if (main_window_instance) main_window_instance->attach_live_output_grid(online_wyjscia);
}

LiveOutputsWindow::~LiveOutputsWindow()
{
    if (main_window_instance) main_window_instance->attach_live_output_grid(nullptr);
    if (winouts == this) winouts = nullptr;
}

void LiveOutputsWindow::build_controls()
{
    set_text_key(this, QStringLiteral("Twinouts.caption"));
    resize(600, 420);
    auto* column = new QVBoxLayout(this);
    online_wyjscia = new LiveIoGrid(this, QStringLiteral("online_wyjscia"), frame_output_count, output_columns);
    // The count passed is on_column, so the keyed captions stop where the two button columns
    // begin.
    set_column_keys(online_wyjscia, 0, numbered_keys(QStringLiteral("Tonline.online_wejscia.col"), 0, on_column));
    for (int c = 0; c < output_columns; ++c) online_wyjscia->setColumnWidth(c, output_column_widths[c]);
    column->addWidget(online_wyjscia);
}

void LiveOutputsWindow::set_output_rows(int output_count)
{
    // The row count is read before resizing, so only rows added now get buttons. For example,
    // growing from 5 rows to 9 places buttons on rows 5 to 8. Shrinking adds none.
    const int before = online_wyjscia->rowCount();
    online_wyjscia->set_rows_for_points(output_count);
    for (int row = before; row < online_wyjscia->rowCount(); ++row) place_buttons(row);
}

void LiveOutputsWindow::place_buttons(int row)
{
    // Two buttons per row, switch-on then switch-off, each with its own text key.
    for (const auto& [column, key] : {std::pair{on_column, "IDS_711"}, std::pair{off_column, "IDS_712"}}) {
        auto* button = new QPushButton;
        // For example, "online_wyjscia_4_3" is the switch-on button of row 3.
        button->setObjectName(QStringLiteral("online_wyjscia_%1_%2").arg(column).arg(row));
        set_text_key(button, QString::fromLatin1(key));
        button->setFixedSize(button_size);
        // The init-capture copies the structured binding, because C++17 lambdas cannot capture a
        // structured binding directly. Each button keeps its own column and row.
        connect(button, &QPushButton::clicked, this, [this, column = column, row] { online_wyjsciaButtonClick(column, row); });
        // The table takes ownership of the button, so it is deleted with the cell or the grid.
        online_wyjscia->setCellWidget(row, column, button);
    }
}

void LiveOutputsWindow::online_wyjsciaButtonClick(int column, int row)
{
    // Row 0 and rows past the grid queue nothing. Row r stands for output r - 1, so row 1 sends
    // index 0.
    if (row < 1 || row >= online_wyjscia->rowCount()) return;
    if (column != on_column && column != off_column) return;
    clear_commands();
    // The switch-on column sends cmd_output_on, and every other accepted column sends
    // cmd_output_off.
    queue_command(column == on_column ? cmd_output_on : cmd_output_off, row - 1);
}
