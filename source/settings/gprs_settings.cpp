// gprs_settings.cpp - GPRS defaults and the object and test codes.
#include "settings/gprs_settings.h"

#include <algorithm>
#include <cstring>

#include "platform/code_page.h"
#include "image/config_image.h"
#include "image/text_field.h"

// Assigning a value-initialized structure zeroes every byte before the three defaults are written.
void gprs_settings_set_defaults()
{
    gprs_settings = GprsSettings{};
    write_le16(gprs_settings.test_period, gprs_default_test_period);
    gprs_settings.packet_encryption = 1;
    gprs_settings.protocol = gprs_protocol_msr;
}

// With protocol 1 the four bytes are read as a little-endian number: bytes 0x39 0x30 0x00 0x00
// give "12345". Other protocols copy the bytes into a local array, so field_text sees at most four
// characters.
std::string object_code_text(const GprsSettings& gprs)
{
    if (gprs.protocol == gprs_protocol_net) return std::to_string(read_le32(gprs.object_code));
    char chars[gprs_object_code_length];
    std::memcpy(chars, gprs.object_code, sizeof chars);
    return field_text(chars);
}

// The field is zeroed before the copy, so a two-byte result leaves bytes 2 and 3 as NUL, and a
// result longer than four bytes is cut to four.
void store_object_code_characters(GprsSettings& gprs, std::string_view text)
{
    const std::string bytes = to_code_page(text).bytes;
    const std::size_t n = std::min<std::size_t>(bytes.size(), gprs_object_code_length);
    std::memset(gprs.object_code, 0, sizeof gprs.object_code);
    std::memcpy(gprs.object_code, bytes.data(), n);
}

std::string test_code_text(const GprsSettings& gprs) { return field_text(gprs.test_code); }

// Only the first two bytes are kept, and anything after them is dropped. A one-byte text clears
// both bytes rather than storing half a code.
void store_test_code(GprsSettings& gprs, std::string_view text)
{
    const std::string bytes = to_code_page(text).bytes;
    if (bytes.size() >= 2) {
        gprs.test_code[0] = bytes[0];
        gprs.test_code[1] = bytes[1];
    } else {
        gprs.test_code[0] = gprs.test_code[1] = '\0';
    }
}
