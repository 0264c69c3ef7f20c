// radio_receiver_sheet.cpp - RadioReceiverSheet: the radio receiver's two tabs, their binders and
// the remote-control commands.
#include "editor/sheets/radio_receiver_sheet.h"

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
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstring>

#include "editor/parts/form_binders.h"
#include "editor/parts/page_layout.h"
#include "editor/parts/live_grid_captions.h"
#include "editor/parts/tamper_zone_combo.h"
#include "editor/parts/typing_limit.h"
#include "panel/command_queue.h"
#include "platform/qt/qt_platform.h"
#include "platform/report.h"
#include "platform/texts.h"
#include "settings/config_hub.h"
#include "settings/radio_receiver.h"
#include "views/control_texts.h"
#include "views/page_fit.h"
#include "views/round_shape.h"

namespace {

// One suffix per remote button, appended to the object-name stems by letter_name; button 0 gets
// "a" and button 3 gets "d".
constexpr std::array<const char*, radio_button_count> button_letters = {"a", "b", "c", "d"};
// The limits are applied per output in build_remote_tab: output 1 (o == 0) may run up to this many
// seconds.
constexpr int first_output_longest = 255;   // seconds; outputs 2 to 4 at most 40
constexpr int other_outputs_longest = 40;
// The send-mask list is built with as many columns as it has items.
constexpr int send_mask_columns = radio_send_items;
// The number of rows in the kv4stat grid; caption_rows gives every one of them a caption from the
// "kv4stat" keys.
constexpr int status_rows = 10;

// Builds an object name as stem, button letter and tail. For example, ("sms", 1, "2") gives
// "smsb2". `button` must lie in 0..radio_button_count-1, because it indexes button_letters
// directly.
QString letter_name(const char* stem, int button, const char* tail = "")
{
    return QLatin1String(stem) + QLatin1String(button_letters[static_cast<std::size_t>(button)]) + QLatin1String(tail);
}

} // namespace

// Builds both tabs, lays out the title above them, and then registers the three binders with the
// hub. Each lambda captures `this`, so the hub may call them only while this sheet exists.
RadioReceiverSheet::RadioReceiverSheet(ConfigHub& hub, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("kv4page"));
    title_ = heading_label(this, "kv4title");
    tabs_ = named(new QTabWidget(this), QStringLiteral("kv4tabs"));
    // The titles are left empty here; each tab widget carries the text key that its builder sets.
    tabs_->addTab(build_settings_tab(), QString());
    tabs_->addTab(build_remote_tab(), QString());
    page_layout(this)->addWidget(title_);
    page_layout(this)->addWidget(tabs_);
    // Defaults, show and store all go through the record radio_receiver_settings; the output modes
    // and times are not in it.
    hub.set_defaults(DefaultsSlot::radio_receiver, [this] { radio_receiver_set_defaults(); });
    hub.set_show(ShowSlot::radio_receiver, [this] { radio_receiver_to_form(); });
    hub.set_store(StoreSlot::radio_receiver, [this] { radio_receiver_from_form(); });
}

QWidget* RadioReceiverSheet::build_settings_tab()
{
    auto* tab = named(new QWidget, QStringLiteral("kv4settingstab"));
    set_text_key(tab, QStringLiteral("Tokno.kv4settingstab"));
    auto* column = new QVBoxLayout(tab);

    auto* groups = new QGridLayout;
    // Each button gets six controls, named in this order: group, function, zone, two SMS texts and
    // add-number. Button b goes to row b / 2 and column b % 2, so button 3 lands at row 1, column
    // 1.
    for (int b = 0; b < radio_button_count; ++b) {
        buttons[static_cast<std::size_t>(b)] = make_remote_button(
            tab, {letter_name("kv4_button", b), letter_name("fun", b), letter_name("kv4_strefa", b),
                  letter_name("sms", b, "1"), letter_name("sms", b, "2"), letter_name("addbut", b)},
            radio_function_items);
        groups->addWidget(buttons[static_cast<std::size_t>(b)].group, b / 2, b % 2);
    }
    column->addLayout(groups);

    // Captions above their controls: beside them, a long caption pushes the controls past the right
    // edge of a sheet beside the module tree of a 1024-px screen.
    send_to_ = number_check_list(tab, "kv4sendmask", radio_send_items, send_mask_columns);
    // The caption sits above the list rather than beside it, for the width reason given above.
    column->addWidget(caption_label(tab, send_to_));
    column->addWidget(send_to_, 0, Qt::AlignLeft);
    low_battery_sms = named(new QLineEdit(tab), QStringLiteral("smslowbat"));
    // The validator keeps the typed SMS text within low_battery_typing_limit.
    low_battery_sms->setValidator(new TypingLimit(low_battery_sms, low_battery_typing_limit));
    column->addWidget(caption_label(tab, low_battery_sms));
    column->addWidget(low_battery_sms);
    low_battery_number_ = named_and_captioned(new QCheckBox(tab), "addbutlbat");
    column->addWidget(low_battery_number_);
    tamper_zone_ = make_tamper_zone_combo(tab, QStringLiteral("kv4strefatamper"), true);
    column->addWidget(caption_label(tab, tamper_zone_, QStringLiteral("Tokno.tamperzone.caption")));
    column->addWidget(tamper_zone_, 0, Qt::AlignLeft);
    column->addStretch(1);
    return tab;
}

QWidget* RadioReceiverSheet::build_remote_tab()
{
    auto* tab = named(new QWidget, QStringLiteral("kv4remotetab"));
    set_text_key(tab, QStringLiteral("Tokno.kv4remotetab"));
    auto* row = new QHBoxLayout(tab);
    auto* column = new QVBoxLayout;

    auto* outputs = new QGridLayout;
    // Row 0 holds only the column captions over the mode and time columns, so output o occupies
    // row o + 1.
    outputs->addWidget(named_and_captioned(new QLabel(tab), "kv4_outmode_label"), 0, 1);
    outputs->addWidget(named_and_captioned(new QLabel(tab), "kv4_outtime_label"), 0, 2);
    // Output o is named with o + 1. For o = 0 this gives kv4_outmode1 and kv4_outtime1, with times
    // 1 to 255 s; the other three outputs allow 1 to 40 s. Each output starts on mode 0 with time
    // 1.
    for (int o = 0; o < radio_output_count; ++o) {
        const auto i = static_cast<std::size_t>(o);
        const QString number = QString::number(o + 1);
        output_modes[i] = named(new QComboBox(tab), QStringLiteral("kv4_outmode") + number);
        set_item_keys(output_modes[i], numbered_keys(QStringLiteral("Tokno.kv4_outmode."), 0, radio_output_mode_items));
        output_modes[i]->setCurrentIndex(0);   // design value "Wyłączone"
        output_times[i] = named(new QSpinBox(tab), QStringLiteral("kv4_outtime") + number);
        output_times[i]->setRange(1, o == 0 ? first_output_longest : other_outputs_longest);
        output_times[i]->setValue(1);
        auto* output = named(new QLabel(tab), QStringLiteral("kv4_output") + number);
        // The buddy lets the output's label mnemonic move focus to its mode combo.
        output->setBuddy(output_modes[i]);
        set_text_key(output, QStringLiteral("Tokno.kv4_output.") + number);
        outputs->addWidget(output, o + 1, 0);
        outputs->addWidget(output_modes[i], o + 1, 1);
        outputs->addWidget(output_times[i], o + 1, 2);
    }
    // The empty fourth column takes all spare width, so the label, mode and time columns stay at
    // their natural size.
    outputs->setColumnStretch(3, 1);
    column->addLayout(outputs);
    send_outputs = named_and_captioned(new QPushButton(tab), "sendoutsconfig");
    // Each button below sends the same kind of request through send_command, differing only in the
    // command type.
    connect(send_outputs, &QPushButton::clicked, this, &RadioReceiverSheet::send_output_settings);

    auto* pilots = new QGridLayout;   // the four commands one below the other, as wide as the widest
    learn_remote = named_and_captioned(new QPushButton(tab), "addnewpilot");
    connect(learn_remote, &QPushButton::clicked, this, &RadioReceiverSheet::learn_remote_control);
    delete_remote = named_and_captioned(new QPushButton(tab), "deletepilotnb");
    connect(delete_remote, &QPushButton::clicked, this, &RadioReceiverSheet::delete_remote_control);
    remote_number = named(new QSpinBox(tab), QStringLiteral("pilotnb"));
    // The number sent with every remote-control command comes from this box, limited to
    // 1..radio_pilot_count.
    remote_number->setRange(1, radio_pilot_count);
    delete_all_remotes = named_and_captioned(new QPushButton(tab), "deleteallpilots");
    connect(delete_all_remotes, &QPushButton::clicked, this, &RadioReceiverSheet::delete_all_remote_controls);
    // All four commands share column 0 of one grid so they take the widest one's width; the number
    // box sits beside "delete remote" in column 1.
    pilots->addWidget(send_outputs, 0, 0);
    pilots->addWidget(learn_remote, 1, 0);
    pilots->addWidget(delete_remote, 2, 0);
    pilots->addWidget(remote_number, 2, 1);
    pilots->addWidget(delete_all_remotes, 3, 0);
    pilots->setColumnStretch(2, 1);
    column->addLayout(pilots);
    column->addStretch(1);
    row->addLayout(column);

    // Made on the sheet, as the other module status grids are, then placed on the tab.
    status_grid = caption_value_grid(this, "kv4stat", status_rows);
    caption_rows(status_grid, "kv4stat");
    show_all_rows(status_grid);
    // One round lamp per remote button, named in button order from guzika to guzikd.
    const char* const shape_names[] = {"guzika", "guzikb", "guzikc", "guzikd"};
    for (std::size_t b = 0; b < button_shapes.size(); ++b) {
        button_shapes[b] = new RoundShape(this);
        button_shapes[b]->setObjectName(QString::fromLatin1(shape_names[b]));
    }
    auto* state = new QVBoxLayout;
    state->addWidget(status_grid);
    auto* shapes = new QHBoxLayout;
    for (RoundShape* shape : button_shapes) shapes->addWidget(shape);
    shapes->addStretch(1);
    state->addLayout(shapes);
    state->addStretch(1);
    row->addLayout(state, 1);
    return tab;
}

// ----------------------------------------------------------------------------------------------
// Binders

void RadioReceiverSheet::radio_receiver_set_defaults()
{
    // Zeroes every byte of the record and then shows it, so each control displays what an all-zero
    // record maps to. The output mode combos are not in the record and are reset to item 0
    // separately.
    std::memset(&radio_receiver_settings, 0, sizeof radio_receiver_settings);
    radio_receiver_to_form();
    for (QComboBox* mode : output_modes) show_choice(mode, 0);
}

void RadioReceiverSheet::radio_receiver_to_form()
{
    // The record is converted into a form view first, and the controls are filled only from that
    // view.
    const RadioReceiverForm form = radio_receiver_form(radio_receiver_settings);
    for (int b = 0; b < radio_button_count; ++b)
        show_remote_button(buttons[static_cast<std::size_t>(b)], form.buttons[static_cast<std::size_t>(b)]);
    {
        // The blocker keeps the list from emitting item signals while each row's check state is
        // set from the record; it is released at the end of this block.
        const QSignalBlocker blocker(send_to_);
        for (int j = 0; j < radio_send_items; ++j)
            send_to_->item(j)->setCheckState(form.send_to[static_cast<std::size_t>(j)] ? Qt::Checked : Qt::Unchecked);
    }
    show_check(low_battery_number_, form.low_battery_number);
    TypingLimit::show(low_battery_sms, qstr(form.low_battery_sms));
}

void RadioReceiverSheet::radio_receiver_from_form()
{
    // Mirrors radio_receiver_to_form: it collects the same controls into a form, and
    // read_radio_receiver writes the form back into the record.
    RadioReceiverForm form;
    for (int b = 0; b < radio_button_count; ++b)
        form.buttons[static_cast<std::size_t>(b)] = read_remote_button(buttons[static_cast<std::size_t>(b)]);
    for (int j = 0; j < radio_send_items; ++j)
        form.send_to[static_cast<std::size_t>(j)] = send_to_->item(j)->checkState() == Qt::Checked;
    form.low_battery_number = low_battery_number_->isChecked();
    form.low_battery_sms = low_battery_sms->text().toStdString();
    read_radio_receiver(form, radio_receiver_settings);
}

// Gathers the live mode and time of each output into the request, whatever the command type.
void RadioReceiverSheet::send_command(int type)
{
    std::array<RadioOutputSetting, radio_output_count> outputs{};
    for (int o = 0; o < radio_output_count; ++o) {
        const auto i = static_cast<std::size_t>(o);
        // std::max turns a negative item from chosen_item (for example -1) into mode 0.
        outputs[i] = {std::max(chosen_item(output_modes[i]), 0), output_times[i]->value()};
    }
    // The request is filled before it is queued; the remote number goes with every command type,
    // including plain output settings.
    set_radio_receiver_request(static_cast<std::uint8_t>(type), remote_number->value(), outputs);
    queue_command(cmd_radio_receiver, 0, radio_receiver_request);
}

// ----------------------------------------------------------------------------------------------
// Handlers

void RadioReceiverSheet::send_output_settings() { send_command(radio_output_settings); }

// Learning and deleting a single remote queue at once, without confirmation.
void RadioReceiverSheet::learn_remote_control() { send_command(radio_learn_pilot); }

void RadioReceiverSheet::delete_remote_control() { send_command(radio_delete_pilot); }

void RadioReceiverSheet::delete_all_remote_controls()
{
    // Asks first with No as the default; declining returns before any request is built or queued.
    if (!ask_yes_no(text("IDS_451"), text("IDS_207"), BoxIcon::error, /*default_yes=*/false)) return;
    send_command(radio_delete_all_pilots);
}
