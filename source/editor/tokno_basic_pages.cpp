// tokno_basic_pages.cpp - MainWindow, the counter grid and the photo and intercom panels; their
// captions and grid query.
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

constexpr int dtmf_length = 4;
constexpr int counter_maximum = 100;
constexpr int licznikigrid_rows = 5;

} // namespace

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


