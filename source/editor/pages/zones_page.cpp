// zones_page.cpp - ZonesPage: the zone and phone-book grids and the information memo.
// Window thread only. Captions under "Tokno.<control>" (grid captions "Tokno.<grid>.<k>").
#include "editor/pages/zones_page.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <algorithm>

#include "editor/parts/form_binders.h"
#include "editor/parts/form_controls.h"
#include "editor/parts/page_layout.h"
#include "image/section_structures.h"
#include "platform/qt/qt_platform.h"
#include "settings/basic_settings.h"
#include "settings/config_hub.h"
#include "settings/info_text.h"
#include "views/column_groups.h"
#include "views/control_texts.h"

namespace {

// Zones 0..3 sit in grid rows 1..4; the show and store slots loop over exactly this many records.
constexpr int zone_count = 4;
constexpr int phone_book_size = 8;
// Typing limits of the cell editors: phone numbers in column 2, names in columns 1 of both grids,
// e-mail addresses in column 3 of the phone book.
constexpr int phone_edit_length = 16;
constexpr int name_edit_length = 20;
constexpr int email_edit_length = 30;
// Upper bound of the spin editors for the entry and exit times in columns 2 and 3; the lower bound
// is 0.
constexpr int zone_time_maximum = 600;

constexpr int zone_columns = 12;          // number, name, two times, two masks of four timers
// Mask a fills columns 4..7 and mask b columns 8..11, so timer t of mask b sits in column 4 + 4 +
// t; for t = 2 that is column 10.
constexpr int first_timer_column = 4;
constexpr int timers_per_mask = 4;
// One width for each of the twelve columns, since the last section of this grid is not stretched.
constexpr int zone_column_widths[zone_columns] = {60, 170, 110, 110, 40, 40, 40, 40, 40, 40, 40, 40};
constexpr int phone_columns = 4;
// One entry fewer than the columns: the last column gets no width because form_grid stretches the
// last section.
constexpr int phone_column_widths[phone_columns - 1] = {60, 170, 150};

} // namespace

// The controls are built before registering, so the grids and the memo exist by the time the hub
// can call the slots.
ZonesPage::ZonesPage(ConfigHub& hub, QWidget* parent) : QWidget(parent)
{
    build_controls();
    register_with(hub);
}

void ZonesPage::register_with(ConfigHub& hub)
{
    // The slots capture this, so the hub must not call them after the page is destroyed.
    hub.set_show(ShowSlot::phone_book, [this] { phone_book_to_form(phone_book_size); });
    hub.set_store(StoreSlot::phone_book, [this] { phone_book_from_form(phone_book_size); });
    hub.set_show(ShowSlot::zones, [this] {
        // Zone record i is shown in grid row i + 1.
        for (int i = 0; i < zone_count; ++i) zone_to_form(i, zones[i]);
    });
    hub.set_store(StoreSlot::zones, [this] {
        for (int i = 0; i < zone_count; ++i) zone_from_form(i, zones[i]);
    });
    hub.set_show(ShowSlot::info_memo, [this] { show_info_memo(); });
    hub.set_store(StoreSlot::info_memo, [this] { store_info_memo(); });
}

void ZonesPage::build_controls()
{
    QBoxLayout* column = page_layout(this);
    // Five rows: the caption row and zones 1..4.
    strefygrid = form_grid(this, "strefygrid", zone_columns, 5);
    strefygrid->set_fixed(1, 1);
    // The grid asks this page which editor each cell gets.
    strefygrid->set_editor_query([this](int c, int r) { return strefygridGetEditorType(c, r); });
    for (int row = 1; row <= 4; ++row) {
        strefygrid->set_cell(0, row, QString::number(row));
        // Every timer column of every zone row starts as an unticked check box, so zone_to_form
        // and zone_from_form always find a check box there.
        for (int c = first_timer_column; c < zone_columns; ++c) strefygrid->set_check_box(c, row, false);
    }
    set_column_keys(strefygrid, 0, numbered_keys(QStringLiteral("Tokno.strefygrid."), 0, zone_columns));
    // form_grid stretches the last column, and that stretch is turned off here so the fixed widths
    // below hold.
    strefygrid->horizontalHeader()->setStretchLastSection(false);
    for (int c = 0; c < zone_columns; ++c) strefygrid->setColumnWidth(c, zone_column_widths[c]);
    // The two masks of four timers carry the same column captions; a row above tells them apart.
    auto* timer_groups = new ColumnGroups(strefygrid, this);
    timer_groups->setObjectName(QStringLiteral("strefygrid_groups"));
    // The first group spans columns 4..7 and the second spans columns 8..11, matching the two
    // masks.
    timer_groups->add_group(first_timer_column, first_timer_column + 3, QStringLiteral("strefygrid_timers1"),
                            QStringLiteral("Tokno.strefygrid.timers1"));
    timer_groups->add_group(first_timer_column + 4, first_timer_column + 7, QStringLiteral("strefygrid_timers2"),
                            QStringLiteral("Tokno.strefygrid.timers2"));
    column->addWidget(timer_groups);
    column->addWidget(strefygrid);

    // Nine rows: the caption row and phone book entries 1..8.
    telefony = form_grid(this, "telefony", phone_columns, 9);
    telefony->set_fixed(1, 1);
    telefony->set_editor_query([this](int c, int r) { return telefonyGetEditorType(c, r); });
    for (int row = 1; row <= 8; ++row) telefony->set_cell(0, row, QString::number(row));
    set_column_keys(telefony, 0, numbered_keys(QStringLiteral("Tokno.telefony."), 0, phone_columns));
    // Sets columns 0..2 only; column 3 keeps the stretch.
    for (int c = 0; c + 1 < phone_columns; ++c) telefony->setColumnWidth(c, phone_column_widths[c]);
    column->addWidget(telefony);

    infomemo = new QPlainTextEdit(this);
    infomemo->setObjectName(QStringLiteral("infomemo"));
    column->addWidget(infomemo);
}

CellEditor ZonesPage::telefonyGetEditorType(int column, int)
{
    // Column 1 falls through to an unlimited text editor, although phone_book_from_form still cuts
    // names to their field size.
    if (column == 2) return CellEditor::text(phone_edit_length);
    if (column == 3) return CellEditor::text(email_edit_length);
    return CellEditor::text();
}

CellEditor ZonesPage::strefygridGetEditorType(int column, int)
{
    // Column 0 and the timer columns get no editor: the number is fixed and the timers are check
    // boxes.
    if (column == 1) return CellEditor::text(name_edit_length);
    if (column == 2 || column == 3) return CellEditor::spin(0, zone_time_maximum, 1);
    return CellEditor::none();
}

void ZonesPage::zone_to_form(int index, const ZoneRecord& zone)
{
    // An index outside 0..3 is ignored and touches no row.
    if (index < 0 || index >= zone_count) return;
    const int row = index + 1;
    const QString name = field_string(zone.name);
    strefygrid->set_cell(1, row, name);
    // The name is announced on show as well as on store, so the online page's zone view follows a
    // freshly loaded configuration.
    emit zone_name_shown(index, name);
    strefygrid->set_cell(2, row, QString::number(zone.entry_time));
    strefygrid->set_cell(3, row, QString::number(zone.exit_time));
    for (int t = 0; t < timers_per_mask; ++t) {
        // Bit t of timers_a decides column 4 + t, and bit t of timers_b decides column 8 + t.
        strefygrid->set_check_box(first_timer_column + t, row, bit_set(zone.timers_a, t));
        strefygrid->set_check_box(first_timer_column + timers_per_mask + t, row, bit_set(zone.timers_b, t));
    }
}

void ZonesPage::zone_from_form(int index, ZoneRecord& zone)
{
    if (index < 0 || index >= zone_count) return;
    // Ends an open cell editor first; otherwise text still being typed would not be in the grid
    // when it is read.
    strefygrid->end_editing();
    const int row = index + 1;
    // The limit 20 matches name_edit_length, the editor's typing limit for this column.
    grid_cell_to_field(row, 1, *strefygrid, zone.name, 20);
    // The stored name, cut to the field, is announced, and this can differ from what the cell
    // showed.
    emit zone_name_shown(index, field_string(zone.name));
    zone.entry_time = grid_cell_field(row, 2, *strefygrid, zone.entry_time);
    zone.exit_time = grid_cell_field(row, 3, *strefygrid, zone.exit_time);
    // Both masks are built from zero, so bits 4..7 of each stored byte always end up cleared,
    // whatever the record held before.
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    for (int t = 0; t < timers_per_mask; ++t) {
        set_bit(a, t, strefygrid->checked(first_timer_column + t, row));
        set_bit(b, t, strefygrid->checked(first_timer_column + timers_per_mask + t, row));
    }
    zone.timers_a = a;
    zone.timers_b = b;
}

void ZonesPage::phone_book_to_form(int count)
{
    // The count is clamped to 0..8, so a larger count still stops at the arrays' end; rows past
    // the count keep their old text.
    count = std::clamp(count, 0, phone_book_size);
    for (int i = 0; i < count; ++i) {
        telefony->set_cell(1, i + 1, field_string(text_settings.names[i]));
        telefony->set_cell(2, i + 1, field_string(phone_numbers[i]));
        telefony->set_cell(3, i + 1, field_string(email_addresses[i]));
    }
}

void ZonesPage::phone_book_from_form(int count)
{
    // The open editor is closed before reading, for the same reason as in zone_from_form.
    telefony->end_editing();
    count = std::clamp(count, 0, phone_book_size);
    for (int i = 0; i < count; ++i) {
        // Each limit is one byte less than the field's size; names, numbers and addresses live in
        // three separate arrays.
        grid_cell_to_field(i + 1, 1, *telefony, text_settings.names[i], sizeof text_settings.names[i] - 1);
        grid_cell_to_field(i + 1, 2, *telefony, phone_numbers[i], sizeof phone_numbers[i] - 1);
        grid_cell_to_field(i + 1, 3, *telefony, email_addresses[i], sizeof email_addresses[i] - 1);
    }
}

void ZonesPage::show_info_memo()
{
    // Blocks the memo's change signals while it is refilled, so showing it looks like no user
    // edit.
    const QSignalBlocker blocker(infomemo);
    infomemo->clear();
    infomemo->setPlainText(qstr(info_text_for_memo(text_settings)));
}

// The memo's whole text goes to store_info_text as a std::string; shaping it to the stored form is
// left to that routine.
void ZonesPage::store_info_memo() { store_info_text(text_settings, infomemo->toPlainText().toStdString()); }
