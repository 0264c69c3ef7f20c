// tamper_zone_combo.cpp - the tamper-zone combo box of the module sheets.
#include "editor/parts/tamper_zone_combo.h"

#include <QComboBox>
#include <QStringList>

#include "settings/tamper_zones.h"
#include "views/control_texts.h"

QComboBox* make_tamper_zone_combo(QWidget* parent, const QString& name, bool no_alarm_item)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    QStringList keys = numbered_keys(QStringLiteral("Tokno.tamperzone."), 1, tamper_zone_items);
    if (no_alarm_item) keys << QStringLiteral("Tokno.tamperzone.none");
    set_item_keys(combo, keys);
    combo->setCurrentIndex(0);   // design value "Strefa 1"
    return combo;
}
