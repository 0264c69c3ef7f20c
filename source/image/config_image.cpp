// config_image.cpp - building the section directory, packing the structures into config_image
// and unpacking them again by label, the intact test and the reference image.
// Every count, offset and size read from an image is checked before it indexes anything, since an
// image may come from a file or a panel of another software version.
// Threads: window thread. No lock guards the image or the structures; the communication task
// works on copies handed over through the synchronised call.
#include "image/config_image.h"

#include <algorithm>
#include <optional>
#include <string>

#include "image/config_hooks.h"
#include "image/crc16.h"
#include "image/program_values.h"
#include "platform/report.h"

// config_image holds the packed bytes that structures are stored into and loaded from.
// reference_image is a separate copy, and reference_valid says whether that copy has been set.
ConfigImage config_image;
ConfigImage reference_image;
bool reference_valid = false;
std::array<std::uint8_t, 8> board_id;
std::int8_t panel_software_version;
std::int8_t panel_hardware_version;

namespace {

// DEV is stored with the first 200 bytes of the module table and loaded with all 204.
constexpr std::uint16_t module_section_size = 200;

// Built on first use, so no other file's start-up code can see it unfilled.
const std::array<ImageSection, directory_capacity>& section_table()
{
    // Each entry pairs a label with the size written to the directory and a view of the structure.
    // The directory is built in this order, so the order fixes each section's offset.
    static const std::array<ImageSection, directory_capacity> sections = {{
    {"INPUT", sizeof input_records, bytes_of(input_records)},
    {"OUT", sizeof output_records, bytes_of(output_records)},
    {"TEST", sizeof test_settings, bytes_of(test_settings)},
    {"TIMES", sizeof time_settings, bytes_of(time_settings)},
    {"STREFY", sizeof zones, bytes_of(zones)},
    {"COUNT", sizeof counter_settings, bytes_of(counter_settings)},
    {"SMTP", sizeof smtp_settings, bytes_of(smtp_settings)},
    {"COMM", sizeof comm_settings, bytes_of(comm_settings)},
    {"OPT", sizeof general_options, bytes_of(general_options)},
    {"GPRSCFG", sizeof gprs_settings, bytes_of(gprs_settings)},
    {"TIMR", sizeof schedule_timers, bytes_of(schedule_timers)},
    {"TEL", sizeof phone_numbers, bytes_of(phone_numbers)},
    {"EMAIL", sizeof email_addresses, bytes_of(email_addresses)},
    {"NAPIS", sizeof text_settings, bytes_of(text_settings)},
    {"DEV", module_section_size, bytes_of(stored_module_table)},
    {"ANINP", sizeof analog_input, bytes_of(analog_input)},
    {"WIRE", sizeof temp_sensors, bytes_of(temp_sensors)},
    {"LOGBIN", sizeof logic_program, bytes_of(logic_program)},
    {"LOGTXT", sizeof logic_script, bytes_of(logic_script)},
    // One keypad each: a larger foreign section cannot spill into the next keypad.
    {"M_QMV1", sizeof(KeypadSettings), bytes_of(keypad_settings[0])},
    {"M_QMV2", sizeof(KeypadSettings), bytes_of(keypad_settings[1])},
    {"M_QMV3", sizeof(KeypadSettings), bytes_of(keypad_settings[2])},
    {"M_QMV4", sizeof(KeypadSettings), bytes_of(keypad_settings[3])},
    {"M_KV4", sizeof radio_receiver_settings, bytes_of(radio_receiver_settings)},
    {"EVNT", sizeof event_notifications, bytes_of(event_notifications)},
    {"QXCFG", sizeof hub_config, bytes_of(hub_config)},
    {"KEM1", sizeof intercom_settings, bytes_of(intercom_settings)},
    {"WIFI", sizeof net_module_settings, bytes_of(net_module_settings)},
    }};
    return sections;
}

// Unpacking finds each section by label, so this order only decides which section loads first and
// where a failure stops. It differs from the table at COUNT and TIMES. Every label here is also in
// the table, which section_named relies on.
const std::array<std::string_view, directory_capacity> unpack_labels = {
    "INPUT", "OUT", "TEST", "COUNT", "TIMES", "STREFY", "SMTP", "COMM", "OPT", "GPRSCFG",
    "TIMR", "TEL", "EMAIL", "NAPIS", "DEV", "ANINP", "WIRE", "LOGBIN", "LOGTXT", "M_QMV1",
    "M_QMV2", "M_QMV3", "M_QMV4", "M_KV4", "EVNT", "QXCFG", "KEM1", "WIFI",
};

// Formats below these may lack the section.
constexpr int first_format_with_intercom = 12;
constexpr int first_format_with_net_module = 15;
// Formats from which the extra blocks are valid.
constexpr int first_format_with_thermostats = 15;
constexpr int first_format_with_camera_paths = 18;

constexpr std::size_t crc_tail = 4;   // the CRC covers the first L - 4 bytes

// Only the bytes before the first NUL are compared; whatever follows the NUL in the field is
// ignored.
bool label_matches(const char (&field)[label_field_size], std::string_view label)
{
    const auto* end = static_cast<const char*>(std::memchr(field, '\0', label_field_size));
    if (end == nullptr) return false;   // a field without a NUL names no section
    return std::string_view(field, static_cast<std::size_t>(end - field)) == label;
}

std::size_t searched_entries(const ConfigImage& image)
{
    // entry_count is signed and comes from the image. A negative count searches nothing, and one
    // above directory_capacity is cut to it, so the directory is never read past its end.
    const int count = image.entry_count;
    return count <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(count), directory_capacity);
}

struct SectionPlace {
    std::size_t offset;   // in the image
    std::size_t size;
};

// The first entry with the label, if its bytes lie inside the image.
std::optional<SectionPlace> find_section(const ConfigImage& image, std::string_view label)
{
    // Only the first entry with the label counts. An entry whose offset plus size passes
    // image_size makes the section absent, without searching later duplicates.
    const std::size_t n = searched_entries(image);
    for (std::size_t i = 0; i < n; ++i) {
        const SectionEntry& entry = image.directory[i];
        if (!label_matches(entry.label, label)) continue;
        // Directory offsets are relative to the data area and stored as 16-bit little-endian
        // values.
        const std::size_t offset = data_area_offset + read_le16(entry.data_offset);
        const std::size_t size = read_le16(entry.size);
        if (offset + size > image_size) return std::nullopt;
        return SectionPlace{offset, size};
    }
    return std::nullopt;
}

std::uint8_t* image_bytes(ConfigImage& image) { return reinterpret_cast<std::uint8_t*>(&image); }
const std::uint8_t* image_bytes(const ConfigImage& image) { return reinterpret_cast<const std::uint8_t*>(&image); }

// Only KEM1 before format 12 and WIFI before format 15 may be absent; any other missing section
// fails the unpack.
bool may_be_missing(std::string_view label, int format)
{
    return (label == "KEM1" && format < first_format_with_intercom) ||
           (label == "WIFI" && format < first_format_with_net_module);
}

const ImageSection& section_named(std::string_view label)
{
    const auto& sections = section_table();
    return *std::find_if(sections.begin(), sections.end(), [label](const ImageSection& s) { return s.label == label; });
}

void copy_extra_blocks_into_image()
{
    std::memcpy(config_image.thermostats, thermostats, sizeof thermostats);
    std::memcpy(config_image.camera_paths, &camera_paths, sizeof camera_paths);
}

// Images of older formats leave thermostats and camera_paths as they were, since those blocks of
// the image are not valid there.
void copy_extra_blocks_from_image(int format)
{
    if (format >= first_format_with_thermostats) std::memcpy(thermostats, config_image.thermostats, sizeof thermostats);
    if (format >= first_format_with_camera_paths) std::memcpy(&camera_paths, config_image.camera_paths, sizeof camera_paths);
}

} // namespace

std::span<const ImageSection, directory_capacity> image_sections() { return section_table(); }
std::span<const std::string_view, directory_capacity> unpack_order() { return unpack_labels; }

// Appends one entry after the last, each section starting 8 bytes past the end of the one before:
// a first entry of size 100 at offset 0 puts the next at 108. It refuses a full directory, an
// empty label, a label with no room for its NUL and an offset above 16 bits, leaving the count
// unchanged.
bool add_image_section(std::string_view label, std::uint16_t size)
{
    const int count = config_image.entry_count;
    if (count < 0 || count >= static_cast<int>(directory_capacity)) return false;
    if (label.empty() || label.size() >= label_field_size) return false;
    std::uint32_t offset = 0;
    if (count > 0) {
        const SectionEntry& previous = config_image.directory[count - 1];
        offset = std::uint32_t{read_le16(previous.data_offset)} + read_le16(previous.size) + 8;
        if (offset > 0xFFFF) return false;
    }
    SectionEntry& entry = config_image.directory[count];
    // The whole label field, so no byte of a longer foreign label stays behind.
    std::memset(entry.label, 0, sizeof entry.label);
    std::memcpy(entry.label, label.data(), label.size());
    write_le16(entry.data_offset, static_cast<std::uint16_t>(offset));
    write_le16(entry.size, size);
    config_image.entry_count = static_cast<std::int8_t>(count + 1);
    return true;
}

bool build_section_directory()
{
    bool added = false;
    for (const ImageSection& s : section_table()) added = add_image_section(s.label, s.size);
    return added;
}

// Rebuilds an empty directory and the header from the program and panel versions, without storing
// any section or CRC.
void reset_image_header()
{
    config_image.entry_count = 0;
    build_section_directory();
    write_le32(config_image.length, image_size);
    config_image.format_version = static_cast<std::int8_t>(program_version);
    config_image.panel_hardware_version = static_cast<std::uint8_t>(panel_hardware_version);
    config_image.panel_software_version = static_cast<std::uint8_t>(panel_software_version);
}

bool store_section(std::string_view label, std::span<const std::uint8_t> source)
{
    const std::optional<SectionPlace> place = find_section(config_image, label);
    if (!place) {
        log_message("Błąd: brak etykiety: " + std::string(label));
        return false;
    }
    // A source shorter than the entry's size is refused rather than read past its end; a longer
    // one has only its first size bytes stored.
    if (place->size > source.size()) return false;
    std::memcpy(image_bytes(config_image) + place->offset, source.data(), place->size);
    return true;
}

bool load_section(std::string_view label, std::span<std::uint8_t> destination)
{
    const std::optional<SectionPlace> place = find_section(config_image, label);
    if (!place) return false;
    // Copies the smaller of the two sizes: a shorter section from a foreign image leaves the rest
    // of the structure as it was, and a longer one is cut.
    std::memcpy(destination.data(), image_bytes(config_image) + place->offset, std::min(place->size, destination.size()));
    return true;
}

int pack_config_image()
{
    // The pages are read into their structures first, then the header and directory are rebuilt
    // from scratch.
    collect_config();
    config_image.entry_count = 0;
    config_image.format_version = static_cast<std::int8_t>(program_version);
    write_le32(config_image.length, image_size);
    build_section_directory();
    const auto& sections = section_table();
    // all_of stops at the first section that cannot be stored. The extra blocks are still copied,
    // but a failure returns 0 with the CRC left unwritten.
    const bool stored = std::all_of(sections.begin(), sections.end(), [](const ImageSection& s) {
        return store_section(s.label, s.structure);
    });
    copy_extra_blocks_into_image();
    if (!stored) {
        set_status("Błąd konwersji struktur do bazy danych !");
        return 0;
    }
    const std::uint32_t length = read_le32(config_image.length);
    // The length just written is image_size, so the CRC covers all but the last four bytes.
    write_le16(config_image.crc, crc16({image_bytes(config_image), length - crc_tail}));
    return static_cast<int>(image_size);
}

bool unpack_config_image()
{
    // A missing section stops the loop unless the image's format predates it; sections loaded
    // before the stop keep their new values.
    const int format = config_image.format_version;
    bool loaded = true;
    for (const std::string_view label : unpack_labels) {
        if (load_section(label, section_named(label).structure)) continue;
        if (may_be_missing(label, format)) continue;
        loaded = false;
        break;
    }
    copy_extra_blocks_from_image(format);
    return loaded;
}

bool image_is_intact(const ConfigImage& image)
{
    const std::uint32_t length = read_le32(image.length);
    // A length of at most 4 leaves nothing to check, and one above image_size would read past the
    // image. Both count as damaged before the CRC over the first length minus 4 bytes is compared.
    if (length <= crc_tail || length > image_size) return false;
    return crc16({image_bytes(image), length - crc_tail}) == read_le16(image.crc);
}

void set_reference_image(const ConfigImage& image)
{
    // The whole image is assigned, so later changes to config_image do not reach the reference.
    reference_image = image;
    reference_valid = true;
}

void forget_reference_image()
{
    reference_image = ConfigImage{};
    reference_valid = false;
}
