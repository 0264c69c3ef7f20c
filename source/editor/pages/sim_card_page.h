// sim_card_page.h - SimCardPage, page "Ustawienia karty SIM": the modem and SMS-centre numbers,
// the SIM options and the MMS group, the SIM PIN, the e-mail server, APN and GPRS monitoring
// grids with their combo boxes; their binders, handlers and grid queries. Window thread only.
// The configuration hub reaches it through the slots it registers; the general options it shares
// with other pages come through the shell. Secrets are masked until the reveal toggle is ticked.
#pragma once
#include <QWidget>

#include "image/config_hooks.h"
#include "settings/mms_centres.h"
#include "views/settings_grid.h"

class ConfigHub;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
struct GeneralOptions;
struct GprsSettings;
struct SmtpSettings;

class SimCardPage : public QWidget {
    Q_OBJECT
public:
    explicit SimCardPage(ConfigHub& hub, QWidget* parent = nullptr);

    // Puts the page's routines into the slots of `hub` (the constructor does it for its hub).
    void register_with(ConfigHub& hub);

    QLineEdit* nrmodemu = nullptr;
    QLineEdit* smscenter = nullptr;
    QComboBox* centrum_combo = nullptr;
    QCheckBox* no_sim_card = nullptr;
    QCheckBox* sms_active = nullptr;
    QCheckBox* call_active = nullptr;
    QCheckBox* nomonitlownet = nullptr;
    QCheckBox* nojamming = nullptr;
    QGroupBox* mmsgroup = nullptr;
    QCheckBox* mms_active = nullptr;
    QCheckBox* smswhenfailmms = nullptr;
    QComboBox* mms_center_combo = nullptr;
    QLineEdit* pinedit = nullptr;
    SettingsGrid* smtpgrid = nullptr;
    QCheckBox* email_active = nullptr;
    SettingsGrid* apngrid = nullptr;
    SettingsGrid* gprssettings = nullptr;
    QComboBox* protocol = nullptr;
    QComboBox* gprsmode = nullptr;
    QCheckBox* simreveal = nullptr;   // shows the page's secrets in the clear while ticked

    void smtp_settings_to_form(const SmtpSettings& smtp);
    void smtp_settings_from_form(SmtpSettings& smtp);
    void gprs_settings_to_form(const GprsSettings& gprs);
    void gprs_settings_from_form(GprsSettings& gprs);
    void show_sim_pin();
    void store_sim_pin();
    // The page's part of the general options and of the MMS settings; the bytes it does not
    // hold stay as they are.
    void general_options_to_form(const GeneralOptions& options);
    void general_options_from_form(GeneralOptions& options);
    void mms_to_form(const GeneralOptions& options);
    void mms_from_form(GeneralOptions& options);
    void load_mms_centres();
    void fill_sms_centre_combo();
    CellEditor smtpgridGetEditorType(int column, int row);
    CellEditor apngridGetEditorType(int column, int row);
    CellEditor gprssettingsGetEditorType(int column, int row);
    QString gprssettingsGetEditMask(int column, int row);
    bool gprssettingsIsPasswordCell(int column, int row);

private:
    void build_controls();
    void build_number_controls();
    void build_server_controls();
    void mms_activeClick();
    void email_activeClick();
    void centrum_comboClick();

    MmsCentreTable mms_centres_;   // read once at start-up by load_mms_centres
    HookHandle sim_number_clear_view_;
};
