// Configuration image: the fresh image's bytes, the directory, pack and unpack round trips, the
// format gates, hostile directories, the intact test and the reference image.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "image/config_image.h"
#include "image/crc16.h"
#include "support/configuration_state.h"
#include "support/image_builder.h"
#include "support/recording_hooks.h"
#include "support/recording_reporter.h"
#include "support/sha256.h"

namespace {

// Copies count raw bytes of the image starting at byte from.
std::vector<std::uint8_t> image_slice(const ConfigImage& image, std::size_t from, std::size_t count)
{
    const auto b = bytes_of(image);
    return {b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

// Every section structure gets its own byte (its position in the directory, plus a base); the
// extra blocks get two more.
void pattern_structures(std::uint8_t base)
{
    std::uint8_t value = base;
    for (const ImageSection& s : image_sections()) std::memset(s.structure.data(), value++, s.structure.size());
    // base + 100 and base + 101 lie above the 28 section values base..base + 27, so no extra block
    // shares a section's byte.
    std::memset(thermostats, base + 100, sizeof thermostats);
    std::memset(&camera_paths, base + 101, sizeof camera_paths);
}

bool all_bytes(std::span<const std::uint8_t> bytes, std::uint8_t value)
{
    return std::all_of(bytes.begin(), bytes.end(), [value](std::uint8_t b) { return b == value; });
}

// Used only to label SCOPED_TRACE output.
std::string structure_name(std::size_t i) { return std::string(image_sections()[i].label); }

class ConfigImageTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so every test gets its own state and reporter.
    ConfigurationState state;
    RecordingReporter reporter;
};

} // namespace

TEST_F(ConfigImageTest, FreshPackGivesTheGoldenImage)
{
    // The return value is the packed length; 52412 is the whole image.
    ASSERT_EQ(pack_config_image(), 52412);
    // Bytes 0..3 hold the length little-endian (0xCCBC = 52412); byte 4 is the format version 0x12
    // = 18.
    EXPECT_EQ(image_slice(config_image, 0, 14),
              (std::vector<std::uint8_t>{0xBC, 0xCC, 0x00, 0x00, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(image_slice(config_image, 14, 14),   // entry 1
              (std::vector<std::uint8_t>{0x49, 0x4E, 0x50, 0x55, 0x54, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x1F, 0x00, 0x00}));
    // Entries are 14 bytes each from offset 14, so entry 28 starts at 14 + 27 × 14 = 392.
    EXPECT_EQ(image_slice(config_image, 392, 14),  // entry 28
              (std::vector<std::uint8_t>{0x57, 0x49, 0x46, 0x49, 0x00, 0x00, 0x00, 0x00, 0x73, 0xC4, 0x57, 0x00, 0x00, 0x00}));
    // The entry count 0x1C sits at byte 52406 and the CRC at 52408..52409, little-endian.
    EXPECT_EQ(image_slice(config_image, 52404, 8),  // entry count 28, CRC 0x5D39
              (std::vector<std::uint8_t>{0x00, 0x00, 0x1C, 0x00, 0x39, 0x5D, 0x00, 0x00}));
    EXPECT_EQ(sha256_hex(bytes_of(config_image)), "2bc8a187cce5997602f9a57e838881b007755ab70d9cfe5b89737944921115d0");
    // A fresh pack reports no status.
    EXPECT_TRUE(reporter.statuses().empty());
}

TEST_F(ConfigImageTest, PackWritesTheOwnDirectoryAndExtraBlocks)
{
    pattern_structures(1);
    ASSERT_EQ(pack_config_image(), 52412);
    EXPECT_EQ(read_le32(config_image.length), 52412u);
    EXPECT_EQ(config_image.format_version, 18);
    EXPECT_EQ(config_image.entry_count, 28);
    for (std::size_t i = 0; i < own_directory.size(); ++i) {
        SCOPED_TRACE(own_directory[i].label);
        const SectionEntry& e = config_image.directory[i];
        // Labels compare up to the first NUL within 8 bytes, so an 8-character label without a NUL
        // still compares.
        EXPECT_EQ(std::string(e.label, strnlen(e.label, 8)), own_directory[i].label);
        EXPECT_EQ(read_le16(e.data_offset), own_directory[i].data_offset);
        EXPECT_EQ(read_le16(e.size), own_directory[i].size);
        // With base 1, directory index i carries byte 1 + i at its offset in data.
        EXPECT_TRUE(all_bytes(std::span(config_image.data + own_directory[i].data_offset, own_directory[i].size),
                              static_cast<std::uint8_t>(1 + i)));
    }
    EXPECT_TRUE(all_bytes(config_image.thermostats, 101));
    EXPECT_TRUE(all_bytes(config_image.camera_paths, 102));
    // The CRC covers the first 52408 bytes, everything before the CRC field itself.
    EXPECT_EQ(read_le16(config_image.crc), crc16(std::span(bytes_of(config_image)).first(52408)));
}

TEST_F(ConfigImageTest, PackKeepsGapsAndUnwrittenStretchesUnderTheCrc)
{
    // Filling with 0xAA first shows which bytes pack leaves untouched.
    std::memset(&config_image, 0xAA, sizeof config_image);
    ASSERT_EQ(pack_config_image(), 52412);
    const auto b = bytes_of(config_image);
    struct Stretch { const char* name; std::size_t offset, size; };
    // Section data starts at 406 = 14 + 28 × 14; the stretch names give the offsets each value is
    // built from.
    const Stretch kept[] = {
        {"panel versions and header gaps", 5, 9},
        {"bytes 12-13 of entry 1", 14 + 12, 2},
        {"gap after INPUT", 406 + 8064, 8},
        {"gap after WIFI and before thermostats", 406 + 50291 + 87, 50806 - (406 + 50291 + 87)},
        {"after thermostats", 51094, 16},
        {"after camera paths", 51626, 780},
        {"after the count", 52407, 1},
        {"after the CRC", 52410, 2},
    };
    for (const Stretch& s : kept) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(all_bytes(b.subspan(s.offset, s.size), 0xAA));
    }
    // The CRC is computed over the kept 0xAA bytes as well.
    EXPECT_EQ(read_le16(config_image.crc), crc16(b.first(52408)));
}

TEST_F(ConfigImageTest, PackClearUnpackRestoresEverything)
{
    pattern_structures(1);
    ASSERT_EQ(pack_config_image(), 52412);
    const ConfigImage packed = config_image;
    // The reset also changes config_image, so the packed copy is put back before unpacking.
    reset_configuration_globals();
    config_image = packed;
    ASSERT_TRUE(unpack_config_image());
    for (std::size_t i = 0; i < image_sections().size(); ++i) {
        SCOPED_TRACE(structure_name(i));
        const ImageSection& s = image_sections()[i];
        // DEV travels with 200 bytes; the last 4 of the module table stay as they were.
        EXPECT_TRUE(all_bytes(s.structure.first(s.size), static_cast<std::uint8_t>(1 + i)));
        // Bytes past the section size must stay 0 as the reset left them, showing that unpack
        // writes no more than the section size.
        EXPECT_TRUE(all_bytes(s.structure.subspan(s.size), 0));
    }
    EXPECT_TRUE(all_bytes(bytes_of(thermostats), 101));
    EXPECT_TRUE(all_bytes(bytes_of(camera_paths), 102));
}

TEST_F(ConfigImageTest, ForeignModuleSectionOf204BytesFillsTheWholeTable)
{
    // Entry 14 labelled DEV points at 18891 with 204 bytes instead of the own image's 200, and all
    // 204 bytes land in the table.
    config_image = ImageBuilder::own().entry(14, "DEV", 18891, 204).fill_data(18891, 204, 0x3C).image();
    ASSERT_TRUE(unpack_config_image());
    EXPECT_TRUE(all_bytes(bytes_of(stored_module_table), 0x3C));
}

TEST_F(ConfigImageTest, PackRunsCollectFirstAndNeverTouchesTheReference)
{
    // Records the hooks that run while it is alive.
    RecordingHooks hooks;
    std::memset(&reference_image, 0x77, sizeof reference_image);
    std::memset(&config_image, 0x55, sizeof config_image);
    pack_config_image();
    // Only the collect hook runs; pack runs no show hook.
    EXPECT_EQ(hooks.events, std::vector<std::string>{"collect"});
    // Pack must not write the reference image, so its 0x77 bytes survive.
    EXPECT_TRUE(all_bytes(bytes_of(reference_image), 0x77));
}

TEST_F(ConfigImageTest, FormatGatesDecideMissingSectionsAndExtraBlocks)
{
    struct GateCase {
        const char* name;
        std::int8_t format;
        int drop;            // directory index left out (26 KEM1, 27 WIFI), -1 none
        bool result;
        bool intercom_loaded, net_loaded, thermostats_loaded, cameras_loaded;
    };
    const GateCase cases[] = {
        {"11 without KEM1 succeeds", 11, 26, true, false, true, false, false},
        {"12 without KEM1 fails, WIFI not loaded", 12, 26, false, false, false, false, false},
        {"14 without WIFI succeeds, no extra block", 14, 27, true, true, false, false, false},
        {"15 complete: thermostats only", 15, -1, true, true, true, true, false},
        {"17 complete: thermostats only", 17, -1, true, true, true, true, false},
        {"18 complete: both blocks", 18, -1, true, true, true, true, true},
        {"0xFF counts as old: no block, WIFI optional", -1, 27, true, true, false, false, false},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset_configuration_globals();
        ImageBuilder b = ImageBuilder::own(c.format);
        for (std::size_t i = 0; i < own_directory.size(); ++i)
            b.fill_data(own_directory[i].data_offset, own_directory[i].size, static_cast<std::uint8_t>(1 + i));
        // The thermostats block is 288 bytes at 50806 (ending at 51094) and the camera paths 516
        // bytes at 51110 (ending at 51626).
        b.fill(50806, 288, 0xD1).fill(51110, 516, 0xD2);
        // Rewriting the entry as GONE with size 0 leaves the looked-up label absent.
        if (c.drop >= 0) b.entry(static_cast<std::size_t>(c.drop), "GONE", 0, 0);
        config_image = b.image();
        EXPECT_EQ(unpack_config_image(), c.result);
        EXPECT_TRUE(all_bytes(bytes_of(hub_config), 26));   // loaded before the gate in every row
        // Index 26 carries byte 27 and index 27 byte 28, so intercom_settings is loaded from KEM1
        // and net_module_settings from WIFI.
        EXPECT_EQ(all_bytes(bytes_of(intercom_settings), 27), c.intercom_loaded);
        EXPECT_EQ(all_bytes(bytes_of(net_module_settings), 28), c.net_loaded);
        EXPECT_EQ(all_bytes(bytes_of(thermostats), 0xD1), c.thermostats_loaded);
        EXPECT_EQ(all_bytes(bytes_of(camera_paths), 0xD2), c.cameras_loaded);
    }
}

TEST_F(ConfigImageTest, HostileDirectoriesStayInsideImageAndStructures)
{
    struct DirCase {
        const char* name;
        std::int8_t format;
        std::function<void(ImageBuilder&)> change;
        bool result;
        bool input_loaded, wifi_loaded;
        std::function<bool()> row_check;   // what the row is about
    };
    // For rows with nothing beyond the common checks.
    const auto always = [] { return true; };
    const DirCase cases[] = {
        {"reordered entries: found by label", 18,
         [](ImageBuilder& b) {
             // Writes the directory in reverse: entry i gets own row 27 - i.
             for (std::size_t i = 0; i < 28; ++i) {
                 const DirectoryRow& r = own_directory[27 - i];
                 b.entry(i, r.label, r.data_offset, r.size);
             }
         },
         true, true, true, always},
        {"other offsets: TEST read from where its entry points", 18,
         [](ImageBuilder& b) { b.entry(2, "TEST", 51300, 44).fill_data(51300, 44, 0x99); },
         true, true, true, [] { return all_bytes(bytes_of(test_settings), 0x99); }},
        {"entry past the image end counts as missing", 18,
         [](ImageBuilder& b) { b.entry(1, "OUT", 60000, 7168); },
         false, true, false, [] { return all_bytes(bytes_of(output_records), 0xEE); }},
        {"count 0: nothing found, no structure changed", 18, [](ImageBuilder& b) { b.entry_count(0); },
         false, false, false, [] { return all_bytes(bytes_of(output_records), 0xEE); }},
        {"count -1: nothing found", 18, [](ImageBuilder& b) { b.entry_count(-1); }, false, false, false, always},
        {"count 29: at most 28 searched", 18, [](ImageBuilder& b) { b.entry_count(29); }, true, true, true, always},
        {"count 127: at most 28 searched", 18, [](ImageBuilder& b) { b.entry_count(127); }, true, true, true, always},
        {"label without NUL matches nothing", 18, [](ImageBuilder& b) { b.entry(0, "INPUTXYZ", 0, 8064); },
         false, false, false, always},
        {"duplicate label: the first entry wins", 11,
         [](ImageBuilder& b) { b.entry(26, "TEST", 51300, 44).fill_data(51300, 44, 0x99); },
         true, true, true, [] { return all_bytes(bytes_of(test_settings), 3); }},
        {"larger section fills only its structure", 18,
         [](ImageBuilder& b) { b.entry(2, "TEST", 51300, 60).fill_data(51300, 60, 0x66); },
         true, true, true,
         [] { return all_bytes(bytes_of(test_settings), 0x66) && all_bytes(bytes_of(time_settings), 4); }},
        {"smaller section overwrites the first bytes only", 18,
         [](ImageBuilder& b) { b.entry(2, "TEST", 15248, 10).fill_data(15248, 10, 0x66); },
         true, true, true, [] {
             const auto t = bytes_of(test_settings);
             return all_bytes(t.first(10), 0x66) && all_bytes(t.subspan(10), 0xEE);
         }},
    };
    for (const DirCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset_configuration_globals();
        // Pre-filling with 0xEE means a structure that unpack does not write still reads 0xEE
        // afterwards.
        for (const ImageSection& s : image_sections()) std::memset(s.structure.data(), 0xEE, s.structure.size());
        ImageBuilder b = ImageBuilder::own(c.format);
        for (std::size_t i = 0; i < own_directory.size(); ++i)
            b.fill_data(own_directory[i].data_offset, own_directory[i].size, static_cast<std::uint8_t>(1 + i));
        b.fill(50806, 288, 0xD1);
        c.change(b);
        config_image = b.image();
        EXPECT_EQ(unpack_config_image(), c.result);
        // INPUT is directory index 0, so a load gives byte 1; WIFI at index 27 gives 28.
        EXPECT_EQ(all_bytes(bytes_of(input_records), 1), c.input_loaded);
        EXPECT_EQ(all_bytes(bytes_of(net_module_settings), 28), c.wifi_loaded);
        // The extra blocks follow the format whatever the directory says.
        EXPECT_EQ(all_bytes(bytes_of(thermostats), 0xD1), c.format >= 15);
        EXPECT_TRUE(c.row_check());
    }
}

TEST_F(ConfigImageTest, IntactTestBoundsTheLengthAndChecksTheCrc)
{
    struct IntactCase { const char* name; std::uint32_t length; bool flip_crc_bit; bool intact; };
    const IntactCase cases[] = {
        {"L 0 with zero CRC is damaged", 0, false, false},
        {"L 4 with zero CRC is damaged", 4, false, false},
        {"L 5: the CRC of the first byte decides", 5, false, true},
        {"L 52412", 52412, false, true},
        {"L 52413 is damaged", 52413, false, false},
        {"one flipped CRC bit", 52412, true, false},
    };
    for (const IntactCase& c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuilder b = ImageBuilder::own().length(c.length).fill_data(100, 50, 0x42);
        // L 0 and L 4 get CRC 0 instead of a computed one; both must be refused whatever the CRC
        // says.
        if (c.length == 0 || c.length == 4) b.crc(0);
        else b.fix_crc();
        ConfigImage image = b.image();
        // Flips bit 4 of the CRC's high byte.
        if (c.flip_crc_bit) image.crc[1] ^= 0x10;
        EXPECT_EQ(image_is_intact(image), c.intact);
    }
    ConfigImage wrong_first_byte_crc = ImageBuilder::own().length(5).crc(0).image();   // CRC of 0xBC... is not 0
    EXPECT_FALSE(image_is_intact(wrong_first_byte_crc));
}

TEST_F(ConfigImageTest, DirectoryRefusesAFullOrHostileCount)
{
    // 28 fills the directory and 29 lies beyond it; negative counts come from the signed count
    // byte. None of them may change any byte of the image.
    for (const int count : {28, 29, -1, -128}) {
        SCOPED_TRACE(count);
        config_image.entry_count = static_cast<std::int8_t>(count);
        const ConfigImage before = config_image;
        EXPECT_FALSE(add_image_section("EXTRA", 4));
        // Compared byte for byte, so even a partly written entry would fail.
        EXPECT_EQ(std::memcmp(&before, &config_image, sizeof before), 0);
    }
}

TEST_F(ConfigImageTest, AddingWritesTheWholeLabelFieldAndChainsOffsets)
{
    std::memset(&config_image, 0xAA, sizeof config_image);
    // An empty directory in an image whose other bytes are 0xAA.
    config_image.entry_count = 0;
    ASSERT_TRUE(add_image_section("AB", 10));
    ASSERT_TRUE(add_image_section("CDE", 4));
    // The whole 8-byte label field is zero-padded over the 0xAA and the reserved bytes stay 0xAA;
    // the second offset 18 is the first offset 0 plus its size 10 plus 8.
    EXPECT_EQ(image_slice(config_image, 14, 28),
              (std::vector<std::uint8_t>{'A', 'B', 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0xAA, 0xAA,
                                         'C', 'D', 'E', 0, 0, 0, 0, 0, 18, 0, 4, 0, 0xAA, 0xAA}));
    EXPECT_EQ(config_image.entry_count, 2);
}

TEST_F(ConfigImageTest, ResetHeaderRebuildsDirectoryAndVersionsOnly)
{
    // Set before the reset, which writes them into the header.
    panel_software_version = 23;
    panel_hardware_version = 11;
    std::memset(&config_image, 0xAA, sizeof config_image);
    reset_image_header();
    // The expected image is the own header with these versions; the memsets below mark with 0xAA
    // each stretch the reset must leave alone.
    ConfigImage expected = ImageBuilder::own().versions(23, 11).image();
    std::memset(expected.reserved_6, 0xAA, 3);
    std::memset(expected.reserved_10, 0xAA, 4);
    for (SectionEntry& e : expected.directory) std::memset(e.reserved, 0xAA, 2);
    std::memset(expected.data, 0xAA, sizeof expected.data);
    std::memset(expected.thermostats, 0xAA, sizeof expected.thermostats);
    std::memset(expected.reserved_51094, 0xAA, sizeof expected.reserved_51094);
    std::memset(expected.camera_paths, 0xAA, sizeof expected.camera_paths);
    std::memset(expected.reserved_51626, 0xAA, sizeof expected.reserved_51626);
    std::memset(expected.reserved_52407, 0xAA, 1);
    std::memset(expected.crc, 0xAA, 2);
    std::memset(expected.reserved_52410, 0xAA, 2);
    EXPECT_EQ(bytes_of_image(config_image), bytes_of_image(expected));
}

TEST_F(ConfigImageTest, StoreRefusesMissingLabelsAndShortSources)
{
    // After the reset the directory is the own one, whose TEST entry is 44 bytes.
    reset_image_header();
    const ConfigImage before = config_image;
    std::uint8_t small[4] = {1, 2, 3, 4};
    EXPECT_FALSE(store_section("TEST", small));   // the entry wants 44 bytes
    EXPECT_FALSE(store_section("NOPE", small));
    EXPECT_EQ(bytes_of_image(config_image), bytes_of_image(before));
    // Only the missing label is logged; the short source is refused without a log line.
    ASSERT_EQ(reporter.log_lines().size(), 1u);
    EXPECT_NE(reporter.log_lines()[0].find("Błąd: brak etykiety: NOPE"), std::string::npos);
}

TEST_F(ConfigImageTest, ReferenceRoutinesSetAndForget)
{
    const ConfigImage image = ImageBuilder::own().fill_data(0, 100, 0x31).image();
    set_reference_image(image);
    EXPECT_EQ(bytes_of_image(reference_image), bytes_of_image(image));
    // Forgetting sets every byte of the reference image to zero.
    forget_reference_image();
    EXPECT_TRUE(all_bytes(bytes_of(reference_image), 0));
}
