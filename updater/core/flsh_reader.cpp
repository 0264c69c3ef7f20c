// flsh_reader.cpp - reading, checking and imaging .flsh firmware files.
// A file is checked whole when it is loaded, so programming and the image build only ever see
// well-formed records whose data lies inside the image (or in the boot flash, which is skipped).
#include "updater/core/flsh_reader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "image/crc16.h"

namespace {
// Record types read from byte 3 of a record: data, segment base and linear base.
constexpr std::uint8_t record_data = 0x00;
constexpr std::uint8_t record_segment_base = 0x02;
constexpr std::uint8_t record_linear_base = 0x04;
// The version text keeps at most 10 characters, a trailing line feed included.
constexpr std::size_t version_text_limit = 10;

// -1 marks a non-hexadecimal character; parse_record and parse_crc check for it before any value
// is used.
int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A record's bytes when its text (after the colon) is well formed: hexadecimal pairs, at least
// count, address, type and checksum, a count byte that matches, a zero checksum sum, and two
// data bytes for the base-address types.
bool parse_record(std::string_view text, std::vector<std::uint8_t>& bytes)
{
    // After the colon at least 10 digits are needed: the count, two address bytes, the type and
    // the checksum.
    if (text.size() % 2 != 0 || text.size() < 10)
        return false;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return hex_digit(c) >= 0; }))
        return false;
    bytes.clear();
    CFlshReader::HexTextToBytes(text, bytes);
    // The count byte must equal the bytes beyond the five fixed ones: 16 data bytes make a 21-byte
    // record.
    if (bytes[0] != bytes.size() - 5)
        return false;
    // All bytes, the checksum included, must sum to a multiple of 256: 02 00 00 04 00 01 F9 sums
    // to 256.
    unsigned sum = 0;
    for (const std::uint8_t b : bytes)
        sum += b;
    if (sum % 256 != 0)
        return false;
    // Base records must carry exactly two data bytes, since base_value reads bytes 4 and 5.
    const bool base_record = bytes[3] == record_segment_base || bytes[3] == record_linear_base;
    return !base_record || bytes[0] == 2;
}

// The 4 hexadecimal digits that start the text, if they are there.
bool parse_crc(std::string_view text, std::uint16_t& crc)
{
    // Only the first four digits are read; anything after them is ignored.
    if (text.size() < 4)
        return false;
    unsigned value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const int digit = hex_digit(text[i]);
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    crc = static_cast<std::uint16_t>(value);
    return true;
}

// A decimal int after optional blanks and sign; false when none can be read or it does not fit.
bool parse_decimal(std::string_view text, int& value)
{
    // Blank or empty text returns false and leaves the value untouched.
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string_view::npos)
        return false;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    long long magnitude = 0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    // from_chars stops at the first non-digit, so "12abc" reads as 12; no digit at all returns
    // false.
    const auto [end, error] = std::from_chars(first, last, magnitude);
    if (error != std::errc{} || end == first)
        return false;
    const long long signed_value = negative ? -magnitude : magnitude;
    // The range is checked after the sign is applied, so -2147483648 fits.
    if (signed_value < std::numeric_limits<int>::min() || signed_value > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(signed_value);
    return true;
}

std::uint32_t record_address(const std::vector<std::uint8_t>& bytes)
{
    // The 16-bit record address, high byte first from bytes 1 and 2.
    return static_cast<std::uint32_t>(bytes[1] << 8 | bytes[2]);
}

std::uint32_t base_value(const std::vector<std::uint8_t>& bytes)
{
    return static_cast<std::uint32_t>(bytes[4] << 8 | bytes[5]);
}

// The segment and linear bases that records of type 02 and 04 set; any other type but data
// clears both.
struct AddressBases {
    std::uint32_t segment = 0;
    std::uint32_t linear = 0;

    void apply(const std::vector<std::uint8_t>& record)
    {
        switch (record[3]) {
        case record_data:
            break;
        case record_segment_base:
            // A segment base is multiplied by 16: 0x1000 gives 0x10000.
            segment = base_value(record) * 16;
            linear = 0;
            break;
        case record_linear_base:
            // A linear base fills the upper 16 bits: 0x1D00 gives 0x1D000000.
            linear = base_value(record) << 16;
            segment = 0;
            break;
        default:
            segment = 0;
            linear = 0;
            break;
        }
    }
    // The data record's address with bit 31 set, as the device's flash is addressed in KSEG0.
    std::uint32_t data_address(const std::vector<std::uint8_t>& record) const
    {
        // Example: linear base 0x1D000000 and record address 0x0100 give 0x1D000100, then
        // 0x9D000100 with bit 31 set.
        return (record_address(record) + segment + linear) | 0x80000000u;
    }
};

bool inside_image(std::uint32_t address, std::uint32_t count)
{
    // Summed in 64 bits so an address near the top cannot wrap round and pass the check.
    return address >= flsh_image_base && std::uint64_t{address} + count <= std::uint64_t{flsh_image_base} + flsh_image_size;
}

FlshLoadResult refused(FlshLoadStatus status, std::size_t line = 0, std::uint32_t address = 0)
{
    FlshLoadResult result;
    result.status = status;
    result.line = line;
    result.address = address;
    return result;
}

FlshLoadResult cannot_open(int error)
{
    FlshLoadResult result = refused(FlshLoadStatus::cannot_open);
    result.reason = std::strerror(error);
    return result;
}
} // namespace

FlshLoadResult CFlshReader::Load(const std::filesystem::path& path)
{
    // The previous file goes first, so a failed load leaves none open; product id and version fall
    // back to their defaults unless the file's info lines set them.
    Close();
    product_id_ = 1;
    version_text_ = "unknown";

    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return cannot_open(errno);
    struct stat info {};
    // Only regular files are read; a directory reports EISDIR, anything else EINVAL.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return cannot_open(error);
    }
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // An interrupted read is retried.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            return cannot_open(error);
        }
        if (got == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(got));
        // Checked after each chunk, so at most the limit plus one 64 KiB buffer is ever held.
        if (content.size() > flsh_file_size_limit) {
            ::close(fd);
            return refused(FlshLoadStatus::too_large);
        }
    }
    ::close(fd);

    std::size_t begin = 0;
    while (begin < content.size()) {
        // Lines split at LF with a trailing CR removed; a last line without LF is kept with
        // ended_by_lf false, and content ending in LF adds no empty line.
        const std::size_t lf = content.find('\n', begin);
        const std::size_t end = lf == std::string::npos ? content.size() : lf;
        Line line;
        line.text.assign(content, begin, end - begin);
        if (!line.text.empty() && line.text.back() == '\r')
            line.text.pop_back();
        line.ended_by_lf = lf != std::string::npos;
        lines_.push_back(std::move(line));
        begin = end + 1;
    }

    FlshLoadResult result = scan();
    // A refused file keeps no lines and open_ stays false from Close.
    if (!result.loaded()) {
        lines_.clear();
        return result;
    }
    // The reader opens only once the whole file passed scan, with reading from the start.
    open_ = true;
    path_ = path;
    position_ = 0;
    records_read_ = 0;
    return result;
}

FlshLoadResult CFlshReader::scan()
{
    if (lines_.empty() || lines_.front().text.empty() || lines_.front().text.front() != ':')
        return refused(FlshLoadStatus::first_line_not_record, 1);
    AddressBases bases;
    bool leading_records = true;   // the image build reads up to the first line that is not a record
    bool data_in_image = false;
    bool crc_line_seen = false;
    std::vector<std::uint8_t> record;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string& text = lines_[i].text;
        const std::size_t line_number = i + 1;
        if (!text.empty() && text.front() == ':') {
            if (!parse_record(std::string_view(text).substr(1), record))
                return refused(FlshLoadStatus::bad_record, line_number);
            if (record[3] == record_data) {
                const std::uint32_t address = bases.data_address(record);
                // Data at or above the boot flash base is skipped, unchecked against the image.
                if (address < flsh_boot_flash_base) {
                    if (!inside_image(address, record[0]))
                        return refused(FlshLoadStatus::address_out_of_range, line_number, address);
                    // Only non-empty data records before the first non-record line count, the same
                    // lines BuildImageCrc reads.
                    data_in_image = data_in_image || (leading_records && record[0] > 0);
                }
            }
            // Applied after the data check, so a base record affects only the records that follow
            // it.
            bases.apply(record);
            continue;
        }
        // Any non-record line ends the leading run of records.
        leading_records = false;
        if (!text.empty() && text.front() == '=') {
            // A later '=' line overwrites expected_crc_, so the last one wins.
            if (!parse_crc(std::string_view(text).substr(1), expected_crc_))
                return refused(FlshLoadStatus::bad_crc_line, line_number);
            crc_line_seen = true;
        }
        // Every non-record line goes through take_info_line, '=' lines included, which it ignores.
        take_info_line(lines_[i]);
    }
    if (!crc_line_seen)
        return refused(FlshLoadStatus::bad_crc_line);
    if (!data_in_image)
        return refused(FlshLoadStatus::no_data_records);
    return {};
}

void CFlshReader::take_info_line(const Line& line)
{
    if (line.text.empty())
        return;
    const std::string_view rest = std::string_view(line.text).substr(1);
    switch (line.text.front()) {
    case '?': {
        std::string version(rest);
        // Example: "?1.02" followed by LF gives "1.02\n", then cut to 10 characters.
        if (line.ended_by_lf)
            version += '\n';   // the line feed is part of the version text
        version_text_ = version.substr(0, version_text_limit);
        break;
    }
    case '+':
        // A line that does not parse leaves the product id as it was.
        parse_decimal(rest, product_id_);
        break;
    default:
        break;
    }
}

std::size_t CFlshReader::ReadRecord(std::vector<std::uint8_t>& bytes)
{
    // At the end, or when closed, nothing is consumed and 0 is returned.
    if (!open_ || position_ >= lines_.size())
        return 0;
    const std::string& text = lines_[position_++].text;
    // An empty line is consumed and gives 0, as any non-record line does.
    if (text.empty())
        return 0;
    const std::string_view rest = std::string_view(text).substr(1);
    if (text.front() == ':') {
        ++records_read_;
        // Bytes are appended to what the vector holds; the count is this record's bytes alone.
        return HexTextToBytes(rest, bytes);
    }
    // An '=' line met while reading refreshes expected_crc_.
    if (text.front() == '=')
        parse_crc(rest, expected_crc_);
    return 0;
}

std::size_t CFlshReader::NextRecordSize() const
{
    if (!open_ || position_ >= lines_.size())
        return 0;
    const std::string& text = lines_[position_].text;
    // The byte count of the next record without consuming it: a colon and 42 digits give 21.
    return !text.empty() && text.front() == ':' ? (text.size() - 1) / 2 : 0;
}

std::size_t CFlshReader::HexTextToBytes(std::string_view text, std::vector<std::uint8_t>& bytes)
{
    std::size_t count = 0;
    // An odd last digit is ignored; digits are taken as valid, which scan ensured at load.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2, ++count)
        bytes.push_back(static_cast<std::uint8_t>(hex_digit(text[i]) * 16 + hex_digit(text[i + 1])));
    return count;
}

bool CFlshReader::Rewind()
{
    if (!open_)
        return false;
    position_ = 0;
    records_read_ = 0;
    return true;
}

bool CFlshReader::BuildImageCrc(FlshImageRange& range)
{
    if (!open_)
        return false;
    // Bytes no record writes stay 0xFF and are still covered by the CRC.
    image_.assign(flsh_image_size, 0xFF);
    std::uint32_t lowest = 0xFFFFFFFF;
    std::uint32_t end = 0;
    AddressBases bases;
    std::vector<std::uint8_t> record;
    for (const Line& line : lines_) {
        // Stops at the first non-record line, as data_in_image in scan does.
        if (line.text.empty() || line.text.front() != ':')
            break;
        record.clear();
        HexTextToBytes(std::string_view(line.text).substr(1), record);
        if (record[3] == record_data) {
            const std::uint32_t address = bases.data_address(record);
            if (address < flsh_boot_flash_base) {
                const std::uint32_t count = record[0];
                // end is one past the last byte of the highest record.
                end = std::max(end, address + count);
                lowest = std::min(lowest, address);
                // Data bytes start at record offset 4, after count, address and type.
                std::copy_n(record.begin() + 4, count, image_.begin() + (address - flsh_image_base));
            }
        }
        bases.apply(record);
    }
    // No data below the boot flash means no range.
    if (lowest == 0xFFFFFFFF)
        return false;
    // The device rounds the same way: the start down to a word, the end up by its remainder
    // (so an end with remainder 1 or 3 stays unaligned). The end never passes the image.
    const std::uint32_t start = lowest & ~3u;
    // Example: a lowest address ending in 6 starts at one ending in 4; an end ending in 0x1E adds
    // its remainder 2 and ends at 0x20.
    end = std::min(end + end % 4, flsh_image_base + flsh_image_size);
    range.start = start;
    range.length = end - start;
    // The CRC covers the rounded range in the image, 0xFF gaps included.
    range.crc = crc16(std::span(image_).subspan(start - flsh_image_base, range.length));
    return true;
}

void CFlshReader::Close()
{
    // expected_crc_, product id, version text and image_ are left as they were.
    lines_.clear();
    position_ = 0;
    open_ = false;
    path_.clear();
    records_read_ = 0;
}
