// tokno_basic_binders.cpp - MainWindow, the binders of the basic settings sections: each show routine
// puts its structure on the page with the controls' signals blocked, each store routine ends the
// grid editing it needs and writes the page back, byte by byte, leaving every byte it does not
// own as it is. Also the MMS-centre list and the hub registration. Window thread only.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimeEdit>
#include <algorithm>
#include <cstring>

#include "editor/parts/form_binders.h"
#include "editor/pages/online_page.h"
#include "editor/shell/main_window.h"
#include "editor/parts/option_lists.h"
#include "settings/basic_settings.h"
#include "settings/config_hub.h"
#include "platform/qt/qt_platform.h"
#include "platform/program_folder.h"
#include "platform/report.h"
#include "image/section_structures.h"
#include "image/text_field.h"
#include "platform/texts.h"

namespace {

constexpr int zone_count = 4;
constexpr int phone_book_size = 8;
constexpr int test_type_mms = 4;
constexpr int camera_count = 4;
constexpr int mask_columns = 8;
constexpr int first_timer_column = 4;
constexpr int timers_per_mask = 4;

enum TestMode : int { mode_every = 0, mode_daily = 1 };

} // namespace

void MainWindow::show_test_mode_controls()
{
    const int mode = testinterval_buttons->checkedId();
    const auto place = [this](QWidget* control, bool shown) {
        control->setVisible(shown);
        if (auto* label = findChild<QLabel*>(control->objectName() + QStringLiteral("_label"))) label->setVisible(shown);
    };
    place(testhour, mode == mode_every);
    place(testminute, mode == mode_every);
    place(testtime, mode == mode_daily);
}

void MainWindow::test_settings_to_form(const TestSettings& test)
{
    for (int c = 0; c < mask_columns; ++c) testmask->set_check_box(c, 1, bit_set(test.recipients, c));
    show_choice(radiotest_buttons, test.test_type);
    testvideo->setVisible(test.test_type == test_type_mms);
    {
        const QSignalBlocker blocker(testvideo);
        for (int k = 0; k < camera_count; ++k)
            testvideo->item(k)->setCheckState(bit_set(test.cameras, k) ? Qt::Checked : Qt::Unchecked);
    }
    show_choice(testinterval_buttons, test.send_mode);
    {
        // Set in every mode, hidden or not, since every mode but the first stores it back. A
        // panel's hour or minute out of range shows as the nearest time of day.
        const QSignalBlocker blocker(testtime);
        testtime->setTime(QTime(std::min<int>(test.hour, 23), std::min<int>(test.minute, 59)));
    }
    show_test_mode_controls();
    show_spin(testhour, test.hour);
    show_spin(testminute, test.minute);
    show_edit(testsms, field_string(test.text));
    show_option_bits(this, nullptr, status_message_bits, &test);
    show_spin(inp_start, test.first_input);
    show_spin(inp_end, test.last_input);
    show_spin(out_start, test.first_output);
    show_spin(out_end, test.last_output);
}

void MainWindow::test_settings_from_form(TestSettings& test)
{
    testmask->end_editing();
    store_choice(radiotest_buttons, test.test_type);
    store_choice(testinterval_buttons, test.send_mode);
    if (test.send_mode == mode_every) {
        test.hour = static_cast<std::uint8_t>(testhour->value());
        test.minute = static_cast<std::uint8_t>(testminute->value());
    } else {
        test.hour = static_cast<std::uint8_t>(testtime->time().hour());
        test.minute = static_cast<std::uint8_t>(testtime->time().minute());
    }
    store_text(testsms->text(), test.text);
    for (int c = 0; c < mask_columns; ++c) set_bit(test.recipients, c, testmask->checked(c, 1));
    std::uint8_t cameras = 0;
    for (int k = 0; k < camera_count; ++k) set_bit(cameras, k, testvideo->item(k)->checkState() == Qt::Checked);
    test.cameras = cameras;
    store_option_bits(this, nullptr, status_message_bits, &test);
    mirror_zone_state_bit(test);
    if (inp_end->value() < inp_start->value()) inp_end->setValue(inp_start->value());
    if (out_end->value() < out_start->value()) out_end->setValue(out_start->value());
    test.first_input = static_cast<std::uint8_t>(inp_start->value());
    test.last_input = static_cast<std::uint8_t>(inp_end->value());
    test.first_output = static_cast<std::uint8_t>(out_start->value());
    test.last_output = static_cast<std::uint8_t>(out_end->value());
}

void MainWindow::time_settings_to_form(const TimeSettings& time)
{
    const int values[] = {time.ringing, time.clip, time.sms_wait, time.mms_wait};
    for (int row = 0; row < static_cast<int>(std::size(values)); ++row)
        czasygrid->set_cell(1, row, QString::number(values[row]));
}

void MainWindow::time_settings_from_form(TimeSettings& time)
{
    czasygrid->end_editing();
    time.ringing = grid_cell_field(0, 1, *czasygrid, time.ringing);
    time.clip = grid_cell_field(1, 1, *czasygrid, time.clip);
    time.sms_wait = grid_cell_field(2, 1, *czasygrid, time.sms_wait);
    time.mms_wait = grid_cell_field(3, 1, *czasygrid, time.mms_wait);
}

void MainWindow::counter_settings_to_form(const CounterSettings& counters)
{
    const int values[] = {counters.sms, counters.mms, counters.calls, counters.email, counters.dial_queues};
    for (int row = 0; row < static_cast<int>(std::size(values)); ++row)
        licznikigrid->set_cell(1, row, QString::number(values[row]));
}

void MainWindow::counter_settings_from_form(CounterSettings& counters)
{
    licznikigrid->end_editing();
    counters.sms = grid_cell_field(0, 1, *licznikigrid, counters.sms);
    counters.mms = grid_cell_field(1, 1, *licznikigrid, counters.mms);
    counters.calls = grid_cell_field(2, 1, *licznikigrid, counters.calls);
    counters.email = grid_cell_field(3, 1, *licznikigrid, counters.email);
    counters.dial_queues = grid_cell_field(4, 1, *licznikigrid, counters.dial_queues);
}

void MainWindow::zone_to_form(int index, const ZoneRecord& zone)
{
    if (index < 0 || index >= zone_count) return;
    const int row = index + 1;
    const QString name = field_string(zone.name);
    strefygrid->set_cell(1, row, name);
    online_page_->show_zone_name(index, name);
    strefygrid->set_cell(2, row, QString::number(zone.entry_time));
    strefygrid->set_cell(3, row, QString::number(zone.exit_time));
    for (int t = 0; t < timers_per_mask; ++t) {
        strefygrid->set_check_box(first_timer_column + t, row, bit_set(zone.timers_a, t));
        strefygrid->set_check_box(first_timer_column + timers_per_mask + t, row, bit_set(zone.timers_b, t));
    }
}

void MainWindow::zone_from_form(int index, ZoneRecord& zone)
{
    if (index < 0 || index >= zone_count) return;
    strefygrid->end_editing();
    const int row = index + 1;
    grid_cell_to_field(row, 1, *strefygrid, zone.name, 20);
    online_page_->show_zone_name(index, field_string(zone.name));
    zone.entry_time = grid_cell_field(row, 2, *strefygrid, zone.entry_time);
    zone.exit_time = grid_cell_field(row, 3, *strefygrid, zone.exit_time);
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    for (int t = 0; t < timers_per_mask; ++t) {
        set_bit(a, t, strefygrid->checked(first_timer_column + t, row));
        set_bit(b, t, strefygrid->checked(first_timer_column + timers_per_mask + t, row));
    }
    zone.timers_a = a;
    zone.timers_b = b;
}

void MainWindow::general_options_to_form(const GeneralOptions& options)
{
    {
        const QSignalBlocker blocker(options_new);
        show_option_bits(this, options_new, general_option_bits, &options);
    }
    show_choice(pircommlost_buttons, bit_set(options.bits_c, pircommlost_bit) ? 1 : 0);
    show_spin(deleteafter, options.violation_reset);
    show_spin(counter, options.violation_count);
    show_choice(callanswerradio_buttons, options.call_reaction);
    show_spin(callanswertime, options.call_delay);
    show_spin(clockcorrect, options.clock_correction);
    show_spin(gmtvalue, options.gmt_offset);
    show_edit(nrmodemu, field_string(options.sim_number));
    show_edit(smscenter, field_string(options.sms_centre));
    if (const std::optional<int> item = sms_centre_item_for(sms_centres, smscenter->text().toStdString())) {
        const QSignalBlocker blocker(centrum_combo);
        centrum_combo->setCurrentIndex(*item < centrum_combo->count() ? *item : -1);
    }
    MMSToGrid();
}

void MainWindow::general_options_from_form(GeneralOptions& options)
{
    store_option_bits(this, options_new, general_option_bits, &options);
    if (const int id = pircommlost_buttons->checkedId(); id >= 0) set_bit(options.bits_c, pircommlost_bit, id == 1);
    options.violation_reset = static_cast<std::uint8_t>(deleteafter->value());
    options.violation_count = static_cast<std::uint8_t>(counter->value());
    store_choice(callanswerradio_buttons, options.call_reaction);
    options.call_delay = static_cast<std::uint8_t>(callanswertime->value());
    options.clock_correction = static_cast<std::int8_t>(clockcorrect->value());
    options.gmt_offset = static_cast<std::int8_t>(gmtvalue->value());
    store_text(nrmodemu->text(), options.sim_number);
    store_text(smscenter->text(), options.sms_centre);
    GridToMMS();
}

void MainWindow::MMSToGrid()
{
    const GeneralOptions& options = general_options;
    show_check(mms_active, options.mms_active != 0);
    show_spin(pic_q, options.picture_quality);
    show_spin(det_level, options.motion_level);
    show_choice(peloqwrite_channels_buttons, options.recorded_channels);
    show_option_bits(this, nullptr, photo_option_bits, &options);
    // A centre missing from the local file shows no choice, so the loaded fields are kept.
    const QSignalBlocker blocker(mms_center_combo);
    mms_center_combo->setCurrentIndex(mms_centre_item_for(mms_centres_, options).value_or(-1));
}

void MainWindow::GridToMMS()
{
    GeneralOptions& options = general_options;
    options.mms_active = mms_active->isChecked() ? 1 : 0;
    options.picture_quality = static_cast<std::uint8_t>(pic_q->value());
    options.motion_level = static_cast<std::uint8_t>(det_level->value());
    store_choice(peloqwrite_channels_buttons, options.recorded_channels);
    store_option_bits(this, nullptr, photo_option_bits, &options);
    if (store_mms_centre(mms_centres_, mms_center_combo->currentIndex(), options)) return;
    // MMS sending needs a centre; one named by the loaded configuration counts.
    if (options.mms_active != 0 && options.mms_field4[0] == '\0') {
        options.mms_active = 0;
        show_check(mms_active, false);
        set_status(text("IDS_487"));
    }
}

void MainWindow::phone_book_to_form(int count)
{
    count = std::clamp(count, 0, phone_book_size);
    for (int i = 0; i < count; ++i) {
        telefony->set_cell(1, i + 1, field_string(text_settings.names[i]));
        telefony->set_cell(2, i + 1, field_string(phone_numbers[i]));
        telefony->set_cell(3, i + 1, field_string(email_addresses[i]));
    }
}

void MainWindow::phone_book_from_form(int count)
{
    telefony->end_editing();
    count = std::clamp(count, 0, phone_book_size);
    for (int i = 0; i < count; ++i) {
        grid_cell_to_field(i + 1, 1, *telefony, text_settings.names[i], sizeof text_settings.names[i] - 1);
        grid_cell_to_field(i + 1, 2, *telefony, phone_numbers[i], sizeof phone_numbers[i] - 1);
        grid_cell_to_field(i + 1, 3, *telefony, email_addresses[i], sizeof email_addresses[i] - 1);
    }
}

void MainWindow::load_mms_centres()
{
    mms_centres_ = MmsCentreTable{};
    {
        const QSignalBlocker blocker(mms_center_combo);
        mms_center_combo->clear();
    }
    std::optional<MmsCentreTable> table = read_mms_centres(data_file("mmscdata.txt"));
    if (!table) {
        message_box(text("IDS_229"), text("IDS_4"), BoxIcon::error);
        return;
    }
    mms_centres_ = std::move(*table);
    {
        const QSignalBlocker blocker(mms_center_combo);
        for (const MmsCentreItem& item : mms_centres_.items) mms_center_combo->addItem(qstr(item.name));
        mms_center_combo->setCurrentIndex(-1);
    }
    // One box for the whole file, however many fields were dropped.
    if (mms_centres_.extra_fields) message_box(text("IDS_229"), text("IDS_4"), BoxIcon::error);
}

void MainWindow::fill_sms_centre_combo()
{
    const QSignalBlocker blocker(centrum_combo);
    centrum_combo->clear();
    for (const SmsCentreItem& item : sms_centres.items) centrum_combo->addItem(qstr(item.name));
    centrum_combo->setCurrentIndex(-1);
}

void MainWindow::register_basic_sections(ConfigHub& hub)
{
    hub.set_show(ShowSlot::phone_book, [this] { phone_book_to_form(phone_book_size); });
    hub.set_store(StoreSlot::phone_book, [this] { phone_book_from_form(phone_book_size); });
    hub.set_show(ShowSlot::general_options, [this] { general_options_to_form(general_options); });
    hub.set_store(StoreSlot::general_options, [this] { general_options_from_form(general_options); });
    hub.set_show(ShowSlot::zones, [this] {
        for (int i = 0; i < zone_count; ++i) zone_to_form(i, zones[i]);
    });
    hub.set_store(StoreSlot::zones, [this] {
        for (int i = 0; i < zone_count; ++i) zone_from_form(i, zones[i]);
    });
    hub.set_show(ShowSlot::time_settings, [this] { time_settings_to_form(time_settings); });
    hub.set_store(StoreSlot::time_settings, [this] { time_settings_from_form(time_settings); });
    hub.set_show(ShowSlot::counter_settings, [this] { counter_settings_to_form(counter_settings); });
    hub.set_store(StoreSlot::counter_settings, [this] { counter_settings_from_form(counter_settings); });
    hub.set_show(ShowSlot::test_settings, [this] { test_settings_to_form(test_settings); });
    hub.set_store(StoreSlot::test_settings, [this] { test_settings_from_form(test_settings); });
}
