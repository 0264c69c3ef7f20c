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

struct InputRecord { std::uint8_t reserved[168]; };
struct OutputRecord { std::uint8_t reserved[224]; };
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

// Only the notification blocks are named yet; the bytes around them travel unchanged.
struct AnalogInput {
    std::uint8_t reserved_0[44];
    NotificationBlock high_level;
    NotificationBlock low_level;
    NotificationBlock gradient;
};
struct TempSensor {
    std::uint8_t reserved_0[44];
    NotificationBlock alarm1;
    NotificationBlock alarm2;
    NotificationBlock gradient;
    NotificationBlock fault;
    std::uint8_t reserved_284[4];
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
// One touch keypad's section; only the shown-inputs list is named here.
struct KeypadSettings {
    std::uint8_t reserved_0[72];
    std::uint8_t shown_inputs[48];     // input numbers 1..48 in display order, the shown ones first
    std::int8_t shown_input_count;     // how many of the list's first entries are shown
    std::uint8_t reserved_121[2799];
};
struct RadioReceiverSettings { std::uint8_t reserved[298]; };
struct HubConfig { std::uint8_t reserved[362]; };
struct NetModuleSettings { std::uint8_t reserved[87]; };
struct ThermostatRecord { std::uint8_t reserved[144]; };
struct CameraPaths { std::uint8_t reserved[4 * 129]; };

#pragma pack(pop)

static_assert(sizeof(InputRecord) == 168);
static_assert(sizeof(OutputRecord) == 224);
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
static_assert(sizeof(AnalogInput) == 224 && offsetof(AnalogInput, high_level) == 44
              && offsetof(AnalogInput, low_level) == 104 && offsetof(AnalogInput, gradient) == 164);
static_assert(sizeof(TempSensor) == 288 && offsetof(TempSensor, alarm1) == 44
              && offsetof(TempSensor, alarm2) == 104 && offsetof(TempSensor, gradient) == 164
              && offsetof(TempSensor, fault) == 224);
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
static_assert(sizeof(KeypadSettings) == 2920 && offsetof(KeypadSettings, shown_inputs) == 72
              && offsetof(KeypadSettings, shown_input_count) == 120);
static_assert(sizeof(RadioReceiverSettings) == 298);
static_assert(sizeof(EventNotification) == 128);
static_assert(sizeof(HubConfig) == 362);
static_assert(sizeof(IntercomSettings) == 68);
static_assert(sizeof(NetModuleSettings) == 87);
static_assert(sizeof(ThermostatRecord) == 144);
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
extern CameraPaths camera_paths;          // extra block 2 of the image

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
