// tokno_radio_receiver.cpp - MainWindow, sheet 4 of modulytab: the radio receiver KV-4 with its tabs
// "Ustawienia" (the four remote-control buttons, the SMS recipients and the low-battery SMS) and
// "Edycja pilotów" (the output modes and times, the remote-control commands, the status grid),
// their binders and handlers. Window thread only. The rules live in settings/radio_receiver.h;
// the output modes and times live only on this page and in the request they fill.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstring>

#include "editor/parts/form_binders.h"
#include "editor/shell/main_window.h"
#include "editor/parts/page_layout.h"
#include "editor/parts/remote_buttons.h"
#include "editor/parts/typing_limit.h"
#include "panel/command_queue.h"
#include "platform/qt/qt_platform.h"
#include "platform/report.h"
#include "platform/texts.h"
#include "settings/config_hub.h"
#include "settings/radio_receiver.h"
#include "views/control_texts.h"
#include "views/round_shape.h"

namespace {

// letter_name indexes this by button number, so button 0 gives "a" and button 3 gives "d"; the
// control names of each remote button end or contain this letter.
constexpr std::array<const char*, radio_button_count> button_letters = {"a", "b", "c", "d"};
// build_kv4_remote_tab gives the time spin box of output index 0 this upper bound and every other
// output other_outputs_longest; the lower bound of each is 1.
constexpr int first_output_longest = 255;   // seconds; outputs 2 to 4 at most 40
constexpr int other_outputs_longest = 40;
constexpr int send_mask_columns = radio_send_items;

// Joins stem, the button's letter and the optional tail: stem "sms", button 1, tail "2" gives
// "smsb2". The button must lie in 0 to radio_button_count - 1, as std::array's operator[] does no
// bounds check.
QString letter_name(const char* stem, int button, const char* tail = "")
{
    return QLatin1String(stem) + QLatin1String(button_letters[static_cast<std::size_t>(button)]) + QLatin1String(tail);
}

} // namespace

// ----------------------------------------------------------------------------------------------
// The sheet

void MainWindow::build_radio_receiver_sheet()
{
    // The sheet page already exists at index radio_receiver_sheet of modulytab; this only fills
    // it, so modulytab must have that page before the call.
    QWidget* sheet = modulytab->widget(radio_receiver_sheet);
    kv4title = heading_label(sheet, "kv4title");
    kv4tabs = named(new QTabWidget(sheet), QStringLiteral("kv4tabs"));
    // The tabs get empty titles here; each tab widget receives its text key in its own builder.
    // Settings is tab 0, the remote tab is tab 1.
    kv4tabs->addTab(build_kv4_settings_tab(), QString());
    kv4tabs->addTab(build_kv4_remote_tab(), QString());
    page_layout(sheet)->addWidget(kv4title);
    page_layout(sheet)->addWidget(kv4tabs);
}

QWidget* MainWindow::build_kv4_settings_tab()
{
    auto* tab = named(new QWidget, QStringLiteral("kv4settingstab"));
    set_text_key(tab, QStringLiteral("Tokno.kv4settingstab"));
    auto* column = new QVBoxLayout(tab);

    auto* groups = new QGridLayout;
    // Button b goes to grid row b / 2 and column b % 2, so buttons 0, 1, 2, 3 land at (0,0),
    // (0,1), (1,0), (1,1): two groups per row.
    for (int b = 0; b < radio_button_count; ++b) {
        // make_remote_button takes the control names in a fixed order, each built by letter_name;
        // for button 0 they are kv4_buttona, funa, kv4_strefaa, smsa1, smsa2 and addbuta. The
        // result is kept in kv4_buttons so the binders can show and read the same controls.
        kv4_buttons[static_cast<std::size_t>(b)] = make_remote_button(
            tab, {letter_name("kv4_button", b), letter_name("fun", b), letter_name("kv4_strefa", b),
                  letter_name("sms", b, "1"), letter_name("sms", b, "2"), letter_name("addbut", b)},
            radio_function_items);
        groups->addWidget(kv4_buttons[static_cast<std::size_t>(b)].group, b / 2, b % 2);
    }
    column->addLayout(groups);

    auto* low_battery = new QGridLayout;
    // The binders address this list's items by index j, so item j always corresponds to
    // form.send_to[j].
    kv4sendmask = number_check_list(tab, "kv4sendmask", radio_send_items, send_mask_columns);
    low_battery->addWidget(caption_label(tab, kv4sendmask), 0, 0);
    low_battery->addWidget(kv4sendmask, 0, 1, Qt::AlignLeft);
    smslowbat = named(new QLineEdit(tab), QStringLiteral("smslowbat"));
    // The TypingLimit validator caps what can be typed; radio_receiver_to_form puts stored text in
    // through TypingLimit::show.
    smslowbat->setValidator(new TypingLimit(smslowbat, low_battery_typing_limit));
    low_battery->addWidget(caption_label(tab, smslowbat), 1, 0);
    low_battery->addWidget(smslowbat, 1, 1);
    addbutlbat = named_and_captioned(new QCheckBox(tab), "addbutlbat");
    low_battery->addWidget(addbutlbat, 2, 1);
    kv4strefatamper = make_tamper_zone_combo(tab, QStringLiteral("kv4strefatamper"), true);
    // The tamper zone combo takes its caption from the shared key "Tokno.tamperzone.caption"
    // instead of a key derived from its own name.
    low_battery->addWidget(caption_label(tab, kv4strefatamper, QStringLiteral("Tokno.tamperzone.caption")), 3, 0);
    low_battery->addWidget(kv4strefatamper, 3, 1, Qt::AlignLeft);
    // Column 2 holds nothing and takes all extra width, so captions and controls stay packed to
    // the left.
    low_battery->setColumnStretch(2, 1);
    column->addLayout(low_battery);
    column->addStretch(1);
    return tab;
}

QWidget* MainWindow::build_kv4_remote_tab()
{
    auto* tab = named(new QWidget, QStringLiteral("kv4remotetab"));
    set_text_key(tab, QStringLiteral("Tokno.kv4remotetab"));
    auto* row = new QHBoxLayout(tab);
    auto* column = new QVBoxLayout;

    auto* outputs = new QGridLayout;
    outputs->addWidget(named_and_captioned(new QLabel(tab), "kv4_outmode_label"), 0, 1);
    outputs->addWidget(named_and_captioned(new QLabel(tab), "kv4_outtime_label"), 0, 2);
    // Row 0 holds the two column headers, so output o takes grid row o + 1. Names and text keys
    // use o + 1 as well: output 0 gives kv4_outmode1 and "Tokno.kv4_output.1".
    for (int o = 0; o < radio_output_count; ++o) {
        const auto i = static_cast<std::size_t>(o);
        const QString number = QString::number(o + 1);
        kv4_outmode[i] = named(new QComboBox(tab), QStringLiteral("kv4_outmode") + number);
        set_item_keys(kv4_outmode[i], numbered_keys(QStringLiteral("Tokno.kv4_outmode."), 0, radio_output_mode_items));
        // reset_radio_receiver puts every mode combo back on item 0, because zeroing the settings
        // record does not reach these combos.
        kv4_outmode[i]->setCurrentIndex(0);   // design value "Wyłączone"
        kv4_outtime[i] = named(new QSpinBox(tab), QStringLiteral("kv4_outtime") + number);
        kv4_outtime[i]->setRange(1, o == 0 ? first_output_longest : other_outputs_longest);
        kv4_outtime[i]->setValue(1);
        auto* output = named(new QLabel(tab), QStringLiteral("kv4_output") + number);
        // The label's mnemonic focuses the mode combo of its row.
        output->setBuddy(kv4_outmode[i]);
        set_text_key(output, QStringLiteral("Tokno.kv4_output.") + number);
        outputs->addWidget(output, o + 1, 0);
        outputs->addWidget(kv4_outmode[i], o + 1, 1);
        outputs->addWidget(kv4_outtime[i], o + 1, 2);
    }
    outputs->setColumnStretch(3, 1);
    column->addLayout(outputs);
    // The button is created with the output controls, but it is placed at row 0 of the pilots grid
    // so it shares the column width of the three pilot buttons.
    sendoutsconfig = named_and_captioned(new QPushButton(tab), "sendoutsconfig");
    connect(sendoutsconfig, &QPushButton::clicked, this, &MainWindow::sendoutsconfigClick);

    auto* pilots = new QGridLayout;   // the four commands one below the other, as wide as the widest
    addnewpilot = named_and_captioned(new QPushButton(tab), "addnewpilot");
    connect(addnewpilot, &QPushButton::clicked, this, &MainWindow::addnewpilotClick);
    deletepilotnb = named_and_captioned(new QPushButton(tab), "deletepilotnb");
    connect(deletepilotnb, &QPushButton::clicked, this, &MainWindow::deletepilotnbClick);
    // Its value goes into every request this page sends, including output settings and learning,
    // not only deletion.
    pilotnb = named(new QSpinBox(tab), QStringLiteral("pilotnb"));
    pilotnb->setRange(1, radio_pilot_count);
    deleteallpilots = named_and_captioned(new QPushButton(tab), "deleteallpilots");
    connect(deleteallpilots, &QPushButton::clicked, this, &MainWindow::deleteallpilotsClick);
    pilots->addWidget(sendoutsconfig, 0, 0);
    pilots->addWidget(addnewpilot, 1, 0);
    pilots->addWidget(deletepilotnb, 2, 0);
    pilots->addWidget(pilotnb, 2, 1);
    pilots->addWidget(deleteallpilots, 3, 0);
    pilots->setColumnStretch(2, 1);
    column->addLayout(pilots);
    column->addStretch(1);
    row->addLayout(column);

    // The status grid and the button shapes, made with the other module status grids.
    auto* state = new QVBoxLayout;
    // These widgets are only placed here, so kv4stat and every shape in guzik must already exist
    // when this builder runs.
    state->addWidget(kv4stat);
    auto* shapes = new QHBoxLayout;
    for (RoundShape* shape : guzik) shapes->addWidget(shape);
    shapes->addStretch(1);
    state->addLayout(shapes);
    state->addStretch(1);
    // Stretch 1 gives the status side all extra width; the controls column keeps its size hint.
    row->addLayout(state, 1);
    return tab;
}

void MainWindow::register_radio_receiver(ConfigHub& hub)
{
    // The hub calls these by slot: defaults wipes the record and reshows it, show copies record to
    // form, and store copies form to record.
    hub.set_defaults(DefaultsSlot::radio_receiver, [this] { reset_radio_receiver(); });
    hub.set_show(ShowSlot::radio_receiver, [this] { radio_receiver_to_form(); });
    hub.set_store(StoreSlot::radio_receiver, [this] { radio_receiver_from_form(); });
}

// ----------------------------------------------------------------------------------------------
// Binders

void MainWindow::reset_radio_receiver()
{
    // Every byte of the record becomes zero, and the form then shows that zero state. This relies
    // on the record being plain data.
    std::memset(&radio_receiver_settings, 0, sizeof radio_receiver_settings);
    radio_receiver_to_form();
    for (QComboBox* mode : kv4_outmode) show_choice(mode, 0);
}

void MainWindow::radio_receiver_to_form()
{
    // radio_receiver_form converts the raw record into a form struct, so this function only sets
    // controls.
    const RadioReceiverForm form = radio_receiver_form(radio_receiver_settings);
    for (int b = 0; b < radio_button_count; ++b)
        show_remote_button(kv4_buttons[static_cast<std::size_t>(b)], form.buttons[static_cast<std::size_t>(b)]);
    {
        // With signals blocked, setting the check states from code fires no item-change handlers.
        // The blocker ends at the closing brace.
        const QSignalBlocker blocker(kv4sendmask);
        for (int j = 0; j < radio_send_items; ++j)
            kv4sendmask->item(j)->setCheckState(form.send_to[static_cast<std::size_t>(j)] ? Qt::Checked : Qt::Unchecked);
    }
    show_check(addbutlbat, form.low_battery_number);
    TypingLimit::show(smslowbat, qstr(form.low_battery_sms));
}

void MainWindow::radio_receiver_from_form()
{
    // The whole form struct is filled from the controls first and then written into the record in
    // a single read_radio_receiver call.
    RadioReceiverForm form;
    for (int b = 0; b < radio_button_count; ++b)
        form.buttons[static_cast<std::size_t>(b)] = read_remote_button(kv4_buttons[static_cast<std::size_t>(b)]);
    for (int j = 0; j < radio_send_items; ++j)
        form.send_to[static_cast<std::size_t>(j)] = kv4sendmask->item(j)->checkState() == Qt::Checked;
    form.low_battery_number = addbutlbat->isChecked();
    form.low_battery_sms = smslowbat->text().toStdString();
    read_radio_receiver(form, radio_receiver_settings);
}

void MainWindow::send_radio_receiver_command(int type)
{
    // The modes and times are read from the page at send time, so every command carries the
    // current output settings, even a learn or delete command.
    std::array<RadioOutputSetting, radio_output_count> outputs{};
    for (int o = 0; o < radio_output_count; ++o) {
        const auto i = static_cast<std::size_t>(o);
        // When no mode item is chosen, chosen_item's result is clamped to 0 by std::max, so -1
        // becomes mode 0.
        outputs[i] = {std::max(chosen_item(kv4_outmode[i]), 0), kv4_outtime[i]->value()};
    }
    // set_radio_receiver_request fills radio_receiver_request, which queue_command then queues
    // under cmd_radio_receiver. The type is narrowed to one byte.
    set_radio_receiver_request(static_cast<std::uint8_t>(type), pilotnb->value(), outputs);
    queue_command(cmd_radio_receiver, 0, radio_receiver_request);
}

// ----------------------------------------------------------------------------------------------
// Handlers

void MainWindow::sendoutsconfigClick() { send_radio_receiver_command(radio_output_settings); }

// The three pilot handlers differ only in the request type they pass.
void MainWindow::addnewpilotClick() { send_radio_receiver_command(radio_learn_pilot); }

void MainWindow::deletepilotnbClick() { send_radio_receiver_command(radio_delete_pilot); }

void MainWindow::deleteallpilotsClick()
{
    // The question defaults to No; any answer but Yes returns before anything is queued.
    if (!ask_yes_no(text("IDS_451"), text("IDS_207"), BoxIcon::error, /*default_yes=*/false)) return;
    send_radio_receiver_command(radio_delete_all_pilots);
}
