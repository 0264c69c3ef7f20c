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

#include "basic_sections.h"

static_assert(std::endian::native == std::endian::little, "the image and panel bytes are little-endian");

#pragma pack(push, 1)

struct InputRecord { std::uint8_t reserved[168]; };
struct OutputRecord { std::uint8_t reserved[224]; };
struct SmtpSettings { std::uint8_t reserved[174]; };
struct CommSettings { std::uint8_t reserved[41]; };
struct GprsSettings { std::uint8_t reserved[176]; };
struct ScheduleTimer { std::uint8_t reserved[162]; };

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
    std::uint8_t extra;             // module-specific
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
struct LogicProgram { std::uint8_t reserved[11936]; };
struct KeypadSettings { std::uint8_t reserved[2920]; };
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
static_assert(sizeof(SmtpSettings) == 174);
static_assert(sizeof(CommSettings) == 41);
static_assert(sizeof(GeneralOptions) == 260);
static_assert(sizeof(GprsSettings) == 176);
static_assert(sizeof(ScheduleTimer) == 162);
static_assert(sizeof(TextSettings) == 1612);
static_assert(sizeof(ModuleEntry) == 11);
static_assert(sizeof(ModuleTable) == 204 && offsetof(ModuleTable, reserved) == 198);
static_assert(sizeof(AnalogInput) == 224 && offsetof(AnalogInput, high_level) == 44
              && offsetof(AnalogInput, low_level) == 104 && offsetof(AnalogInput, gradient) == 164);
static_assert(sizeof(TempSensor) == 288 && offsetof(TempSensor, alarm1) == 44
              && offsetof(TempSensor, alarm2) == 104 && offsetof(TempSensor, gradient) == 164
              && offsetof(TempSensor, fault) == 224);
static_assert(sizeof(LogicProgram) == 11936);
static_assert(sizeof(KeypadSettings) == 2920);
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
