// page_layout.cpp - one shared column layout per pager page.
#include "editor/parts/page_layout.h"

#include "settings/spin_ranges.h"
#include "views/page_fit.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

// Reuses the page's box layout when it already has one, so every section that calls this for the
// same page appends to one shared column; only the first call creates it, aligned to the top so
// the controls gather there instead of spreading over the page's height.
QBoxLayout* page_layout(QWidget* page)
{
    if (auto* existing = qobject_cast<QBoxLayout*>(page->layout())) return existing;
    auto* column = new QVBoxLayout(page);
    column->setAlignment(Qt::AlignTop);
    return column;
}

namespace {

// Items are enabled and checkable but not selectable, since ItemIsSelectable is left out of the
// flags; they start without text, and each caller gives them their captions.
QListWidget* unticked_list(QWidget* parent, const char* name, int items)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    for (int k = 0; k < items; ++k) {
        auto* item = new QListWidgetItem(list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    return list;
}

} // namespace

QListWidget* check_list(QWidget* parent, const char* name, int items, int columns)
{
    QListWidget* list = unticked_list(parent, name, items);
    // The key prefix is read back from the list's object name, so it matches the name just set: a
    // list named "days" with 3 items gets keys starting "Tokno.days." and numbered from 0.
    set_item_keys(list, numbered_keys(QStringLiteral("Tokno.") + list->objectName() + QLatin1Char('.'), 0, items));
    show_all_items(list, columns);
    return list;
}

QListWidget* number_check_list(QWidget* parent, const char* name, int items, int columns)
{
    QListWidget* list = unticked_list(parent, name, items);
    // The numbers are set as plain text rather than keys, so they stay the same in every language;
    // 3 items show "1", "2" and "3".
    for (int k = 0; k < items; ++k) list->item(k)->setText(QString::number(k + 1));
    show_all_items(list, columns);
    return list;
}

QGroupBox* radio_group(QWidget* parent, const char* name, int items, QButtonGroup*& buttons, Qt::Orientation orientation)
{
    auto* box = named_and_captioned(new QGroupBox(parent), name);
    // The cast to the common base is needed because the two branches of the conditional operator
    // have different types.
    QBoxLayout* layout = orientation == Qt::Vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(box))
                                                     : static_cast<QBoxLayout*>(new QHBoxLayout(box));
    // The button group is parented to the box, so it goes with it; the caller receives it through
    // the reference.
    buttons = new QButtonGroup(box);
    for (int k = 0; k < items; ++k) {
        auto* button = new QRadioButton(box);
        button->setObjectName(QLatin1String(name) + QLatin1Char('_') + QString::number(k));
        set_text_key(button, QStringLiteral("Tokno.") + QLatin1String(name) + QLatin1Char('.') + QString::number(k));
        // The id is the item index, so the group's checked id is 0, 1 or 2 for a group of three.
        buttons->addButton(button, k);
        layout->addWidget(button);
    }
    // The trailing stretch keeps horizontal buttons packed to the left instead of spread over the
    // box's width.
    if (orientation == Qt::Horizontal) layout->addStretch(1);
    return box;
}

QLabel* caption_label(QWidget* parent, QWidget* control)
{
    // The default key follows the control's name: a control named "audiodelay" is captioned under
    // "Tokno.audiodelay_label".
    return caption_label(parent, control, QStringLiteral("Tokno.") + control->objectName() + QStringLiteral("_label"));
}

QLabel* caption_label(QWidget* parent, QWidget* control, const QString& key)
{
    auto* label = new QLabel(parent);
    // The label's name comes from the control even when an explicit key is given.
    label->setObjectName(control->objectName() + QStringLiteral("_label"));
    label->setTextFormat(Qt::PlainText);
    // As the buddy, the control takes the focus when the caption's mnemonic is used.
    label->setBuddy(control);
    set_text_key(label, key);
    return label;
}

QLabel* heading_label(QWidget* parent, const char* name)
{
    auto* heading = named_and_captioned(new QLabel(parent), name);
    heading->setTextFormat(Qt::PlainText);
    // The label's own font is copied and only made bold, so its family and size stay as they were.
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    return heading;
}

QLineEdit* text_edit(QWidget* parent, const char* name, int max_length, int shown_characters)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(max_length);
    // 'W' is a wide letter, so about `shown_characters` of any text fit; if 'W' is 11 pixels wide,
    // 20 characters give a minimum of 220 pixels.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('W')) * shown_characters);
    return edit;
}

QSpinBox* integer_spin(QWidget* parent, const char* name, const IntegerRange& range)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(range.minimum, range.maximum);
    spin->setSingleStep(range.step);
    return spin;
}

QDoubleSpinBox* decimal_spin(QWidget* parent, const char* name, const SpinRange& range, int decimals)
{
    auto* spin = new QDoubleSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    // Decimals are set before the range because QDoubleSpinBox rounds its limits to the current
    // decimals; in the other order the limits would first be rounded to its default of two.
    spin->setDecimals(decimals);
    spin->setRange(range.minimum, range.maximum);
    spin->setSingleStep(range.step);
    return spin;
}

void replace_pager_page(QWidget*& placeholder, QWidget* page)
{
    // The placeholder is the scroll area's widget, which sits inside the area's viewport, so the
    // area is its grandparent.
    QWidget* viewport = placeholder->parentWidget();
    auto* area = qobject_cast<QScrollArea*>(viewport ? viewport->parentWidget() : nullptr);
    Q_ASSERT(area && area->widget() == placeholder);
    page->setObjectName(placeholder->objectName());
    // takeWidget hands the placeholder back out of the area's ownership, so it is deleted here
    // before the page takes its place.
    delete area->takeWidget();
    area->setWidget(page);
    // Updating the caller's pointer keeps it from pointing at the deleted placeholder.
    placeholder = page;
}
