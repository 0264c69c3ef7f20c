// general_options.cpp - the binders of the general options section, forwarded to the pages and
// sheets that show its fields, and its registration with the hub. Window thread only.
#include <QButtonGroup>
#include <QSpinBox>

#include "editor/parts/form_binders.h"
#include "editor/pages/options_page.h"
#include "editor/pages/sim_card_page.h"
#include "editor/shell/general_options.h"
#include "editor/sheets/photo_sheet.h"
#include "editor/sheets/wireless_hub_sheet.h"
#include "image/section_structures.h"
#include "settings/basic_settings.h"
#include "settings/config_hub.h"

GeneralOptionsForm::GeneralOptionsForm(QWidget& window, OptionsPage& options, SimCardPage& sim_card,
                                       WirelessHubSheet& hub, PhotoSheet& photo)
    : window_(window), options_(options), sim_card_(sim_card), hub_(hub), photo_(photo)
{
}

void GeneralOptionsForm::to_form(const GeneralOptions& options)
{
    options_.general_options_to_form(options);
    // A set pircommlost bit of bits_c checks the button with id 1, a clear one the button with id
    // 0.
    show_choice(hub_.comm_loss_buttons, bit_set(options.bits_c, pircommlost_bit) ? 1 : 0);
    sim_card_.general_options_to_form(options);
    // MMSToGrid reads the shared general_options, not `options`; from the hub's show slot the two
    // are the same object.
    MMSToGrid();
}

void GeneralOptionsForm::from_form(GeneralOptions& options)
{
    options_.general_options_from_form(options);
    // checkedId() is -1 while no button is checked, and then the bit is left as it was; otherwise
    // it is set only for id 1.
    if (const int id = hub_.comm_loss_buttons->checkedId(); id >= 0) set_bit(options.bits_c, pircommlost_bit, id == 1);
    sim_card_.general_options_from_form(options);
    GridToMMS();
}

void GeneralOptionsForm::MMSToGrid()
{
    const GeneralOptions& options = general_options;
    sim_card_.mms_to_form(options);
    show_spin(photo_.picture_quality, options.picture_quality);
    show_spin(photo_.motion_level, options.motion_level);
    show_choice(photo_.recorded_channels_buttons, options.recorded_channels);
    show_option_bits(&window_, nullptr, photo_option_bits, &options);
}

void GeneralOptionsForm::GridToMMS()
{
    GeneralOptions& options = general_options;
    // The cast keeps only the low eight bits, so these spin boxes must stay within 0..255 for a
    // value to come back unchanged.
    options.picture_quality = static_cast<std::uint8_t>(photo_.picture_quality->value());
    options.motion_level = static_cast<std::uint8_t>(photo_.motion_level->value());
    store_choice(photo_.recorded_channels_buttons, options.recorded_channels);
    store_option_bits(&window_, nullptr, photo_option_bits, &options);
    sim_card_.mms_from_form(options);
}

void GeneralOptionsForm::register_with(ConfigHub& hub)
{
    // Both slots capture this, so the form must outlive every call the hub makes through them;
    // each binds the shared general_options.
    hub.set_show(ShowSlot::general_options, [this] { to_form(general_options); });
    hub.set_store(StoreSlot::general_options, [this] { from_form(general_options); });
}
