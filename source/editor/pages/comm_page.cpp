// comm_page.cpp - CommPage: the counter grid, the group "Opcje komunikacji" with the COMM binders,
// and the event bar lowaku with the option controls that only the page holds between a show and
// the next collect, and its notification openers. Window thread only. Captions under
// "Tokno.<control>" (list items and grid captions "Tokno.<control>.<k>").
#include "editor/pages/comm_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolBox>
#include <QVBoxLayout>
#include <cstring>

#include "editor/dialogs/notification_editor.h"
#include "editor/parts/form_controls.h"
#include "editor/parts/page_layout.h"
#include "image/config_image.h"
#include "image/section_structures.h"
#include "image/text_field.h"
#include "platform/qt/qt_platform.h"
#include "platform/report.h"
#include "platform/texts.h"
#include "settings/config_hub.h"
#include "settings/notification_block.h"
#include "settings/tcp_key.h"
#include "views/control_texts.h"
#include "views/page_fit.h"

namespace {

// The upper bound of the spin editor in the counter grid's value column, so each counter is edited
// as a whole number from 0 to 100 in steps of 1.
constexpr int counter_maximum = 100;
// One row per CounterSettings field, in the order sms, mms, calls, email, dial_queues;
// counter_settings_to_form and counter_settings_from_form both rely on this row order.
constexpr int licznikigrid_rows = 5;

// These three lengths bound the edits' maxLength and also the number of characters field_qstring
// reads from the image fields, so an edit never takes more characters than its field holds.
constexpr int comm_password_length = 6;
constexpr int service_password_length = 4;
constexpr int tcp_key_length = 16;
// List item i of commoptions stands for bit comm_option_bits[i]; for example, an options byte of
// 0x09 shows items 0 and 2 ticked. Bits outside these three are never read or written by this
// page.
constexpr std::array<std::uint8_t, 3> comm_option_bits = {0x01, 0x02, 0x08};   // items 0, 1, 2

// Event-option bytes of an EventNotification entry, and the OPT bytes of the event bar.
constexpr std::size_t option_byte_1 = 0;    // bytes 120..122 of the entry
constexpr std::size_t option_byte_2 = 1;
constexpr std::size_t zone_mask_byte = 2;
// The bit in general_options.bits_b behind env_akutest; store_battery_and_mains sets or clears
// only this bit and keeps the byte's other bits.
constexpr std::uint8_t opt_battery_test_bit = 0x20;   // OPT byte 14 bit 5
// With a top of 65000 the spin value always fits the uint16_t that store_battery_and_mains casts
// it to. Until the first show, the box displays the design value of 300.
constexpr int mains_delay_maximum = 65000;
constexpr int mains_delay_step = 60;
constexpr int mains_delay_design_value = 300;

// The caption key is built from the object name, so every caller sets objectName before it calls
// set_text_key.
QString key_of(const QObject* control) { return QStringLiteral("Tokno.") + control->objectName(); }

// The maximum length matches the field the text is later written into, and the validator admits
// only letters and digits. The echo starts as Password; commreveal switches it later.
QLineEdit* secret_edit(QWidget* parent, const char* name, int max_length)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(max_length);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(rule_letters_and_digits), edit));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// design_checked is only the state before the first show; show_event_options and
// show_battery_and_mains overwrite it from the image.
QCheckBox* option_box(QWidget* parent, QLayout* layout, const QString& name, bool design_checked)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    set_text_key(box, key_of(box));
    box->setChecked(design_checked);
    layout->addWidget(box);
    return box;
}

// Returns a pointer into the entry's own options bytes, so a write through it changes
// event_notifications in place. Callers pass only the event_* indices.
std::uint8_t* event_options(int entry) { return event_notifications[entry].options; }

// Box i maps to bit i. For example, if the first and third boxes are ticked, the result is 0x05.
// Bits 4 to 7 always come out as 0.
std::uint8_t zone_bits(const std::array<QCheckBox*, 4>& zones)
{
    std::uint8_t bits = 0;
    for (std::size_t i = 0; i < zones.size(); ++i)
        if (zones[i]->isChecked()) bits |= static_cast<std::uint8_t>(1u << i);
    return bits;
}

// The inverse of zone_bits, reading only bits 0 to 3. Signals are blocked so that showing the
// image's value triggers no toggled handlers.
void show_zone_bits(const std::array<QCheckBox*, 4>& zones, std::uint8_t bits)
{
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const QSignalBlocker blocker(zones[i]);
        zones[i]->setChecked((bits >> i) & 1u);
    }
}

// Ticks the box without emitting toggled, so a show never looks like a user change.
void show_flag(QCheckBox* box, bool on)
{
    const QSignalBlocker blocker(box);
    box->setChecked(on);
}

// "Notification for: " and the button's caption in the active language.
void edit_event(const QPushButton* button, NotificationBlock& block)
{
    // The block is passed by reference, so the editor works directly on the event_notifications
    // entry. When sendreqwindow is null, the click does nothing.
    if (sendreqwindow) sendreqwindow->edit_notification(qstr(text("IDS_709")) + button->text(), block);
}

} // namespace

// The build order matters: build_event_openers looks up the panels that build_event_bar creates by
// object name, and register_with comes last, so the hub can only call the routines once every
// control they touch exists.
CommPage::CommPage(ConfigHub& hub, QWidget* parent) : QWidget(parent)
{
    // Counters and communication options side by side, the event bar below them.
    auto* top = new QHBoxLayout;
    page_layout(this)->addLayout(top);
    build_counter_grid(top);
    build_comm_options(top);
    build_event_bar();
    build_event_openers();
    register_with(hub);
}

void CommPage::register_with(ConfigHub& hub)
{
    // Each show/store pair works on a shared global (counter_settings, comm_settings,
    // event_notifications, general_options); the hub decides when each one runs.
    hub.set_show(ShowSlot::counter_settings, [this] { counter_settings_to_form(counter_settings); });
    hub.set_store(StoreSlot::counter_settings, [this] { counter_settings_from_form(counter_settings); });
    hub.set_show(ShowSlot::comm_settings, [this] { comm_settings_to_form(comm_settings); });
    hub.set_store(StoreSlot::comm_settings, [this] { comm_settings_from_form(comm_settings); });
    hub.set_show(ShowSlot::event_options, [this] { show_event_options(); });
    hub.set_store(StoreSlot::event_options, [this] { store_event_options(); });
    hub.set_show(ShowSlot::battery_and_mains, [this] { show_battery_and_mains(); });
    hub.set_store(StoreSlot::battery_and_mains, [this] { store_battery_and_mains(); });
}

void CommPage::build_counter_grid(QBoxLayout* row)
{
    // The grid has two columns and licznikigrid_rows rows: column 0 holds the captions from the
    // row keys, and column 1 holds the counter values.
    licznikigrid = form_grid(this, "licznikigrid", 2, licznikigrid_rows);
    licznikigrid->set_fixed(1, 0);
    licznikigrid->horizontalHeader()->hide();
    licznikigrid->setColumnWidth(0, 220);
    set_row_keys(licznikigrid, 0, numbered_keys(QStringLiteral("Tokno.licznikigrid."), 0, licznikigrid_rows));
    // Only column 1 gets an editor, so the captions in column 0 cannot be edited.
    licznikigrid->set_editor_query([this](int c, int r) { return licznikigridGetEditorType(c, r); });
    row->addWidget(licznikigrid, 0, Qt::AlignTop);
}

CellEditor CommPage::licznikigridGetEditorType(int column, int)
{
    if (column == 1) return CellEditor::spin(0, counter_maximum, 1);
    return CellEditor::none();
}

void CommPage::build_comm_options(QBoxLayout* row)
{
    commgroup = new QGroupBox(this);
    commgroup->setObjectName(QStringLiteral("commgroup"));
    set_text_key(commgroup, key_of(commgroup));
    auto* form = new QFormLayout(commgroup);

    commoptions = new QListWidget(commgroup);
    commoptions->setObjectName(QStringLiteral("commoptions"));
    // The list gets exactly comm_option_bits.size() items, so the item(i) calls in the show and
    // store routines stay in range.
    set_item_keys(commoptions, numbered_keys(QStringLiteral("Tokno.commoptions."), 0, int(comm_option_bits.size())));
    for (int i = 0; i < commoptions->count(); ++i) {
        QListWidgetItem* item = commoptions->item(i);
        // The items are made checkable here and start unticked until comm_settings_to_form shows
        // the image's bits.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    show_all_items(commoptions);
    form->addRow(commoptions);

    commpassword = secret_edit(commgroup, "commpassword", comm_password_length);
    servicepassword = secret_edit(commgroup, "servicepassword", service_password_length);
    tcpippassword = secret_edit(commgroup, "tcpippassword", tcp_key_length);
    // Names each label after its buddy plus "_label", so its caption key becomes
    // "Tokno.<buddy>_label". When a widget is given to put beside the field, the field takes the
    // row's stretch and the widget keeps its own size.
    const auto labelled = [this, form](QWidget* field, QWidget* buddy, QWidget* beside) {
        auto* label = new QLabel(commgroup);
        label->setObjectName(buddy->objectName() + QStringLiteral("_label"));
        set_text_key(label, key_of(label));
        label->setBuddy(buddy);
        if (!beside) return form->addRow(label, field);
        auto* row = new QHBoxLayout;
        row->addWidget(field, 1);
        row->addWidget(beside);
        form->addRow(label, row);
    };
    generate = new QPushButton(commgroup);
    generate->setObjectName(QStringLiteral("generate"));
    set_text_key(generate, key_of(generate));
    connect(generate, &QPushButton::clicked, this, &CommPage::generate_key);
    labelled(commpassword, commpassword, nullptr);
    labelled(servicepassword, servicepassword, nullptr);
    // Only the TCP/IP key gets the generate button on its row.
    labelled(tcpippassword, tcpippassword, generate);
    // The listen mode's port; its start value comes from the settings at start-up.
    tcp_port = new QSpinBox(commgroup);
    tcp_port->setObjectName(QStringLiteral("tcp_port"));
    // Port 0 is outside the range; show_default_listen_port also ignores values of 0 or less, so
    // the box keeps a port of at least 1.
    tcp_port->setRange(1, 65535);
    labelled(tcp_port, tcp_port, nullptr);

    commreveal = new QCheckBox(commgroup);
    commreveal->setObjectName(QStringLiteral("commreveal"));
    set_text_key(commreveal, key_of(commreveal));
    // One tick box switches all three secret edits at once, between clear text and password echo.
    connect(commreveal, &QCheckBox::toggled, this, [this](bool reveal) {
        for (QLineEdit* edit : {commpassword, servicepassword, tcpippassword})
            edit->setEchoMode(reveal ? QLineEdit::Normal : QLineEdit::Password);
    });
    form->addRow(commreveal);
    row->addWidget(commgroup, 1);
}

void CommPage::build_event_bar()
{
    // Each panel gets its own vertical layout, so option_box can add to panel->layout() and the
    // openers can add to page_layout(panel) later.
    lowaku = new FittedToolBox(this);
    lowaku->setObjectName(QStringLiteral("lowaku"));
    const auto panel = [this](const char* name) {
        auto* p = new QWidget(lowaku);
        p->setObjectName(QString::fromLatin1(name));
        new QVBoxLayout(p);
        lowaku->addItem(p, QString());
        set_text_key(p, key_of(p));
        return p;
    };
    // The boxes are named with suffixes 1 to 4, for example event_alarmsend_s1 to
    // event_alarmsend_s4, while array index 0 to 3 maps to zone bits 0 to 3.
    const auto zone_group = [](QWidget* parent, const char* group_name, const char* box_prefix,
                               std::array<QCheckBox*, 4>& boxes) {
        auto* group = new QGroupBox(parent);
        group->setObjectName(QString::fromLatin1(group_name));
        set_text_key(group, key_of(group));
        auto* column = new QVBoxLayout(group);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            boxes[i] = option_box(group, column, QString::fromLatin1(box_prefix) + QString::number(i + 1), false);
        parent->layout()->addWidget(group);
    };

    QWidget* alarm = panel("lowaku_alarm");
    envalarm_add_s = option_box(alarm, alarm->layout(), QStringLiteral("envalarm_add_s"), false);
    envalarm_onlyone_s = option_box(alarm, alarm->layout(), QStringLiteral("envalarm_onlyone_s"), false);
    zone_group(alarm, "event_alarmsend_group", "event_alarmsend_s", event_alarmsend_s);

    QWidget* arming = panel("lowaku_arming");
    envarm_add_s = option_box(arming, arming->layout(), QStringLiteral("envarm_add_s"), false);
    envarm_add_id = option_box(arming, arming->layout(), QStringLiteral("envarm_add_id"), false);
    zone_group(arming, "event_send_group", "event_send_s", event_send_s);

    // The low-DC panel holds no options, only the two opener buttons that build_event_openers
    // adds.
    panel("lowaku_lowdc");

    QWidget* input_failure = panel("lowaku_inputfailure");
    // Input failure, tamper and battery options start ticked; the alarm and arming options start
    // clear.
    env_inptfail_add_s = option_box(input_failure, input_failure->layout(), QStringLiteral("env_inptfail_add_s"), true);

    QWidget* tamper = panel("lowaku_tamper");
    env_tamper_add_id = option_box(tamper, tamper->layout(), QStringLiteral("env_tamper_add_id"), true);
    env_tamper_add_sid = option_box(tamper, tamper->layout(), QStringLiteral("env_tamper_add_sid"), true);

    QWidget* mains = panel("lowaku_mains");
    auto* delay_label = new QLabel(mains);
    delay_label->setObjectName(QStringLiteral("noac_delay_label"));
    set_text_key(delay_label, key_of(delay_label));
    noac_delay = new QSpinBox(mains);
    noac_delay->setObjectName(QStringLiteral("noac_delay"));
    noac_delay->setRange(0, mains_delay_maximum);
    noac_delay->setSingleStep(mains_delay_step);
    noac_delay->setValue(mains_delay_design_value);
    // Setting the buddy ties the label to the delay box.
    delay_label->setBuddy(noac_delay);
    mains->layout()->addWidget(delay_label);
    mains->layout()->addWidget(noac_delay);

    QWidget* battery = panel("lowaku_battery");
    env_akutest = option_box(battery, battery->layout(), QStringLiteral("env_akutest"), true);

    page_layout(this)->addWidget(lowaku);
}

// Below each panel's options: the buttons of its entry's start and end blocks.
void CommPage::build_event_openers()
{
    // The member pointers let one loop fill all 14 button fields; each row pairs a panel, its
    // event_notifications entry and that entry's start and end buttons.
    struct Pair {
        const char* panel;
        int entry;
        QPushButton* CommPage::*start;
        const char* start_name;
        QPushButton* CommPage::*end;
        const char* end_name;
    };
    const Pair pairs[] = {
        {"lowaku_alarm", event_alarm, &CommPage::evt_alarm_button, "evt_alarm_button", &CommPage::evt_alarmend_button,
         "evt_alarmend_button"},
        {"lowaku_arming", event_arming, &CommPage::evt_arm_button, "evt_arm_button", &CommPage::evt_disarm_button,
         "evt_disarm_button"},
        {"lowaku_lowdc", event_low_dc, &CommPage::evt_lowdcstart_button, "evt_lowdcstart_button",
         &CommPage::evt_lowdcend_button, "evt_lowdcend_button"},
        {"lowaku_inputfailure", event_input_failure, &CommPage::failstart, "failstart", &CommPage::failend, "failend"},
        {"lowaku_tamper", event_tamper, &CommPage::evnt_tamperstart_button, "evnt_tamperstart_button",
         &CommPage::evnt_tamperend_button, "evnt_tamperend_button"},
        {"lowaku_mains", event_mains, &CommPage::evt_dclost_button, "evt_dclost_button", &CommPage::env_dcrestore_button,
         "env_dcrestore_button"},
        {"lowaku_battery", event_battery, &CommPage::env_akufailstart_button, "env_akufailstart_button",
         &CommPage::env_akufailend_button, "env_akufailend_button"},
    };
    // The lambda captures a reference to an element of the global event_notifications, not a copy,
    // so the editor always opens on the current block. Because the connection's context is the
    // panel, it ends when the panel is destroyed.
    const auto opener = [](QWidget* panel, const char* name, NotificationBlock& block) {
        auto* button = named_and_captioned(new QPushButton(panel), name);
        connect(button, &QPushButton::clicked, panel, [button, &block] { edit_event(button, block); });
        page_layout(panel)->addWidget(button);
        return button;
    };
    for (const Pair& p : pairs) {
        // The panel names in this table must match the names given in build_event_bar; otherwise
        // findChild returns null.
        auto* panel = lowaku->findChild<QWidget*>(QString::fromLatin1(p.panel));
        this->*p.start = opener(panel, p.start_name, event_notifications[p.entry].start);
        this->*p.end = opener(panel, p.end_name, event_notifications[p.entry].end);
    }
}

void CommPage::counter_settings_to_form(const CounterSettings& counters)
{
    // The order of this array must match the row keys 0 to 4 set in build_counter_grid.
    const int values[] = {counters.sms, counters.mms, counters.calls, counters.email, counters.dial_queues};
    for (int row = 0; row < static_cast<int>(std::size(values)); ++row)
        licznikigrid->set_cell(1, row, QString::number(values[row]));
}

void CommPage::counter_settings_from_form(CounterSettings& counters)
{
    // Ending the edit first commits a value that is still in an open spin editor, so it is read
    // rather than lost.
    licznikigrid->end_editing();
    // grid_cell_field takes the row first and then the column, the reverse of set_cell; the
    // present field value is passed as its last argument.
    counters.sms = grid_cell_field(0, 1, *licznikigrid, counters.sms);
    counters.mms = grid_cell_field(1, 1, *licznikigrid, counters.mms);
    counters.calls = grid_cell_field(2, 1, *licznikigrid, counters.calls);
    counters.email = grid_cell_field(3, 1, *licznikigrid, counters.email);
    counters.dial_queues = grid_cell_field(4, 1, *licznikigrid, counters.dial_queues);
}

void CommPage::comm_settings_to_form(const CommSettings& comm)
{
    // Each field is read with the same length as its edit's maxLength. Signals are blocked so that
    // filling the edits raises no textChanged.
    const std::pair<QLineEdit*, QString> texts[] = {
        {commpassword, field_qstring(comm.comm_password, comm_password_length)},
        {servicepassword, field_qstring(comm.service_password, service_password_length)},
        {tcpippassword, field_qstring(comm.tcp_key, tcp_key_length)},
    };
    for (const auto& [edit, value] : texts) {
        const QSignalBlocker blocker(edit);
        edit->setText(value);
    }
    const QSignalBlocker blocker(commoptions);
    for (int i = 0; i < static_cast<int>(comm_option_bits.size()); ++i)
        commoptions->item(i)->setCheckState((comm.options & comm_option_bits[i]) ? Qt::Checked : Qt::Unchecked);
}

void CommPage::comm_settings_from_form(CommSettings& comm)
{
    // Writes what is typed in each edit into its fixed-size field in comm_settings.
    text_to_field(commpassword->text().toStdString(), comm.comm_password);
    text_to_field(servicepassword->text().toStdString(), comm.service_password);
    text_to_field(tcpippassword->text().toStdString(), comm.tcp_key);
    // Sets or clears only the three listed bits. For example, options 0xF0 with only item 0 ticked
    // becomes 0xF1.
    for (int i = 0; i < static_cast<int>(comm_option_bits.size()); ++i) {
        if (commoptions->item(i)->checkState() == Qt::Checked)
            comm.options |= comm_option_bits[i];
        else
            comm.options &= static_cast<std::uint8_t>(~comm_option_bits[i]);
    }
}

void CommPage::show_event_options()
{
    // In each entry, bytes 0 and 1 are flags read as zero or non-zero, and byte 2 is the four-bit
    // zone mask.
    const std::uint8_t* alarm = event_options(event_alarm);
    const std::uint8_t* arming = event_options(event_arming);
    show_flag(envarm_add_s, arming[option_byte_1] != 0);
    show_flag(envarm_add_id, arming[option_byte_2] != 0);
    show_zone_bits(event_send_s, arming[zone_mask_byte]);
    show_flag(envalarm_add_s, alarm[option_byte_1] != 0);
    show_flag(envalarm_onlyone_s, alarm[option_byte_2] != 0);
    show_zone_bits(event_alarmsend_s, alarm[zone_mask_byte]);
    show_flag(env_inptfail_add_s, event_options(event_input_failure)[option_byte_1] != 0);
    show_flag(env_tamper_add_id, event_options(event_tamper)[option_byte_1] != 0);
    show_flag(env_tamper_add_sid, event_options(event_tamper)[option_byte_2] != 0);
}

void CommPage::store_event_options()
{
    std::uint8_t* arming = event_options(event_arming);
    // A bool stored into a byte becomes 1 or 0, which show_event_options reads back as non-zero or
    // zero.
    arming[option_byte_1] = envarm_add_s->isChecked();
    arming[option_byte_2] = envarm_add_id->isChecked();
    arming[zone_mask_byte] = zone_bits(event_send_s);
    std::uint8_t* alarm = event_options(event_alarm);
    alarm[option_byte_1] = envalarm_add_s->isChecked();
    alarm[option_byte_2] = envalarm_onlyone_s->isChecked();
    alarm[zone_mask_byte] = zone_bits(event_alarmsend_s);
    event_options(event_input_failure)[option_byte_1] = env_inptfail_add_s->isChecked();
    event_options(event_tamper)[option_byte_1] = env_tamper_add_id->isChecked();
    event_options(event_tamper)[option_byte_2] = env_tamper_add_sid->isChecked();
}

void CommPage::show_battery_and_mains()
{
    show_flag(env_akutest, (general_options.bits_b & opt_battery_test_bit) != 0);
    const QSignalBlocker blocker(noac_delay);
    noac_delay->setValue(general_options.mains_delay);   // above the range: shown as the maximum
}

void CommPage::store_battery_and_mains()
{
    if (env_akutest->isChecked())
        general_options.bits_b |= opt_battery_test_bit;
    else
        general_options.bits_b &= static_cast<std::uint8_t>(~opt_battery_test_bit);
    // interpretText takes text that is typed but not yet committed, so the stored delay matches
    // what the box shows.
    noac_delay->interpretText();
    general_options.mains_delay = static_cast<std::uint16_t>(noac_delay->value());
}

void CommPage::generate_key()
{
    // On success, generate_tcp_key writes the key straight into comm_settings.tcp_key and the edit
    // is updated to match. On failure, the user gets a beep and an error box, and the edit is left
    // as it was.
    if (!generate_tcp_key(comm_settings.tcp_key)) {
        error_beep();
        message_box(text("TcpKey.failed"), text("IDS_4"), BoxIcon::error);
        return;
    }
    const QSignalBlocker quiet(tcpippassword);
    // strnlen is bounded by the field's size, so a key filling all 16 bytes with no terminator is
    // still read within the field.
    tcpippassword->setText(QString::fromLatin1(comm_settings.tcp_key, static_cast<int>(::strnlen(comm_settings.tcp_key, sizeof comm_settings.tcp_key))));
}

// These read the edits rather than comm_settings, so text typed but not yet stored is what the
// remote link gets.
std::string CommPage::service_code() const { return servicepassword->text().toStdString(); }

std::string CommPage::tcp_key() const { return tcpippassword->text().toStdString(); }

int CommPage::listen_port() const { return tcp_port->value(); }

void CommPage::show_default_listen_port(int port)
{
    // A port of 0 or less leaves the box's current value.
    if (port > 0) tcp_port->setValue(port);
}
