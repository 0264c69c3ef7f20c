// tamper_zones.h - the module tabs' tamper-zone combo boxes and the module-table byte each one
// stands for (byte 2 of its ModuleEntry). Items 0..3 are zones 1 to 4; item 4 "no alarm" exists
// only where `no_alarm_item` is set. Engine data, no Qt.
#pragma once
#include <array>
#include <string_view>

struct TamperZoneCombo {
    std::string_view name;   // object name of the combo box
    int entry;               // module slot whose tamper_zone it shows
    bool no_alarm_item;
};

constexpr int tamper_zone_items = 4;   // "Strefa 1".."Strefa 4"

inline constexpr std::array<TamperZoneCombo, 11> tamper_zone_combos = {{
    {"exptamperstrefa", 5, false},
    {"qxstrefatamper", 6, true},
    {"tovratamperstrefa", 7, false},
    {"peloqstrefatamper", 8, true},
    {"plcstrefatamper", 9, false},
    {"kv4strefatamper", 10, true},
    {"rovanci1strefatamper", 11, true},
    {"rovanci2strefatamper", 12, true},
    {"rovanco1strefatamper", 13, true},
    {"rovanco2strefatamper", 14, true},
    {"qxnetstrefatamper", 15, true},
}};
