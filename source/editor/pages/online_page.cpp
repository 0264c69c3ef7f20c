// online_page.cpp - the online page: its controls in the order they are laid out (the network
// monitor, the live status row above it, the panel commands on top), and its handlers.
#include "editor/pages/online_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

#include "editor/parts/live_grid_captions.h"
#include "editor/parts/page_layout.h"
#include "link/link_kind.h"
#include "panel/comm_timings.h"
#include "panel/command_queue.h"
#include "panel/panel_status.h"
#include "panel/status_view_rules.h"
#include "platform/qt/qt_platform.h"
#include "platform/report.h"
#include "platform/texts.h"
#include "views/analog_gauge.h"
#include "views/control_texts.h"
#include "views/live_grid.h"
#include "views/page_fit.h"

namespace {

// The constructor gives the gauge this range; show_analog_gauge replaces it with the analog input
// page's minimum and maximum.
constexpr double gauge_minimum = 0;        // until the analog page sets the range
constexpr double gauge_maximum = 10000;
// Row 0 carries no zone number; zones sit in rows 1 to frame_zone_count, so show_zone_name writes
// zone index 0 into row 1.
constexpr int zone_rows = frame_zone_count + 1;
constexpr int zone_columns = 4;            // number, "Nazwa", "Stan", "Pamięć alarmu"
// Sets the minimum height of each trouble list in trouble_list below.
constexpr int trouble_lines_shown = 3;

// A trouble list under its caption "Tokno.<name>".
QListWidget* trouble_list(QWidget* parent, QBoxLayout* column, const char* name)
{
    // The list only displays troubles, so selection is off.
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(QAbstractItemView::NoSelection);
    give_rows_room(list);
    // Three lines show at least; the list scrolls for more.
    list->setMinimumHeight(trouble_lines_shown * list->fontMetrics().lineSpacing() + 2 * list->frameWidth() + 4);
    // The caption takes the list's name plus "_label" and is added before the list, so it sits
    // above it in the column.
    auto* caption = new QLabel(parent);
    caption->setObjectName(list->objectName() + QStringLiteral("_label"));
    caption->setTextFormat(Qt::PlainText);
    set_text_key(caption, QStringLiteral("Tokno.") + list->objectName());
    column->addWidget(caption);
    column->addWidget(list);
    return list;
}

} // namespace

// The order matters: build_net_monitor creates column_, and the next two builders insert at index
// 0, so the commands end up on top, the live status row in the middle and the monitor at the
// bottom.
OnlinePage::OnlinePage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("onlinepage"));
    build_net_monitor();
    build_live_status();
    build_commands();
}

void OnlinePage::build_net_monitor()
{
    column_ = new QVBoxLayout(this);
    net_monitor = new QPlainTextEdit(this);
    net_monitor->setObjectName(QStringLiteral("net_monitor"));
    net_monitor->setReadOnly(true);
    net_monitor->setLineWrapMode(QPlainTextEdit::NoWrap);
    column_->addWidget(net_monitor, 1);

    auto* buttons = new QHBoxLayout;
    // The handler is a template parameter so one helper connects both member slots and the
    // sms_console_requested signal.
    const auto button = [this](const char* name, auto handler) {
        auto* b = named_and_captioned(new QPushButton(this), name);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    clear_monitor_button = button("AdvGlassButton5", &OnlinePage::clear_net_monitor);
    save_monitor_button = button("AdvGlassButton6", &OnlinePage::save_net_monitor);
    sms_console_button = button("smsemulation", &OnlinePage::sms_console_requested);
    buttons->addWidget(clear_monitor_button);
    buttons->addWidget(save_monitor_button);
    // The stretch pushes the SMS console button to the right edge, away from the two monitor
    // buttons.
    buttons->addStretch(1);
    buttons->addWidget(sms_console_button);
    column_->addLayout(buttons);
}

void OnlinePage::build_live_status()
{
    auto* row = new QHBoxLayout;
    status_grid = caption_value_grid(this, "online_status", online_status_rows, 120);
    status_grid->setMinimumWidth(300);
    // The analog row's caption names the unit; the analog page writes it.
    caption_rows(status_grid, "online_status", 0, row_analog_input);
    caption_rows(status_grid, "online_status", row_analog_input + 1);
    row->addWidget(status_grid, 2);

    auto* signal = new QVBoxLayout;
    signal_bar = new QProgressBar(this);
    signal_bar->setObjectName(QStringLiteral("netlevel"));
    // The bar starts empty and spans 0 to netlevel_maximum.
    signal_bar->setRange(0, netlevel_maximum);
    signal_bar->setValue(0);
    signal_bar->setTextVisible(false);
    signal->addWidget(signal_bar);
    gauge = new AnalogGauge(this);
    gauge->setObjectName(QStringLiteral("analoggauge"));
    gauge->set_range(gauge_minimum, gauge_maximum);
    // The dial text follows this language key until leave_dial_text_to_analog_page replaces the
    // key, after which only show_analog_gauge writes it.
    set_text_key(gauge, QStringLiteral("IDS_0"));
    signal->addWidget(gauge);
    signal->addStretch(1);
    row->addLayout(signal, 1);

    auto* states = new QVBoxLayout;
    zone_view = make_live_grid(this, QStringLiteral("strefa_online"), zone_rows, zone_columns);
    zone_view->setColumnWidth(0, 30);
    zone_view->setColumnWidth(1, 110);
    zone_view->setColumnWidth(2, 110);
    zone_view->horizontalHeader()->setStretchLastSection(true);
    show_all_rows(zone_view);
    // Column 0 gets the numbers 1 to frame_zone_count in rows 1 onward; row 0 stays unnumbered.
    for (int z = 1; z < zone_rows; ++z) set_cell_text(zone_view, z, 0, QString::number(z));
    caption_columns(zone_view, "strefa_online", 1);
    states->addWidget(zone_view);
    panel_troubles = trouble_list(this, states, "awariapcb");
    modem_troubles = trouble_list(this, states, "awariemodem");
    module_troubles = trouble_list(this, states, "awarieexp");
    row->addLayout(states, 3);

    // With stretch 2 against the monitor's 1, spare height is shared 2:1 between the status row
    // and the monitor.
    column_->insertLayout(0, row, 2);
}

void OnlinePage::build_commands()
{
    auto* group = named(new QGroupBox(this), QStringLiteral("panel_commands"));
    auto* grid = new QGridLayout(group);
    // Layout: row 0 holds clock, PIN and clear codes; row 1 holds panel restart, modem restart and
    // the monitor switch; row 2 holds the SMS text across two columns and its send button; row 3
    // holds service mode.
    auto button = [&](const char* name, void (OnlinePage::*handler)(), int row, int column) {
        auto* b = named_and_captioned(new QPushButton(group), name);
        connect(b, &QPushButton::clicked, this, handler);
        grid->addWidget(b, row, column);
        return b;
    };
    set_clock_ = button("settime", &OnlinePage::set_panel_clock, 0, 0);
    enter_pin_ = button("setpin", &OnlinePage::enter_sim_pin, 0, 1);
    clear_codes_ = button("AdvGlassButton4", &OnlinePage::clear_access_codes, 0, 2);
    restart_panel_ = button("panelresetbutton", &OnlinePage::restart_panel, 1, 0);
    restart_modem_ = button("resetmodembutton", &OnlinePage::restart_modem, 1, 1);
    network_monitor_ = named_and_captioned(new QCheckBox(group), "eng_mode");
    connect(network_monitor_, &QCheckBox::clicked, this, &OnlinePage::switch_network_monitor);
    grid->addWidget(network_monitor_, 1, 2);
    test_sms_ = named(new QLineEdit(group), QStringLiteral("smsonline"));
    // Pressing Enter in the text sends the test SMS, the same as the sendsms button.
    connect(test_sms_, &QLineEdit::returnPressed, this, &OnlinePage::send_test_sms);
    grid->addWidget(test_sms_, 2, 0, 1, 2);
    send_sms_ = button("sendsms", &OnlinePage::send_test_sms, 2, 2);
    service_mode_ = named_and_captioned(new QCheckBox(group), "serwis");
    connect(service_mode_, &QCheckBox::clicked, this, &OnlinePage::switch_service_mode);
    grid->addWidget(service_mode_, 3, 0);
    column_->insertWidget(0, group);
}

QString OnlinePage::test_sms_text() const { return test_sms_->text(); }

void OnlinePage::show_analog_row_caption(const QString& caption)
{
    set_cell_text(status_grid, row_analog_input, 0, caption);
}

void OnlinePage::show_analog_gauge(double minimum, double maximum, const QString& dial_text)
{
    gauge->set_range(minimum, maximum);
    gauge->set_dial_text(dial_text);
}

void OnlinePage::leave_dial_text_to_analog_page() { set_text_key(gauge, QString()); }

// The zone's name in row index + 1 of the zone view.
void OnlinePage::show_zone_name(int index, const QString& name)
{
    // An index with no row, such as index zone_rows - 1 (it would need row zone_rows), is ignored,
    // as is a view narrower than two columns.
    if (zone_view->columnCount() < 2 || zone_view->rowCount() <= index + 1) return;
    auto* item = zone_view->item(index + 1, 1);
    // An unset cell has no item yet, so one is created before the text is written.
    if (!item) zone_view->setItem(index + 1, 1, item = new QTableWidgetItem);
    item->setText(name);
}

void OnlinePage::set_panel_clock() { queue_command(cmd_set_clock, 0); }

void OnlinePage::enter_sim_pin()
{
    // On a bridge or server link the request is refused with a beep and nothing is queued.
    if (bridge_or_server_link()) {
        error_beep();
        return;
    }
    queue_command(cmd_enter_pin, 0);
}

void OnlinePage::send_test_sms()
{
    if (bridge_or_server_link()) {
        error_beep();
        return;
    }
    // The status text is shown before the command is queued and is cleared after
    // comm_timings().status_clear.
    show_task_status(text("IDS_675"), comm_timings().status_clear);   // cleared like the task's own texts
    queue_command(cmd_test_sms, 0);
}

void OnlinePage::switch_network_monitor()
{
    // clicked fires after the box has toggled, so isChecked already gives the new state: checked
    // queues diagnostics on, unchecked queues off.
    queue_command(network_monitor_->isChecked() ? cmd_diagnostic_on : cmd_diagnostic_off, 0);
}

void OnlinePage::clear_access_codes()
{
    // A "no" returns before anything is touched; only a "yes" empties the queue and queues the
    // clear.
    if (!ask_yes_no(text("IDS_425"), text("IDS_207"))) return;
    clear_commands();
    queue_command(cmd_clear_codes, 0);
}

void OnlinePage::restart_panel()
{
    if (!ask_yes_no(text("IDS_708"), text("IDS_207"))) return;
    clear_commands();
    queue_command(cmd_restart_panel, 0);
}

void OnlinePage::restart_modem()
{
    // Unlike the panel restart, no question is asked here; the queue is emptied and the modem
    // restart is queued at once.
    clear_commands();
    queue_command(cmd_restart_modem, 0);
}

void OnlinePage::switch_service_mode()
{
    // The poll count restarts at 0 on every switch, and the command carries 1 for on and 0 for
    // off.
    service_poll_count = 0;
    queue_command(cmd_service_mode, service_mode_->isChecked() ? 1 : 0);
}

void OnlinePage::clear_net_monitor() { net_monitor->clear(); }

void OnlinePage::save_net_monitor()
{
    const FileDialogRequest dialoglog{QStringLiteral("dialoglog"), qstr(text("Tokno.dialoglog")),
                                      QStringLiteral("netmonitor.txt"), qstr(text("Tokno.dialoglog.filter")), true,
                                      QStringLiteral("txt")};
    // An empty path means the dialog was cancelled, and nothing is written.
    const QString path = run_file_dialog(dialoglog);
    if (path.isEmpty()) return;
    // On failure the status line shows the failure text followed by the path.
    if (!write_net_monitor_log(path)) {
        error_beep();
        set_status(text("Tokno.log_save_failed") + path.toStdString());
    }
}

// The log is written whole (UTF-8, one LF after each line) or not at all.
bool OnlinePage::write_net_monitor_log(const QString& path)
{
    QString content = net_monitor->toPlainText();
    // For example "a\nb" is saved as "a\nb\n", while an empty monitor stays empty and gives an
    // empty file.
    if (!content.isEmpty() && !content.endsWith(QLatin1Char('\n'))) content += QLatin1Char('\n');
    // QSaveFile writes to a temporary file and only replaces the target on commit, so a failed
    // open or commit leaves any existing file unchanged.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(content.toUtf8());
    return file.commit();
}
