// module_record_fixtures.cpp - the records, field by field; the copies are written as the
// program writes them (the text, then zeros to the slot's end).
#include "support/module_record_fixtures.h"

#include <cstring>

#include "image/basic_sections.h"
#include "image/section_structures.h"
#include "support/field_text.h"

namespace {

constexpr int keypad_slots[] = {1, 2};
constexpr int radio_receiver_slot = 10;
// install ORs this flag bit in, leaving every other flag bit of the slot as it was.
constexpr std::uint8_t installed = 0x01;

void install(int slot, std::uint8_t tamper_zone)
{
    // The live and stored tables get the same bits, so the two agree on these slots.
    for (ModuleTable* table : {&module_table, &stored_module_table}) {
        table->entries[slot].flags |= installed;
        table->entries[slot].tamper_zone = tamper_zone;
    }
}

void fill_names()
{
    put_text(input_records[4].name, "Taras");
    put_text(input_records[20].name, "Brama");
    put_text(output_records[0].name, "Syrena");
    put_text(output_records[31].name, "Oswietlenie");
    put_text(zones[0].name, "Dom");
    put_text(zones[3].name, "Garaz");
    put_text(analog_input.name, "Cisnienie");
    put_text(analog_input.unit, "bar");
}

// Keypad k as this program stores it, its copies fresh from the names above.
void fill_keypad(int k)
{
    KeypadSettings& keypad = keypad_settings[k];
    // Zeroing first makes every byte that is not set below 0 in each of the four records.
    std::memset(&keypad, 0, sizeof keypad);
    const char* const names[] = {"Hol", "Salon", "Pietro", "Piwnica"};
    put_text(keypad.name, names[k]);
    keypad.loud_alarm_time = static_cast<std::uint16_t>(120 * (k + 1));
    // An option is 1 when option + k is a multiple of 3: keypad 0 gets options 0, 3, 6…; keypad 1
    // gets options 2, 5, 8….
    for (int option = 0; option < 16; ++option) keypad.options[option] = (option + k) % 3 == 0 ? 1 : 0;
    keypad.output_mask = 0x80000005u << (k % 2);
    keypad.gong_mask = 0x0000400000000003ull << (k % 2);   // inputs 1..48 only
    // Keypad 0 keeps bits 4 and 46; keypad 3, shifted right by 3, has bits 1 and 43.
    keypad.backlight_mask = 0x0000400000000010ull >> k;
    keypad.quick_arm_zones = 0x01;
    // Each keypad gets its own zone bit plus bit 3: keypad 1 gets 0x0A.
    keypad.state_zones = static_cast<std::uint8_t>(1u << k | 0x08u);
    keypad.time_zones = static_cast<std::uint8_t>(1u << k);
    keypad.fixed_64 = 250;
    keypad.fixed_66 = 250;
    for (int i = 0; i < 48; ++i) keypad.shown_inputs[i] = static_cast<std::uint8_t>(48 - i);   // 48 down to 1
    // The counts run 40, 39, 38 and 37 for keypads 0 to 3, inside the 48 list entries.
    keypad.shown_input_count = static_cast<std::int8_t>(40 - k);
    // These copies take the names set by fill_names, which therefore has to run first.
    for (int i = 0; i < 48; ++i) std::memcpy(keypad.input_names[i], input_records[i].name, 21);
    for (int i = 0; i < 32; ++i) std::memcpy(keypad.output_names[i], output_records[i].name, 21);
    for (int z = 0; z < 4; ++z) put_text(keypad.zone_names[z], zones[z].name);
    std::memcpy(keypad.analog_name, analog_input.name, sizeof keypad.analog_name);
    std::memcpy(keypad.analog_unit, analog_input.unit, sizeof keypad.analog_unit);
    // Each thermostat copy takes as many leading bytes of its thermostats entry as the name slot
    // holds.
    for (int t = 0; t < 2; ++t) std::memcpy(keypad.thermostat_names[t], &thermostats[t], sizeof keypad.thermostat_names[t]);
    keypad.temp_sensor_mask = 0x05;
    keypad.reserved_21 = fixture_reserved_byte;
    keypad.reserved_63 = fixture_reserved_byte;
    std::memset(keypad.reserved_68, fixture_reserved_byte, sizeof keypad.reserved_68);
    std::memset(keypad.reserved_1885, fixture_reserved_byte, sizeof keypad.reserved_1885);
    keypad.reserved_2577 = fixture_reserved_byte;
    std::memset(keypad.reserved_2642, fixture_reserved_byte, sizeof keypad.reserved_2642);
    std::memset(keypad.reserved_2915, fixture_reserved_byte, sizeof keypad.reserved_2915);
    // Options 3 and 4 are mirrored in general_options entries 0 and 2, so both places agree.
    general_options.keypad_entries[k][0] = keypad.options[3];
    general_options.keypad_entries[k][2] = keypad.options[4];
}

void fill_radio_receiver()
{
    RadioReceiverSettings& kv4 = radio_receiver_settings;
    std::memset(&kv4, 0, sizeof kv4);
    // Button 0's 0x21 gives zone 2 in the high nibble and 1 in the low one.
    const std::uint8_t function_zones[] = {0x21, 0x06, 0x35, 0x10};   // zone in bits 4..7
    const char* const sms_on[] = {"ALARM A", "PANIKA", "", "Brama otwarta"};
    const char* const sms_off[] = {"KONIEC A", "", "Noc wylaczona", "Brama zamknieta"};
    for (int b = 0; b < 4; ++b) {
        kv4.buttons[b].function_zone = function_zones[b];
        kv4.buttons[b].add_number = b % 2 == 0 ? 1 : 0;
        put_text(kv4.buttons[b].sms_on, sms_on[b]);
        put_text(kv4.buttons[b].sms_off, sms_off[b]);
    }
    kv4.send_mask = 0x81;
    kv4.low_battery_number = 1;
    put_text(kv4.low_battery_sms, fixture_low_battery_sms);
    // The reserved tail is 0x11, not zero, so a lost byte shows.
    std::memset(kv4.reserved_290, 0x11, sizeof kv4.reserved_290);
}

} // namespace

void fill_valid_module_records()
{
    fill_names();
    // All four keypad records are filled, but only slots 1 and 2 are marked installed.
    for (int k = 0; k < 4; ++k) fill_keypad(k);
    install(keypad_slots[0], 1);
    install(keypad_slots[1], 3);
    install(radio_receiver_slot, 2);
    fill_radio_receiver();
}

void fill_hostile_module_records()
{
    fill_valid_module_records();
    std::memset(keypad_settings[0].name, 'N', sizeof keypad_settings[0].name);   // no NUL
    std::memset(input_records[6].name, 'I', sizeof input_records[6].name);
    // Only 23 bytes get 'Z' and byte 23 ends the text, which gives a 23-character name.
    std::memset(zones[3].name, 'Z', 23);
    zones[3].name[23] = '\0';
    // Five letters overwrite "bar" together with its terminator.
    std::memcpy(analog_input.unit, "ABCDE", 5);
    keypad_settings[0].shown_input_count = 60;
    keypad_settings[1].shown_input_count = -3;
    keypad_settings[1].shown_inputs[5] = 200;                                // no input
    keypad_settings[1].shown_inputs[6] = 48;                                 // twice in the list
    keypad_settings[2].shown_inputs[0] = 0;                                  // completed when shown
    radio_receiver_settings.buttons[0].function_zone = 0x27;                   // function 7
    radio_receiver_settings.buttons[1].function_zone = 0x96;                   // zone 9
    // The same tamper byte goes into both tables, so they still agree.
    for (ModuleTable* table : {&module_table, &stored_module_table}) table->entries[radio_receiver_slot].tamper_zone = 7;
}
