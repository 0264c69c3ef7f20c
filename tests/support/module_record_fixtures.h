// module_record_fixtures.h - the keypad and radio-receiver records of the module pages' tests,
// written into the configuration globals as a loaded file leaves them:
// - valid: keypads QMV:1 and QMV:2 and the radio receiver installed; all four keypad records
//   as this program stores them (copies fresh, the thermostats' heads of `thermostats` among
//   them, bytes 64 and 66 at 250, counts inside 0..48),
//   their reserved bytes filled so that a lost byte shows; the KV-4 record with a low-battery
//   text longer than the typing limit;
// - hostile: the valid ones with the faults of a damaged file or panel: unterminated names, a
//   23-character zone name, an analog unit without its NUL, counts 60 and -3, list entries 200
//   and a second 48, a keypad whose byte 72 is 0, a function nibble 7, a zone nibble 9 and a tamper byte 7.
// Window thread; call it on globals at program start (ConfigurationState).
#pragma once
#include <cstdint>

inline constexpr int fixture_keypads_installed = 2;                   // QMV:1 and QMV:2
inline constexpr std::uint8_t fixture_reserved_byte = 0x5A;           // every keypad's reserved bytes
inline constexpr const char* fixture_low_battery_sms = "Bateria pilota jest slaba!";   // 26 characters

void fill_valid_module_records();
void fill_hostile_module_records();
