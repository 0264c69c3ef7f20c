// general_options.h - GeneralOptionsForm, the binders of the general options section. The section
// spans the options page, the SIM card page, the wireless hub sheet and the photo sheet, so this
// adapter of the shell forwards to each of them. Window thread only.
#pragma once

class ConfigHub;
class OptionsPage;
class PhotoSheet;
class QWidget;
class SimCardPage;
class WirelessHubSheet;
struct GeneralOptions;

class GeneralOptionsForm {
public:
    // `window` holds the photo option check boxes, found by object name.
    GeneralOptionsForm(QWidget& window, OptionsPage& options, SimCardPage& sim_card, WirelessHubSheet& hub,
                       PhotoSheet& photo);

    // Puts the section on the pages with the controls' signals blocked; the store writes the pages
    // back, byte by byte, leaving every byte it does not own as it is.
    void to_form(const GeneralOptions& options);
    void from_form(GeneralOptions& options);
    // The photo module's part of the section and the MMS centre, to the controls and back.
    void MMSToGrid();
    void GridToMMS();
    // Puts the show and store routines into the hub's slots.
    void register_with(ConfigHub& hub);

private:
    QWidget& window_;
    OptionsPage& options_;
    SimCardPage& sim_card_;
    WirelessHubSheet& hub_;
    PhotoSheet& photo_;
};
