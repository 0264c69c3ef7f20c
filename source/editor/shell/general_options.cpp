// general_options.cpp - MainWindow, the binders of the general options section: the show routine
// puts the structure on the pages with the controls' signals blocked, the store routine writes the
// pages back, byte by byte, leaving every byte it does not own as it is. The general options span
// the options page, the SIM card page and two module sheets. Also the hub registration. Window
// thread only.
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
#include "editor/pages/options_page.h"
#include "editor/pages/sim_card_page.h"
#include "editor/parts/option_lists.h"
#include "settings/basic_settings.h"
#include "settings/config_hub.h"
#include "platform/qt/qt_platform.h"
#include "platform/program_folder.h"
#include "platform/report.h"
#include "image/section_structures.h"
#include "image/text_field.h"
#include "platform/texts.h"

void MainWindow::general_options_to_form(const GeneralOptions& options)
{
    options_page_->general_options_to_form(options);
    show_choice(pircommlost_buttons, bit_set(options.bits_c, pircommlost_bit) ? 1 : 0);
    sim_card_page_->general_options_to_form(options);
    MMSToGrid();
}

void MainWindow::general_options_from_form(GeneralOptions& options)
{
    options_page_->general_options_from_form(options);
    if (const int id = pircommlost_buttons->checkedId(); id >= 0) set_bit(options.bits_c, pircommlost_bit, id == 1);
    sim_card_page_->general_options_from_form(options);
    GridToMMS();
}

void MainWindow::MMSToGrid()
{
    const GeneralOptions& options = general_options;
    sim_card_page_->mms_to_form(options);
    show_spin(pic_q, options.picture_quality);
    show_spin(det_level, options.motion_level);
    show_choice(peloqwrite_channels_buttons, options.recorded_channels);
    show_option_bits(this, nullptr, photo_option_bits, &options);
}

void MainWindow::GridToMMS()
{
    GeneralOptions& options = general_options;
    options.picture_quality = static_cast<std::uint8_t>(pic_q->value());
    options.motion_level = static_cast<std::uint8_t>(det_level->value());
    store_choice(peloqwrite_channels_buttons, options.recorded_channels);
    store_option_bits(this, nullptr, photo_option_bits, &options);
    sim_card_page_->mms_from_form(options);
}

void MainWindow::register_basic_sections(ConfigHub& hub)
{
    hub.set_show(ShowSlot::general_options, [this] { general_options_to_form(general_options); });
    hub.set_store(StoreSlot::general_options, [this] { general_options_from_form(general_options); });
}

void MainWindow::load_mms_centres() { sim_card_page_->load_mms_centres(); }

void MainWindow::fill_sms_centre_combo() { sim_card_page_->fill_sms_centre_combo(); }
