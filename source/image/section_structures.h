// section_structures.h - the configuration's section structures, one global per section, each
// with its exact size, and the two extra blocks. The pages own their meaning: a structure whose
// fields are not yet named is one `reserved` array of its size, so the image, the settings files
// and the panel see the same bytes when the fields arrive. Globals live as long as the program
// and are zero at start; they are touched on the window thread only.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "image/basic_sections.h"
#include "image/schedule_timer.h"

static_assert(std::endian::native == std::endian::little, "the image and panel bytes are little-endian");

#pragma pack(push, 1)

// Section INPUT: one input. Indexes point into the option lists of the input grid.
struct InputRecord {
    char name[21];                  // at most 20 characters
    std::uint8_t reserved_21;
    std::uint16_t reaction;         // item of input_reaction_types; 0 "Info"
    std::uint32_t sensitivity;      // milliseconds, or with wiring 5 the triggering output 1..32
    std::uint16_t max_violation_time;   // minutes
    std::uint16_t max_quiet_time;       // minutes without a violation
    std::uint16_t block_time;           // minutes blocked after an alarm
    std::uint16_t entry_delay;          // seconds
    std::uint32_t options;          // bits 0..3 zones 1 to 4, 4..8 the grid's options, 9 not logged
    std::uint8_t wiring;            // item of input_wiring_types; 5 triggered by an output
    std::uint8_t reserved_41[4];    // the panel's
    std::uint8_t reserved_45[3];
    NotificationBlock violation;
    NotificationBlock restore;
};
// Section OUT: one output.
struct OutputRecord {
    char name[21];
    std::uint8_t kind;              // bits 0..1 polarity, 2..3 mode, 4..7 kept as they are
    std::uint8_t reserved_22[2];
    std::uint32_t sources;          // bits 0..17: what switches the output on
    std::uint32_t on_time;
    char sms_on[21];                // SMS texts that switch the output on and off
    char sms_off[21];
    char dtmf_on[5];                // DTMF codes, at most 4 characters
    char dtmf_off[5];
    std::uint8_t zones[4];          // 0/1 for zones 1 to 4
    std::uint8_t reserved_88[8];
    std::uint16_t clip_mask;        // bits 0..7 phone numbers 1 to 8, bit 8 any number
    std::uint16_t value_98;         // always 0 when stored
    std::uint8_t code_required;     // SMS control needs the code, 0/1
    std::uint8_t reserved_101[3];
    NotificationBlock on_block;
    NotificationBlock off_block;
};
// Section COMM: passwords, the TCP/IP key and the remote-access options.
struct CommSettings {
    std::uint8_t options;           // bit 0 SMS may change the configuration, bit 1 remote access
                                    // over TCP/IP, bit 3 remote access needs the main code
    char comm_password[7];          // 6 characters; the configuration read sends it
    std::uint8_t reserved_8[4];
    char service_password[5];       // 4 characters
    char tcp_key[17];               // 16 hexadecimal digits; enciphers every TCP link
    std::uint8_t reserved_34[7];
};
// Section SMTP: the e-mail server. Bytes 164 and 165 belong to the internet module's page.
struct SmtpSettings {
    char server[32];
    char user[32];
    char password[32];
    char sender_address[32];
    char sender_name[32];
    std::uint8_t port[2];
    std::uint8_t email_active;      // 0/1
    std::uint8_t sms_on_failure;    // 0/1
    std::uint8_t security;          // 0 none, 1 TLS, 2 STARTTLS
    std::uint8_t via_net_module;    // 0/1
    std::uint8_t reserved_166[8];
};
// Section GPRSCFG: GPRS monitoring.
struct GprsSettings {
    char apn[32];
    char apn_user[32];
    char apn_password[32];
    std::uint8_t object_code[4];    // protocol 1: a 32-bit number; otherwise 4 characters, NUL-padded
    char encryption_key[18];        // at most 16 characters
    char station_address[16];       // dotted decimal, at most 15 characters
    char backup_address[16];
    char port[6];                   // at most 5 digits
    char backup_port[6];
    std::uint8_t mode;              // transmission mode, item of gprsmode
    std::uint8_t packet_encryption; // 0/1
    std::uint8_t test_period[2];    // seconds
    std::int8_t protocol;           // monitoring protocol, item of protocol
    char test_code[2];              // two characters, no terminator
    std::uint8_t reserved_169[7];
};

// One slot of the module table; the layout is shared with the panel's device list and the status
// frame. Versions are times ten.
struct ModuleEntry {
    std::uint8_t bus_address;
    std::uint8_t flags;             // bit 0 installed, bit 1 detected, bit 2 tamper open
    std::uint8_t tamper_zone;       // 0..3 zones 1 to 4, 4 none
    std::uint8_t state;             // 1 no connection with the module
    std::uint8_t input_count;
    std::uint8_t first_input;       // 0-based index into the 48 inputs
    std::uint8_t output_count;
    std::uint8_t first_output;      // 0-based index into the 32 outputs
    std::uint8_t extra;             // meaning depends on the module
    std::int8_t software_version;
    std::int8_t hardware_version;
};
inline constexpr std::size_t module_slot_count = 18;
struct ModuleTable {
    ModuleEntry entries[module_slot_count];   // by slot
    std::uint8_t reserved[6];
};

// Section ANINP: the panel's 0-10 V analog input AI. Levels are millivolts.
struct AnalogInput {
    char name[20];                  // at most 19 characters
    std::uint16_t low_alarm;        // mV
    std::uint16_t high_alarm;       // mV
    std::uint16_t gradient_alarm;   // mV per minute
    std::uint16_t hysteresis;       // mV
    std::uint16_t delay;            // ms
    char unit[5];                   // at most 4 characters
    std::uint8_t options;           // bit 0 logged every 30 min, bit 1 scaled, bit 2 value in the SMS
    float scale;                    // physical units per mV
    float value_at_0mv;             // physical value at 0 mV
    NotificationBlock high_level;
    NotificationBlock low_level;
    NotificationBlock gradient;
};
// Section WIRE: one of the temperature sensors T1..T4. Temperatures are degrees Celsius.
struct TempSensor {
    char name[21];                  // at most 20 characters
    std::uint8_t reserved_21[3];
    float threshold1;
    float threshold2;
    float gradient_alarm;           // per minute
    float hysteresis;
    std::int8_t alarm1_kind;        // 0 above, 1 below, 2 no alarm
    std::int8_t alarm2_kind;
    std::uint8_t options;           // bit 0 value in the message, bit 1 logged every 30 min, bit 2 not logged
    std::uint8_t reserved_43;
    NotificationBlock alarm1;
    NotificationBlock alarm2;
    NotificationBlock gradient;
    NotificationBlock fault;
    std::uint16_t log_interval;     // minutes
    std::int8_t offset;             // units of 0.5 degrees
    std::uint8_t reserved_287;
};
// Sections LOGBIN (the logic wizard's rules) and LOGTXT (the script text, logic_script). Indexes
// point into the vocabulary lists of the logic editor; counts and references come from files and
// the panel, so every reader clamps them.
struct LogicStatement {
    std::uint16_t result;           // index into results_list
    std::uint8_t reserved_2[2];
    std::int32_t args[8];           // argument values A1 to A8: 0 nothing, 1..999 index, else number
    std::uint16_t function;         // index into functions_list
    std::int8_t text_ref;           // 0 no text, 1..19 slot of the text pool standing in for A1
    std::uint8_t reserved_39;
};
struct LogicRow {                   // one rule; the four conditions stored column by column
    std::uint16_t cond_arg[4];      // index into condition_args_list
    std::int32_t cond_value[4];     // argument value
    std::uint16_t cond_op[4];       // index into comparisons_list
    std::uint8_t cond_join[4];      // index into joiners_list: the joiner after the condition
    LogicStatement then_statements[8];
    LogicStatement else_statements[4];
    std::int8_t cond_count;         // 1..4
    std::int8_t then_count;         // 1..8
    std::int8_t else_count;         // 1..4
    std::uint8_t reserved_519;
};
struct LogicTimerRelay {            // an index byte with bit 7 set reads as none
    std::uint8_t result;            // index into results_list
    std::uint8_t type;              // index into timer_types_list
    std::uint8_t input;             // index into arguments_list
    std::uint8_t reset;             // index into arguments_list
    std::int32_t time;              // seconds
};
struct LogicProgram {
    LogicStatement start_values[8];
    std::int8_t start_count;        // 1..8
    std::uint8_t reserved_321[3];
    LogicRow rows[20];
    std::int32_t row_count;         // 1..20; 0 after a new configuration
    char texts[20][31];             // text pool: reference r is slot r; slot 0 is never used
    char row_names[20][21];
    std::int8_t text_count;         // highest reference handed out, 0..19
    std::uint8_t reserved_11769[3];
    LogicTimerRelay relays[20];
    std::int8_t relay_count;        // 1..20
    std::uint8_t reserved_11933[3];
};
// One touch keypad's section (M_QMV1..M_QMV4). The name copies are the keypad's display texts.
struct KeypadSettings {
    char name[21];                     // at most 20 characters
    std::uint8_t reserved_21;
    std::uint16_t loud_alarm_time;     // seconds
    std::uint8_t options[16];          // rows 3..18 of LCDoptions, 1 ticked
    std::uint32_t output_mask;         // bit j: output j + 1 may be switched
    std::uint64_t gong_mask;           // bit j: input j + 1 sounds the gong
    std::uint64_t backlight_mask;      // bit j: input j + 1 switches the backlight on
    std::uint8_t quick_arm_zones;      // bit z: zone z + 1
    std::uint8_t state_zones;          // zones whose state is shown
    std::uint8_t time_zones;           // zones whose entry and exit times are shown
    std::uint8_t reserved_63;
    std::uint16_t fixed_64;            // 250 at every store
    std::uint16_t fixed_66;
    std::uint8_t reserved_68[4];
    std::uint8_t shown_inputs[48];     // input numbers 1..48 in display order, the shown ones first
    std::int8_t shown_input_count;     // how many of the list's first entries are shown
    char input_names[48][21];          // copies of the input, output and zone names
    char output_names[32][21];
    char zone_names[4][21];
    std::uint8_t reserved_1885[672];
    char analog_name[20];              // copy of the analog input's name
    std::uint8_t reserved_2577;
    std::uint8_t thermostat_names[2][32];   // the first 32 bytes of each thermostat's record
    std::uint8_t reserved_2642[267];
    char analog_unit[5];               // copy of the analog input's unit
    std::uint8_t temp_sensor_mask;     // bit t: sensor T(t + 1) shown
    std::uint8_t reserved_2915[5];
};
// One remote-control button of the wireless hub and of the radio receiver.
struct HubButton {
    std::uint8_t function_zone;        // bits 0..3 function, 4..7 zone
    std::uint8_t add_number;           // add the remote's number to the SMS, 0/1
    char sms_on[31];                   // at most 30 characters
    char sms_off[31];
};
// Section M_KV4: the radio receiver.
struct RadioReceiverSettings {
    HubButton buttons[4];              // A..D
    std::uint8_t send_mask;            // bit j: phone j + 1
    std::uint8_t low_battery_number;   // add the remote's number to the low-battery SMS, 0/1
    char low_battery_sms[32];          // at most 31 characters
    std::uint8_t reserved_290[8];
};
// Section QXCFG: the wireless hub's remote-control buttons and its low-battery SMS.
struct HubConfig {
    HubButton buttons[5];              // A..E
    std::uint8_t send_mask;            // bit k: the SMS go to phone k + 1
    std::uint8_t options;              // bit 0 add the number to the low-battery SMS, bit 1 buzzer
    char low_battery_sms[31];          // at most 30 characters
    std::uint8_t reserved_353[9];
};
// Section WIFI: the internet module QX-NET. The SSID and the passphrase fill their 32 bytes
// without a NUL when they are 32 characters long.
struct NetModuleSettings {
    std::uint8_t manager_config;    // the program may configure the module's Wi-Fi, 0/1
    std::uint8_t wifi_mode;         // 0 client, 1 access point, 2 off
    char ssid[32];
    char passphrase[32];            // WPA2
    std::uint8_t send_priority;     // e-mail and TCP/IP: 0 the module, 1 the GSM modem
    std::uint8_t reset_without_internet;   // reset after 5 minutes without internet, 0/1
    std::uint8_t fault_no_internet;        // report faults, 0/1
    std::uint8_t fault_no_wifi;
    std::uint8_t fault_no_ethernet;
    std::uint8_t grab_pictures;     // from the IP cameras, 0/1
    std::uint8_t reserved_72[15];
};
// One switch point of a thermostat's day: from hour:minute on, preset temperature `level`.
struct ThermostatSwitchPoint {
    std::uint8_t hour;              // 0..23
    std::uint8_t minute;            // 0..59
    std::uint8_t level;             // 0..4, presets t1..t5
};
// The day program: wake-up, away, return and night, in this order.
struct ThermostatDay {
    ThermostatSwitchPoint points[4];
};
// One room thermostat of the image's extra block 1. Flag bytes are 0/1.
struct ThermostatRecord {
    char name[21];                  // at most 20 characters
    std::uint8_t active;
    std::uint8_t keypad_access[4];  // from keypads QMV1..QMV4
    std::uint8_t show_minmax;       // daily minimum and maximum
    std::uint8_t inside_sensor;     // 0..3 sensors T1..T4
    std::uint8_t outside_sensor;    // 0 none, 1..4 sensors T1..T4
    std::uint8_t actuator_output;   // 0..3 keypads QMV1..QMV4
    std::uint8_t web_access;
    std::uint8_t sms_access;
    std::uint8_t arming_sets;       // full arming of zone 1 sets the temperature
    std::uint8_t disarming_sets;    // full disarming of zone 1
    std::uint8_t night_arming_sets; // night arming of zone 1
    std::uint8_t motion_locks_night;   // motion keeps the night temperature off for 30 minutes
    std::uint8_t flags;             // bit 0 window-opening detection, bit 1 schedule priority
    std::uint8_t reserved_37[3];
    float presets[5];               // t1..t5, degrees Celsius
    ThermostatDay week[7];          // Sunday first
};
// The image's extra block 2: the RTSP paths of camera channels 1 to 4.
struct CameraPaths {
    char paths[4][129];             // at most 128 characters each
};

#pragma pack(pop)

static_assert(sizeof(InputRecord) == 168 && offsetof(InputRecord, reserved_21) == 21
              && offsetof(InputRecord, reaction) == 22 && offsetof(InputRecord, sensitivity) == 24
              && offsetof(InputRecord, max_violation_time) == 28 && offsetof(InputRecord, max_quiet_time) == 30
              && offsetof(InputRecord, block_time) == 32 && offsetof(InputRecord, entry_delay) == 34
              && offsetof(InputRecord, options) == 36 && offsetof(InputRecord, wiring) == 40
              && offsetof(InputRecord, reserved_41) == 41 && offsetof(InputRecord, reserved_45) == 45
              && offsetof(InputRecord, violation) == 48 && offsetof(InputRecord, restore) == 108);
static_assert(sizeof(OutputRecord) == 224 && offsetof(OutputRecord, kind) == 21
              && offsetof(OutputRecord, reserved_22) == 22 && offsetof(OutputRecord, sources) == 24
              && offsetof(OutputRecord, on_time) == 28 && offsetof(OutputRecord, sms_on) == 32
              && offsetof(OutputRecord, sms_off) == 53 && offsetof(OutputRecord, dtmf_on) == 74
              && offsetof(OutputRecord, dtmf_off) == 79 && offsetof(OutputRecord, zones) == 84
              && offsetof(OutputRecord, reserved_88) == 88 && offsetof(OutputRecord, clip_mask) == 96
              && offsetof(OutputRecord, value_98) == 98 && offsetof(OutputRecord, code_required) == 100
              && offsetof(OutputRecord, reserved_101) == 101 && offsetof(OutputRecord, on_block) == 104
              && offsetof(OutputRecord, off_block) == 164);
static_assert(sizeof(TestSettings) == 44);
static_assert(sizeof(TimeSettings) == 14);
static_assert(sizeof(ZoneRecord) == 44);
static_assert(sizeof(CounterSettings) == 18);
static_assert(sizeof(GeneralOptions) == 260);
static_assert(sizeof(CommSettings) == 41 && offsetof(CommSettings, comm_password) == 1
              && offsetof(CommSettings, service_password) == 12 && offsetof(CommSettings, tcp_key) == 17);
static_assert(sizeof(SmtpSettings) == 174 && offsetof(SmtpSettings, user) == 32
              && offsetof(SmtpSettings, password) == 64 && offsetof(SmtpSettings, sender_address) == 96
              && offsetof(SmtpSettings, sender_name) == 128 && offsetof(SmtpSettings, port) == 160
              && offsetof(SmtpSettings, email_active) == 162 && offsetof(SmtpSettings, sms_on_failure) == 163
              && offsetof(SmtpSettings, security) == 164 && offsetof(SmtpSettings, via_net_module) == 165);
static_assert(sizeof(GprsSettings) == 176 && offsetof(GprsSettings, apn_user) == 32
              && offsetof(GprsSettings, apn_password) == 64 && offsetof(GprsSettings, object_code) == 96
              && offsetof(GprsSettings, encryption_key) == 100 && offsetof(GprsSettings, station_address) == 118
              && offsetof(GprsSettings, backup_address) == 134 && offsetof(GprsSettings, port) == 150
              && offsetof(GprsSettings, backup_port) == 156 && offsetof(GprsSettings, mode) == 162
              && offsetof(GprsSettings, packet_encryption) == 163 && offsetof(GprsSettings, test_period) == 164
              && offsetof(GprsSettings, protocol) == 166 && offsetof(GprsSettings, test_code) == 167);
static_assert(sizeof(ScheduleTimer) == 162);
static_assert(sizeof(TextSettings) == 1612);
static_assert(sizeof(ModuleEntry) == 11 && offsetof(ModuleEntry, flags) == 1 && offsetof(ModuleEntry, tamper_zone) == 2
              && offsetof(ModuleEntry, state) == 3 && offsetof(ModuleEntry, input_count) == 4
              && offsetof(ModuleEntry, first_input) == 5 && offsetof(ModuleEntry, output_count) == 6
              && offsetof(ModuleEntry, first_output) == 7 && offsetof(ModuleEntry, extra) == 8
              && offsetof(ModuleEntry, software_version) == 9 && offsetof(ModuleEntry, hardware_version) == 10);
static_assert(sizeof(ModuleTable) == 204 && offsetof(ModuleTable, reserved) == 198);
static_assert(sizeof(AnalogInput) == 224 && offsetof(AnalogInput, low_alarm) == 20
              && offsetof(AnalogInput, high_alarm) == 22 && offsetof(AnalogInput, gradient_alarm) == 24
              && offsetof(AnalogInput, hysteresis) == 26 && offsetof(AnalogInput, delay) == 28
              && offsetof(AnalogInput, unit) == 30 && offsetof(AnalogInput, options) == 35
              && offsetof(AnalogInput, scale) == 36 && offsetof(AnalogInput, value_at_0mv) == 40
              && offsetof(AnalogInput, high_level) == 44 && offsetof(AnalogInput, low_level) == 104
              && offsetof(AnalogInput, gradient) == 164);
static_assert(sizeof(TempSensor) == 288 && offsetof(TempSensor, reserved_21) == 21
              && offsetof(TempSensor, threshold1) == 24 && offsetof(TempSensor, threshold2) == 28
              && offsetof(TempSensor, gradient_alarm) == 32 && offsetof(TempSensor, hysteresis) == 36
              && offsetof(TempSensor, alarm1_kind) == 40 && offsetof(TempSensor, alarm2_kind) == 41
              && offsetof(TempSensor, options) == 42 && offsetof(TempSensor, alarm1) == 44
              && offsetof(TempSensor, alarm2) == 104 && offsetof(TempSensor, gradient) == 164
              && offsetof(TempSensor, fault) == 224 && offsetof(TempSensor, log_interval) == 284
              && offsetof(TempSensor, offset) == 286 && offsetof(TempSensor, reserved_287) == 287);
static_assert(sizeof(LogicStatement) == 40 && offsetof(LogicStatement, args) == 4
              && offsetof(LogicStatement, function) == 36 && offsetof(LogicStatement, text_ref) == 38);
static_assert(sizeof(LogicRow) == 520 && offsetof(LogicRow, cond_value) == 8 && offsetof(LogicRow, cond_op) == 24
              && offsetof(LogicRow, cond_join) == 32 && offsetof(LogicRow, then_statements) == 36
              && offsetof(LogicRow, else_statements) == 356 && offsetof(LogicRow, cond_count) == 516
              && offsetof(LogicRow, then_count) == 517 && offsetof(LogicRow, else_count) == 518);
static_assert(sizeof(LogicTimerRelay) == 8 && offsetof(LogicTimerRelay, type) == 1
              && offsetof(LogicTimerRelay, input) == 2 && offsetof(LogicTimerRelay, reset) == 3
              && offsetof(LogicTimerRelay, time) == 4);
static_assert(sizeof(LogicProgram) == 11936 && offsetof(LogicProgram, start_count) == 320
              && offsetof(LogicProgram, rows) == 324 && offsetof(LogicProgram, row_count) == 10724
              && offsetof(LogicProgram, texts) == 10728 && offsetof(LogicProgram, row_names) == 11348
              && offsetof(LogicProgram, text_count) == 11768 && offsetof(LogicProgram, relays) == 11772
              && offsetof(LogicProgram, relay_count) == 11932);
static_assert(sizeof(KeypadSettings) == 2920 && offsetof(KeypadSettings, loud_alarm_time) == 22
              && offsetof(KeypadSettings, options) == 24 && offsetof(KeypadSettings, output_mask) == 40
              && offsetof(KeypadSettings, gong_mask) == 44 && offsetof(KeypadSettings, backlight_mask) == 52
              && offsetof(KeypadSettings, quick_arm_zones) == 60 && offsetof(KeypadSettings, state_zones) == 61
              && offsetof(KeypadSettings, time_zones) == 62 && offsetof(KeypadSettings, fixed_64) == 64
              && offsetof(KeypadSettings, fixed_66) == 66 && offsetof(KeypadSettings, shown_inputs) == 72
              && offsetof(KeypadSettings, shown_input_count) == 120 && offsetof(KeypadSettings, input_names) == 121
              && offsetof(KeypadSettings, output_names) == 1129 && offsetof(KeypadSettings, zone_names) == 1801
              && offsetof(KeypadSettings, reserved_1885) == 1885 && offsetof(KeypadSettings, analog_name) == 2557
              && offsetof(KeypadSettings, reserved_2577) == 2577 && offsetof(KeypadSettings, thermostat_names) == 2578
              && offsetof(KeypadSettings, reserved_2642) == 2642 && offsetof(KeypadSettings, analog_unit) == 2909
              && offsetof(KeypadSettings, temp_sensor_mask) == 2914 && offsetof(KeypadSettings, reserved_2915) == 2915);
static_assert(sizeof(HubButton) == 64 && offsetof(HubButton, sms_on) == 2 && offsetof(HubButton, sms_off) == 33);
static_assert(sizeof(RadioReceiverSettings) == 298 && offsetof(RadioReceiverSettings, send_mask) == 256
              && offsetof(RadioReceiverSettings, low_battery_number) == 257
              && offsetof(RadioReceiverSettings, low_battery_sms) == 258
              && offsetof(RadioReceiverSettings, reserved_290) == 290);
static_assert(sizeof(EventNotification) == 128);
static_assert(sizeof(HubConfig) == 362 && offsetof(HubConfig, buttons) == 0 && offsetof(HubConfig, send_mask) == 320
              && offsetof(HubConfig, options) == 321 && offsetof(HubConfig, low_battery_sms) == 322
              && offsetof(HubConfig, reserved_353) == 353);
static_assert(sizeof(IntercomSettings) == 68);
static_assert(sizeof(NetModuleSettings) == 87 && offsetof(NetModuleSettings, wifi_mode) == 1
              && offsetof(NetModuleSettings, ssid) == 2 && offsetof(NetModuleSettings, passphrase) == 34
              && offsetof(NetModuleSettings, send_priority) == 66
              && offsetof(NetModuleSettings, reset_without_internet) == 67
              && offsetof(NetModuleSettings, fault_no_internet) == 68 && offsetof(NetModuleSettings, fault_no_wifi) == 69
              && offsetof(NetModuleSettings, fault_no_ethernet) == 70 && offsetof(NetModuleSettings, grab_pictures) == 71
              && offsetof(NetModuleSettings, reserved_72) == 72);
static_assert(sizeof(ThermostatSwitchPoint) == 3 && sizeof(ThermostatDay) == 12);
static_assert(sizeof(ThermostatRecord) == 144 && offsetof(ThermostatRecord, active) == 21
              && offsetof(ThermostatRecord, keypad_access) == 22 && offsetof(ThermostatRecord, show_minmax) == 26
              && offsetof(ThermostatRecord, inside_sensor) == 27 && offsetof(ThermostatRecord, outside_sensor) == 28
              && offsetof(ThermostatRecord, actuator_output) == 29 && offsetof(ThermostatRecord, web_access) == 30
              && offsetof(ThermostatRecord, sms_access) == 31 && offsetof(ThermostatRecord, arming_sets) == 32
              && offsetof(ThermostatRecord, disarming_sets) == 33 && offsetof(ThermostatRecord, night_arming_sets) == 34
              && offsetof(ThermostatRecord, motion_locks_night) == 35 && offsetof(ThermostatRecord, flags) == 36
              && offsetof(ThermostatRecord, reserved_37) == 37 && offsetof(ThermostatRecord, presets) == 40
              && offsetof(ThermostatRecord, week) == 60);
static_assert(sizeof(CameraPaths) == 516);

extern InputRecord input_records[48];
extern OutputRecord output_records[32];
extern TestSettings test_settings;
extern TimeSettings time_settings;
extern ZoneRecord zones[4];
extern CounterSettings counter_settings;
extern SmtpSettings smtp_settings;
extern CommSettings comm_settings;
extern GeneralOptions general_options;
extern GprsSettings gprs_settings;
extern ScheduleTimer schedule_timers[4];
extern char phone_numbers[8][17];
extern char email_addresses[8][31];
extern TextSettings text_settings;
extern ModuleTable module_table;          // working copy used by the pages
extern ModuleTable stored_module_table;   // the copy that is configuration (section DEV)
extern AnalogInput analog_input;
extern TempSensor temp_sensors[4];
extern LogicProgram logic_program;
extern char logic_script[4096];
extern KeypadSettings keypad_settings[4];
extern RadioReceiverSettings radio_receiver_settings;
extern EventNotification event_notifications[10];
extern HubConfig hub_config;
extern IntercomSettings intercom_settings;
extern NetModuleSettings net_module_settings;
extern ThermostatRecord thermostats[2];   // extra block 1 of the image
extern CameraPaths camera_paths;          // extra block 2 of the image; copied on its own

// The bytes of a structure or of an array of them, for copying whole sections.
template <class T>
std::span<std::uint8_t, sizeof(T)> bytes_of(T& object)
{
    return std::span<std::uint8_t, sizeof(T)>(reinterpret_cast<std::uint8_t*>(&object), sizeof(T));
}
template <class T>
std::span<const std::uint8_t, sizeof(T)> bytes_of(const T& object)
{
    return std::span<const std::uint8_t, sizeof(T)>(reinterpret_cast<const std::uint8_t*>(&object), sizeof(T));
}
