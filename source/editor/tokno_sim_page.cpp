// tokno_sim_page.cpp - MainWindow, page "Ustawienia karty SIM": the e-mail server grid, the APN and
// GPRS monitoring grids with their combo boxes, the SIM PIN, their binders and grid queries.
// Window thread only. Secrets are masked until the page's reveal toggle is ticked.
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "image/config_image.h"
#include "editor/parts/form_binders.h"
#include "editor/shell/main_window.h"
#include "editor/parts/page_layout.h"
#include "views/settings_grid.h"
#include "settings/gprs_settings.h"
#include "platform/qt/qt_platform.h"
#include "image/section_structures.h"
#include "image/text_field.h"
#include "platform/texts.h"
#include "views/control_texts.h"
#include "views/page_fit.h"

namespace {

// Column 0 of every grid on this page holds captions; value_column holds the values.
constexpr int value_column = 1;
constexpr int caption_column_width = 220;
constexpr int value_column_width = 220;
constexpr int smtp_text_length = 31;       // stored characters of every SMTP and APN text
// The sender name row gets this typing limit, and every other SMTP row gets smtp_text_length.
constexpr int sender_name_edit_length = 16;
// This is the typing limit of every APN grid cell.
constexpr int apn_edit_length = 32;
constexpr int pin_length = 4;

// value_grid builds smtpgrid with one heading row, so data rows start at 1 and smtp_rows includes
// the heading.
enum SmtpRow : int {
    smtp_server = 1, smtp_port = 2, smtp_user = 3, smtp_password = 4, smtp_sender_address = 5,
    smtp_sender_name = 6, smtp_sms_on_failure = 7, smtp_rows = 8,
};
// apngrid has no heading row, so its rows start at 0.
enum ApnRow : int { apn_name = 0, apn_user = 1, apn_password = 2, apn_rows = 3 };
// gprssettings has one heading row, numbered like SmtpRow.
enum GprsRow : int {
    gprs_object_code = 1, gprs_encryption_key = 2, gprs_station_address = 3, gprs_port = 4,
    gprs_backup_address = 5, gprs_backup_port = 6, gprs_test_period = 7, gprs_test_code = 8,
    gprs_packet_encryption = 9, gprs_rows = 10,
};

constexpr int encryption_key_length = 16;
constexpr int address_length = 15;
constexpr int port_length = 5;
constexpr int test_code_length = 2;
constexpr int port_maximum = 65535;
constexpr int bridge_object_code_maximum = 9999;   // four digits: nothing typed is cut off
constexpr int test_period_minimum = 15;
constexpr int test_period_maximum = 600;
constexpr int test_period_step = 10;

// The key is "Tokno." followed by the object name, so "smtpgrid" gives "Tokno.smtpgrid". The
// object name must be set before this is called.
QString key_of(const QObject* control) { return QStringLiteral("Tokno.") + control->objectName(); }

// A grid of captions in column 0 and values in column 1; rows from heading_rows on are
// captioned "Tokno.<grid>.<row>".
SettingsGrid* value_grid(QWidget* parent, const char* name, int rows, int heading_rows)
{
    // The grid gets two columns. Its object name is set before set_row_keys, because key_of reads
    // it. For smtpgrid (8 rows, 1 heading), rows 1 to 7 get the keys "Tokno.smtpgrid.1" to
    // "Tokno.smtpgrid.7".
    auto* grid = new SettingsGrid(2, rows, parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->set_fixed(1, heading_rows);
    grid->setColumnWidth(0, caption_column_width);
    grid->setColumnWidth(1, value_column_width);
    grid->horizontalHeader()->setStretchLastSection(true);
    set_row_keys(grid, heading_rows, numbered_keys(key_of(grid) + QLatin1Char('.'), heading_rows, rows - heading_rows));
    show_all_rows(grid);
    return grid;
}

QCheckBox* check_box(QWidget* parent, const char* name)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // The name is set first, so the text key becomes "Tokno." followed by the given name.
    set_text_key(box, key_of(box));
    return box;
}

// Shows a fixed-length character field of at most n characters in the value column of the given
// row.
void show_text(SettingsGrid* grid, int row, const char* field, std::size_t n)
{
    grid->set_cell(value_column, row, field_qstring(field, n));
}

} // namespace

void MainWindow::build_sim_settings(QWidget* page)
{
    QBoxLayout* column = page_layout(page);

    auto* pin_row = new QFormLayout;
    pinedit = new QLineEdit(page);
    pinedit->setObjectName(QStringLiteral("pinedit"));
    // The PIN is at most pin_length characters, limited to rule_digits, and masked until simreveal
    // is ticked.
    pinedit->setMaxLength(pin_length);
    pinedit->setValidator(new QRegularExpressionValidator(QRegularExpression(rule_digits), pinedit));
    pinedit->setEchoMode(QLineEdit::Password);
    pin_row->addRow(caption_label(page, pinedit), pinedit);
    column->addLayout(pin_row);

    smtpgrid = value_grid(page, "smtpgrid", smtp_rows, 1);
    smtpgrid->set_editor_query([this](int c, int r) { return smtpgridGetEditorType(c, r); });
    // Only the value cell of the password row is masked: (1, 4) is masked, (0, 4) is not.
    smtpgrid->set_password_query([](int c, int r) { return c == value_column && r == smtp_password; });
    // The failure-SMS cell is a check box that starts unchecked; smtp_settings_to_form sets it
    // from the record.
    smtpgrid->set_check_box(value_column, smtp_sms_on_failure, false);
    column->addWidget(smtpgrid);
    email_active = check_box(page, "email_active");
    // clicked fires only on user action, never on setChecked.
    connect(email_active, &QCheckBox::clicked, this, &MainWindow::email_activeClick);
    column->addWidget(email_active);

    apngrid = value_grid(page, "apngrid", apn_rows, 0);
    apngrid->set_editor_query([this](int c, int r) { return apngridGetEditorType(c, r); });
    apngrid->set_password_query([](int c, int r) { return c == value_column && r == apn_password; });
    column->addWidget(apngrid);

    gprssettings = value_grid(page, "gprssettings", gprs_rows, 1);
    // Text editors also get the row's input rule from gprssettingsGetEditMask; spin editors get
    // none.
    gprssettings->set_editor_query([this](int c, int r) {
        CellEditor editor = gprssettingsGetEditorType(c, r);
        if (editor.kind == CellEditor::Kind::text) editor.input_rule = gprssettingsGetEditMask(c, r);
        return editor;
    });
    gprssettings->set_password_query([this](int c, int r) { return gprssettingsIsPasswordCell(c, r); });
    gprssettings->set_check_box(value_column, gprs_packet_encryption, false);
    column->addWidget(gprssettings);

    // The two combos only decide how the object code is edited next; they copy nothing.
    auto* choices = new QFormLayout;
    // gprssettingsGetEditorType reads the current protocol index each time an object code editor
    // opens, and gprs_settings_from_form reads it to choose how the code is stored.
    protocol = new QComboBox(page);
    protocol->setObjectName(QStringLiteral("protocol"));
    set_item_keys(protocol, numbered_keys(QStringLiteral("Tokno.protocol."), 0, gprs_protocol_count));
    gprsmode = new QComboBox(page);
    gprsmode->setObjectName(QStringLiteral("gprsmode"));
    set_item_keys(gprsmode, numbered_keys(QStringLiteral("Tokno.gprsmode."), 0, gprs_mode_count));
    for (QComboBox* combo : {protocol, gprsmode}) choices->addRow(caption_label(page, combo), combo);
    column->addLayout(choices);

    simreveal = check_box(page, "simreveal");
    // toggled follows every state change. Revealing unmasks the PIN edit and the password cells of
    // all three grids together.
    connect(simreveal, &QCheckBox::toggled, this, [this](bool reveal) {
        pinedit->setEchoMode(reveal ? QLineEdit::Normal : QLineEdit::Password);
        for (SettingsGrid* grid : {smtpgrid, apngrid, gprssettings}) grid->set_reveal_passwords(reveal);
    });
    column->addWidget(simreveal);
}

CellEditor MainWindow::smtpgridGetEditorType(int, int row)
{
    return CellEditor::text(row == smtp_sender_name ? sender_name_edit_length : smtp_text_length);
}

CellEditor MainWindow::apngridGetEditorType(int, int)
{
    return CellEditor::text(apn_edit_length);
}

CellEditor MainWindow::gprssettingsGetEditorType(int, int row)
{
    switch (row) {
    case gprs_object_code:
        // The object code editor depends on the protocol: net gives a spin box from 0 to 65535,
        // bridge gives 0 to 9999, and any other index gives text of gprs_object_code_length.
        if (protocol->currentIndex() == gprs_protocol_net) return CellEditor::spin(0, port_maximum);
        if (protocol->currentIndex() == gprs_protocol_bridge) return CellEditor::spin(0, bridge_object_code_maximum);
        return CellEditor::text(gprs_object_code_length);
    case gprs_encryption_key: return CellEditor::text(encryption_key_length);
    case gprs_station_address:
    case gprs_backup_address: return CellEditor::text(address_length);
    case gprs_port:
    case gprs_backup_port: return CellEditor::spin(0, port_maximum);
    case gprs_test_period: return CellEditor::spin(test_period_minimum, test_period_maximum, test_period_step);
    case gprs_test_code: return CellEditor::text(test_code_length);
    // The default case covers the heading row and the packet encryption row, which is a check box
    // cell.
    default: return CellEditor::text();
    }
}

QString MainWindow::gprssettingsGetEditMask(int, int row)
{
    switch (row) {
    case gprs_object_code:
    case gprs_encryption_key: return rule_letters_and_digits;
    case gprs_station_address:
    case gprs_backup_address: return rule_dotted_address;
    // Rows without a listed rule get an empty string and so no input rule.
    default: return {};
    }
}

bool MainWindow::gprssettingsIsPasswordCell(int column, int row)
{
    return column == value_column && row == gprs_encryption_key;
}

void MainWindow::smtp_settings_to_form(const SmtpSettings& smtp)
{
    // Any open cell editor is closed before the cells are overwritten. The blocker keeps the
    // set_cell calls below from firing change signals.
    smtpgrid->end_editing();
    const QSignalBlocker blocker(smtpgrid);
    show_text(smtpgrid, smtp_server, smtp.server, smtp_text_length);
    // The record stores the port as a little-endian 16-bit number, shown as decimal text.
    smtpgrid->set_cell(value_column, smtp_port, QString::number(read_le16(smtp.port)));
    show_text(smtpgrid, smtp_user, smtp.user, smtp_text_length);
    show_text(smtpgrid, smtp_password, smtp.password, smtp_text_length);
    show_text(smtpgrid, smtp_sender_address, smtp.sender_address, smtp_text_length);
    show_text(smtpgrid, smtp_sender_name, smtp.sender_name, smtp_text_length);
    smtpgrid->set_check_box(value_column, smtp_sms_on_failure, smtp.sms_on_failure != 0);
    // email_active is outside the grid, so it needs its own blocker.
    const QSignalBlocker box_blocker(email_active);
    email_active->setChecked(smtp.email_active != 0);
}

void MainWindow::smtp_settings_from_form(SmtpSettings& smtp)
{
    smtpgrid->end_editing();
    grid_cell_to_field(smtp_server, value_column, *smtpgrid, smtp.server, smtp_text_length);
    // The port cell is read as an integer bounded by port_maximum, with the record's current port
    // as the fallback value passed last.
    write_le16(smtp.port, static_cast<std::uint16_t>(
                              grid_cell_integer(smtp_port, value_column, *smtpgrid, port_maximum, read_le16(smtp.port))));
    grid_cell_to_field(smtp_user, value_column, *smtpgrid, smtp.user, smtp_text_length);
    grid_cell_to_field(smtp_password, value_column, *smtpgrid, smtp.password, smtp_text_length);
    grid_cell_to_field(smtp_sender_address, value_column, *smtpgrid, smtp.sender_address, smtp_text_length);
    grid_cell_to_field(smtp_sender_name, value_column, *smtpgrid, smtp.sender_name, smtp_text_length);
    smtp.sms_on_failure = smtpgrid->checked(value_column, smtp_sms_on_failure);
    smtp.email_active = email_active->isChecked();
}

void MainWindow::gprs_settings_to_form(const GprsSettings& gprs)
{
    const QSignalBlocker apn_blocker(apngrid);
    show_text(apngrid, apn_name, gprs.apn, smtp_text_length);
    show_text(apngrid, apn_user, gprs.apn_user, smtp_text_length);
    show_text(apngrid, apn_password, gprs.apn_password, smtp_text_length);
    // The protocol is shown before the object code cell, whose editor kind depends on it.
    show_choice(protocol, gprs.protocol);
    const QSignalBlocker blocker(gprssettings);
    gprssettings->set_cell(value_column, gprs_object_code, qstr(object_code_text(gprs)));
    show_text(gprssettings, gprs_encryption_key, gprs.encryption_key, encryption_key_length);
    show_text(gprssettings, gprs_station_address, gprs.station_address, address_length);
    // Unlike the SMTP port, the GPRS ports are stored as text fields of port_length characters.
    show_text(gprssettings, gprs_port, gprs.port, port_length);
    show_text(gprssettings, gprs_backup_address, gprs.backup_address, address_length);
    show_text(gprssettings, gprs_backup_port, gprs.backup_port, port_length);
    gprssettings->set_cell(value_column, gprs_test_period, QString::number(read_le16(gprs.test_period)));
    gprssettings->set_cell(value_column, gprs_test_code, qstr(test_code_text(gprs)));
    gprssettings->set_check_box(value_column, gprs_packet_encryption, gprs.packet_encryption != 0);
    show_choice(gprsmode, gprs.mode);
}

void MainWindow::gprs_settings_from_form(GprsSettings& gprs)
{
    // Both grids end editing so text typed into an open cell is committed before it is read.
    apngrid->end_editing();
    gprssettings->end_editing();
    grid_cell_to_field(apn_name, value_column, *apngrid, gprs.apn, smtp_text_length);
    grid_cell_to_field(apn_user, value_column, *apngrid, gprs.apn_user, smtp_text_length);
    grid_cell_to_field(apn_password, value_column, *apngrid, gprs.apn_password, smtp_text_length);

    // No item chosen (a loaded value outside the list) keeps the byte.
    if (protocol->currentIndex() >= 0) gprs.protocol = static_cast<std::int8_t>(protocol->currentIndex());
    // The net protocol stores the object code as a little-endian 32-bit number; any other protocol
    // stores it as characters. This uses the same combo index that was just stored.
    if (protocol->currentIndex() == gprs_protocol_net)
        write_le32(gprs.object_code, grid_cell_integer(gprs_object_code, value_column, *gprssettings,
                                                       0xFFFFFFFFu, read_le32(gprs.object_code)));
    else
        store_object_code_characters(gprs, gprssettings->cell(value_column, gprs_object_code).toStdString());

    grid_cell_to_field(gprs_encryption_key, value_column, *gprssettings, gprs.encryption_key, encryption_key_length);
    grid_cell_to_field(gprs_station_address, value_column, *gprssettings, gprs.station_address, address_length);
    grid_cell_to_field(gprs_port, value_column, *gprssettings, gprs.port, port_length);
    grid_cell_to_field(gprs_backup_address, value_column, *gprssettings, gprs.backup_address, address_length);
    grid_cell_to_field(gprs_backup_port, value_column, *gprssettings, gprs.backup_port, port_length);
    // The test period is bounded to 0xFFFF so the cast to 16 bits keeps the value.
    write_le16(gprs.test_period, static_cast<std::uint16_t>(grid_cell_integer(
                                     gprs_test_period, value_column, *gprssettings, 0xFFFF, read_le16(gprs.test_period))));
    store_test_code(gprs, gprssettings->cell(value_column, gprs_test_code).toStdString());
    gprs.packet_encryption = gprssettings->checked(value_column, gprs_packet_encryption);
    // Like the protocol byte, the mode byte is left unchanged when no item is chosen.
    if (gprsmode->currentIndex() >= 0) gprs.mode = static_cast<std::uint8_t>(gprsmode->currentIndex());
}

void MainWindow::show_sim_pin()
{
    // Reads at most pin_length characters of the stored PIN field.
    const QString pin = field_qstring(general_options.pin, pin_length);
    const QSignalBlocker blocker(pinedit);
    pinedit->setMaxLength(pin_length);
    pinedit->setText(pin);   // a loaded PIN that is not 4 digits is shown as it is
    // The edit is enabled whenever a PIN is shown.
    pinedit->setEnabled(true);
}

void MainWindow::store_sim_pin()
{
    const QString pin = pinedit->text();
    // A PIN is stored only when it has exactly pin_length characters; any other text, such as ""
    // or "12", stores an empty string instead.
    text_to_field(pin.size() == pin_length ? pin.toStdString() : std::string(), general_options.pin);
}
