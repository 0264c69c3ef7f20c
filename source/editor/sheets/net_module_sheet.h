// net_module_sheet.h - NetModuleSheet, sheet 12 of the module page: the internet module QX-NET with
// its Wi-Fi settings, fault reports, the camera paths and bytes 164 and 165 of the e-mail server
// settings; their binders and the grid's editor query. Window thread only. The passphrase is
// masked until its reveal box is ticked, and no routine here reports the passphrase, the SSID or
// a camera path.
//
// The configuration hub reaches the sheet through its defaults, show and store slots; the module
// routines through NetModulePageHook, once the sheet is installed as the hook.
#pragma once
#include <QWidget>

#include "settings/page_hooks.h"
#include "views/settings_grid.h"

class ConfigHub;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;

class NetModuleSheet : public QWidget, public NetModulePageHook {
    Q_OBJECT
public:
    // Registers the sheet's slots with `hub`; `name` is the sheet's object name.
    NetModuleSheet(ConfigHub& hub, const QString& name, QWidget* parent = nullptr);
    ~NetModuleSheet() override;   // no longer the hook

    // The module routines' hook, unless a test's stand-in holds the place.
    void install_page_hook();

    void net_module_to_form() override;
    void show_sendmail(bool visible) override;

    QButtonGroup* wifi_mode_buttons = nullptr;       // radioqxmodes
    QLineEdit* ssid = nullptr;                       // ssid_text
    QLineEdit* passphrase = nullptr;                 // wpa_text
    QCheckBox* reveal_passphrase = nullptr;          // wpa_reveal, shows it in the clear while ticked
    QGroupBox* send_mail = nullptr;                  // qxnet_sendmail, shown only with the module
    QButtonGroup* email_security_buttons = nullptr;  // qxnet_emailauth

private:
    void net_module_from_form();

    QGroupBox* manager_config_ = nullptr;            // the program configures the module's Wi-Fi
    QButtonGroup* send_priority_buttons_ = nullptr;  // radiotcppririty
    QGroupBox* grab_pictures_ = nullptr;             // grabactive
    SettingsGrid* camera_paths_grid_ = nullptr;      // ipcampathgrid
};
