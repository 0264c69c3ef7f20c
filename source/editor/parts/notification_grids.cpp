// notification_grids.cpp - the three notification grids and their show and store routines.
// Window thread only.
#include "editor/parts/notification_grids.h"

#include <QHeaderView>
#include <QVBoxLayout>
#include <string>
#include <utility>

#include "editor/parts/option_lists.h"
#include "settings/notification_block.h"
#include "platform/qt/qt_platform.h"
#include "platform/texts.h"
#include "views/control_texts.h"

namespace {

// Column 0 holds the kind headings and each later column one recipient; row 0 holds the recipient
// numbers and each later row one kind.
constexpr int recipient_columns = 1 + notification_recipients;
constexpr int recipient_rows = 1 + notification_kinds;
// Text grid rows: 0 the text, 1 the TCP code, 2 the voice entry, 3 the photo check, 4 flash SMS, 5
// state report. Rows 3 to 5 hold check boxes.
constexpr int text_rows = 6;
constexpr int text_row_text = 0;
constexpr int text_row_tcp = 1;
constexpr int text_row_voice = 2;
constexpr int text_row_flash = 4;
constexpr int text_row_state = 5;
// Column 0 holds the headings; row 0 holds the step numbers 1 to photo_steps, one column per step.
constexpr int sequence_columns = 1 + photo_steps;
constexpr int sequence_row_time = 1;
constexpr int sequence_row_channel = 2;
// Shown for a stored channel outside camera_channels; when stored back, option_index turns it into
// -1.
constexpr const char* unknown_channel = "?????";

SettingsGrid* make_grid(QWidget* parent, const char* name, int columns, int rows)
{
    auto* grid = new SettingsGrid(columns, rows, parent);
    grid->setObjectName(QString::fromLatin1(name));
    // Both headers stretch, so rows and columns share the grid's space evenly.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return grid;
}

QString row_key(const char* window, const QString& grid, int row)
{
    // For example, row_key("W", "g", 2) gives "W.g.row2".
    return QString::fromLatin1(window) + QLatin1Char('.') + grid + QStringLiteral(".row") + QString::number(row);
}

} // namespace

NotificationGrids::NotificationGrids(const NotificationGridNames& names, QWidget* parent) : QWidget(parent)
{
    recipients = make_grid(this, names.recipients, recipient_columns, recipient_rows);
    recipients->set_fixed(1, 1);
    // Row 0 numbers the recipients from 1, and every kind row starts with all its boxes cleared.
    for (int k = 1; k <= notification_recipients; ++k) recipients->set_cell(k, 0, QString::number(k));
    for (int row = 1; row < recipient_rows; ++row)
        for (int k = 1; k <= notification_recipients; ++k) recipients->set_check_box(k, row, false);
    recipients->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    text = make_grid(this, names.text, 2, text_rows);
    text->set_fixed(1, 0);
    text->set_editor_query([](int, int) { return CellEditor::text(notification_text_length); });
    // The editor query offers a text editor limited to notification_text_length for any cell; rows
    // 3 to 5 of the value column are made check boxes.
    for (int row = text_row_photos; row < text_rows; ++row) text->set_check_box(1, row, false);
    text->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    sequence = make_grid(this, names.sequence, sequence_columns, 3);
    sequence->set_fixed(1, 1);
    for (int i = 1; i <= photo_steps; ++i) sequence->set_cell(i, 0, QString::number(i));
    sequence->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Stretch factors 5, 6 and 3 share the height among the recipients, text and sequence grids.
    layout->addWidget(recipients, 5);
    layout->addWidget(text, 6);
    layout->addWidget(sequence, 3);
}

void NotificationGrids::declare_texts(const char* window)
{
    // The QByteArrays hold the Latin-1 names while their constData pointers pass through
    // NotificationGridNames, so the arrays must outlive that call.
    const QByteArray names[] = {recipients->objectName().toLatin1(), text->objectName().toLatin1(),
                                sequence->objectName().toLatin1()};
    declare_texts(window, {names[0].constData(), names[1].constData(), names[2].constData()});
}

void NotificationGrids::declare_texts(const char* window, const NotificationGridNames& keys)
{
    const QString recipients_key = QString::fromLatin1(keys.recipients);
    // The recipients' corner cell takes the bare key, so that grid's row headings start at row 1,
    // while the text and sequence grids start at row 0.
    set_cell_key(recipients, 0, 0, QString::fromLatin1(window) + QLatin1Char('.') + recipients_key);
    const std::pair<SettingsGrid*, QString> grids[] = {{recipients, recipients_key},
                                                       {text, QString::fromLatin1(keys.text)},
                                                       {sequence, QString::fromLatin1(keys.sequence)}};
    for (const auto& [grid, key] : grids)
        for (int row = grid == recipients ? 1 : 0; row < grid->rowCount(); ++row)
            set_cell_key(grid, 0, row, row_key(window, key, row));
}

void NotificationGrids::toggle_sequence(int, int row, bool checked)
{
    // The column and every other row are ignored; only the photo check shows or hides the sequence
    // grid.
    if (row == text_row_photos) sequence->setVisible(checked);
}

CellEditor photo_sequence_editor(int, int row)
{
    // Row 0 holds the step numbers and gets no editor.
    if (row == sequence_row_time) return CellEditor::spin(0, photo_time_maximum, 1);
    if (row == sequence_row_channel) return CellEditor::list(camera_channels);
    return CellEditor::none();
}

void notification_block_to_grids(const NotificationBlock& block, SettingsGrid& recipients, SettingsGrid& text,
                                 SettingsGrid& sequence)
{
    // The block's rules are applied in NotificationCells; this routine only places the resulting
    // values into cells.
    const NotificationCells cells = notification_block_to_cells(block);
    for (int kind = 0; kind < notification_kinds; ++kind)
        for (int k = 0; k < notification_recipients; ++k)
            recipients.set_check_box(k + 1, kind + 1, cells.recipients[kind][k]);
    // The text comes straight from the block's field, bounded by the field's size.
    text.set_cell(1, text_row_text, field_qstring(block.text, sizeof block.text));
    text.set_cell(1, text_row_tcp, QString::fromStdU16String(cells.tcp_code));
    text.set_cell(1, text_row_voice, qstr(cells.voice));
    text.set_check_box(1, text_row_photos, cells.photos_attached);
    text.set_check_box(1, text_row_flash, cells.flash_sms);
    text.set_check_box(1, text_row_state, cells.state_report);
    // The sequence grid is visible only when photos are attached, the same rule toggle_sequence
    // follows on a click.
    sequence.setVisible(cells.photos_attached);
    for (int i = 0; i < photo_steps; ++i) {
        const int channel = cells.channels[i];
        sequence.set_cell(i + 1, sequence_row_time, qstr(cells.times[i]));
        // A channel below 0, or at or beyond the list's size, shows unknown_channel.
        sequence.set_cell(i + 1, sequence_row_channel,
                          channel >= 0 && channel < camera_channels.size()
                              ? camera_channels[channel]
                              : QString::fromLatin1(unknown_channel));
    }
}

void notification_block_from_grids(NotificationBlock& block, SettingsGrid& recipients, SettingsGrid& text,
                                   SettingsGrid& sequence)
{
    recipients.end_editing();
    text.end_editing();
    sequence.end_editing();
    NotificationCells cells;
    for (int kind = 0; kind < notification_kinds; ++kind)
        for (int k = 0; k < notification_recipients; ++k)
            cells.recipients[kind][k] = recipients.checked(k + 1, kind + 1);
    cells.tcp_code = text.cell(1, text_row_tcp).toStdU16String();
    cells.voice = text.cell(1, text_row_voice).toStdString();
    cells.photos_attached = text.checked(1, text_row_photos);
    cells.flash_sms = text.checked(1, text_row_flash);
    cells.state_report = text.checked(1, text_row_state);
    for (int i = 0; i < photo_steps; ++i) {
        cells.times[i] = sequence.cell(i + 1, sequence_row_time).toStdString();
        // option_index accepts the channel text in any language, so a cell filled before a
        // language change still maps to its index; unknown_channel gives -1.
        cells.channels[i] = option_index(camera_channels, sequence.cell(i + 1, sequence_row_channel));
    }
    notification_block_from_cells(cells, block);
    // The text cell is written into block.text after the other cells are converted, bounded by
    // notification_text_length.
    grid_cell_to_field(text_row_text, 1, text, block.text, notification_text_length);
}
