// flsh_reader.h - the firmware file (.flsh) reader: Intel HEX records as text, then the `?`
// version, `+` product id and `=` expected CRC lines. Reads the file once into memory, checks
// every record, hands the records out for programming chunks and builds the flash image.
// No Qt; used under the engine's lock.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The image stands for the program flash 0x9D000000-0x9D4FFFFF; records from 0x9FC00000 up
// (boot flash, configuration words) are sent but stay out of the image.
constexpr std::uint32_t flsh_image_base = 0x9D000000;
constexpr std::uint32_t flsh_image_size = 0x500000;
constexpr std::uint32_t flsh_boot_flash_base = 0x9FC00000;
constexpr std::uintmax_t flsh_file_size_limit = 64 * 1024 * 1024;

enum class FlshLoadStatus {
    loaded,
    cannot_open,             // missing, unreadable or a folder (reason: the system's text)
    too_large,               // over flsh_file_size_limit
    bad_record,              // a `:` line that is not a well-formed record (line)
    address_out_of_range,    // data below the boot flash but outside the image (line, address)
    first_line_not_record,   // programming would end before its first chunk (line 1)
    bad_crc_line,            // a `=` line without 4 hexadecimal digits (line), or none (line 0)
    no_data_records,         // no data record inside the image
};

struct FlshLoadResult {
    FlshLoadStatus status = FlshLoadStatus::loaded;
    std::size_t line = 0;        // 1-based; 0 when the reason has no line
    std::uint32_t address = 0;   // for address_out_of_range
    std::string reason;          // for cannot_open

    bool loaded() const { return status == FlshLoadStatus::loaded; }
};

// The verify command's range and the image's CRC over it.
struct FlshImageRange {
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    std::uint16_t crc = 0;
};

class CFlshReader {
public:
    // Forgets the file that was loaded, then reads and checks the new one; a refused file leaves
    // the reader without a file.
    FlshLoadResult Load(const std::filesystem::path& path);
    // Appends the next line's record bytes (count byte to checksum) and returns their number; a
    // `=` line sets the expected CRC; any other line, and the end of the file, give 0.
    std::size_t ReadRecord(std::vector<std::uint8_t>& bytes);
    // Bytes of the record at the current line without reading it; 0 when it is not a record.
    std::size_t NextRecordSize() const;
    // Appends the bytes of the hexadecimal digit pairs of a checked record's text.
    static std::size_t HexTextToBytes(std::string_view text, std::vector<std::uint8_t>& bytes);
    bool Rewind();
    // Builds the image from the leading records; false without a file.
    bool BuildImageCrc(FlshImageRange& range);
    void Close();

    bool is_open() const { return open_; }
    const std::filesystem::path& path() const { return path_; }
    const std::string& version_text() const { return version_text_; }
    int product_id() const { return product_id_; }
    std::uint16_t expected_crc() const { return expected_crc_; }
    int line_count() const { return static_cast<int>(lines_.size()); }
    int records_read() const { return records_read_; }
    std::span<const std::uint8_t> image() const { return image_; }

private:
    struct Line {
        std::string text;           // without the line end; one CR before the LF is dropped
        bool ended_by_lf = false;
    };

    FlshLoadResult scan();
    void take_info_line(const Line& line);

    std::vector<Line> lines_;
    std::size_t position_ = 0;
    bool open_ = false;
    std::filesystem::path path_;
    std::string version_text_ = "unknown";
    int product_id_ = 1;
    std::uint16_t expected_crc_ = 0;
    int records_read_ = 0;
    std::vector<std::uint8_t> image_;   // allocated by the first image build
};
