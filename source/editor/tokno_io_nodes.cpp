// tokno_io_nodes.cpp - MainWindow, sheet 7 of modulytab: the PLC hub and its Zantobox I/O nodes, tab
// "Moduły" with the node commands, the hub's grid plcgateway and the nodes' grid plcgrid; the
// view of each status frame's I/O-node block (Komunikacja::ShowIoNodes), the node commands and
// the grid queries. Window thread only. The rules live in settings/io_nodes.h. The nodes'
// local-control settings are no part of the configuration: they reach the nodes only through
// "Prześlij ustawienia do modułów I/O".
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/parts/colour_cells.h"
#include "editor/shell/main_window.h"
#include "editor/parts/page_layout.h"
#include "panel/command_queue.h"
#include "panel/panel_status.h"
#include "platform/qt/qt_platform.h"
#include "platform/report.h"
#include "platform/texts.h"
#include "settings/config_hub.h"
#include "settings/io_nodes.h"
#include "views/control_texts.h"
#include "views/page_fit.h"
#include "views/status_pictures.h"

namespace {

// Builds the PLC hub sheet of modulytab and fills it from status frames. It sets up a command
// group, the hub grid plcgateway, a tamper-zone combo and the node grid plcgrid, which has one row
// per node. show_io_nodes turns each frame into an IoNodeShow through the free show_io_nodes and
// copies its texts and pictures into both grids. Each command button sets a request through the
// io_nodes calls and then queues cmd_io_nodes with io_node_request; none of them acts unless
// plc_hub_installed(). The local-control check boxes are filled from io_node_setting_ticks on
// defaults and from frames, and are read back only when the settings are sent.
constexpr int plcgrid_columns = 10;
// Row 0 holds the headings, and node n sits in row n + 1.
constexpr int plcgrid_rows = 1 + io_node_count;
constexpr int plcgateway_rows = 4;
constexpr int id_column = 1;
constexpr int mac_column = 2;
constexpr int output_column = 3;
constexpr int voltage_column = 4;
constexpr int current_column = 5;
constexpr int power_column = 6;
constexpr int event_column = 7;
constexpr int local_control_column = 8;
constexpr int ber_column = 9;
constexpr int value_column = 1;
// One width per plcgrid column, applied in column order.
constexpr std::array<int, plcgrid_columns> plcgrid_widths = {28, 62, 128, 62, 62, 58, 62, 124, 90, 40};
constexpr int plcgateway_caption_width = 100;
constexpr int plcgateway_value_width = 90;
constexpr int io_row_height = 24;           // 20 x 20 pictures with a margin
constexpr int heading_row_height = 36;      // room for a heading in two lines

std::optional<StandardColour> standard_colour(IoCellColour colour)
{
    // The window colour maps to no colour, and so does any value outside the listed enumerators,
    // through the final return.
    switch (colour) {
    case IoCellColour::window: return std::nullopt;
    case IoCellColour::grey: return StandardColour::grey;
    case IoCellColour::red: return StandardColour::red;
    case IoCellColour::yellow: return StandardColour::yellow;
    }
    return std::nullopt;
}

// The key follows the learning state; learn_nodeClick and show_io_nodes both set the caption
// through it.
QString learn_caption_key(bool learning) { return QLatin1String(learning ? "IDS_522" : "IDS_523"); }

} // namespace

// ----------------------------------------------------------------------------------------------
// The sheet

// After the basic pages: plc_nofailnode, their control, moves onto this sheet.
void MainWindow::build_io_node_sheet()
{
    QWidget* sheet = modulytab->widget(plc_hub_sheet);
    zantotitle = heading_label(sheet, "zantotitle");
    zantotabs = named(new QTabWidget(sheet), QStringLiteral("zantotabs"));
    zantotabs->tabBar()->setUsesScrollButtons(false);   // one tab: its bar is as wide as its caption
    auto* tab = named(new QWidget, QStringLiteral("zantomodulestab"));
    set_text_key(tab, QStringLiteral("Tokno.zantomodulestab"));
    zantotabs->addTab(tab, QString());
    page_layout(sheet)->addWidget(zantotitle);
    page_layout(sheet)->addWidget(zantotabs);
    auto* column = new QVBoxLayout(tab);

    auto* top = new QHBoxLayout;
    ioeditgroup = named_and_captioned(new QGroupBox(tab), "ioeditgroup");
    auto* edits = new QGridLayout(ioeditgroup);
    learn_node = named(new QPushButton(ioeditgroup), QStringLiteral("learn_node"));
    set_text_key(learn_node, learn_caption_key(false));
    connect(learn_node, &QPushButton::clicked, this, &MainWindow::learn_nodeClick);
    delIOmodule = named_and_captioned(new QPushButton(ioeditgroup), "delIOmodule");
    connect(delIOmodule, &QPushButton::clicked, this, &MainWindow::delIOmoduleClick);
    // Node numbers run from 1 to io_node_count; delIOmoduleClick sends the value as a
    // std::uint8_t.
    node_ID = named(new QSpinBox(ioeditgroup), QStringLiteral("node_ID"));
    node_ID->setRange(1, io_node_count);
    del_all_nodes = named_and_captioned(new QPushButton(ioeditgroup), "del_all_nodes");
    connect(del_all_nodes, &QPushButton::clicked, this, &MainWindow::delallnodesClick);
    sendIO_settings = named_and_captioned(new QPushButton(ioeditgroup), "sendIO_settings");
    connect(sendIO_settings, &QPushButton::clicked, this, &MainWindow::sendIO_settingsClick);
    edits->addWidget(learn_node, 0, 0);
    edits->addWidget(delIOmodule, 1, 0);
    edits->addWidget(node_ID, 1, 1);
    edits->addWidget(del_all_nodes, 2, 0);
    edits->addWidget(sendIO_settings, 3, 0);
    top->addWidget(ioeditgroup, 0, Qt::AlignTop);

    plcgateway = named(new SettingsGrid(2, plcgateway_rows, tab), QStringLiteral("plcgateway"));
    plcgateway->set_fixed(1, 0);
    plcgateway->horizontalHeader()->hide();
    set_row_keys(plcgateway, 0, numbered_keys(QStringLiteral("Tokno.plcgateway."), 0, plcgateway_rows));
    plcgateway->setColumnWidth(0, plcgateway_caption_width);
    plcgateway->setColumnWidth(value_column, plcgateway_value_width);
    plcgateway->horizontalHeader()->setStretchLastSection(true);
    // The hub grid is display only: no cell has an editor.
    plcgateway->set_editor_query([](int, int) { return CellEditor::none(); });
    plcgateway->set_colour_query([this](int c, int r) { return plcgatewayGetCellColor(c, r); });
    show_all_rows(plcgateway);
    auto* side = new QVBoxLayout;
    side->addWidget(plcgateway, 0, Qt::AlignLeft);
    plcstrefatamper = make_tamper_zone_combo(tab, QStringLiteral("plcstrefatamper"), false);
    auto* tamper = new QHBoxLayout;
    tamper->addWidget(caption_label(tab, plcstrefatamper, QStringLiteral("Tokno.tamperzone.caption")));
    tamper->addWidget(plcstrefatamper);
    tamper->addStretch(1);
    side->addLayout(tamper);
    // The general options' own check box, shown here beside the nodes it is about.
    if (auto* no_fail = findChild<QCheckBox*>(QStringLiteral("plc_nofailnode"))) side->addWidget(no_fail);
    side->addStretch(1);
    top->addLayout(side, 1);
    column->addLayout(top);

    plcgrid = named(new SettingsGrid(plcgrid_columns, plcgrid_rows, tab), QStringLiteral("plcgrid"));
    plcgrid->set_fixed(1, 1);
    plcgrid->horizontalHeader()->hide();
    plcgrid->set_pictures(button_state_pictures());
    plcgrid->verticalHeader()->setDefaultSectionSize(io_row_height);
    plcgrid->setRowHeight(0, heading_row_height);
    plcgrid->setWordWrap(true);
    set_column_keys(plcgrid, 0, numbered_keys(QStringLiteral("Tokno.plcgrid."), 0, plcgrid_columns));
    for (int c = 0; c < plcgrid_columns; ++c) plcgrid->setColumnWidth(c, plcgrid_widths[static_cast<std::size_t>(c)]);
    // Column 0 numbers the nodes from 1; the local-control boxes start unticked until defaults or
    // a frame fill them.
    for (int r = 1; r < plcgrid_rows; ++r) {
        plcgrid->set_cell(0, r, QString::number(r));
        plcgrid->set_check_box(local_control_column, r, false);
    }
    plcgrid->set_fixed_query([this](int c, int r) { return plcgridIsFixedCell(c, r); });
    // Only the ber column can get an editor, and only where the io_nodes rule allows editing.
    plcgrid->set_editor_query([this](int c, int r) {
        return plcgridCanEditCell(c, r) && c == ber_column ? CellEditor::text() : CellEditor::none();
    });
    plcgrid->set_colour_query([this](int c, int r) { return plcgridGetCellColor(c, r); });
    show_all_rows(plcgrid);
    column->addWidget(plcgrid, 0, Qt::AlignLeft);
    column->addLayout(colour_legend(tab, {{"iolegend_grey", StandardColour::grey}, {"iolegend_red", StandardColour::red},
                                          {"iolegend_yellow", StandardColour::yellow}}));
    column->addStretch(1);
}

void MainWindow::register_io_nodes(ConfigHub& hub)
{
    // Loading defaults re-shows the nodes' local-control ticks.
    hub.set_defaults(DefaultsSlot::io_node_flags, [this] { show_io_node_flags(); });
}

// ----------------------------------------------------------------------------------------------
// Routines

void MainWindow::show_io_node_flags()
{
    const std::array<bool, io_node_count> ticks = io_node_setting_ticks();
    // Tick n goes to row n + 1; io_node_view_loaded is then cleared.
    for (int n = 0; n < io_node_count; ++n) plcgrid->set_check_box(local_control_column, n + 1, ticks[static_cast<std::size_t>(n)]);
    io_node_view_loaded = false;
}

void MainWindow::show_io_nodes(const StatusFrame& frame)
{
    const IoNodeShow show = ::show_io_nodes(frame);
    // The first hub row is written for every frame; the other hub rows and the node rows are
    // written only while connected.
    plcgateway->set_cell(value_column, 0, qstr(show.gateway[0]));
    if (!show.connected) return;
    if (show.learn_caption) set_text_key(learn_node, learn_caption_key(*show.learn_caption));
    for (int r = 1; r < plcgateway_rows; ++r) plcgateway->set_cell(value_column, r, qstr(show.gateway[static_cast<std::size_t>(r)]));
    for (int n = 0; n < io_node_count; ++n) {
        const IoNodeRow& node = show.rows[static_cast<std::size_t>(n)];
        const int r = n + 1;
        // The local-control boxes are overwritten only when the frame says so, so a user's unsent
        // ticks survive other frames.
        if (show.set_local_control) plcgrid->set_check_box(local_control_column, r, node.local_control);
        plcgrid->set_cell(id_column, r, qstr(node.id));
        if (!node.present) continue;   // the rest of the row stays as it was
        plcgrid->set_cell(mac_column, r, qstr(node.mac));
        plcgrid->set_picture(output_column, r, node.output_picture);
        plcgrid->set_cell(voltage_column, r, qstr(node.voltage));
        plcgrid->set_cell(current_column, r, qstr(node.current));
        plcgrid->set_cell(power_column, r, qstr(node.power));
        plcgrid->set_picture(event_column, r, node.event_picture, qstr(node.press));
        plcgrid->set_cell(ber_column, r, qstr(node.ber));
    }
    // The viewports are repainted explicitly so the picture cells show the new frame.
    plcgateway->viewport()->update();
    plcgrid->viewport()->update();
}

// ----------------------------------------------------------------------------------------------
// Handlers: each acts only while the PLC hub is installed, and then asks nothing first.

void MainWindow::delIOmoduleClick()
{
    if (!plc_hub_installed()) return;
    // The node in node_ID is deleted at once, with no question; only the delete-all button asks
    // first.
    set_io_node_delete_request(static_cast<std::uint8_t>(node_ID->value()));
    queue_command(cmd_io_nodes, 0, io_node_request);
}

void MainWindow::delallnodesClick()
{
    if (!plc_hub_installed()) return;
    if (!ask_yes_no(text("IDS_521"), text("IDS_207"))) return;
    // io_node_all asks for every node to be deleted in one request.
    set_io_node_delete_request(io_node_all);
    queue_command(cmd_io_nodes, 0, io_node_request);
}

void MainWindow::learn_nodeClick()
{
    if (!plc_hub_installed()) return;
    // The request flips the learning state, and the caption is then set from io_node_learning.
    set_io_node_learn_request(!io_node_learning);
    set_text_key(learn_node, learn_caption_key(io_node_learning));
    queue_command(cmd_io_nodes, 0, io_node_request);
}

void MainWindow::sendIO_settingsClick()
{
    if (!plc_hub_installed()) return;
    // The open editor is committed first; then each row's local-control box is read into a tick
    // for node n.
    plcgrid->end_editing();
    std::array<bool, io_node_count> ticks{};
    for (int n = 0; n < io_node_count; ++n) ticks[static_cast<std::size_t>(n)] = plcgrid->checked(local_control_column, n + 1);
    set_io_node_settings_request(ticks);
    queue_command(cmd_io_nodes, 0, io_node_request);
}

std::optional<CellColours> MainWindow::plcgridGetCellColor(int column, int row)
{
    // The colour rule comes from io_nodes and is mapped onto the standard colours; the window
    // colour gives no override.
    return cell_colours(standard_colour(io_node_cell_colour(column, row)));
}

bool MainWindow::plcgridCanEditCell(int column, int row) { return io_node_cell_editable(column, row); }

bool MainWindow::plcgridIsFixedCell(int column, int row) { return io_node_cell_fixed(column, row); }

// Same mapping as plcgridGetCellColor, using the hub grid's own rule.
std::optional<CellColours> MainWindow::plcgatewayGetCellColor(int column, int row)
{
    return cell_colours(standard_colour(io_gateway_cell_colour(column, row)));
}
