// analog_input_page.cpp - the page "Wejście analogowe": its controls, binders and handlers.
#include "editor/pages/analog_input_page.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <span>

#include "editor/pages/sensor_page_rows.h"
#include "editor/parts/form_binders.h"
#include "editor/parts/page_layout.h"
#include "image/section_structures.h"
#include "panel/status_view_rules.h"
#include "platform/qt/qt_platform.h"
#include "platform/report.h"
#include "platform/texts.h"
#include "settings/analog_input.h"
#include "settings/config_hub.h"
#include "views/control_texts.h"

namespace {

// Both the 0 mV value and the full-scale value are shown with two decimals.
constexpr int physical_value_decimals = 2;
// These are the widths the edits display, which can differ from the stored field lengths passed
// beside them.
constexpr int name_shown_characters = 14;
constexpr int unit_shown_characters = 5;

} // namespace

AnalogInputPage::AnalogInputPage(ConfigHub& hub, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("analogpage"));
    build_controls();
    // The page keeps no copy of the record. Defaults reset the global analog_input and then redraw
    // the form, a show redraws it, and a store reads the form back into analog_input.
    hub.set_defaults(DefaultsSlot::analog_input, [] { analog_input_set_defaults(analog_input); },
                     [this] { analog_input_to_form(); });
    hub.set_show(ShowSlot::analog_input, [this] { analog_input_to_form(); });
    hub.set_store(StoreSlot::analog_input, [this] { analog_input_from_form(); });
}

void AnalogInputPage::build_controls()
{
    // The openers first, so the keyboard reaches them in the order the page always had.
    high_opener_ = notification_opener(this, "analogwysokibutton");
    connect(high_opener_, &QPushButton::clicked, this, &AnalogInputPage::edit_high_level_notification);
    low_opener_ = notification_opener(this, "analogniskibutton");
    connect(low_opener_, &QPushButton::clicked, this, &AnalogInputPage::edit_low_level_notification);
    gradient_opener_ = notification_opener(this, "analoggradientbutton");
    connect(gradient_opener_, &QPushButton::clicked, this, &AnalogInputPage::edit_gradient_notification);

    QBoxLayout* column = page_layout(this);
    auto* grid = settings_grid_layout();   // one grid, so captions and values line up
    name_edit_ = text_edit(this, "analog_name", static_cast<int>(analog_name_length), name_shown_characters);
    add_settings_row(grid, this, name_edit_, nullptr, true);
    high_alarm = integer_spin(this, "analog1_val", analog_level_range);
    add_settings_row(grid, this, high_alarm, high_opener_);
    low_alarm_ = integer_spin(this, "analog2_val", analog_level_range);
    add_settings_row(grid, this, low_alarm_, low_opener_);
    gradient_ = integer_spin(this, "analoggrad_val", analog_gradient_range);
    add_settings_row(grid, this, gradient_, gradient_opener_);
    hysteresis = integer_spin(this, "hist_U", analog_hysteresis_range);
    add_settings_row(grid, this, hysteresis);
    delay_ = integer_spin(this, "delay_U", analog_delay_range);
    add_settings_row(grid, this, delay_);
    unit_edit = text_edit(this, "jedn_U", static_cast<int>(analog_unit_length), unit_shown_characters);
    connect(unit_edit, &QLineEdit::textEdited, this, &AnalogInputPage::unit_typed);
    add_settings_row(grid, this, unit_edit);
    options = check_list(this, "opcje_U", analog_option_items);
    // rowCount() is the next free row, so the option list goes below the spins, spanning all three
    // grid columns.
    grid->addWidget(options, grid->rowCount(), 0, 1, 3, Qt::AlignLeft);
    value_at_0mv = decimal_spin(this, "y1_U", analog_value_range, physical_value_decimals);
    add_settings_row(grid, this, value_at_0mv);
    value_at_full_scale = decimal_spin(this, "y2_U", analog_value_range, physical_value_decimals);
    add_settings_row(grid, this, value_at_full_scale);
    column->addLayout(grid);
    // The stretch takes the spare height, so the grid stays at the top.
    column->addStretch(1);
}

void AnalogInputPage::relabel()
{
    // Both captions are rebuilt from texts looked up again, so they follow a language change.
    show_analog_row_caption();
    show_analog_gauge();
}

void AnalogInputPage::analog_input_to_form()
{
    const AnalogInput& input = analog_input;
    show_spin(high_alarm, input.high_alarm);
    show_spin(low_alarm_, input.low_alarm);
    show_spin(gradient_, input.gradient_alarm);
    show_spin(hysteresis, input.hysteresis);
    show_spin(delay_, input.delay);
    show_option_bits(this, options, analog_option_bits, &input);
    show_float(value_at_0mv, input.value_at_0mv);
    // The record keeps the 0 mV value and a scale, not the full-scale value, so the full-scale
    // value is derived from them here. The store derives the scale from the two spins.
    show_float(value_at_full_scale, analog_value_at_full_scale(input));
    // This must come after both value spins are set, because the gauge reads its range from them.
    show_analog_gauge();
    show_edit(unit_edit, field_qstring(input.unit, analog_unit_length));
    show_edit(name_edit_, field_qstring(input.name, analog_name_length));
    // This comes after unit_edit is filled, since the caption is built from the edit's text.
    show_analog_row_caption();
}

void AnalogInputPage::analog_input_from_form()
{
    AnalogInput& input = analog_input;
    input.high_alarm = static_cast<std::uint16_t>(high_alarm->value());
    input.low_alarm = static_cast<std::uint16_t>(low_alarm_->value());
    input.gradient_alarm = static_cast<std::uint16_t>(gradient_->value());
    input.hysteresis = static_cast<std::uint16_t>(hysteresis->value());
    input.delay = static_cast<std::uint16_t>(delay_->value());
    store_option_bits(this, options, analog_option_bits, &input);
    input.value_at_0mv = static_cast<float>(value_at_0mv->value());
    // Only the scale derived from both spins is stored, and analog_value_at_full_scale turns it
    // back into the full-scale value on the next show.
    input.scale = analog_scale(value_at_0mv->value(), value_at_full_scale->value());
    store_text(unit_edit->text(), input.unit);
    store_text(name_edit_->text(), input.name);
    show_analog_gauge();   // by the option just stored, as a show sets it
    // When the rule raises the high alarm, the store reports IDS_393 and beeps. It writes the
    // raised value back into the spin, so the form matches the record.
    if (raise_high_alarm_to_hysteresis(input)) {
        set_status(text("IDS_393"));
        default_beep();
        show_spin(high_alarm, input.high_alarm);
    }
}

void AnalogInputPage::unit_typed(const QString& unit)
{
    // While the unit is being typed, the caption follows the edit, though nothing reaches the
    // record until a store.
    emit row_caption_changed(qstr(analog_row_caption_typed(unit.toStdString())));
}

// The gauge follows the record's scaling option: with it the physical values the page shows.
void AnalogInputPage::show_analog_gauge()
{
    // The scaling option and the unit come from the record, while the range comes from the spins,
    // so a typed but unstored unit leaves the dial text unchanged.
    const AnalogGaugeSetting gauge =
        analog_gauge_setting(analog_scaling_on(analog_input), value_at_0mv->value(), value_at_full_scale->value(),
                             field_text(std::span<const char>(analog_input.unit, analog_unit_length)));
    emit gauge_changed(gauge.minimum, gauge.maximum, qstr(gauge.dial_text));
}

void AnalogInputPage::show_analog_row_caption()
{
    // The caption is built from the edit's current text, not from the stored unit.
    emit row_caption_changed(qstr(analog_row_caption(unit_edit->text().toStdString())));
}

// Each opener edits its own notification inside analog_input, titled with a translated text.
void AnalogInputPage::edit_high_level_notification() { edit_notification(qstr(text("IDS_696")), analog_input.high_level); }

void AnalogInputPage::edit_low_level_notification() { edit_notification(qstr(text("IDS_697")), analog_input.low_level); }

void AnalogInputPage::edit_gradient_notification() { edit_notification(qstr(text("IDS_698")), analog_input.gradient); }
