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
#include "editor/parts/form_controls.h"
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
constexpr int dtmf_length = 4;
constexpr int counter_maximum = 100;


constexpr int licznikigrid_rows = 5;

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

    no_sim_card = form_check_box(page, "no_sim_card");
    sms_active = form_check_box(page, "sms_active");
    call_active = form_check_box(page, "call_active");
    nomonitlownet = form_check_box(page, "nomonitlownet");
    nojamming = form_check_box(page, "nojamming");
    for (QCheckBox* box : {no_sim_card, sms_active, call_active, nomonitlownet, nojamming}) column->addWidget(box);

    mmsgroup = captioned(named(new QGroupBox(page), "mmsgroup"), "Tokno.mmsgroup");
    auto* mms = new QVBoxLayout(mmsgroup);
    mms_active = form_check_box(mmsgroup, "mms_active");
    smswhenfailmms = form_check_box(mmsgroup, "smswhenfailmms");
    mms_center_combo = named(new QComboBox(mmsgroup), "mms_center_combo");
    mms->addWidget(mms_active);
    mms->addWidget(smswhenfailmms);
    mms->addWidget(mms_center_combo);
    connect(mms_active, &QCheckBox::clicked, this, &MainWindow::mms_activeClick);
    column->addWidget(mmsgroup);

    sim_number_clear_view_ = add_sim_number_clear_view(0, [this] { nrmodemu->clear(); });
}

void MainWindow::build_counter_grid(QWidget* page, QBoxLayout* row)
{
    licznikigrid = form_grid(page, "licznikigrid", 2, licznikigrid_rows);
    licznikigrid->set_fixed(1, 0);
    licznikigrid->horizontalHeader()->hide();
    licznikigrid->setColumnWidth(0, 220);
    set_row_keys(licznikigrid, 0, numbered_keys(QStringLiteral("Tokno.licznikigrid."), 0, licznikigrid_rows));
    licznikigrid->set_editor_query([this](int c, int r) { return licznikigridGetEditorType(c, r); });
    row->addWidget(licznikigrid, 0, Qt::AlignTop);
}

// Each panel heads the module sheet it belongs to.
void MainWindow::build_photo_and_intercom_panels(QWidget* photo_host, QWidget* intercom_host)
{
    photopanel = named(new QWidget(photo_host), "photopanel");
    auto* photo = new QVBoxLayout(photopanel);
    auto* quality = number_form();
    pic_q = form_spin(photopanel, "pic_q", 40, 90);
    det_level = form_spin(photopanel, "det_level", 1, 16);
    add_labelled(quality, photopanel, pic_q);
    add_labelled(quality, photopanel, det_level);
    photo->addLayout(quality);
    sdgroup = captioned(named(new QGroupBox(photopanel), "sdgroup"), "Tokno.sdgroup");
    auto* sd = new QVBoxLayout(sdgroup);
    for (const char* name : {"sd_triggers_0", "sd_triggers_1", "sd_triggers_2", "sd_triggers_3", "sd_triggers_4"})
        sd->addWidget(form_check_box(sdgroup, name));
    photo->addWidget(sdgroup);
    peloqwrite_channels = radio_group(photopanel, "peloqwrite_channels", 2, peloqwrite_channels_buttons);
    photo->addWidget(peloqwrite_channels);
    page_layout(photo_host)->addWidget(photopanel);

    intercompanel = named(new QWidget(intercom_host), "intercompanel");
    auto* intercom = new QVBoxLayout(intercompanel);
    enableradio = radio_group(intercompanel, "enableradio", 6, enableradio_buttons);
    intercom->addWidget(enableradio);
    auto* form = number_form();
    audiodelay = form_spin(intercompanel, "audiodelay", 0, 30);
    kemdtmf = named(new QLineEdit(intercompanel), "kemdtmf");
    kemdtmf->setMaxLength(dtmf_length);
    add_labelled(form, intercompanel, audiodelay);
    add_labelled(form, intercompanel, kemdtmf);
    intercom->addLayout(form);
    page_layout(intercom_host)->addWidget(intercompanel);
}

CellEditor MainWindow::licznikigridGetEditorType(int column, int)
{
    if (column == 1) return CellEditor::spin(0, counter_maximum, 1);
    return CellEditor::none();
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
