// config_image.h - the configuration image: the one 52412-byte form in which the configuration
// travels to and from the panel and into settings files. A header, a directory of labelled
// sections, the section data, two extra blocks at fixed offsets, an entry count and a CRC-16.
// Multi-byte fields are byte arrays read and written through the little-endian accessors below.
// Window thread only (see the note on threads in config_image.cpp); no Qt.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "image/section_structures.h"

inline constexpr std::size_t image_size = 52412;
inline constexpr std::size_t directory_capacity = 28;
inline constexpr std::size_t label_field_size = 8;

#pragma pack(push, 1)

struct SectionEntry {
    char label[label_field_size];   // NUL-terminated, at most 7 characters
    std::uint8_t data_offset[2];    // relative to the data area
    std::uint8_t size[2];
    std::uint8_t reserved[2];       // never written
};

struct ConfigImage {
    std::uint8_t length[4];                 // 52412 in every image the program builds
    std::int8_t format_version;             // program_version after a pack
    std::uint8_t panel_software_version;    // times ten
    std::uint8_t reserved_6[3];
    std::uint8_t panel_hardware_version;    // times ten
    std::uint8_t reserved_10[4];
    SectionEntry directory[directory_capacity];
    std::uint8_t data[50400];
    std::uint8_t thermostats[288];          // extra block 1, valid from format 15
    std::uint8_t reserved_51094[16];
    std::uint8_t camera_paths[516];         // extra block 2, valid from format 18
    std::uint8_t reserved_51626[780];
    std::int8_t entry_count;
    std::uint8_t reserved_52407[1];
    std::uint8_t crc[2];                    // crc16 of the first L - 4 bytes
    std::uint8_t reserved_52410[2];
};

#pragma pack(pop)

static_assert(sizeof(SectionEntry) == 14);
static_assert(sizeof(ConfigImage) == image_size);
static_assert(offsetof(ConfigImage, format_version) == 4);
static_assert(offsetof(ConfigImage, panel_software_version) == 5);
static_assert(offsetof(ConfigImage, panel_hardware_version) == 9);
static_assert(offsetof(ConfigImage, directory) == 14);
static_assert(offsetof(ConfigImage, data) == 406);
static_assert(offsetof(ConfigImage, thermostats) == 50806);
static_assert(offsetof(ConfigImage, camera_paths) == 51110);
static_assert(offsetof(ConfigImage, entry_count) == 52406);
static_assert(offsetof(ConfigImage, crc) == 52408);
static_assert(sizeof(ConfigImage::thermostats) == sizeof(::thermostats));
static_assert(sizeof(ConfigImage::camera_paths) == sizeof(::camera_paths));

inline constexpr std::size_t data_area_offset = offsetof(ConfigImage, data);

// Little-endian accessors for the byte-array fields.
inline std::uint16_t read_le16(const std::uint8_t (&field)[2])
{
    std::uint16_t v;
    std::memcpy(&v, field, sizeof v);
    return v;
}
inline std::uint32_t read_le32(const std::uint8_t (&field)[4])
{
    std::uint32_t v;
    std::memcpy(&v, field, sizeof v);
    return v;
}
inline void write_le16(std::uint8_t (&field)[2], std::uint16_t v) { std::memcpy(field, &v, sizeof v); }
inline void write_le32(std::uint8_t (&field)[4], std::uint32_t v) { std::memcpy(field, &v, sizeof v); }

// The transfer buffer and the image the panel holds; both zero at program start.
extern ConfigImage config_image;
extern ConfigImage reference_image;

// The panel's identity, written by the identification and by the settings-file reader.
extern std::array<std::uint8_t, 8> board_id;
extern std::int8_t panel_software_version;   // times ten
extern std::int8_t panel_hardware_version;   // times ten

// One section of the program's own directory: its label, the size it is stored with, and the
// structure it is loaded into (whose size is the capacity).
struct ImageSection {
    std::string_view label;
    std::uint16_t size;
    std::span<std::uint8_t> structure;
};
// The 28 sections in directory order.
std::span<const ImageSection, directory_capacity> image_sections();
// The labels in the order unpack loads them (COUNT before TIMES and STREFY).
std::span<const std::string_view, directory_capacity> unpack_order();

// Directory and header of config_image.
bool add_image_section(std::string_view label, std::uint16_t size);   // false: 28 entries or a bad count/label
bool build_section_directory();      // the 28 sections; the caller sets the entry count to 0 first
void reset_image_header();           // directory, length, format and panel versions; nothing else

// Copies between config_image and a structure, found by label in the image's own directory.
bool store_section(std::string_view label, std::span<const std::uint8_t> source);
bool load_section(std::string_view label, std::span<std::uint8_t> destination);

// Fills config_image from the structures (after collect_config): 52412, or 0 on failure.
int pack_config_image();
// Fills the structures from config_image; true when every required section was found.
bool unpack_config_image();

// L within 5..52412 and the CRC over the first L - 4 bytes equal to the stored one.
bool image_is_intact(const ConfigImage& image);

// The image the panel holds: set after a successful read or write, forgotten (zero) when unknown.
// While reference_valid is false the panel's contents are unknown and a write sends the whole
// image; a failed write clears the flag and leaves the bytes.
extern bool reference_valid;
void set_reference_image(const ConfigImage& image);
void forget_reference_image();
