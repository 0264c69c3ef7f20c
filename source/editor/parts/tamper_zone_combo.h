// tamper_zone_combo.h - the tamper-zone combo box that several module sheets show. Window thread
// only.
#pragma once
#include <QString>

class QComboBox;
class QWidget;

// A module tab's tamper-zone combo box: "Strefa 1".."Strefa 4" and, when asked, "Brak alarmu";
// "Strefa 1" chosen. Its object name is the one the configuration hub looks for.
QComboBox* make_tamper_zone_combo(QWidget* parent, const QString& name, bool no_alarm_item);
