// tokno_live_status.cpp - the main window's live controls: the status rows, signal bar, gauge,
// zones and trouble lists of the online page, the module status grids on their module sheets,
// and the status views that draw into them. Window thread only; the rules of what they show
// live in the engine (status_view_rules.h).
#include <QHBoxLayout>
#include <QLabel>
#include <QHeaderView>
#include <QListWidget>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <string>

#include "editor/shell/main_window.h"
#include "editor/parts/page_layout.h"
#include "editor/parts/status_grids.h"
#include "editor/sheets/wireless_hub_sheet.h"
#include "panel/status_view_rules.h"
#include "views/analog_gauge.h"
#include "views/live_grid.h"
#include "views/qt_status_views.h"
#include "views/round_shape.h"
#include "platform/qt/qt_platform.h"
#include "panel/status_views.h"
#include "platform/texts.h"
#include "views/control_texts.h"
#include "views/page_fit.h"

namespace {

constexpr double gauge_minimum = 0;        // until the analog page sets the range
constexpr double gauge_maximum = 10000;
constexpr int zone_rows = frame_zone_count + 1;
constexpr int zone_columns = 4;            // number, "Nazwa", "Stan", "Pamięć alarmu"
constexpr int trouble_lines_shown = 3;

void caption_columns(QTableWidget* grid, const std::string& key, int first_column)
{
    for (int c = first_column; c < grid->columnCount(); ++c)
        set_cell_key(grid, c, 0, qstr("Tokno." + key + ".col" + std::to_string(c)));
}

// A trouble list under its caption "Tokno.<name>".
QListWidget* trouble_list(QWidget* parent, QBoxLayout* column, const char* name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(QAbstractItemView::NoSelection);
    // Three lines show at least; the list scrolls for more.
    list->setMinimumHeight(trouble_lines_shown * list->fontMetrics().lineSpacing() + 2 * list->frameWidth() + 4);
    auto* caption = new QLabel(parent);
    caption->setObjectName(list->objectName() + QStringLiteral("_label"));
    caption->setTextFormat(Qt::PlainText);
    set_text_key(caption, QStringLiteral("Tokno.") + list->objectName());
    column->addWidget(caption);
    column->addWidget(list);
    return list;
}

} // namespace

void MainWindow::build_live_status_controls()
{
    auto* row = new QHBoxLayout;
    online_status = caption_value_grid(onlinepage, "online_status", online_status_rows, 120);
    online_status->setMinimumWidth(300);
    // The analog row's caption names the unit; the analog page writes it.
    caption_rows(online_status, "online_status", 0, row_analog_input);
    caption_rows(online_status, "online_status", row_analog_input + 1);
    row->addWidget(online_status, 2);

    auto* signal = new QVBoxLayout;
    netlevel = new QProgressBar(onlinepage);
    netlevel->setObjectName(QStringLiteral("netlevel"));
    netlevel->setRange(0, netlevel_maximum);
    netlevel->setValue(0);
    netlevel->setTextVisible(false);
    signal->addWidget(netlevel);
    analoggauge = new AnalogGauge(onlinepage);
    analoggauge->setObjectName(QStringLiteral("analoggauge"));
    analoggauge->set_range(gauge_minimum, gauge_maximum);
    set_text_key(analoggauge, QStringLiteral("IDS_0"));
    signal->addWidget(analoggauge);
    signal->addStretch(1);
    row->addLayout(signal, 1);

    auto* states = new QVBoxLayout;
    strefa_online = make_live_grid(onlinepage, QStringLiteral("strefa_online"), zone_rows, zone_columns);
    strefa_online->setColumnWidth(0, 30);
    strefa_online->setColumnWidth(1, 110);
    strefa_online->setColumnWidth(2, 110);
    strefa_online->horizontalHeader()->setStretchLastSection(true);
    show_all_rows(strefa_online);
    for (int z = 1; z < zone_rows; ++z) set_cell_text(strefa_online, z, 0, QString::number(z));
    caption_columns(strefa_online, "strefa_online", 1);
    states->addWidget(strefa_online);
    awariapcb = trouble_list(onlinepage, states, "awariapcb");
    awariemodem = trouble_list(onlinepage, states, "awariemodem");
    awarieexp = trouble_list(onlinepage, states, "awarieexp");
    row->addLayout(states, 3);

    auto* column = qobject_cast<QBoxLayout*>(onlinepage->layout());
    column->insertLayout(0, row, 2);
}

// Each grid on its module's sheet; the keypad sheet serves all four keypads. The keypad and radio
// receiver sheets place theirs on their tabs.
void MainWindow::build_module_status_grids()
{
    auto sheet = [this](int index) { return modulytab->widget(index); };
    lcdonline = caption_value_grid(sheet(keypad_sheet), "lcdonline", 7);
    kv4stat = caption_value_grid(sheet(radio_receiver_sheet), "kv4stat", 10);
    const char* const shape_names[] = {"guzika", "guzikb", "guzikc", "guzikd"};
    for (std::size_t b = 0; b < guzik.size(); ++b) {
        guzik[b] = new RoundShape(sheet(radio_receiver_sheet));
        guzik[b]->setObjectName(QString::fromLatin1(shape_names[b]));
    }
    caption_rows(lcdonline, "lcdonline");
    caption_rows(kv4stat, "kv4stat");
    for (QTableWidget* grid : {lcdonline, kv4stat}) show_all_rows(grid);
}

void MainWindow::install_live_views()
{
    live_views = std::make_unique<QtStatusViews>(this);
    live_views->set_hub_view(wireless_hub_sheet_);
    install_status_views(live_views.get());
    install_io_node_sheet(this);
}

void MainWindow::attach_live_input_grid(LiveIoGrid* grid)
{
    if (live_views) live_views->set_input_grid(grid);
}

void MainWindow::attach_live_output_grid(LiveIoGrid* grid)
{
    if (live_views) live_views->set_output_grid(grid);
}
