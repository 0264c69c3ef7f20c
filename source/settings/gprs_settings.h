// gprs_settings.h - the GPRS monitoring section's defaults and the byte rules of its two coded
// fields, the object code and the transmission test code. Engine code, window thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "image/section_structures.h"

// Monitoring protocols, the items of the protocol combo box.
enum GprsProtocol : int { gprs_protocol_msr = 0, gprs_protocol_net = 1, gprs_protocol_bridge = 2 };
constexpr int gprs_protocol_count = 3;
constexpr int gprs_mode_count = 4;
constexpr int gprs_object_code_length = 4;
constexpr std::uint16_t gprs_default_test_period = 60;

// Clears all 176 bytes, then test period 60, packet encryption on, protocol 0. Shows nothing.
void gprs_settings_set_defaults();

// The object code as a cell shows it: with protocol 1 the 32-bit number, otherwise the four
// characters up to the first NUL.
std::string object_code_text(const GprsSettings& gprs);
// Stores the first four characters of text at the object code, NUL-padded (every protocol but 1).
void store_object_code_characters(GprsSettings& gprs, std::string_view text);

// The two test-code characters as a cell shows them, up to the first NUL.
std::string test_code_text(const GprsSettings& gprs);
// With at least two characters each of the first two is stored as its code-page byte; a shorter
// text stores two zero bytes.
void store_test_code(GprsSettings& gprs, std::string_view text);
