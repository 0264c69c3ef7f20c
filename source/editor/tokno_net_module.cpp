// tokno_net_module.cpp - MainWindow, sheet 12 of modulytab: the internet module QX-NET with its Wi-Fi
// settings, fault reports, the camera paths and bytes 164 and 165 of the e-mail server
// settings; their binders, the grid's editor query, and the module routines' page hook.
// Window thread only. The passphrase is masked until its reveal box is ticked, and no routine
// here reports the passphrase, the SSID or a camera path.
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "editor/parts/form_binders.h"
#include "editor/shell/main_window.h"
#include "editor/parts/page_layout.h"
#include "image/section_structures.h"
#include "image/text_field.h"
#include "settings/net_module.h"
#include "settings/page_hooks.h"
#include "views/control_texts.h"
#include "views/page_fit.h"
#include "views/settings_grid.h"

namespace {

// Column 1 of ipcampathgrid holds the camera paths; column 0 holds only the row captions set from
// keys.
constexpr int path_column = 1;
constexpr int caption_column_width = 110;
constexpr int path_column_width = 300;
// Width of the SSID and passphrase boxes in characters. The number of characters they accept is
// wifi_text_length.
constexpr int wifi_shown_characters = 18;

// What the module routines ask of the sheet.
class WindowNetModulePage final : public NetModulePageHook {
public:
    explicit WindowNetModulePage(MainWindow& window) : window_(window) {}
    void net_module_to_form() override { window_.net_module_to_form(); }
    void show_sendmail(bool visible) override { window_.qxnet_sendmail->setVisible(visible); }

private:
    // A reference, not an owner: the page sits in MainWindow::net_module_page_, so the window
    // outlives it.
    MainWindow& window_;
};

// A check box whose object name is set and whose caption comes from that name, the same way as the
// group boxes below.
QCheckBox* check_box(QWidget* parent, const char* name) { return named_and_captioned(new QCheckBox(parent), name); }

// Passes the field's length so that a field filled to the last byte, with no terminator, is read
// no further than its end.
void show_wifi_text(QLineEdit* edit, const char (&field)[wifi_text_length])
{
    show_edit(edit, field_qstring(field, wifi_text_length));
}

// The array reference fixes the size at wifi_text_length, so text_to_full_field can only write
// inside the setting's field.
void store_wifi_text(const QLineEdit* edit, char (&field)[wifi_text_length])
{
    text_to_full_field(edit->text().toStdString(), field);
}

} // namespace

void MainWindow::build_net_module_sheet(QWidget* sheet)
{
    QBoxLayout* column = page_layout(sheet);

    manager_config = named_and_captioned(new QGroupBox(sheet), "manager_config");
    // The group's own tick is the manager_config byte: net_module_to_form sets it and
    // net_module_from_form reads it back as 1 or 0.
    manager_config->setCheckable(true);
    auto* wifi = new QHBoxLayout(manager_config);
    radioqxmodes = radio_group(manager_config, "radioqxmodes", wifi_mode_items, radioqxmodes_buttons);
    wifi->addWidget(radioqxmodes, 0, Qt::AlignTop);
    auto* texts = new QGridLayout;
    ssid_text = text_edit(manager_config, "ssid_text", static_cast<int>(wifi_text_length), wifi_shown_characters);
    wpa_text = text_edit(manager_config, "wpa_text", static_cast<int>(wifi_text_length), wifi_shown_characters);
    // The passphrase starts masked. The reveal box's toggled signal is the only place that
    // switches the echo mode.
    wpa_text->setEchoMode(QLineEdit::Password);
    wpa_reveal = check_box(manager_config, "wpa_reveal");
    connect(wpa_reveal, &QCheckBox::toggled, this,
            [this](bool reveal) { wpa_text->setEchoMode(reveal ? QLineEdit::Normal : QLineEdit::Password); });
    texts->addWidget(caption_label(manager_config, ssid_text), 0, 0);
    texts->addWidget(ssid_text, 0, 1);
    texts->addWidget(caption_label(manager_config, wpa_text), 1, 0);
    texts->addWidget(wpa_text, 1, 1);
    texts->addWidget(wpa_reveal, 2, 1);
    // An empty stretching row under the three filled rows keeps them packed at the top of the
    // group.
    texts->setRowStretch(3, 1);
    wifi->addLayout(texts);
    wifi->addStretch(1);
    column->addWidget(manager_config);

    radiotcppririty = radio_group(sheet, "radiotcppririty", send_priority_items, radiotcppririty_buttons,
                                  Qt::Horizontal);
    column->addWidget(radiotcppririty, 0, Qt::AlignLeft);
    qxnet_resetcheck = check_box(sheet, "qxnet_resetcheck");
    qxnetfail_nointernet = check_box(sheet, "qxnetfail_nointernet");
    qxnetfail_nowifi = check_box(sheet, "qxnetfail_nowifi");
    qxnetfail_noeth = check_box(sheet, "qxnetfail_noeth");
    for (QCheckBox* box : {qxnet_resetcheck, qxnetfail_nointernet, qxnetfail_nowifi, qxnetfail_noeth})
        column->addWidget(box);

    grabactive = named_and_captioned(new QGroupBox(sheet), "grabactive");
    // The tick on this group is the grab_pictures byte.
    grabactive->setCheckable(true);
    auto* cameras = new QVBoxLayout(grabactive);
    // Two columns, a caption and a path, and one row per camera path.
    ipcampathgrid = new SettingsGrid(2, camera_path_count, grabactive);
    ipcampathgrid->setObjectName(QStringLiteral("ipcampathgrid"));
    ipcampathgrid->set_fixed(1, 0);
    // Only the path column gets an editor (see ipcampathgridGetEditorType), so the captions in
    // column 0 cannot be typed over.
    ipcampathgrid->set_editor_query([this](int c, int r) { return ipcampathgridGetEditorType(c, r); });
    ipcampathgrid->setColumnWidth(0, caption_column_width);
    ipcampathgrid->setColumnWidth(path_column, path_column_width);
    ipcampathgrid->horizontalHeader()->setStretchLastSection(true);
    // Row captions come from keys numbered from 0, one per camera path. They are translated like
    // every other control text.
    set_row_keys(ipcampathgrid, 0, numbered_keys(QStringLiteral("Tokno.ipcampathgrid."), 0, camera_path_count));
    show_all_rows(ipcampathgrid);
    cameras->addWidget(ipcampathgrid);
    column->addWidget(grabactive);

    // Shown only while the configuration holds the internet module.
    qxnet_sendmail = named_and_captioned(new QGroupBox(sheet), "qxnet_sendmail");
    qxnet_sendmail->setCheckable(true);
    auto* mail = new QHBoxLayout(qxnet_sendmail);
    qxnet_emailauth = radio_group(qxnet_sendmail, "qxnet_emailauth", email_security_items, qxnet_emailauth_buttons,
                                  Qt::Horizontal);
    mail->addWidget(qxnet_emailauth);
    column->addWidget(qxnet_sendmail);
    // Starts hidden. Only the hook's show_sendmail makes it visible.
    qxnet_sendmail->hide();
    column->addStretch(1);
}

void MainWindow::install_net_module_page()
{
    // Only one page is ever registered. If a hook is already there, this window's page is not
    // created.
    if (net_module_page_hook_installed()) return;   // a test's stand-in page stays
    net_module_page_ = std::make_unique<WindowNetModulePage>(*this);
    install_net_module_page_hook(net_module_page_.get());
}

// The row does not matter: every row's path cell accepts text up to camera_path_length characters.
// The caption column accepts nothing.
CellEditor MainWindow::ipcampathgridGetEditorType(int column, int)
{
    return column == path_column ? CellEditor::text(static_cast<int>(camera_path_length)) : CellEditor::none();
}

void MainWindow::net_module_to_form()
{
    const NetModuleSettings& module = net_module_settings;
    show_group_check(manager_config, module.manager_config != 0);
    show_group_check(grabactive, module.grab_pictures != 0);
    // Sets the check boxes listed in net_module_flag_bytes from their bytes in module. This window
    // is passed so that the listed boxes can be found on it.
    show_flag_bytes(this, net_module_flag_bytes, &module);
    show_choice(radioqxmodes_buttons, module.wifi_mode);
    show_choice(radiotcppririty_buttons, module.send_priority);
    show_wifi_text(ssid_text, module.ssid);
    show_wifi_text(wpa_text, module.passphrase);
    {
        // Blocks the grid's signals so that writing the stored paths into the cells does not look
        // like user edits.
        const QSignalBlocker blocker(ipcampathgrid);
        for (int row = 0; row < camera_path_count; ++row)
            ipcampathgrid->set_cell(path_column, row, field_qstring(camera_paths.paths[row], camera_path_length));
    }
    show_choice(qxnet_emailauth_buttons, smtp_settings.security);
    show_group_check(qxnet_sendmail, smtp_settings.via_net_module != 0);
}

void MainWindow::net_module_from_form()
{
    // Commits any open cell editor first. Otherwise text still being typed into a path cell would
    // be missed by the loop below.
    ipcampathgrid->end_editing();
    NetModuleSettings& module = net_module_settings;
    // Mirrors net_module_to_form step by step. A setting added to one routine needs the same step
    // in the other.
    module.manager_config = manager_config->isChecked() ? 1 : 0;
    module.grab_pictures = grabactive->isChecked() ? 1 : 0;
    store_flag_bytes(this, net_module_flag_bytes, &module);
    store_choice(radioqxmodes_buttons, module.wifi_mode);
    store_choice(radiotcppririty_buttons, module.send_priority);
    store_wifi_text(ssid_text, module.ssid);
    store_wifi_text(wpa_text, module.passphrase);
    for (int row = 0; row < camera_path_count; ++row)
        grid_cell_to_field(row, path_column, *ipcampathgrid, camera_paths.paths[row], camera_path_length);
    store_choice(qxnet_emailauth_buttons, smtp_settings.security);
    smtp_settings.via_net_module = qxnet_sendmail->isChecked() ? 1 : 0;
}
