// sim_card_page.cpp - SimCardPage: the numbers, SIM options and MMS group, the SIM PIN, the e-mail
// server grid, the APN and GPRS monitoring grids with their combo boxes. Window thread only.
// Captions under "Tokno.<control>" (list items and grid captions "Tokno.<control>.<k>").
#include "editor/pages/sim_card_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "image/config_image.h"
#include "editor/parts/form_binders.h"
#include "editor/parts/form_controls.h"
#include "editor/parts/option_lists.h"
#include "settings/basic_settings.h"
#include "settings/config_hub.h"
#include "platform/program_folder.h"
#include "platform/report.h"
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

constexpr int value_column = 1;
// These are the starting widths of both value_grid columns. The last column also stretches to fill
// the header.
constexpr int caption_column_width = 220;
constexpr int value_column_width = 220;
constexpr int smtp_text_length = 31;       // stored characters of every SMTP and APN text
// The sender-name editor accepts at most 16 characters, fewer than the smtp_text_length allowed in
// the other SMTP rows.
constexpr int sender_name_edit_length = 16;
constexpr int apn_edit_length = 32;
// store_sim_pin keeps a typed PIN only when it is exactly this long.
constexpr int pin_length = 4;
constexpr int phone_edit_length = 16;     // nrmodemu, smscenter

// Row 0 of the SMTP grid is its heading, so values start at row 1. smtp_rows counts the heading: 8
// rows, of which 7 hold values.
enum SmtpRow : int {
    smtp_server = 1, smtp_port = 2, smtp_user = 3, smtp_password = 4, smtp_sender_address = 5,
    smtp_sender_name = 6, smtp_sms_on_failure = 7, smtp_rows = 8,
};
// The APN grid has no heading, so its three value rows start at 0.
enum ApnRow : int { apn_name = 0, apn_user = 1, apn_password = 2, apn_rows = 3 };
// Row 0 is the heading, followed by 9 value rows, for gprs_rows = 10 rows in all.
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
// These give the test-period spin editor its range of 15 to 600 and its step of 10.
constexpr int test_period_minimum = 15;
constexpr int test_period_maximum = 600;
constexpr int test_period_step = 10;

// For example, the grid "smtpgrid" gives "Tokno.smtpgrid", which value_grid extends with ".<row>".
QString key_of(const QObject* control) { return QStringLiteral("Tokno.") + control->objectName(); }

// A grid of captions in column 0 and values in column 1; rows from heading_rows on are
// captioned "Tokno.<grid>.<row>".
SettingsGrid* value_grid(QWidget* parent, const char* name, int rows, int heading_rows)
{
    auto* grid = new SettingsGrid(2, rows, parent);
    grid->setObjectName(QString::fromLatin1(name));
    // The caption column and the heading rows stay fixed.
    grid->set_fixed(1, heading_rows);
    grid->setColumnWidth(0, caption_column_width);
    grid->setColumnWidth(1, value_column_width);
    grid->horizontalHeader()->setStretchLastSection(true);
    // For smtpgrid, rows 1 to 7 get the keys "Tokno.smtpgrid.1" to "Tokno.smtpgrid.7". For
    // apngrid, with no heading, rows 0 to 2 get ".0" to ".2".
    set_row_keys(grid, heading_rows, numbered_keys(key_of(grid) + QLatin1Char('.'), heading_rows, rows - heading_rows));
    // The heading cell takes ".0", which the row keys never use when there is a heading, because
    // they start at 1.
    if (heading_rows > 0) set_cell_key(grid, 0, 0, key_of(grid) + QStringLiteral(".0"));   // what the grid holds
    show_all_rows(grid);
    return grid;
}

// Shows the n-byte text field in the value column of `row`.
void show_text(SettingsGrid* grid, int row, const char* field, std::size_t n)
{
    grid->set_cell(value_column, row, field_qstring(field, n));
}

} // namespace

SimCardPage::SimCardPage(ConfigHub& hub, QWidget* parent) : QWidget(parent)
{
    // Controls are created before registering, so none of the slot lambdas can reach a null
    // control.
    build_controls();
    register_with(hub);
}

// Every lambda captures this, so the hub must not run these slots after the page is gone.
void SimCardPage::register_with(ConfigHub& hub)
{
    hub.set_show(ShowSlot::sim_pin, [this] { show_sim_pin(); });
    hub.set_store(StoreSlot::sim_pin, [this] { store_sim_pin(); });
    hub.set_show(ShowSlot::smtp_settings, [this] { smtp_settings_to_form(smtp_settings); });
    hub.set_store(StoreSlot::smtp_settings, [this] { smtp_settings_from_form(smtp_settings); });
    // Pairs the defaults routine for the GPRS settings with a refresh of the form, so the reset
    // values are shown afterwards.
    hub.set_defaults(DefaultsSlot::gprs_settings, gprs_settings_set_defaults,
                     [this] { gprs_settings_to_form(gprs_settings); });
    hub.set_show(ShowSlot::gprs_settings, [this] { gprs_settings_to_form(gprs_settings); });
    hub.set_store(StoreSlot::gprs_settings, [this] { gprs_settings_from_form(gprs_settings); });
}

void SimCardPage::build_controls()
{
    build_number_controls();
    build_server_controls();
}

void SimCardPage::build_number_controls()
{
    QBoxLayout* column = page_layout(this);
    auto* form = new QFormLayout;
    nrmodemu = named(new QLineEdit(this), "nrmodemu");
    smscenter = named(new QLineEdit(this), "smscenter");
    // Both phone-number edits share the same length limit and labelled form row.
    for (QLineEdit* edit : {nrmodemu, smscenter}) {
        edit->setMaxLength(phone_edit_length);
        add_labelled(form, this, edit);
    }
    centrum_combo = named(new QComboBox(this), "centrum_combo");
    add_labelled(form, this, centrum_combo);
    // activated fires only on a user choice. The programmatic setCurrentIndex calls in
    // fill_sms_centre_combo and general_options_to_form therefore never overwrite smscenter.
    connect(centrum_combo, &QComboBox::activated, this, &SimCardPage::centrum_comboClick);
    column->addLayout(form);

    no_sim_card = form_check_box(this, "no_sim_card");
    sms_active = form_check_box(this, "sms_active");
    call_active = form_check_box(this, "call_active");
    nomonitlownet = form_check_box(this, "nomonitlownet");
    nojamming = form_check_box(this, "nojamming");
    for (QCheckBox* box : {no_sim_card, sms_active, call_active, nomonitlownet, nojamming}) column->addWidget(box);

    mmsgroup = captioned(named(new QGroupBox(this), "mmsgroup"), "Tokno.mmsgroup");
    auto* mms = new QVBoxLayout(mmsgroup);
    mms_active = form_check_box(mmsgroup, "mms_active");
    smswhenfailmms = form_check_box(mmsgroup, "smswhenfailmms");
    mms_center_combo = named(new QComboBox(mmsgroup), "mms_center_combo");
    mms->addWidget(mms_active);
    mms->addWidget(smswhenfailmms);
    auto* centre = new QHBoxLayout;
    auto* centre_label = named(new QLabel(mmsgroup), "mms_center_combo_label");
    set_text_key(centre_label, QStringLiteral("Tokno.mms_center_combo"));
    centre_label->setBuddy(mms_center_combo);
    centre->addWidget(centre_label);
    centre->addWidget(mms_center_combo, 1);
    mms->addLayout(centre);
    // clicked fires only on a user click, not on setChecked. The mutual exclusion with e-mail
    // therefore runs only for user actions.
    connect(mms_active, &QCheckBox::clicked, this, &SimCardPage::mms_activeClick);
    column->addWidget(mmsgroup);

    // The hook's action empties the modem number edit. Its handle is kept in
    // sim_number_clear_view_.
    sim_number_clear_view_ = add_sim_number_clear_view(0, [this] { nrmodemu->clear(); });
}

void SimCardPage::build_server_controls()
{
    QBoxLayout* column = page_layout(this);

    auto* pin_row = new QFormLayout;
    pinedit = new QLineEdit(this);
    pinedit->setObjectName(QStringLiteral("pinedit"));
    pinedit->setMaxLength(pin_length);
    // The validator limits typed input to the rule_digits pattern. Together with the maximum
    // length, a PIN typed in full is four digits.
    pinedit->setValidator(new QRegularExpressionValidator(QRegularExpression(rule_digits), pinedit));
    pinedit->setEchoMode(QLineEdit::Password);
    pin_row->addRow(caption_label(this, pinedit), pinedit);
    column->addLayout(pin_row);

    smtpgrid = value_grid(this, "smtpgrid", smtp_rows, 1);
    smtpgrid->set_editor_query([this](int c, int r) { return smtpgridGetEditorType(c, r); });
    // Only the password value cell is masked.
    smtpgrid->set_password_query([](int c, int r) { return c == value_column && r == smtp_password; });
    // The "SMS on failure" row shows a check box instead of text.
    smtpgrid->set_check_box(value_column, smtp_sms_on_failure, false);
    column->addWidget(smtpgrid);
    email_active = form_check_box(this, "email_active");
    connect(email_active, &QCheckBox::clicked, this, &SimCardPage::email_activeClick);
    column->addWidget(email_active);

    apngrid = value_grid(this, "apngrid", apn_rows, 0);
    apngrid->set_editor_query([this](int c, int r) { return apngridGetEditorType(c, r); });
    apngrid->set_password_query([](int c, int r) { return c == value_column && r == apn_password; });
    column->addWidget(apngrid);

    gprssettings = value_grid(this, "gprssettings", gprs_rows, 1);
    // Text editors also receive the input rule from gprssettingsGetEditMask. Spin editors are
    // returned unchanged.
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
    protocol = new QComboBox(this);
    protocol->setObjectName(QStringLiteral("protocol"));
    // Item k is keyed "Tokno.protocol.k". The chosen index is written to gprs.protocol by
    // gprs_settings_from_form.
    set_item_keys(protocol, numbered_keys(QStringLiteral("Tokno.protocol."), 0, gprs_protocol_count));
    gprsmode = new QComboBox(this);
    gprsmode->setObjectName(QStringLiteral("gprsmode"));
    set_item_keys(gprsmode, numbered_keys(QStringLiteral("Tokno.gprsmode."), 0, gprs_mode_count));
    for (QComboBox* combo : {protocol, gprsmode}) choices->addRow(caption_label(this, combo), combo);
    column->addLayout(choices);

    simreveal = form_check_box(this, "simreveal");
    // toggled fires on every change, including programmatic ones. The PIN edit and all three grids
    // are masked or unmasked together.
    connect(simreveal, &QCheckBox::toggled, this, [this](bool reveal) {
        pinedit->setEchoMode(reveal ? QLineEdit::Normal : QLineEdit::Password);
        for (SettingsGrid* grid : {smtpgrid, apngrid, gprssettings}) grid->set_reveal_passwords(reveal);
    });
    column->addWidget(simreveal);
}

// The column is ignored. Every SMTP row, the port and the check-box row included, gets a text
// editor, limited to 16 characters for the sender name and 31 for the rest.
CellEditor SimCardPage::smtpgridGetEditorType(int, int row)
{
    return CellEditor::text(row == smtp_sender_name ? sender_name_edit_length : smtp_text_length);
}

CellEditor SimCardPage::apngridGetEditorType(int, int)
{
    return CellEditor::text(apn_edit_length);
}

// The object-code editor follows the protocol combo when editing starts. With the net protocol it
// is a 0–65535 spin box, with bridge a 0–9999 spin box, and with any other protocol or none chosen
// it is text of gprs_object_code_length. Changing the combo affects only the next edit.
CellEditor SimCardPage::gprssettingsGetEditorType(int, int row)
{
    switch (row) {
    case gprs_object_code:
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
    // The heading row and the packet-encryption check row fall here.
    default: return CellEditor::text();
    }
}

// A mask is returned only for the rows that are edited as text. For the object code it applies
// only when the protocol makes it a text cell.
QString SimCardPage::gprssettingsGetEditMask(int, int row)
{
    switch (row) {
    case gprs_object_code:
    case gprs_encryption_key: return rule_letters_and_digits;
    case gprs_station_address:
    case gprs_backup_address: return rule_dotted_address;
    default: return {};
    }
}

bool SimCardPage::gprssettingsIsPasswordCell(int column, int row)
{
    return column == value_column && row == gprs_encryption_key;
}

void SimCardPage::smtp_settings_to_form(const SmtpSettings& smtp)
{
    // Closes any open cell editor before the loaded values replace the cells.
    smtpgrid->end_editing();
    // Keeps the grid's signals quiet while the cells are loaded.
    const QSignalBlocker blocker(smtpgrid);
    show_text(smtpgrid, smtp_server, smtp.server, smtp_text_length);
    // The SMTP port is stored as a 16-bit little-endian number and shown in decimal.
    smtpgrid->set_cell(value_column, smtp_port, QString::number(read_le16(smtp.port)));
    show_text(smtpgrid, smtp_user, smtp.user, smtp_text_length);
    show_text(smtpgrid, smtp_password, smtp.password, smtp_text_length);
    show_text(smtpgrid, smtp_sender_address, smtp.sender_address, smtp_text_length);
    show_text(smtpgrid, smtp_sender_name, smtp.sender_name, smtp_text_length);
    smtpgrid->set_check_box(value_column, smtp_sms_on_failure, smtp.sms_on_failure != 0);
    // setChecked does not emit clicked, so email_activeClick does not run here. The blocker also
    // silences any other listener.
    const QSignalBlocker box_blocker(email_active);
    email_active->setChecked(smtp.email_active != 0);
}

void SimCardPage::smtp_settings_from_form(SmtpSettings& smtp)
{
    smtpgrid->end_editing();
    grid_cell_to_field(smtp_server, value_column, *smtpgrid, smtp.server, smtp_text_length);
    write_le16(smtp.port, static_cast<std::uint16_t>(
                              grid_cell_integer(smtp_port, value_column, *smtpgrid, port_maximum, read_le16(smtp.port))));
    grid_cell_to_field(smtp_user, value_column, *smtpgrid, smtp.user, smtp_text_length);
    grid_cell_to_field(smtp_password, value_column, *smtpgrid, smtp.password, smtp_text_length);
    grid_cell_to_field(smtp_sender_address, value_column, *smtpgrid, smtp.sender_address, smtp_text_length);
    grid_cell_to_field(smtp_sender_name, value_column, *smtpgrid, smtp.sender_name, smtp_text_length);
    // The check state is stored as 1 or 0 in the byte.
    smtp.sms_on_failure = smtpgrid->checked(value_column, smtp_sms_on_failure);
    smtp.email_active = email_active->isChecked();
}

void SimCardPage::gprs_settings_to_form(const GprsSettings& gprs)
{
    const QSignalBlocker apn_blocker(apngrid);
    show_text(apngrid, apn_name, gprs.apn, smtp_text_length);
    show_text(apngrid, apn_user, gprs.apn_user, smtp_text_length);
    show_text(apngrid, apn_password, gprs.apn_password, smtp_text_length);
    // The protocol is shown before the object code. The combo also decides how the code cell is
    // edited afterwards.
    show_choice(protocol, gprs.protocol);
    const QSignalBlocker blocker(gprssettings);
    gprssettings->set_cell(value_column, gprs_object_code, qstr(object_code_text(gprs)));
    show_text(gprssettings, gprs_encryption_key, gprs.encryption_key, encryption_key_length);
    show_text(gprssettings, gprs_station_address, gprs.station_address, address_length);
    // Unlike the SMTP port, both GPRS ports are text fields of port_length characters.
    show_text(gprssettings, gprs_port, gprs.port, port_length);
    show_text(gprssettings, gprs_backup_address, gprs.backup_address, address_length);
    show_text(gprssettings, gprs_backup_port, gprs.backup_port, port_length);
    gprssettings->set_cell(value_column, gprs_test_period, QString::number(read_le16(gprs.test_period)));
    gprssettings->set_cell(value_column, gprs_test_code, qstr(test_code_text(gprs)));
    gprssettings->set_check_box(value_column, gprs_packet_encryption, gprs.packet_encryption != 0);
    show_choice(gprsmode, gprs.mode);
}

void SimCardPage::gprs_settings_from_form(GprsSettings& gprs)
{
    apngrid->end_editing();
    gprssettings->end_editing();
    grid_cell_to_field(apn_name, value_column, *apngrid, gprs.apn, smtp_text_length);
    grid_cell_to_field(apn_user, value_column, *apngrid, gprs.apn_user, smtp_text_length);
    grid_cell_to_field(apn_password, value_column, *apngrid, gprs.apn_password, smtp_text_length);

    // No item chosen (a loaded value outside the list) keeps the byte.
    if (protocol->currentIndex() >= 0) gprs.protocol = static_cast<std::int8_t>(protocol->currentIndex());
    // With the net protocol, the object code is stored as a 32-bit little-endian number, with the
    // old value as fallback. With any other protocol, or with no protocol chosen (index −1), the
    // cell's characters are stored instead.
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
    // The test period is read with a 0xFFFF bound and the stored value as fallback, then written
    // as 16 bits.
    write_le16(gprs.test_period, static_cast<std::uint16_t>(grid_cell_integer(
                                     gprs_test_period, value_column, *gprssettings, 0xFFFF, read_le16(gprs.test_period))));
    store_test_code(gprs, gprssettings->cell(value_column, gprs_test_code).toStdString());
    gprs.packet_encryption = gprssettings->checked(value_column, gprs_packet_encryption);
    // As with the protocol, the mode byte is left unchanged when no item is chosen.
    if (gprsmode->currentIndex() >= 0) gprs.mode = static_cast<std::uint8_t>(gprsmode->currentIndex());
}

void SimCardPage::show_sim_pin()
{
    const QString pin = field_qstring(general_options.pin, pin_length);
    const QSignalBlocker blocker(pinedit);
    // The limit is set again on every show.
    pinedit->setMaxLength(pin_length);
    pinedit->setText(pin);   // a loaded PIN that is not 4 digits is shown as it is
    // The PIN edit is enabled whenever a PIN is shown.
    pinedit->setEnabled(true);
}

void SimCardPage::store_sim_pin()
{
    const QString pin = pinedit->text();
    // Any length other than four stores an empty text. For example, "12" is stored as empty, while
    // "1234" is stored as typed.
    text_to_field(pin.size() == pin_length ? pin.toStdString() : std::string(), general_options.pin);
}

void SimCardPage::mms_activeClick()
{
    // E-mail and MMS exclude each other: ticking MMS unticks e-mail. Unticking MMS changes
    // nothing.
    if (mms_active->isChecked()) email_active->setChecked(false);
}

void SimCardPage::email_activeClick()
{
    if (email_active->isChecked()) mms_active->setChecked(false);
}

void SimCardPage::centrum_comboClick()
{
    // Copies the number of the chosen centre into the SMS-centre edit.
    smscenter->setText(qstr(sms_centre_number(sms_centres, centrum_combo->currentIndex())));
}

void SimCardPage::load_mms_centres()
{
    // Table and combo are emptied first, so a failed read leaves both empty.
    mms_centres_ = MmsCentreTable{};
    {
        const QSignalBlocker blocker(mms_center_combo);
        mms_center_combo->clear();
    }
    std::optional<MmsCentreTable> table = read_mms_centres(data_file("mmscdata.txt"));
    if (!table) {
        message_box(text("IDS_229"), text("IDS_4"), BoxIcon::error);
        return;
    }
    mms_centres_ = std::move(*table);
    {
        const QSignalBlocker blocker(mms_center_combo);
        for (const MmsCentreItem& item : mms_centres_.items) mms_center_combo->addItem(qstr(item.name));
        // No centre is chosen after filling. mms_to_form selects one from the loaded options.
        mms_center_combo->setCurrentIndex(-1);
    }
    // One box for the whole file, however many fields were dropped.
    if (mms_centres_.extra_fields) message_box(text("IDS_229"), text("IDS_4"), BoxIcon::error);
}

void SimCardPage::fill_sms_centre_combo()
{
    const QSignalBlocker blocker(centrum_combo);
    centrum_combo->clear();
    for (const SmsCentreItem& item : sms_centres.items) centrum_combo->addItem(qstr(item.name));
    // The combo starts with nothing chosen. general_options_to_form selects the item that matches
    // the loaded number.
    centrum_combo->setCurrentIndex(-1);
}

void SimCardPage::general_options_to_form(const GeneralOptions& options)
{
    show_option_bits(this, nullptr, general_option_bits, &options);
    show_edit(nrmodemu, field_string(options.sim_number));
    show_edit(smscenter, field_string(options.sms_centre));
    // When the loaded number matches a centre, that centre is selected. An item index beyond the
    // combo's count selects nothing. When there is no match, the combo keeps its current choice.
    if (const std::optional<int> item = sms_centre_item_for(sms_centres, smscenter->text().toStdString())) {
        const QSignalBlocker blocker(centrum_combo);
        centrum_combo->setCurrentIndex(*item < centrum_combo->count() ? *item : -1);
    }
}

void SimCardPage::general_options_from_form(GeneralOptions& options)
{
    store_option_bits(this, nullptr, general_option_bits, &options);
    store_text(nrmodemu->text(), options.sim_number);
    store_text(smscenter->text(), options.sms_centre);
}

void SimCardPage::mms_to_form(const GeneralOptions& options)
{
    show_check(mms_active, options.mms_active != 0);
    // A centre missing from the local file shows no choice, so the loaded fields are kept.
    const QSignalBlocker blocker(mms_center_combo);
    // A centre with no matching item leaves the combo with nothing chosen (−1).
    mms_center_combo->setCurrentIndex(mms_centre_item_for(mms_centres_, options).value_or(-1));
}

void SimCardPage::mms_from_form(GeneralOptions& options)
{
    options.mms_active = mms_active->isChecked() ? 1 : 0;
    // When store_mms_centre reports success, nothing else is checked.
    if (store_mms_centre(mms_centres_, mms_center_combo->currentIndex(), options)) return;
    // MMS sending needs a centre; one named by the loaded configuration counts.
    if (options.mms_active != 0 && options.mms_field4[0] == '\0') {
        // MMS is switched off both in the options and on screen, and the status line reports it.
        options.mms_active = 0;
        show_check(mms_active, false);
        set_status(text("IDS_487"));
    }
}
