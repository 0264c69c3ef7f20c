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
#include "editor/shell/main_window.h"
#include "editor/pages/options_page.h"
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

constexpr int camera_count = 4;

} // namespace

void MainWindow::counter_settings_to_form(const CounterSettings& counters)
{
    // The array's order sets the grid rows: sms in row 0, mms in 1, calls in 2, email in 3 and
    // dial_queues in 4. counter_settings_from_form reads the rows back in this same order.
    const int values[] = {counters.sms, counters.mms, counters.calls, counters.email, counters.dial_queues};
    for (int row = 0; row < static_cast<int>(std::size(values)); ++row)
        licznikigrid->set_cell(1, row, QString::number(values[row]));
}

void MainWindow::counter_settings_from_form(CounterSettings& counters)
{
    // Ends the open cell editor first, so that a number still being typed reaches its cell before
    // the cells are read.
    licznikigrid->end_editing();
    counters.sms = grid_cell_field(0, 1, *licznikigrid, counters.sms);
    counters.mms = grid_cell_field(1, 1, *licznikigrid, counters.mms);
    counters.calls = grid_cell_field(2, 1, *licznikigrid, counters.calls);
    counters.email = grid_cell_field(3, 1, *licznikigrid, counters.email);
    counters.dial_queues = grid_cell_field(4, 1, *licznikigrid, counters.dial_queues);
}

void MainWindow::general_options_to_form(const GeneralOptions& options)
{
    options_page_->general_options_to_form(options);
    show_option_bits(this, nullptr, general_option_bits, &options);
    // The bit is shown as a radio choice: button 1 when it is set and button 0 when it is clear.
    show_choice(pircommlost_buttons, bit_set(options.bits_c, pircommlost_bit) ? 1 : 0);
    show_edit(nrmodemu, field_string(options.sim_number));
    show_edit(smscenter, field_string(options.sms_centre));
    // The SMS centre is chosen by matching the edit's text. The blocker stops the change from
    // reaching the combo's handlers. An item past the combo's end, such as item 7 in a five-entry
    // list, gives -1, which leaves nothing selected.
    if (const std::optional<int> item = sms_centre_item_for(sms_centres, smscenter->text().toStdString())) {
        const QSignalBlocker blocker(centrum_combo);
        centrum_combo->setCurrentIndex(*item < centrum_combo->count() ? *item : -1);
    }
    // MMSToGrid reads the member general_options, not the options parameter, so the MMS controls
    // show the member's values.
    MMSToGrid();
}

void MainWindow::general_options_from_form(GeneralOptions& options)
{
    options_page_->general_options_from_form(options);
    store_option_bits(this, nullptr, general_option_bits, &options);
    // checkedId is negative when no button is checked, and then the stored bit is left as it was.
    // An id of 1 sets the bit and an id of 0 clears it.
    if (const int id = pircommlost_buttons->checkedId(); id >= 0) set_bit(options.bits_c, pircommlost_bit, id == 1);
    store_text(nrmodemu->text(), options.sim_number);
    store_text(smscenter->text(), options.sms_centre);
    // GridToMMS writes into the member general_options. The hub passes that same member, so these
    // writes land in the same structure.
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
    // If the centre is not in the table, value_or(-1) leaves the combo with no choice.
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
    // When store_mms_centre returns true, the routine ends here and the check below is skipped.
    if (store_mms_centre(mms_centres_, mms_center_combo->currentIndex(), options)) return;
    // MMS sending needs a centre; one named by the loaded configuration counts.
    if (options.mms_active != 0 && options.mms_field4[0] == '\0') {
        // The flag is cleared in both the structure and the check box, so the two agree, and the
        // status line says why.
        options.mms_active = 0;
        show_check(mms_active, false);
        set_status(text("IDS_487"));
    }
}

void MainWindow::intercom_settings_set_defaults()
{
    // Zeroes the whole structure, which gives forwarding choice 0, no audio delay and an empty
    // DTMF text. The form is then shown from that state.
    std::memset(&intercom_settings, 0, sizeof intercom_settings);
    intercom_settings_to_form();
}

void MainWindow::intercom_settings_to_form()
{
    show_choice(enableradio_buttons, intercom_settings.forwarding);
    show_spin(audiodelay, intercom_settings.audio_delay);
    show_edit(kemdtmf, field_string(intercom_settings.dtmf));
}

void MainWindow::intercom_settings_from_form()
{
    store_choice(enableradio_buttons, intercom_settings.forwarding);
    // The spin value is stored as a signed byte.
    intercom_settings.audio_delay = static_cast<std::int8_t>(audiodelay->value());
    store_text(kemdtmf->text(), intercom_settings.dtmf);
}

void MainWindow::load_mms_centres()
{
    // Clears the table and the combo before reading. If the read fails, both stay empty and no
    // stale centres remain from an earlier load.
    mms_centres_ = MmsCentreTable{};
    {
        const QSignalBlocker blocker(mms_center_combo);
        mms_center_combo->clear();
    }
    std::optional<MmsCentreTable> table = read_mms_centres(data_file("mmscdata.txt"));
    if (!table) {
        // When the file cannot be read, an error box is shown and the combo stays empty.
        message_box(text("IDS_229"), text("IDS_4"), BoxIcon::error);
        return;
    }
    mms_centres_ = std::move(*table);
    {
        const QSignalBlocker blocker(mms_center_combo);
        for (const MmsCentreItem& item : mms_centres_.items) mms_center_combo->addItem(qstr(item.name));
        // Index -1 leaves no centre selected until MMSToGrid picks one from the loaded options.
        mms_center_combo->setCurrentIndex(-1);
    }
    // One box for the whole file, however many fields were dropped.
    if (mms_centres_.extra_fields) message_box(text("IDS_229"), text("IDS_4"), BoxIcon::error);
}

void MainWindow::fill_sms_centre_combo()
{
    const QSignalBlocker blocker(centrum_combo);
    centrum_combo->clear();
    // The items are added in table order, so a combo index equals an item's index in sms_centres.
    // general_options_to_form depends on this when it selects a centre.
    for (const SmsCentreItem& item : sms_centres.items) centrum_combo->addItem(qstr(item.name));
    centrum_combo->setCurrentIndex(-1);
}

void MainWindow::register_basic_sections(ConfigHub& hub)
{
    // Each section gets a show routine and a store routine that work on the window's members. Only
    // the intercom section also gets a defaults routine. The lambdas capture this, so the hub must
    // not call them after the window is gone.
    hub.set_show(ShowSlot::general_options, [this] { general_options_to_form(general_options); });
    hub.set_store(StoreSlot::general_options, [this] { general_options_from_form(general_options); });
    hub.set_show(ShowSlot::counter_settings, [this] { counter_settings_to_form(counter_settings); });
    hub.set_store(StoreSlot::counter_settings, [this] { counter_settings_from_form(counter_settings); });
    hub.set_show(ShowSlot::intercom_settings, [this] { intercom_settings_to_form(); });
    hub.set_store(StoreSlot::intercom_settings, [this] { intercom_settings_from_form(); });
    hub.set_defaults(DefaultsSlot::intercom_settings, [this] { intercom_settings_set_defaults(); });
}
