// form_binders.cpp - the shared show and store steps of the page binders. Window thread only.
#include "editor/parts/form_binders.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

void show_choice(QButtonGroup* buttons, int index)
{
    // Exclusivity is lifted because an exclusive group will not let its last checked button go,
    // and an index matching no id must leave every button unchecked; it is restored afterwards.
    const bool exclusive = buttons->exclusive();
    buttons->setExclusive(false);
    for (QAbstractButton* b : buttons->buttons()) {
        // Each button is blocked on its own, so no toggled handler runs while the choice is shown.
        const QSignalBlocker blocker(b);
        b->setChecked(buttons->id(b) == index);
    }
    buttons->setExclusive(exclusive);
}

void show_choice(QComboBox* combo, int index)
{
    const QSignalBlocker blocker(combo);
    // An out-of-range index shows no item (-1), and store_choice then keeps the byte it was shown
    // from.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// Returns -1 when no button is checked, which store_choice reads as "keep the byte".
int chosen_item(const QButtonGroup* buttons) { return buttons->checkedId(); }

int chosen_item(const QComboBox* combo) { return combo->currentIndex(); }

// An absent item becomes -1, which shows no item.
void show_choice(QComboBox* combo, std::optional<int> item) { show_choice(combo, item.value_or(-1)); }

std::optional<int> current_choice(const QComboBox* combo)
{
    const int index = combo->currentIndex();
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

void show_spin(QSpinBox* spin, int value)
{
    const QSignalBlocker blocker(spin);
    spin->setValue(value);
}

void show_float(QDoubleSpinBox* spin, double value)
{
    const QSignalBlocker blocker(spin);
    // NaN is caught before the clamp, since std::clamp would pass a NaN through; for example, with
    // range 0..50, a value of 80 shows as 50.
    spin->setValue(std::isnan(value) ? 0.0 : std::clamp(value, spin->minimum(), spin->maximum()));
}

void show_check(QAbstractButton* box, bool checked)
{
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
}

void show_group_check(QGroupBox* group, bool checked)
{
    const QSignalBlocker blocker(group);
    group->setChecked(checked);
}

void show_edit(QLineEdit* edit, const QString& shown)
{
    const QSignalBlocker blocker(edit);
    edit->setText(shown);
}

void show_option_bits(QWidget* window, QListWidget* list, std::span<const OptionBit> table, const void* section)
{
    // The table's byte offsets index straight into the section's raw bytes.
    const auto* bytes = static_cast<const std::uint8_t*>(section);
    for (const OptionBit& b : table) {
        const bool on = bit_set(bytes[b.byte], b.bit);
        // Entries with an item index belong to a list: they apply only when the list's object name
        // equals the entry's control and the item exists, and otherwise they are skipped.
        if (b.item >= 0) {
            if (list && list->objectName() == QLatin1String(b.control) && b.item < list->count()) {
                const QSignalBlocker blocker(list);
                list->item(b.item)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
            }
            continue;
        }
        // The other entries are check boxes found by object name among the window's children; an
        // entry whose box is not found is skipped.
        if (auto* box = window->findChild<QCheckBox*>(QLatin1String(b.control))) show_check(box, on);
    }
}

void store_option_bits(const QWidget* window, const QListWidget* list, std::span<const OptionBit> table, void* section)
{
    auto* bytes = static_cast<std::uint8_t*>(section);
    for (const OptionBit& b : table) {
        if (b.item >= 0) {
            // Only bits whose control is found are written; every other bit of the section keeps
            // its value.
            if (list && list->objectName() == QLatin1String(b.control) && b.item < list->count())
                set_bit(bytes[b.byte], b.bit, list->item(b.item)->checkState() == Qt::Checked);
            continue;
        }
        if (const auto* box = window->findChild<QCheckBox*>(QLatin1String(b.control)))
            set_bit(bytes[b.byte], b.bit, box->isChecked());
    }
}

void show_flag_bytes(QWidget* window, std::span<const FlagByte> table, const void* record)
{
    const auto* bytes = static_cast<const std::uint8_t*>(record);
    // Any non-zero byte ticks the box; for example, both 1 and 7 show as checked.
    for (const FlagByte& f : table)
        if (auto* box = window->findChild<QCheckBox*>(QLatin1String(f.control))) show_check(box, bytes[f.byte] != 0);
}

void store_flag_bytes(const QWidget* window, std::span<const FlagByte> table, void* record)
{
    auto* bytes = static_cast<std::uint8_t*>(record);
    for (const FlagByte& f : table)
        if (const auto* box = window->findChild<QCheckBox*>(QLatin1String(f.control)))
            bytes[f.byte] = box->isChecked() ? 1 : 0;
}
