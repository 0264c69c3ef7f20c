// tokno_basic_pages.cpp - MainWindow, the controls of the basic settings: the SIM-card options and the
// MMS group, the zone and phone-book grids, the test transmission and general options, the
// counter grid, and the photo and intercom panels; their captions and their handlers.
// Window thread only. Every caption is declared where its control is made, under
// "Tokno.<control>" (radio items, list items and grid captions "Tokno.<control>.<k>").
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "editor/shell/main_window.h"
#include "editor/parts/option_lists.h"
#include "editor/parts/page_layout.h"
#include "settings/basic_settings.h"
#include "platform/qt/qt_platform.h"
#include "platform/texts.h"
#include "views/column_groups.h"
#include "views/control_texts.h"
#include "views/page_fit.h"

namespace {

constexpr int phone_edit_length = 16;     // nrmodemu, smscenter and the phone numbers
constexpr int test_text_length = 20;
constexpr int name_edit_length = 20;
constexpr int email_edit_length = 30;
constexpr int zone_time_maximum = 600;
constexpr int counter_maximum = 100;

constexpr int zone_columns = 12;          // number, name, two times, two masks of four timers
constexpr int first_timer_column = 4;
constexpr int zone_column_widths[zone_columns] = {60, 170, 110, 110, 40, 40, 40, 40, 40, 40, 40, 40};
constexpr int phone_columns = 4;
constexpr int phone_column_widths[phone_columns - 1] = {60, 170, 150};
constexpr int testmask_columns = 8;
constexpr int camera_count = 4;
constexpr int options_new_items = 5;

struct RowRange { int minimum, maximum; };
constexpr RowRange czasygrid_ranges[] = {{0, 120}, {0, 10}, {10, 30}, {30, 120}};
constexpr int licznikigrid_rows = 5;

// The widget's caption is the text under `key`, written by the text routine.
template <class W>
W* captioned(W* widget, const std::string& key)
{
    set_text_key(widget, QString::fromStdString(key));
    return widget;
}


template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QCheckBox* check_box(QWidget* parent, const char* name)
{
    return captioned(named(new QCheckBox(parent), name), std::string("Tokno.") + name);
}

QSpinBox* spin(QWidget* parent, const char* name, int minimum, int maximum, int step = 1)
{
    auto* box = named(new QSpinBox(parent), name);
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    return box;
}

// A caption label for a control that has none of its own.
QLabel* label_for(QWidget* parent, QWidget* control)
{
    auto* label = new QLabel(parent);
    label->setObjectName(control->objectName() + QStringLiteral("_label"));
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(control);
    return captioned(label, "Tokno." + control->objectName().toStdString());
}

// A form of numbers: each spin as wide as its numbers need, not as the page.
QFormLayout* number_form()
{
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    return form;
}

void add_labelled(QFormLayout* form, QWidget* parent, QWidget* control)
{
    form->addRow(label_for(parent, control), control);
}

SettingsGrid* grid(QWidget* parent, const char* name, int columns, int rows)
{
    auto* g = named(new SettingsGrid(columns, rows, parent), name);
    g->horizontalHeader()->setStretchLastSection(true);
    show_all_rows(g);
    return g;
}

} // namespace

void MainWindow::build_basic_sim_controls(QWidget* page)
{
    QBoxLayout* column = page_layout(page);
    auto* form = new QFormLayout;
    nrmodemu = named(new QLineEdit(page), "nrmodemu");
    smscenter = named(new QLineEdit(page), "smscenter");
    for (QLineEdit* edit : {nrmodemu, smscenter}) {
        edit->setMaxLength(phone_edit_length);
        add_labelled(form, page, edit);
    }
    centrum_combo = named(new QComboBox(page), "centrum_combo");
    add_labelled(form, page, centrum_combo);
    connect(centrum_combo, &QComboBox::activated, this, &MainWindow::centrum_comboClick);
    column->addLayout(form);

    no_sim_card = check_box(page, "no_sim_card");
    sms_active = check_box(page, "sms_active");
    call_active = check_box(page, "call_active");
    nomonitlownet = check_box(page, "nomonitlownet");
    nojamming = check_box(page, "nojamming");
    for (QCheckBox* box : {no_sim_card, sms_active, call_active, nomonitlownet, nojamming}) column->addWidget(box);

    mmsgroup = captioned(named(new QGroupBox(page), "mmsgroup"), "Tokno.mmsgroup");
    auto* mms = new QVBoxLayout(mmsgroup);
    mms_active = check_box(mmsgroup, "mms_active");
    smswhenfailmms = check_box(mmsgroup, "smswhenfailmms");
    mms_center_combo = named(new QComboBox(mmsgroup), "mms_center_combo");
    mms->addWidget(mms_active);
    mms->addWidget(smswhenfailmms);
    mms->addWidget(mms_center_combo);
    connect(mms_active, &QCheckBox::clicked, this, &MainWindow::mms_activeClick);
    column->addWidget(mmsgroup);

    sim_number_clear_view_ = add_sim_number_clear_view(0, [this] { nrmodemu->clear(); });
}

void MainWindow::build_zone_and_phone_grids(QWidget* page)
{
    QBoxLayout* column = page_layout(page);
    strefygrid = grid(page, "strefygrid", zone_columns, 5);
    strefygrid->set_fixed(1, 1);
    strefygrid->set_editor_query([this](int c, int r) { return strefygridGetEditorType(c, r); });
    for (int row = 1; row <= 4; ++row) {
        strefygrid->set_cell(0, row, QString::number(row));
        for (int c = first_timer_column; c < zone_columns; ++c) strefygrid->set_check_box(c, row, false);
    }
    set_column_keys(strefygrid, 0, numbered_keys(QStringLiteral("Tokno.strefygrid."), 0, zone_columns));
    strefygrid->horizontalHeader()->setStretchLastSection(false);
    for (int c = 0; c < zone_columns; ++c) strefygrid->setColumnWidth(c, zone_column_widths[c]);
    // The two masks of four timers carry the same column captions; a row above tells them apart.
    auto* timer_groups = new ColumnGroups(strefygrid, page);
    timer_groups->setObjectName(QStringLiteral("strefygrid_groups"));
    timer_groups->add_group(first_timer_column, first_timer_column + 3, QStringLiteral("strefygrid_timers1"),
                            QStringLiteral("Tokno.strefygrid.timers1"));
    timer_groups->add_group(first_timer_column + 4, first_timer_column + 7, QStringLiteral("strefygrid_timers2"),
                            QStringLiteral("Tokno.strefygrid.timers2"));
    column->addWidget(timer_groups);
    column->addWidget(strefygrid);

    telefony = grid(page, "telefony", phone_columns, 9);
    telefony->set_fixed(1, 1);
    telefony->set_editor_query([this](int c, int r) { return telefonyGetEditorType(c, r); });
    for (int row = 1; row <= 8; ++row) telefony->set_cell(0, row, QString::number(row));
    set_column_keys(telefony, 0, numbered_keys(QStringLiteral("Tokno.telefony."), 0, phone_columns));
    for (int c = 0; c + 1 < phone_columns; ++c) telefony->setColumnWidth(c, phone_column_widths[c]);
    column->addWidget(telefony);
}

void MainWindow::build_test_controls(QWidget* page)
{
    QBoxLayout* column = page_layout(page);
    testgroup = captioned(named(new QGroupBox(page), "testgroup"), "Tokno.testgroup");
    auto* layout = new QGridLayout(testgroup);

    radiotest = radio_group(testgroup, "radiotest", 6, radiotest_buttons);
    connect(radiotest_buttons, &QButtonGroup::idClicked, this, &MainWindow::radiotestClick);
    testvideo = check_list(testgroup, "testvideo", camera_count);
    testinterval = radio_group(testgroup, "testinterval", 3, testinterval_buttons);
    connect(testinterval_buttons, &QButtonGroup::idClicked, this, &MainWindow::testintervalClick);
    layout->addWidget(radiotest, 0, 0);
    layout->addWidget(testvideo, 0, 1);
    layout->addWidget(testinterval, 1, 0);

    auto* when = number_form();
    testhour = spin(testgroup, "testhour", 0, 168);
    testminute = spin(testgroup, "testminute", 0, 59);
    testtime = named(new QTimeEdit(testgroup), "testtime");
    testtime->setDisplayFormat(QStringLiteral("HH:mm"));
    for (QWidget* w : std::initializer_list<QWidget*>{testhour, testminute, testtime}) add_labelled(when, testgroup, w);
    layout->addLayout(when, 1, 1);

    auto* message = new QFormLayout;
    testmask = grid(testgroup, "testmask", testmask_columns, 2);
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
    for (const OptionBit& b : status_message_bits) {
        status->addWidget(check_box(testgroup, b.control), index / 2, index % 2);
        ++index;
    }
    layout->addLayout(status, 3, 0, 1, 2);

    auto* ranges = number_form();
    inp_start = spin(testgroup, "inp_start", 1, 48);
    inp_end = spin(testgroup, "inp_end", 1, 48);
    out_start = spin(testgroup, "out_start", 1, 32);
    out_end = spin(testgroup, "out_end", 0, 32);
    for (QSpinBox* s : {inp_start, inp_end, out_start, out_end}) add_labelled(ranges, testgroup, s);
    layout->addLayout(ranges, 4, 0, 1, 2);
    column->addWidget(testgroup);

    czasygrid = grid(page, "czasygrid", 2, static_cast<int>(std::size(czasygrid_ranges)));
    czasygrid->set_fixed(1, 0);
    czasygrid->horizontalHeader()->hide();
    czasygrid->setColumnWidth(0, 260);
    set_row_keys(czasygrid, 0, numbered_keys(QStringLiteral("Tokno.czasygrid."), 0, czasygrid->rowCount()));
    czasygrid->set_editor_query([this](int c, int r) { return czasygridGetEditorType(c, r); });
    column->addWidget(czasygrid);
}

void MainWindow::build_option_controls(QWidget* page)
{
    QBoxLayout* column = page_layout(page);
    auto* numbers = number_form();
    gmtvalue = spin(page, "gmtvalue", -12, 12);
    clockcorrect = spin(page, "clockcorrect", -22, 22);
    counter = spin(page, "counter", 0, 64);
    deleteafter = spin(page, "deleteafter", 0, 60);
    for (QSpinBox* s : {gmtvalue, clockcorrect, counter, deleteafter}) add_labelled(numbers, page, s);
    column->addLayout(numbers);

    for (const char* name : {"NTPsychro", "winter_summerchange", "impulseline"}) column->addWidget(check_box(page, name));
    options_new = check_list(page, "options_new", options_new_items);
    column->addWidget(options_new);
    for (const char* name : {"plc_nofailnode", "replysms", "sms_control_active_check", "listtelacess",
                             "dontconfirmouts", "echo"})
        column->addWidget(check_box(page, name));
    callanswerradio = radio_group(page, "callanswerradio", 4, callanswerradio_buttons);
    column->addWidget(callanswerradio);
    auto* delay = number_form();
    callanswertime = spin(page, "callanswertime", 0, 60);
    add_labelled(delay, page, callanswertime);
    column->addLayout(delay);
}

void MainWindow::build_counter_grid(QWidget* page, QBoxLayout* row)
{
    licznikigrid = grid(page, "licznikigrid", 2, licznikigrid_rows);
    licznikigrid->set_fixed(1, 0);
    licznikigrid->horizontalHeader()->hide();
    licznikigrid->setColumnWidth(0, 220);
    set_row_keys(licznikigrid, 0, numbered_keys(QStringLiteral("Tokno.licznikigrid."), 0, licznikigrid_rows));
    licznikigrid->set_editor_query([this](int c, int r) { return licznikigridGetEditorType(c, r); });
    row->addWidget(licznikigrid, 0, Qt::AlignTop);
}

// Each panel heads the module sheet it belongs to.
void MainWindow::radiotestClick() { testvideo->setVisible(radiotest_buttons->checkedId() == 4); }

void MainWindow::testintervalClick() { show_test_mode_controls(); }

CellEditor MainWindow::telefonyGetEditorType(int column, int)
{
    if (column == 2) return CellEditor::text(phone_edit_length);
    if (column == 3) return CellEditor::text(email_edit_length);
    return CellEditor::text();
}

CellEditor MainWindow::strefygridGetEditorType(int column, int)
{
    if (column == 1) return CellEditor::text(name_edit_length);
    if (column == 2 || column == 3) return CellEditor::spin(0, zone_time_maximum, 1);
    return CellEditor::none();
}

CellEditor MainWindow::licznikigridGetEditorType(int column, int)
{
    if (column == 1) return CellEditor::spin(0, counter_maximum, 1);
    return CellEditor::none();
}

CellEditor MainWindow::czasygridGetEditorType(int column, int row)
{
    if (column != 1 || row < 0 || row >= static_cast<int>(std::size(czasygrid_ranges))) return CellEditor::none();
    const RowRange& range = czasygrid_ranges[row];
    return CellEditor::spin(range.minimum, range.maximum, 1);
}

void MainWindow::mms_activeClick()
{
    if (mms_active->isChecked()) email_active->setChecked(false);
}

void MainWindow::email_activeClick()
{
    if (email_active->isChecked()) mms_active->setChecked(false);
}

void MainWindow::centrum_comboClick()
{
    smscenter->setText(qstr(sms_centre_number(sms_centres, centrum_combo->currentIndex())));
}
