// form_binders.h - what the binders of every settings page do alike: a value into its control
// with the control's signals blocked, and the control back into the value, where a choice that
// shows no item keeps its byte. Window thread only; the rules of each section live in the engine.
#pragma once
#include <QString>
#include <cstddef>
#include <optional>
#include <span>

#include "image/text_field.h"
#include "settings/basic_settings.h"
#include "views/settings_grid.h"

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QWidget;

// A fixed text field as its control shows it, and the control's text into the field.
template <std::size_t Size>
QString field_string(const char (&field)[Size])
{
    return field_qstring(field, Size);
}
template <std::size_t Size>
void store_text(const QString& shown, char (&field)[Size])
{
    text_to_field(shown.toStdString(), field);
}

// An index byte: a value outside the items leaves none chosen, and while none is chosen the
// store keeps the byte it was shown from.
void show_choice(QButtonGroup* buttons, int index);
void show_choice(QComboBox* combo, int index);
int chosen_item(const QButtonGroup* buttons);
int chosen_item(const QComboBox* combo);
// The same for choices that the rules give as an optional item.
void show_choice(QComboBox* combo, std::optional<int> item);
std::optional<int> current_choice(const QComboBox* combo);
template <class Choice, class Byte>
void store_choice(const Choice* control, Byte& byte)
{
    if (const int item = chosen_item(control); item >= 0) byte = static_cast<Byte>(item);
}

// The spin keeps the value inside its range: a stored value outside it shows as the nearest
// limit and is stored so at the next collect.
void show_spin(QSpinBox* spin, int value);
// A float as its spin shows it: NaN as 0.0, infinities and other values outside the range as the
// nearest limit, rounded to the spin's decimals (and stored back so).
void show_float(QDoubleSpinBox* spin, double value);
void show_check(QAbstractButton* box, bool checked);
void show_group_check(QGroupBox* group, bool checked);
void show_edit(QLineEdit* edit, const QString& shown);

// The bits of a section that check boxes of `window` or items of `list` hold, by the table.
void show_option_bits(QWidget* window, QListWidget* list, std::span<const OptionBit> table, const void* section);
void store_option_bits(const QWidget* window, const QListWidget* list, std::span<const OptionBit> table, void* section);
// The 0/1 bytes of a record that check boxes of `window` hold: a non-zero byte ticks its box,
// the store writes 1 or 0.
void show_flag_bytes(QWidget* window, std::span<const FlagByte> table, const void* record);
void store_flag_bytes(const QWidget* window, std::span<const FlagByte> table, void* record);
