// basic_sections.h - layouts of the general-purpose sections: test transmission, time limits,
// zones, daily counters, general options with the MMS and photo settings, texts, the option bytes
// of the event notifications and the intercom gateway. Their offsets are the stored format.
// Included by section_structures.h, which declares the globals; no code here.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// Section TEST: the periodic test transmission and the status message.
struct TestSettings {
    std::uint8_t test_type;         // index of radiotest
    std::uint8_t send_mode;         // index of testinterval: 0 every, 1 daily at, 2 by timer 1
    std::uint8_t hour;              // mode 0: interval hours; otherwise hour of day
    std::uint8_t minute;            // mode 0: interval minutes; otherwise minute of the hour
    std::uint8_t recipients;        // bit i: phone number / e-mail address i+1
    char text[21];
    std::uint8_t cameras;           // bits 0..3: Video 1..4
    std::uint8_t reserved_27[1];
    std::uint16_t hidden_28;        // on no page; set by the defaults, carried otherwise
    std::uint8_t status_a;          // status-message contents, bit 1 mirrors status_b bit 1
    std::uint8_t status_b;          // bits 5..7 unused and kept
    std::uint8_t first_input;
    std::uint8_t last_input;
    std::uint8_t first_output;
    std::uint8_t last_output;
    std::uint8_t reserved_36[8];
};

// Section TIMES.
struct TimeSettings {
    std::uint16_t ringing;
    std::uint8_t clip;
    std::uint8_t sms_wait;
    std::uint8_t mms_wait;
    std::uint8_t hidden_5;
    std::uint8_t reserved_6[8];
};

// One of the four records of section STREFY.
struct ZoneRecord {
    char name[24];                  // at most 20 characters
    std::int32_t entry_time;
    std::int32_t exit_time;
    std::uint8_t timers_a;          // bit i: schedule timer T(i+1)
    std::uint8_t timers_b;
    std::uint8_t reserved_34[10];
};

// Section COUNT: daily limits after which the panel stops sending.
struct CounterSettings {
    std::uint8_t sms;
    std::uint8_t hidden_1;
    std::uint8_t mms;
    std::uint8_t calls;
    std::uint16_t email;
    std::uint8_t dial_queues;
    std::uint8_t hidden_7;
    std::uint8_t hidden_8;
    std::uint8_t reserved_9[9];
};

// Section OPT. Bytes 0..4, byte 14 bit 5 and 16..17 are kept by the configuration hub; 68, 69,
// the keypad entries and the script mode by their own pages.
struct GeneralOptions {
    char pin[5];
    std::uint8_t reserved_5[1];
    std::int8_t gmt_offset;
    std::uint8_t hidden_7;
    std::uint8_t reserved_8[3];
    std::uint8_t violation_count;
    std::uint8_t violation_reset;
    std::uint8_t bits_a;
    std::uint8_t bits_b;
    std::uint8_t bits_c;
    std::uint16_t mains_delay;      // seconds
    std::uint8_t hidden_18;
    std::uint8_t call_reaction;     // index of callanswerradio
    std::uint8_t call_delay;
    std::int8_t clock_correction;   // seconds per 24 hours
    char sim_number[17];
    char sms_centre[17];
    std::uint8_t reserved_56[12];
    std::uint8_t inputs_in_use;
    std::uint8_t outputs_in_use;
    std::uint8_t reserved_70[2];
    std::uint8_t keypad_entries[4][12];
    std::uint8_t mms_active;
    std::uint8_t mms_options;       // bit 0: SMS when MMS sending fails
    std::uint8_t picture_quality;
    std::uint8_t motion_level;
    std::uint8_t sd_triggers;       // bits 0..4
    std::uint8_t recorded_channels; // index of peloqwrite_channels
    std::uint8_t reserved_126[1];
    char mms_field3[16];
    char mms_field2[16];
    char mms_field1[32];
    char mms_field4[32];            // identifies the chosen centre
    char mms_field5[16];
    char mms_field6[6];
    char mms_field7;
    std::uint8_t reserved_246[2];
    std::int32_t script_mode;       // 0 wizard, 1 text editor
    std::uint8_t reserved_252[8];
};

// Section NAPIS.
struct TextSettings {
    char info_text[1024];
    std::uint8_t reserved_1024[420];
    char names[8][21];              // phone-book names
};

// One photo of a notification's photo sequence.
struct PhotoStep {
    std::uint8_t time;              // seconds, 0..250
    std::uint8_t channel;           // index of camera_channels: 0 none, 1..4; 255 not an item
};

// What the panel sends when one event happens: recipients, texts and attachments. Embedded in
// the records of inputs, outputs, events, sensors and the intercom; bytes the editor does not
// write travel unchanged.
struct NotificationBlock {
    std::uint8_t sms_to;            // bit k-1: phone number k
    std::uint8_t call_to;
    std::uint8_t mms_to;
    std::uint8_t email_to;          // bit k-1: e-mail address k
    char text[31];                  // at most 30 characters and a NUL
    char voice[5];                  // voice-module messages, unused bytes 0
    std::uint8_t voice_end;         // 0 ends a full five-message sequence
    char tcp_code[2];               // two characters, or both 0
    PhotoStep photos[4];
    std::uint8_t reserved_51[1];
    std::uint32_t options;          // bit 0 photos to MMS/e-mail, bit 1 flash SMS, bit 2 state report
    std::uint8_t reserved_56[4];    // the intercom's block gets 56 and 57 set
};

// One entry of section EVNT.
struct EventNotification {
    NotificationBlock start;
    NotificationBlock end;
    std::uint8_t options[8];
};

// The entries of event_notifications that have a panel on the event bar; 7..9 have none.
inline constexpr int event_alarm = 0;
inline constexpr int event_arming = 1;
inline constexpr int event_low_dc = 2;
inline constexpr int event_input_failure = 3;
inline constexpr int event_tamper = 4;
inline constexpr int event_mains = 5;
inline constexpr int event_battery = 6;

// Section KEM1.
struct IntercomSettings {
    std::int8_t forwarding;         // index of enableradio
    std::int8_t audio_delay;
    char dtmf[5];
    std::uint8_t reserved_7[1];
    NotificationBlock call;
};

#pragma pack(pop)

static_assert(sizeof(TestSettings) == 44 && offsetof(TestSettings, text) == 5
              && offsetof(TestSettings, cameras) == 26 && offsetof(TestSettings, hidden_28) == 28
              && offsetof(TestSettings, status_a) == 30 && offsetof(TestSettings, first_input) == 32
              && offsetof(TestSettings, last_output) == 35);
static_assert(sizeof(TimeSettings) == 14 && offsetof(TimeSettings, clip) == 2
              && offsetof(TimeSettings, hidden_5) == 5);
static_assert(sizeof(ZoneRecord) == 44 && offsetof(ZoneRecord, entry_time) == 24
              && offsetof(ZoneRecord, exit_time) == 28 && offsetof(ZoneRecord, timers_a) == 32
              && offsetof(ZoneRecord, timers_b) == 33);
static_assert(sizeof(CounterSettings) == 18 && offsetof(CounterSettings, email) == 4
              && offsetof(CounterSettings, dial_queues) == 6 && offsetof(CounterSettings, hidden_8) == 8);
static_assert(sizeof(GeneralOptions) == 260 && offsetof(GeneralOptions, gmt_offset) == 6
              && offsetof(GeneralOptions, violation_count) == 11 && offsetof(GeneralOptions, bits_a) == 13
              && offsetof(GeneralOptions, mains_delay) == 16 && offsetof(GeneralOptions, call_reaction) == 19
              && offsetof(GeneralOptions, clock_correction) == 21 && offsetof(GeneralOptions, sim_number) == 22
              && offsetof(GeneralOptions, sms_centre) == 39 && offsetof(GeneralOptions, inputs_in_use) == 68
              && offsetof(GeneralOptions, keypad_entries) == 72 && offsetof(GeneralOptions, mms_active) == 120
              && offsetof(GeneralOptions, recorded_channels) == 125 && offsetof(GeneralOptions, mms_field3) == 127
              && offsetof(GeneralOptions, mms_field2) == 143 && offsetof(GeneralOptions, mms_field1) == 159
              && offsetof(GeneralOptions, mms_field4) == 191 && offsetof(GeneralOptions, mms_field5) == 223
              && offsetof(GeneralOptions, mms_field6) == 239 && offsetof(GeneralOptions, mms_field7) == 245
              && offsetof(GeneralOptions, script_mode) == 248);
static_assert(sizeof(TextSettings) == 1612 && offsetof(TextSettings, names) == 1444);
static_assert(sizeof(PhotoStep) == 2);
static_assert(sizeof(NotificationBlock) == 60 && offsetof(NotificationBlock, text) == 4
              && offsetof(NotificationBlock, voice) == 35 && offsetof(NotificationBlock, voice_end) == 40
              && offsetof(NotificationBlock, tcp_code) == 41 && offsetof(NotificationBlock, photos) == 43
              && offsetof(NotificationBlock, reserved_51) == 51 && offsetof(NotificationBlock, options) == 52
              && offsetof(NotificationBlock, reserved_56) == 56);
static_assert(sizeof(EventNotification) == 128 && offsetof(EventNotification, end) == 60
              && offsetof(EventNotification, options) == 120);
static_assert(sizeof(IntercomSettings) == 68 && offsetof(IntercomSettings, dtmf) == 2
              && offsetof(IntercomSettings, call) == 8);
