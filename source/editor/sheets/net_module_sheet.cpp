// net_module_sheet.cpp - NetModuleSheet: the internet module's sheet of the module page and its
// binders.
#include "editor/sheets/net_module_sheet.h"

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
#include "editor/parts/page_layout.h"
#include "image/section_structures.h"
#include "image/text_field.h"
#include "settings/config_hub.h"
#include "settings/net_module.h"
#include "views/control_texts.h"
#include "views/page_fit.h"

namespace {

// Column 0 holds the row captions and column 1 the camera path.
constexpr int path_column = 1;
constexpr int caption_column_width = 110;
constexpr int path_column_width = 300;
// The edits' width in characters; the text they accept is limited to wifi_text_length.
constexpr int wifi_shown_characters = 18;

QCheckBox* check_box(QWidget* parent, const char* name) { return named_and_captioned(new QCheckBox(parent), name); }

// The field is read as a fixed field of wifi_text_length characters.
void show_wifi_text(QLineEdit* edit, const char (&field)[wifi_text_length])
{
    show_edit(edit, field_qstring(field, wifi_text_length));
}

void store_wifi_text(const QLineEdit* edit, char (&field)[wifi_text_length])
{
    // The edit's text is written through text_to_full_field into the fixed-size field.
    text_to_full_field(edit->text().toStdString(), field);
}

} // namespace

NetModuleSheet::NetModuleSheet(ConfigHub& hub, const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    QWidget* sheet = this;
    QBoxLayout* column = page_layout(sheet);

    manager_config_ = named_and_captioned(new QGroupBox(sheet), "manager_config");
    // The group's own check box is the manager_config setting.
    manager_config_->setCheckable(true);
    auto* wifi = new QHBoxLayout(manager_config_);
    QGroupBox* wifi_mode = radio_group(manager_config_, "radioqxmodes", wifi_mode_items, wifi_mode_buttons);
    wifi->addWidget(wifi_mode, 0, Qt::AlignTop);
    auto* texts = new QGridLayout;
    ssid = text_edit(manager_config_, "ssid_text", static_cast<int>(wifi_text_length), wifi_shown_characters);
    passphrase = text_edit(manager_config_, "wpa_text", static_cast<int>(wifi_text_length), wifi_shown_characters);
    // The passphrase is masked from the start; the reveal box's toggled signal switches the echo
    // mode back and forth.
    passphrase->setEchoMode(QLineEdit::Password);
    reveal_passphrase = check_box(manager_config_, "wpa_reveal");
    connect(reveal_passphrase, &QCheckBox::toggled, this,
            [this](bool reveal) { passphrase->setEchoMode(reveal ? QLineEdit::Normal : QLineEdit::Password); });
    texts->addWidget(caption_label(manager_config_, ssid), 0, 0);
    texts->addWidget(ssid, 0, 1);
    texts->addWidget(caption_label(manager_config_, passphrase), 1, 0);
    texts->addWidget(passphrase, 1, 1);
    texts->addWidget(reveal_passphrase, 2, 1);
    // The stretch on row 3 keeps the three rows packed at the top beside the radio group.
    texts->setRowStretch(3, 1);
    wifi->addLayout(texts);
    wifi->addStretch(1);
    column->addWidget(manager_config_);

    QGroupBox* send_priority = radio_group(sheet, "radiotcppririty", send_priority_items, send_priority_buttons_,
                                           Qt::Horizontal);
    column->addWidget(send_priority, 0, Qt::AlignLeft);
    for (const char* name : {"qxnet_resetcheck", "qxnetfail_nointernet", "qxnetfail_nowifi", "qxnetfail_noeth"})
        column->addWidget(check_box(sheet, name));

    grab_pictures_ = named_and_captioned(new QGroupBox(sheet), "grabactive");
    grab_pictures_->setCheckable(true);
    auto* cameras = new QVBoxLayout(grab_pictures_);
    // camera_path_count rows and two columns; the editor query allows text only in the path
    // column, limited to camera_path_length characters.
    camera_paths_grid_ = new SettingsGrid(2, camera_path_count, grab_pictures_);
    camera_paths_grid_->setObjectName(QStringLiteral("ipcampathgrid"));
    camera_paths_grid_->set_fixed(1, 0);
    camera_paths_grid_->set_editor_query([](int c, int) {
        return c == path_column ? CellEditor::text(static_cast<int>(camera_path_length)) : CellEditor::none();
    });
    camera_paths_grid_->setColumnWidth(0, caption_column_width);
    camera_paths_grid_->setColumnWidth(path_column, path_column_width);
    camera_paths_grid_->horizontalHeader()->setStretchLastSection(true);
    set_row_keys(camera_paths_grid_, 0, numbered_keys(QStringLiteral("Tokno.ipcampathgrid."), 0, camera_path_count));
    show_all_rows(camera_paths_grid_);
    cameras->addWidget(camera_paths_grid_);
    column->addWidget(grab_pictures_);

    // Shown only while the configuration holds the internet module.
    send_mail = named_and_captioned(new QGroupBox(sheet), "qxnet_sendmail");
    send_mail->setCheckable(true);
    auto* mail = new QHBoxLayout(send_mail);
    QGroupBox* email_security = radio_group(send_mail, "qxnet_emailauth", email_security_items, email_security_buttons,
                                            Qt::Horizontal);
    mail->addWidget(email_security);
    column->addWidget(send_mail);
    // Hidden until show_sendmail shows it.
    send_mail->hide();
    column->addStretch(1);

    // The defaults routine resets net_module_settings and the second routine refreshes the form
    // from them.
    hub.set_defaults(DefaultsSlot::net_module, [] { net_module_set_defaults(net_module_settings); },
                     [this] { net_module_to_form(); });
    hub.set_show(ShowSlot::net_module, [this] { net_module_to_form(); });
    hub.set_store(StoreSlot::net_module, [this] { net_module_from_form(); });
}

NetModuleSheet::~NetModuleSheet()
{
    if (net_module_page_hook_installed() && &net_module_page_hook() == this) install_net_module_page_hook(nullptr);
}

void NetModuleSheet::install_page_hook()
{
    if (net_module_page_hook_installed()) return;   // a test's stand-in page stays
    install_net_module_page_hook(this);
}

void NetModuleSheet::show_sendmail(bool visible) { send_mail->setVisible(visible); }

void NetModuleSheet::net_module_to_form()
{
    const NetModuleSettings& module = net_module_settings;
    // The checkable groups show their flags as any nonzero value meaning ticked.
    show_group_check(manager_config_, module.manager_config != 0);
    show_group_check(grab_pictures_, module.grab_pictures != 0);
    show_flag_bytes(this, net_module_flag_bytes, &module);
    show_choice(wifi_mode_buttons, module.wifi_mode);
    show_choice(send_priority_buttons_, module.send_priority);
    show_wifi_text(ssid, module.ssid);
    show_wifi_text(passphrase, module.passphrase);
    {
        // The grid's signals are blocked only while the paths are written, so filling them does
        // not emit its change signals.
        const QSignalBlocker blocker(camera_paths_grid_);
        for (int row = 0; row < camera_path_count; ++row)
            camera_paths_grid_->set_cell(path_column, row, field_qstring(camera_paths.paths[row], camera_path_length));
    }
    // The e-mail security choice and the send-mail flag come from smtp_settings, not from the
    // module's settings.
    show_choice(email_security_buttons, smtp_settings.security);
    show_group_check(send_mail, smtp_settings.via_net_module != 0);
}

void NetModuleSheet::net_module_from_form()
{
    // Closes an open path editor first so the typed text reaches the cell before the paths are
    // read.
    camera_paths_grid_->end_editing();
    NetModuleSettings& module = net_module_settings;
    // Checkable groups store 1 when ticked and 0 when not.
    module.manager_config = manager_config_->isChecked() ? 1 : 0;
    module.grab_pictures = grab_pictures_->isChecked() ? 1 : 0;
    store_flag_bytes(this, net_module_flag_bytes, &module);
    store_choice(wifi_mode_buttons, module.wifi_mode);
    store_choice(send_priority_buttons_, module.send_priority);
    store_wifi_text(ssid, module.ssid);
    store_wifi_text(passphrase, module.passphrase);
    for (int row = 0; row < camera_path_count; ++row)
        grid_cell_to_field(row, path_column, *camera_paths_grid_, camera_paths.paths[row], camera_path_length);
    store_choice(email_security_buttons, smtp_settings.security);
    smtp_settings.via_net_module = send_mail->isChecked() ? 1 : 0;
}
