// options_page.cpp - OptionsPage: the test transmission, the time grid and the general options.
// Window thread only. Captions under "Tokno.<control>" (radio items, list items and grid captions
// "Tokno.<control>.<k>").
#include "editor/pages/options_page.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimeEdit>
#include <algorithm>

#include "editor/parts/form_binders.h"
#include "editor/parts/form_controls.h"
#include "editor/parts/page_layout.h"
#include "image/section_structures.h"
#include "settings/basic_settings.h"
#include "settings/config_hub.h"
#include "views/control_texts.h"

namespace {

// Maximum length of the testsms text.
constexpr int test_text_length = 20;
// The testmask grid has one column per recipient, numbered 1 to 8 in row 0 with a check box in row
// 1; mask_columns is the number of recipient bits the binders move.
constexpr int testmask_columns = 8;
constexpr int mask_columns = 8;
// One check-list item and one bit of TestSettings::cameras per camera, bits 0 to 3.
constexpr int camera_count = 4;
constexpr int options_new_items = 5;
// The radiotest button id for which the camera list is shown.
constexpr int test_type_mms = 4;

// The ids of the testinterval buttons: mode_every edits hour and minute in spin boxes, mode_daily
// edits a time of day; the third button shows neither, but it still stores the time edit's value.
enum TestMode : int { mode_every = 0, mode_daily = 1 };

struct RowRange { int minimum, maximum; };
// The spin range of column 1 for each czasygrid row, in the order ringing, clip, sms wait, mms
// wait; its size also gives the grid's row count.
constexpr RowRange czasygrid_ranges[] = {{0, 120}, {0, 10}, {10, 30}, {30, 120}};

} // namespace

OptionsPage::OptionsPage(ConfigHub& hub, QWidget* parent) : QWidget(parent)
{
    // Controls are built before registration so the hub's show and store slots find them in place.
    build_controls();
    register_with(hub);
}

void OptionsPage::register_with(ConfigHub& hub)
{
    // The lambdas read time_settings and test_settings when the hub calls them, so each show and
    // store works on their contents at that moment.
    hub.set_show(ShowSlot::time_settings, [this] { time_settings_to_form(time_settings); });
    hub.set_store(StoreSlot::time_settings, [this] { time_settings_from_form(time_settings); });
    hub.set_show(ShowSlot::test_settings, [this] { test_settings_to_form(test_settings); });
    hub.set_store(StoreSlot::test_settings, [this] { test_settings_from_form(test_settings); });
}

void OptionsPage::build_controls()
{
    build_test_controls();
    build_option_controls();
}

void OptionsPage::build_test_controls()
{
    QBoxLayout* column = page_layout(this);
    testgroup = captioned(named(new QGroupBox(this), "testgroup"), "Tokno.testgroup");
    auto* layout = new QGridLayout(testgroup);

    // Six test-type buttons; a click updates the camera list's visibility through radiotestClick.
    radiotest = radio_group(testgroup, "radiotest", 6, radiotest_buttons);
    connect(radiotest_buttons, &QButtonGroup::idClicked, this, &OptionsPage::radiotestClick);
    testvideo = check_list(testgroup, "testvideo", camera_count);
    testinterval = radio_group(testgroup, "testinterval", 3, testinterval_buttons);
    connect(testinterval_buttons, &QButtonGroup::idClicked, this, &OptionsPage::testintervalClick);
    layout->addWidget(radiotest, 0, 0);
    layout->addWidget(testvideo, 0, 1);
    layout->addWidget(testinterval, 1, 0);

    auto* when = number_form();
    testhour = form_spin(testgroup, "testhour", 0, 168);
    testminute = form_spin(testgroup, "testminute", 0, 59);
    testtime = named(new QTimeEdit(testgroup), "testtime");
    testtime->setDisplayFormat(QStringLiteral("HH:mm"));
    for (QWidget* w : std::initializer_list<QWidget*>{testhour, testminute, testtime}) add_labelled(when, testgroup, w);
    layout->addLayout(when, 1, 1);

    auto* message = new QFormLayout;
    testmask = form_grid(testgroup, "testmask", testmask_columns, 2);
    testmask->set_fixed(0, 1);
    testmask->horizontalHeader()->hide();
    for (int c = 0; c < testmask_columns; ++c) {
        testmask->set_cell(c, 0, QString::number(c + 1));
        testmask->set_check_box(c, 1, false);
        testmask->setColumnWidth(c, 32);
    }
    add_labelled(message, testgroup, testmask);
    testsms = named(new QLineEdit(testgroup), "testsms");
    testsms->setMaxLength(test_text_length);
    add_labelled(message, testgroup, testsms);
    layout->addLayout(message, 2, 0, 1, 2);

    auto* status = new QGridLayout;
    int index = 0;
    // Two status-bit check boxes per row: bit 0 goes to (0,0), bit 1 to (0,1), bit 2 to (1,0), and
    // so on.
    for (const OptionBit& b : status_message_bits) {
        status->addWidget(form_check_box(testgroup, b.control), index / 2, index % 2);
        ++index;
    }
    layout->addLayout(status, 3, 0, 1, 2);

    auto* ranges = number_form();
    // Inputs can range from 1 to 48 and outputs up to 32; the last output may also be 0.
    inp_start = form_spin(testgroup, "inp_start", 1, 48);
    inp_end = form_spin(testgroup, "inp_end", 1, 48);
    out_start = form_spin(testgroup, "out_start", 1, 32);
    out_end = form_spin(testgroup, "out_end", 0, 32);
    for (QSpinBox* s : {inp_start, inp_end, out_start, out_end}) add_labelled(ranges, testgroup, s);
    layout->addLayout(ranges, 4, 0, 1, 2);
    column->addWidget(testgroup);

    // Two columns and four rows: column 0 holds the captions Tokno.czasygrid.0 to .3, and only
    // column 1 gets an editor, from the query below.
    czasygrid = form_grid(this, "czasygrid", 2, static_cast<int>(std::size(czasygrid_ranges)));
    czasygrid->set_fixed(1, 0);
    czasygrid->horizontalHeader()->hide();
    czasygrid->setColumnWidth(0, 260);
    set_row_keys(czasygrid, 0, numbered_keys(QStringLiteral("Tokno.czasygrid."), 0, czasygrid->rowCount()));
    czasygrid->set_editor_query([this](int c, int r) { return czasygridGetEditorType(c, r); });
    column->addWidget(czasygrid);
}

void OptionsPage::build_option_controls()
{
    QBoxLayout* column = page_layout(this);
    auto* numbers = number_form();
    gmtvalue = form_spin(this, "gmtvalue", -12, 12);
    clockcorrect = form_spin(this, "clockcorrect", -22, 22);
    counter = form_spin(this, "counter", 0, 64);
    deleteafter = form_spin(this, "deleteafter", 0, 60);
    for (QSpinBox* s : {gmtvalue, clockcorrect, counter, deleteafter}) add_labelled(numbers, this, s);
    column->addLayout(numbers);

    for (const char* name : {"NTPsychro", "winter_summerchange", "impulseline"}) column->addWidget(form_check_box(this, name));
    options_new = check_list(this, "options_new", options_new_items);
    column->addWidget(options_new);
    for (const char* name : {"plc_nofailnode", "replysms", "sms_control_active_check", "listtelacess",
                             "dontconfirmouts", "echo"})
        column->addWidget(form_check_box(this, name));
    // Four call-answer buttons, whose id is stored in call_reaction.
    callanswerradio = radio_group(this, "callanswerradio", 4, callanswerradio_buttons);
    column->addWidget(callanswerradio);
    auto* delay = number_form();
    callanswertime = form_spin(this, "callanswertime", 0, 60);
    add_labelled(delay, this, callanswertime);
    column->addLayout(delay);
}

// Any id other than test_type_mms hides the camera list, including -1 when no button is checked.
void OptionsPage::radiotestClick() { testvideo->setVisible(radiotest_buttons->checkedId() == test_type_mms); }

void OptionsPage::testintervalClick() { show_test_mode_controls(); }

CellEditor OptionsPage::czasygridGetEditorType(int column, int row)
{
    // For example, column 1 row 2 gives a spin from 10 to 30 in steps of 1, while column 0 or row
    // 4 gives no editor.
    if (column != 1 || row < 0 || row >= static_cast<int>(std::size(czasygrid_ranges))) return CellEditor::none();
    const RowRange& range = czasygrid_ranges[row];
    return CellEditor::spin(range.minimum, range.maximum, 1);
}

void OptionsPage::show_test_mode_controls()
{
    const int mode = testinterval_buttons->checkedId();
    const auto place = [this](QWidget* control, bool shown) {
        control->setVisible(shown);
        // A control's caption is found as its child "<name>_label" and shown or hidden with it;
        // with no such child only the control changes.
        if (auto* label = findChild<QLabel*>(control->objectName() + QStringLiteral("_label"))) label->setVisible(shown);
    };
    // In the third mode, or when no button is checked, all three controls and their captions are
    // hidden.
    place(testhour, mode == mode_every);
    place(testminute, mode == mode_every);
    place(testtime, mode == mode_daily);
}

void OptionsPage::test_settings_to_form(const TestSettings& test)
{
    // Recipient bit c sets the check box in column c, row 1.
    for (int c = 0; c < mask_columns; ++c) testmask->set_check_box(c, 1, bit_set(test.recipients, c));
    show_choice(radiotest_buttons, test.test_type);
    // The camera list's visibility follows the loaded test type here, because setting a choice in
    // code is not a click and radiotestClick does not run.
    testvideo->setVisible(test.test_type == test_type_mms);
    {
        // Check states are set with the list's signals blocked, so loading emits no item-change
        // signals.
        const QSignalBlocker blocker(testvideo);
        for (int k = 0; k < camera_count; ++k)
            testvideo->item(k)->setCheckState(bit_set(test.cameras, k) ? Qt::Checked : Qt::Unchecked);
    }
    show_choice(testinterval_buttons, test.send_mode);
    {
        // Set in every mode, hidden or not, since every mode but the first stores it back. A
        // panel's hour or minute out of range shows as the nearest time of day.
        const QSignalBlocker blocker(testtime);
        // For example, every 48 hours at minute 30 shows the time edit as 23:30, while the hour
        // spin keeps 48.
        testtime->setTime(QTime(std::min<int>(test.hour, 23), std::min<int>(test.minute, 59)));
    }
    // Visibility is updated only after the interval choice has been shown, since it reads the
    // checked id.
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

void OptionsPage::test_settings_from_form(TestSettings& test)
{
    testmask->end_editing();
    store_choice(radiotest_buttons, test.test_type);
    store_choice(testinterval_buttons, test.send_mode);
    // Mode mode_every stores the spins, where the hour can reach 168; any other mode stores the
    // time edit, whose hour is 0 to 23.
    if (test.send_mode == mode_every) {
        test.hour = static_cast<std::uint8_t>(testhour->value());
        test.minute = static_cast<std::uint8_t>(testminute->value());
    } else {
        test.hour = static_cast<std::uint8_t>(testtime->time().hour());
        test.minute = static_cast<std::uint8_t>(testtime->time().minute());
    }
    store_text(testsms->text(), test.text);
    for (int c = 0; c < mask_columns; ++c) set_bit(test.recipients, c, testmask->checked(c, 1));
    // The byte starts at zero, so only bits 0 to 3 can end up set; higher bits loaded earlier are
    // dropped.
    std::uint8_t cameras = 0;
    for (int k = 0; k < camera_count; ++k) set_bit(cameras, k, testvideo->item(k)->checkState() == Qt::Checked);
    test.cameras = cameras;
    store_option_bits(this, nullptr, status_message_bits, &test);
    mirror_zone_state_bit(test);
    // An end below its start is raised to the start and written back to the spin box, so the form
    // shows the stored value; for example start 10 and end 5 store 10 and 10, and a last output of
    // 0 is raised to the first output.
    if (inp_end->value() < inp_start->value()) inp_end->setValue(inp_start->value());
    if (out_end->value() < out_start->value()) out_end->setValue(out_start->value());
    test.first_input = static_cast<std::uint8_t>(inp_start->value());
    test.last_input = static_cast<std::uint8_t>(inp_end->value());
    test.first_output = static_cast<std::uint8_t>(out_start->value());
    test.last_output = static_cast<std::uint8_t>(out_end->value());
}

void OptionsPage::time_settings_to_form(const TimeSettings& time)
{
    // The order matches the czasygrid rows and their ranges in czasygrid_ranges.
    const int values[] = {time.ringing, time.clip, time.sms_wait, time.mms_wait};
    for (int row = 0; row < static_cast<int>(std::size(values)); ++row)
        czasygrid->set_cell(1, row, QString::number(values[row]));
}

void OptionsPage::time_settings_from_form(TimeSettings& time)
{
    czasygrid->end_editing();
    // Rows 0 to 3 of column 1 are read back in the same order that time_settings_to_form writes
    // them, and each call is also passed that field's current value.
    time.ringing = grid_cell_field(0, 1, *czasygrid, time.ringing);
    time.clip = grid_cell_field(1, 1, *czasygrid, time.clip);
    time.sms_wait = grid_cell_field(2, 1, *czasygrid, time.sms_wait);
    time.mms_wait = grid_cell_field(3, 1, *czasygrid, time.mms_wait);
}

void OptionsPage::general_options_to_form(const GeneralOptions& options)
{
    {
        // The option bits are shown with options_new's signals blocked, so loading emits no
        // item-change signals.
        const QSignalBlocker blocker(options_new);
        show_option_bits(this, options_new, general_option_bits, &options);
    }
    show_spin(deleteafter, options.violation_reset);
    show_spin(counter, options.violation_count);
    show_choice(callanswerradio_buttons, options.call_reaction);
    show_spin(callanswertime, options.call_delay);
    show_spin(clockcorrect, options.clock_correction);
    show_spin(gmtvalue, options.gmt_offset);
}

void OptionsPage::general_options_from_form(GeneralOptions& options)
{
    store_option_bits(this, options_new, general_option_bits, &options);
    options.violation_reset = static_cast<std::uint8_t>(deleteafter->value());
    options.violation_count = static_cast<std::uint8_t>(counter->value());
    store_choice(callanswerradio_buttons, options.call_reaction);
    options.call_delay = static_cast<std::uint8_t>(callanswertime->value());
    // The spin ranges, -22 to 22 and -12 to 12, fit the signed byte fields.
    options.clock_correction = static_cast<std::int8_t>(clockcorrect->value());
    options.gmt_offset = static_cast<std::int8_t>(gmtvalue->value());
}
