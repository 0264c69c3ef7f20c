// tamper_zone_combo.h - the tamper-zone combo box of a module sheet. Window thread only.
#pragma once

class QComboBox;
class QString;
class QWidget;

// A module tab's tamper-zone combo box: "Strefa 1".."Strefa 4" and, when asked, "Brak alarmu";
// "Strefa 1" chosen. Its object name is the one the configuration hub looks for.
QComboBox* make_tamper_zone_combo(QWidget* parent, const QString& name, bool no_alarm_item);
