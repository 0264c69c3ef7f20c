// io_nodes_sheet.cpp - IoNodesSheet: the PLC hub's sheet, the view of each status frame's I/O-node
// block, the node commands and the grid queries.
#include "editor/sheets/io_nodes_sheet.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/parts/colour_cells.h"
#include "editor/parts/page_layout.h"
#include "editor/parts/tamper_zone_combo.h"
#include "panel/command_queue.h"
#include "panel/panel_status.h"
#include "platform/qt/qt_platform.h"
#include "platform/report.h"
#include "platform/texts.h"
#include "settings/config_hub.h"
#include "views/control_texts.h"
#include "views/page_fit.h"
#include "views/status_pictures.h"

namespace {

// Columns of the node grid; column 0 holds the row number.
constexpr int plcgrid_columns = 10;
// Row 0 holds the headings, so node n is shown in row n + 1.
constexpr int plcgrid_rows = 1 + io_node_count;
// Rows of the gateway grid, one per gateway value.
constexpr int plcgateway_rows = 4;
// Node-grid column indexes; they match the order of the "Tokno.plcgrid.N" heading keys and of
// plcgrid_widths.
constexpr int id_column = 1;
constexpr int mac_column = 2;
constexpr int output_column = 3;
constexpr int voltage_column = 4;
constexpr int current_column = 5;
constexpr int power_column = 6;
constexpr int event_column = 7;
constexpr int local_control_column = 8;
constexpr int ber_column = 9;
// The gateway grid's values are in column 1, and its captions in column 0.
constexpr int value_column = 1;
// Pixel widths in column order, 716 pixels in all.
constexpr std::array<int, plcgrid_columns> plcgrid_widths = {28, 62, 128, 62, 62, 58, 62, 124, 90, 40};
constexpr int plcgateway_caption_width = 100;
constexpr int plcgateway_value_width = 90;
constexpr int io_row_height = 24;           // 20 x 20 pictures with a margin
constexpr int heading_row_height = 36;      // room for a heading in two lines

// Maps a rule colour to a standard one; window gives no colour of its own, and the return after
// the switch covers any value outside the enum.
std::optional<StandardColour> standard_colour(IoCellColour colour)
{
    switch (colour) {
    case IoCellColour::window: return std::nullopt;
    case IoCellColour::grey: return StandardColour::grey;
    case IoCellColour::red: return StandardColour::red;
    case IoCellColour::yellow: return StandardColour::yellow;
    }
    return std::nullopt;
}

// true gives the caption key shown while learning, and false the one shown otherwise.
QString learn_caption_key(bool learning) { return QLatin1String(learning ? "IDS_522" : "IDS_523"); }

} // namespace

IoNodesSheet::IoNodesSheet(ConfigHub& hub, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("zantopage"));
    title_ = heading_label(this, "zantotitle");
    tabs_ = named(new QTabWidget(this), QStringLiteral("zantotabs"));
    tabs_->tabBar()->setUsesScrollButtons(false);   // one tab: its bar is as wide as its caption
    // The tab is created without a parent; addTab reparents it into the tab widget.
    auto* tab = named(new QWidget, QStringLiteral("zantomodulestab"));
    set_text_key(tab, QStringLiteral("Tokno.zantomodulestab"));
    // The tab's caption comes from its text key, so it is added with empty text.
    tabs_->addTab(tab, QString());
    // Both calls return the same column: the first creates it and the second reuses it.
    page_layout(this)->addWidget(title_);
    page_layout(this)->addWidget(tabs_);
    auto* column = new QVBoxLayout(tab);

    auto* top = new QHBoxLayout;
    edit_group_ = named_and_captioned(new QGroupBox(tab), "ioeditgroup");
    auto* edits = new QGridLayout(edit_group_);
    learn_button = named(new QPushButton(edit_group_), QStringLiteral("learn_node"));
    set_text_key(learn_button, learn_caption_key(false));
    connect(learn_button, &QPushButton::clicked, this, &IoNodesSheet::toggle_learning);
    delete_node_button = named_and_captioned(new QPushButton(edit_group_), "delIOmodule");
    connect(delete_node_button, &QPushButton::clicked, this, &IoNodesSheet::delete_node);
    node_number = named(new QSpinBox(edit_group_), QStringLiteral("node_ID"));
    node_number->setRange(1, io_node_count);
    delete_all_button = named_and_captioned(new QPushButton(edit_group_), "del_all_nodes");
    connect(delete_all_button, &QPushButton::clicked, this, &IoNodesSheet::delete_all_nodes);
    send_settings_button = named_and_captioned(new QPushButton(edit_group_), "sendIO_settings");
    connect(send_settings_button, &QPushButton::clicked, this, &IoNodesSheet::send_node_settings);
    edits->addWidget(learn_button, 0, 0);
    edits->addWidget(delete_node_button, 1, 0);
    edits->addWidget(node_number, 1, 1);
    edits->addWidget(delete_all_button, 2, 0);
    edits->addWidget(send_settings_button, 3, 0);
    top->addWidget(edit_group_, 0, Qt::AlignTop);

    // The gateway grid has two columns, captions and values, with plcgateway_rows rows.
    hub_grid = named(new SettingsGrid(2, plcgateway_rows, tab), QStringLiteral("plcgateway"));
    hub_grid->set_fixed(1, 0);
    hub_grid->horizontalHeader()->hide();
    set_row_keys(hub_grid, 0, numbered_keys(QStringLiteral("Tokno.plcgateway."), 0, plcgateway_rows));
    hub_grid->setColumnWidth(0, plcgateway_caption_width);
    hub_grid->setColumnWidth(value_column, plcgateway_value_width);
    hub_grid->horizontalHeader()->setStretchLastSection(true);
    // No gateway cell gets an editor, since the query answers none for every cell.
    hub_grid->set_editor_query([](int, int) { return CellEditor::none(); });
    hub_grid->set_colour_query([this](int c, int r) { return hub_cell_colours(c, r); });
    show_all_rows(hub_grid);
    auto* side = new QVBoxLayout;
    side->addWidget(hub_grid, 0, Qt::AlignLeft);
    // false leaves out the "no alarm" item.
    tamper_zone_ = make_tamper_zone_combo(tab, QStringLiteral("plcstrefatamper"), false);
    auto* tamper = new QHBoxLayout;
    tamper->addWidget(caption_label(tab, tamper_zone_, QStringLiteral("Tokno.tamperzone.caption")));
    tamper->addWidget(tamper_zone_);
    tamper->addStretch(1);
    side->addLayout(tamper);
    side->addStretch(1);
    top->addLayout(side, 1);
    column->addLayout(top);
    // Kept so show_beside_nodes can insert controls just above the node grid.
    column_ = column;

    node_grid = named(new SettingsGrid(plcgrid_columns, plcgrid_rows, tab), QStringLiteral("plcgrid"));
    node_grid->set_fixed(1, 1);
    node_grid->horizontalHeader()->hide();
    // Pictures are drawn in the output and event columns, in rows io_row_height tall.
    node_grid->set_pictures(button_state_pictures());
    node_grid->verticalHeader()->setDefaultSectionSize(io_row_height);
    // The heading row is taller, and word wrap is on, so a heading can break into two lines.
    node_grid->setRowHeight(0, heading_row_height);
    node_grid->setWordWrap(true);
    set_column_keys(node_grid, 0, numbered_keys(QStringLiteral("Tokno.plcgrid."), 0, plcgrid_columns));
    for (int c = 0; c < plcgrid_columns; ++c) node_grid->setColumnWidth(c, plcgrid_widths[static_cast<std::size_t>(c)]);
    // Each node row gets its number, 1 to io_node_count, in column 0 and an unticked local-control
    // box.
    for (int r = 1; r < plcgrid_rows; ++r) {
        node_grid->set_cell(0, r, QString::number(r));
        node_grid->set_check_box(local_control_column, r, false);
    }
    node_grid->set_fixed_query([this](int c, int r) { return node_cell_fixed(c, r); });
    // A cell gets a text editor only when the rules allow editing it and it lies in the BER
    // column; every other editable cell gets none.
    node_grid->set_editor_query([this](int c, int r) {
        return node_cell_editable(c, r) && c == ber_column ? CellEditor::text() : CellEditor::none();
    });
    node_grid->set_colour_query([this](int c, int r) { return node_cell_colours(c, r); });
    show_all_rows(node_grid);
    column->addWidget(node_grid, 0, Qt::AlignLeft);
    column->addLayout(colour_legend(tab, {{"iolegend_grey", StandardColour::grey}, {"iolegend_red", StandardColour::red},
                                          {"iolegend_yellow", StandardColour::yellow}}));
    column->addStretch(1);
    // Only a defaults slot is registered here; the grids are filled from the status frames and the
    // settings ticks.
    hub.set_defaults(DefaultsSlot::io_node_flags, [this] { io_node_flags_to_form(); });
}

IoNodesSheet::~IoNodesSheet()
{
    // Uninstalls the sheet only when it is still the installed one, comparing through the
    // IoNodeSheet base.
    if (io_node_sheet() == static_cast<IoNodeSheet*>(this)) install_io_node_sheet(nullptr);
}

void IoNodesSheet::show_beside_nodes(QWidget* control)
{
    // A null control is ignored.
    if (!control) return;
    // Below the edit group and the hub's grid: beside the grid, a long caption lies past the right
    // edge of a sheet beside the module tree of a 1024-px screen.
    column_->insertWidget(column_->indexOf(node_grid), control, 0, Qt::AlignLeft);
    // Inserted at the node grid's index, the control lands between the top row and the grid, and
    // it comes after the tamper combo in the tab order.
    setTabOrder(tamper_zone_, control);
}

// ----------------------------------------------------------------------------------------------
// Routines

void IoNodesSheet::io_node_flags_to_form()
{
    // Ticks n go to the local-control boxes in rows n + 1; io_node_view_loaded is then cleared.
    const std::array<bool, io_node_count> ticks = io_node_setting_ticks();
    for (int n = 0; n < io_node_count; ++n) node_grid->set_check_box(local_control_column, n + 1, ticks[static_cast<std::size_t>(n)]);
    io_node_view_loaded = false;
}

void IoNodesSheet::show_io_nodes(const StatusFrame& frame)
{
    // The leading :: calls the free function of the same name rather than this member, which would
    // otherwise call itself.
    const IoNodeShow show = ::show_io_nodes(frame);
    // Gateway row 0 is written from every frame; the other gateway rows and the node rows only
    // when the frame reports a connection.
    hub_grid->set_cell(value_column, 0, qstr(show.gateway[0]));
    if (!show.connected) return;
    // The learn caption changes only when the frame carries a learning state.
    if (show.learn_caption) set_text_key(learn_button, learn_caption_key(*show.learn_caption));
    for (int r = 1; r < plcgateway_rows; ++r) hub_grid->set_cell(value_column, r, qstr(show.gateway[static_cast<std::size_t>(r)]));
    for (int n = 0; n < io_node_count; ++n) {
        const IoNodeRow& node = show.rows[static_cast<std::size_t>(n)];
        const int r = n + 1;
        // The local-control boxes are overwritten only when the frame asks for it, so ticks the
        // user has set otherwise stay.
        if (show.set_local_control) node_grid->set_check_box(local_control_column, r, node.local_control);
        node_grid->set_cell(id_column, r, qstr(node.id));
        if (!node.present) continue;   // the rest of the row stays as it was
        node_grid->set_cell(mac_column, r, qstr(node.mac));
        node_grid->set_picture(output_column, r, node.output_picture);
        node_grid->set_cell(voltage_column, r, qstr(node.voltage));
        node_grid->set_cell(current_column, r, qstr(node.current));
        node_grid->set_cell(power_column, r, qstr(node.power));
        node_grid->set_picture(event_column, r, node.event_picture, qstr(node.press));
        node_grid->set_cell(ber_column, r, qstr(node.ber));
    }
    // Both viewports are asked to repaint once, after all cells are set.
    hub_grid->viewport()->update();
    node_grid->viewport()->update();
}

// ----------------------------------------------------------------------------------------------
// Handlers: each acts only while the PLC hub is installed, and then asks nothing first.

void IoNodesSheet::delete_node()
{
    // Without the PLC hub, the handler returns without queuing anything.
    if (!plc_hub_installed()) return;
    set_io_node_delete_request(static_cast<std::uint8_t>(node_number->value()));
    queue_command(cmd_io_nodes, 0, io_node_request);
}

void IoNodesSheet::delete_all_nodes()
{
    if (!plc_hub_installed()) return;
    // Only deleting every node asks first; answering no leaves nothing queued.
    if (!ask_yes_no(text("IDS_521"), text("IDS_207"))) return;
    set_io_node_delete_request(io_node_all);
    queue_command(cmd_io_nodes, 0, io_node_request);
}

void IoNodesSheet::toggle_learning()
{
    if (!plc_hub_installed()) return;
    // The request is the opposite of io_node_learning, and the caption is chosen from
    // io_node_learning after the request is set.
    set_io_node_learn_request(!io_node_learning);
    set_text_key(learn_button, learn_caption_key(io_node_learning));
    queue_command(cmd_io_nodes, 0, io_node_request);
}

void IoNodesSheet::send_node_settings()
{
    if (!plc_hub_installed()) return;
    // Any cell still open in its editor is finished before the boxes are read.
    node_grid->end_editing();
    std::array<bool, io_node_count> ticks{};
    // The local-control box in row n + 1 becomes tick n of the request.
    for (int n = 0; n < io_node_count; ++n) ticks[static_cast<std::size_t>(n)] = node_grid->checked(local_control_column, n + 1);
    set_io_node_settings_request(ticks);
    queue_command(cmd_io_nodes, 0, io_node_request);
}

std::optional<CellColours> IoNodesSheet::node_cell_colours(int column, int row)
{
    // The rule colour for the cell is passed through standard_colour to cell_colours; a window
    // colour gives no colour of its own.
    return cell_colours(standard_colour(io_node_cell_colour(column, row)));
}

bool IoNodesSheet::node_cell_editable(int column, int row) { return io_node_cell_editable(column, row); }

bool IoNodesSheet::node_cell_fixed(int column, int row) { return io_node_cell_fixed(column, row); }

std::optional<CellColours> IoNodesSheet::hub_cell_colours(int column, int row)
{
    return cell_colours(standard_colour(io_gateway_cell_colour(column, row)));
}
