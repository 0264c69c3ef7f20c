// The firmware file reader: what a load takes from a file, what it refuses and why, and the image
// range and CRC it builds.
#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

#include "support/temp_program_folder.h"
#include "updater/core/flsh_reader.h"
#include "updater/firmware_fixtures.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

// Version, product and CRC lines appended after the records. Files built with this trailer load
// even though their records do not sum to 0x1234, so Load only parses the `=` value and does not
// compare it with the image.
const std::vector<std::string> trailer = {"?V1.00", "+1", "=1234"};

// Each test gets a fresh temporary folder and reader. Tests that load several files through the
// one reader use this to check that a later load keeps nothing from an earlier one.
class FlshReaderTest : public testing::Test {
protected:
    FlshLoadResult load_lines(const std::vector<std::string>& lines)
    {
        // The lines are joined with LF, written as file.flsh in the test's folder, and then loaded
        // from that path.
        return reader.Load(folder.write("file.flsh", flsh_text(lines)));
    }
    FlshImageRange image_range()
    {
        FlshImageRange range;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a void function. A failure
        // is still recorded, and the range comes back as BuildImageCrc left it.
        EXPECT_TRUE(reader.BuildImageCrc(range));
        return range;
    }

    TempProgramFolder folder;
    CFlshReader reader;
};

TEST_F(FlshReaderTest, LoadsTheGoldenFile)
{
    ASSERT_TRUE(reader.Load(golden_file()).loaded());
    EXPECT_EQ(reader.version_text(), "V2.10\n");
    EXPECT_EQ(reader.product_id(), 1);
    EXPECT_EQ(reader.expected_crc(), 0x513D);
    EXPECT_EQ(reader.line_count(), 6);
    EXPECT_EQ(reader.path(), golden_file());

    // ReadRecord appends the binary bytes of the next record and returns their count: count byte,
    // two address bytes, type, data, checksum. A type 04 record with 2 data bytes gives 7, a data
    // record with 16 bytes gives 21, and EOF gives 5. That totals 33.
    Bytes records;
    EXPECT_EQ(reader.ReadRecord(records), 7u);
    EXPECT_EQ(reader.ReadRecord(records), 21u);
    EXPECT_EQ(reader.ReadRecord(records), 5u);
    EXPECT_EQ(reader.ReadRecord(records), 0u) << "the version line is not a record";
    EXPECT_EQ(reader.records_read(), 3);
    EXPECT_EQ(records.size(), 33u);

    // The 16 data bytes under linear base 0x1D00 appear at 0x9D000000, and the computed CRC equals
    // the file's `=` value.
    const FlshImageRange range = image_range();
    EXPECT_EQ(range.start, 0x9D000000u);
    EXPECT_EQ(range.length, 0x10u);
    EXPECT_EQ(range.crc, 0x513D);
}

// Rewind fails with no file loaded. After a load it clears records_read, and the next reads return
// the same records byte for byte.
TEST_F(FlshReaderTest, RewindStartsTheRecordsOver)
{
    EXPECT_FALSE(reader.Rewind()) << "no file yet";
    ASSERT_TRUE(reader.Load(golden_file()).loaded());
    Bytes first, again;
    reader.ReadRecord(first);
    reader.ReadRecord(first);
    ASSERT_TRUE(reader.Rewind());
    EXPECT_EQ(reader.records_read(), 0);
    reader.ReadRecord(again);
    reader.ReadRecord(again);
    EXPECT_EQ(first, again);
}

TEST_F(FlshReaderTest, ExpectedCrcIsKnownStraightAfterLoad)
{
    // With 21 or 22 records the `=` line falls where no programming chunk reads it.
    for (const std::size_t records : {21u, 22u}) {
        SCOPED_TRACE(records);
        // The `=` line is file line count+5, so 26 or 27. Lower-case hex digits ("0c0d") are
        // accepted too.
        ASSERT_TRUE(load_lines(record_lines(records, 16) + std::vector<std::string>{"?V1", "+1", "=BEEF"}).loaded());
        EXPECT_EQ(reader.expected_crc(), 0xBEEF);
        ASSERT_TRUE(load_lines(record_lines(records, 16) + std::vector<std::string>{"?V1", "+1", "=0c0d"}).loaded());
        EXPECT_EQ(reader.expected_crc(), 0x0C0D) << "a second file gives its own value";
    }
}

TEST_F(FlshReaderTest, VersionTextKeepsTenCharactersAndItsLineFeed)
{
    struct Case {
        const char* name;
        std::vector<std::string> info;
        const char* version;
    };
    // A version shorter than ten characters keeps its line feed ("V2.10\n" is six characters). A
    // longer one is cut to its first ten, with no line feed. A missing `?` line gives "unknown".
    const Case cases[] = {
        {"five characters and the line feed", {"?V2.10", "=1234"}, "V2.10\n"},
        {"twelve characters: the first ten", {"?ABCDEFGHIJKL", "=1234"}, "ABCDEFGHIJ"},
        {"no version line", {"=1234"}, "unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(load_lines(record_lines(1, 16) + c.info).loaded());
        EXPECT_EQ(reader.version_text(), c.version);
    }
    // The second load has no `?` line and must not inherit "V2.10\n" from the first.
    ASSERT_TRUE(load_lines(record_lines(1, 16) + std::vector<std::string>{"?V2.10", "=1234"}).loaded());
    ASSERT_TRUE(load_lines(record_lines(1, 16) + std::vector<std::string>{"=1234"}).loaded());
    EXPECT_EQ(reader.version_text(), "unknown") << "a file without `?` after one with it";
}

TEST_F(FlshReaderTest, ProductLineIsReadAsDecimal)
{
    struct Case {
        const char* line;
        int product;
    };
    // Each case loads a new file through the same reader. The "+abc" case follows "+-3" yet
    // expects 1, so every load starts the product from 1 and keeps it when the line is unreadable,
    // overflows or is empty.
    const Case cases[] = {
        {"+2", 2}, {"+200", 200}, {"+ 7", 7}, {"+-3", -3},
        {"+abc", 1},            // unreadable: stays as it was
        {"+99999999999", 1},    // does not fit an int
        {"+", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(load_lines(record_lines(1, 16) + std::vector<std::string>{"?V", c.line, "=1234"}).loaded());
        EXPECT_EQ(reader.product_id(), c.product);
    }
}

TEST_F(FlshReaderTest, ImageRangeFollowsTheDataRecords)
{
    struct Case {
        const char* name;
        std::vector<std::string> records;
        std::uint32_t start;
        std::uint32_t length;
    };
    // Worked first case: 0x1D00 base plus 0x0002 gives the lowest byte 0x1D000002. Two bytes at
    // 0x00FF reach 0x1D000100. The range then starts at 0x9D000000 with length 0x102. In the third
    // case, data under bases 0x1FC0 and 0x9FC0 add nothing, so only the first 8 bytes count.
    const Case cases[] = {
        {"lowest 0x1D000002, end 0x1D000101: rounded to 0x9D000000 + 0x102",
         {linear_base(0x1D00), hex_record(0x0002, 0, {1, 2}), hex_record(0x00FF, 0, {3, 4})}, 0x9D000000, 0x102},
        {"physical and KSEG0 addresses land on the same place",
         {linear_base(0x9D00), hex_record(0x0010, 0, counting_bytes(16))}, 0x9D000010, 0x10},
        {"boot flash and configuration words stay out of the range",
         {linear_base(0x1D00), hex_record(0x0000, 0, counting_bytes(8)), linear_base(0x1FC0),
          hex_record(0x0000, 0, counting_bytes(16)), linear_base(0x9FC0), hex_record(0x2FF0, 0, {0xAA})},
         0x9D000000, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(load_lines(c.records + trailer).loaded());
        const FlshImageRange range = image_range();
        EXPECT_EQ(range.start, c.start);
        EXPECT_EQ(range.length, c.length);
    }
}

TEST_F(FlshReaderTest, PhysicalAndKseg0FilesGiveTheSameImage)
{
    // The same 16 bytes (9 to 24) at offset 0x100, once under physical base 0x1D00 and once under
    // 0x9D00.
    ASSERT_TRUE(load_lines(std::vector<std::string>{linear_base(0x1D00), hex_record(0x0100, 0, counting_bytes(16, 9))} + trailer).loaded());
    const FlshImageRange physical = image_range();
    const Bytes physical_image(reader.image().begin(), reader.image().end());
    ASSERT_TRUE(load_lines(std::vector<std::string>{linear_base(0x9D00), hex_record(0x0100, 0, counting_bytes(16, 9))} + trailer).loaded());
    const FlshImageRange kseg0 = image_range();
    EXPECT_EQ(physical.crc, kseg0.crc);
    EXPECT_EQ(physical_image, Bytes(reader.image().begin(), reader.image().end()));
    // image() is indexed by offset from the image's base, so the first byte sits at index 0x100.
    // The byte just before it was never written.
    EXPECT_EQ(reader.image()[0x100], 9);
    EXPECT_EQ(reader.image()[0xFF], 0xFF) << "unwritten flash reads erased";
}

TEST_F(FlshReaderTest, CrlfAndLfGiveTheSameRecords)
{
    const std::filesystem::path crlf = fixture("objcopy_64k.flsh");
    std::string text = read_file_bytes(crlf);
    ASSERT_NE(text.find("\r\n"), std::string::npos) << "objcopy writes CR LF";
    // Stripping every CR gives an LF-only copy of the same records, for comparison.
    std::erase(text, '\r');
    const std::filesystem::path lf = folder.write("lf.flsh", text);

    auto all_records = [this](const std::filesystem::path& path) {
        EXPECT_TRUE(reader.Load(path).loaded());
        Bytes bytes;
        // NextRecordSize reaches 0 at the first line that is not a record, so this reads every
        // record and none of the text lines.
        while (reader.NextRecordSize() > 0)
            reader.ReadRecord(bytes);
        return bytes;
    };
    const Bytes from_crlf = all_records(crlf);
    EXPECT_EQ(reader.version_text(), "OBJ-64K\n");
    EXPECT_EQ(from_crlf, all_records(lf));
    // 64 KiB in 16-byte records is 4096 records of 21 bytes. A type 04 record (7), a type 05
    // record with 4 data bytes (9) and EOF (5) come on top.
    EXPECT_EQ(from_crlf.size(), 4096u * 21 + 7 + 9 + 5) << "64 KiB in 16-byte records, 04, 05 and EOF";
}

TEST_F(FlshReaderTest, ToolWrittenFilesCarryTheirCrc)
{
    // Each tool-written file must hold a `=` value equal to the CRC the reader computes over the
    // image, including the file whose records carry 255 data bytes.
    for (const char* name : {"objcopy_64k.flsh", "srec_16.flsh", "srec_32.flsh", "srec_255.flsh"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(reader.Load(fixture(name)).loaded());
        const std::uint16_t from_srec_cat = reader.expected_crc();
        const FlshImageRange range = image_range();
        EXPECT_EQ(range.start, 0x9D000000u);
        EXPECT_EQ(range.crc, from_srec_cat) << "whole lines of 255-byte records are imaged too";
    }
}

// line is the 1-based file line of the fault, or 0 when the fault belongs to no single line.
// address is the refused address, in the 0x9D... form, for address_out_of_range, and 0 otherwise.
struct RefusedCase {
    const char* name;
    std::vector<std::string> lines;
    FlshLoadStatus status;
    std::size_t line;
    std::uint32_t address = 0;
};

TEST_F(FlshReaderTest, RefusesDamagedFilesWithReasonAndLine)
{
    const std::string good = hex_record(0x0000, 0, counting_bytes(16));
    std::string bad_checksum = good;
    // Flipping the last hex digit changes only the checksum, so the byte sum is no longer 0.
    bad_checksum.back() = bad_checksum.back() == '0' ? '1' : '0';
    std::string bad_count = good;
    // Index 2 is the second digit of the count byte, which turns ":10..." into ":11...".
    bad_count[2] = '1';   // count 0x11 for 16 data bytes
    // The first nine characters of a record are ':', count, address and type, so substr(9) keeps
    // good's data and checksum behind a broken count. The address cases mark the image's edges.
    // 0x1CFF base plus 0xFFF0 is refused as 0x9CFFFFF0, and 0x9D500000 itself is refused. The
    // record at 0x9D4FFFF8 starts inside but its 16 bytes run past 0x9D500000.
    const RefusedCase cases[] = {
        {"odd number of digits", {linear_base(0x1D00), good + "0"}, FlshLoadStatus::bad_record, 2},
        {"a character that is not hexadecimal", {linear_base(0x1D00), ":G1000000" + good.substr(9)},
         FlshLoadStatus::bad_record, 2},
        {"fewer than 5 bytes", {linear_base(0x1D00), ":00000001"}, FlshLoadStatus::bad_record, 2},
        {"count byte unlike the data", {linear_base(0x1D00), bad_count}, FlshLoadStatus::bad_record, 2},
        {"checksum sum not 0", {linear_base(0x1D00), bad_checksum}, FlshLoadStatus::bad_record, 2},
        {"type 04 with 3 data bytes", {hex_record(0, 0x04, {0x1D, 0, 0})}, FlshLoadStatus::bad_record, 1},
        {"type 02 with 1 data byte", {linear_base(0x1D00), good, hex_record(0, 0x02, {0x10})},
         FlshLoadStatus::bad_record, 3},
        {"first line not a record", {"?V1", linear_base(0x1D00), good}, FlshLoadStatus::first_line_not_record, 1},
        {"record below the image", {linear_base(0x1CFF), hex_record(0xFFF0, 0, counting_bytes(16))},
         FlshLoadStatus::address_out_of_range, 2, 0x9CFFFFF0},
        {"record crossing the image's end", {linear_base(0x1D4F), hex_record(0xFFF8, 0, counting_bytes(16))},
         FlshLoadStatus::address_out_of_range, 2, 0x9D4FFFF8},
        {"record past the image", {linear_base(0x1D50), hex_record(0x0000, 0, counting_bytes(16))},
         FlshLoadStatus::address_out_of_range, 2, 0x9D500000},
        {"only the EOF record", {":00000001FF"}, FlshLoadStatus::no_data_records, 0},
        {"only boot-flash data", {linear_base(0x1FC0), good, ":00000001FF"}, FlshLoadStatus::no_data_records, 0},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FlshLoadResult result = load_lines(c.lines + trailer);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.line, c.line);
        EXPECT_EQ(result.address, c.address);
        // Every refusal leaves the reader closed, so nothing from the bad file can be read or
        // rewound.
        EXPECT_FALSE(reader.is_open());
        EXPECT_FALSE(reader.Rewind());
    }
}

TEST_F(FlshReaderTest, RefusesAFileWithoutAUsableCrcLine)
{
    const RefusedCase cases[] = {
        {"no `=` line", record_lines(1, 16) + std::vector<std::string>{"?V1", "+1"}, FlshLoadStatus::bad_crc_line, 0},
        {"`=` without 4 digits", record_lines(1, 16) + std::vector<std::string>{"?V1", "=12"}, FlshLoadStatus::bad_crc_line, 5},
        {"`=` with a non-digit", record_lines(1, 16) + std::vector<std::string>{"=12x4"}, FlshLoadStatus::bad_crc_line, 4},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FlshLoadResult result = load_lines(c.lines);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.line, c.line);
    }
}

TEST_F(FlshReaderTest, SegmentBaseIsSixteenTimesTheValue)
{
    const std::string text = read_file_bytes(fixture("segment_16.flsh"));
    // rfind with position 0 tests only whether the text starts with the segment record.
    ASSERT_EQ(text.rfind(":020000021000EC", 0), 0u) << "objcopy's segment record for 0x1FFF8";
    const FlshLoadResult result = reader.Load(fixture("segment_16.flsh"));
    EXPECT_EQ(result.status, FlshLoadStatus::address_out_of_range);
    EXPECT_EQ(result.line, 2u);
    // The segment value 0x1000 times sixteen is 0x10000. Adding the record address 0xFFF8 gives
    // 0x1FFF8, which is refused in its 0x8001FFF8 form because it lies below the image.
    EXPECT_EQ(result.address, 0x8001FFF8u);
}

TEST_F(FlshReaderTest, RefusesWhatCannotBeOpenedOrIsTooLarge)
{
    EXPECT_EQ(reader.Load(folder.path() / "missing.flsh").status, FlshLoadStatus::cannot_open);
    const FlshLoadResult folder_result = reader.Load(folder.path());
    EXPECT_EQ(folder_result.status, FlshLoadStatus::cannot_open);
    // reason carries the system's message for the failed open.
    EXPECT_EQ(folder_result.reason, "Is a directory");

    const std::filesystem::path large = folder.write("large.flsh", flsh_text(record_lines(1, 16) + trailer));
    // truncate extends the file with zero bytes to one byte over the limit, so the size alone is
    // what refuses a file that otherwise loads.
    ASSERT_EQ(::truncate(large.c_str(), static_cast<off_t>(flsh_file_size_limit + 1)), 0);
    EXPECT_EQ(reader.Load(large).status, FlshLoadStatus::too_large);
}

TEST_F(FlshReaderTest, ARefusedFileLeavesNoFileBehind)
{
    // A refused load after a good one drops the good file as well: path, open state and image CRC
    // all go.
    ASSERT_TRUE(reader.Load(golden_file()).loaded());
    EXPECT_FALSE(load_lines({"?V1"}).loaded());
    EXPECT_FALSE(reader.is_open());
    EXPECT_TRUE(reader.path().empty());
    FlshImageRange range;
    EXPECT_FALSE(reader.BuildImageCrc(range));
}
} // namespace
