// notification_block_test.cpp - the rules between a notification block and its cells, against
// bytes worked out from the block's layout.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "settings/notification_block.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies n bytes of the block's object representation from offset, so tests check fields by their
// place in the layout and not by member name; callers keep offset + n within sizeof block.
Bytes bytes_at(const NotificationBlock& block, std::size_t offset, std::size_t n)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(&block);
    return Bytes(p + offset, p + offset + n);
}

// Every byte set to its offset + 1, so nothing in the block is zero by chance.
NotificationBlock patterned_block()
{
    NotificationBlock block;
    auto* p = reinterpret_cast<std::uint8_t*>(&block);
    // The value wraps modulo 256 past offset 254, but it is exact for the offsets tested: offset
    // 40 holds 41, which is the byte the voice test expects to find after the field.
    for (std::size_t i = 0; i < sizeof block; ++i) p[i] = static_cast<std::uint8_t>(i + 1);
    return block;
}

// A block as the editor writes it: texts NUL-terminated, known channels, only bits 0..2.
NotificationBlock valid_block()
{
    NotificationBlock block{};
    block.sms_to = 0x05;
    block.call_to = 0x80;
    block.mms_to = 0xFF;
    block.email_to = 0x12;
    std::strcpy(block.text, "Alarm w garazu");
    std::memcpy(block.voice, "12m<", 4);
    block.voice_end = 0x33;
    std::memcpy(block.tcp_code, "E1", 2);
    block.photos[0] = {10, 1};
    block.photos[1] = {250, 4};
    block.reserved_51[0] = 0x44;
    block.options = 0x5;
    std::memcpy(block.reserved_56, "\x6B\x3C\x01\x02", 4);
    return block;
}

// sms_to 0x05 has bits 0 and 2 set, so the first recipient row ticks positions 0 and 2; clearing
// stored.sms_to before storing shows the byte at offset 0 is rebuilt from the ticks, while the
// other three recipient bytes stay zero.
TEST(NotificationBlock, RecipientMaskShowsTicksAndStoresThemBack)
{
    NotificationBlock block{};
    block.sms_to = 0x05;
    const NotificationCells cells = notification_block_to_cells(block);
    const std::array<bool, 8> sms = {true, false, true, false, false, false, false, false};
    EXPECT_EQ(cells.recipients[0], sms);
    EXPECT_EQ(cells.recipients[1], (std::array<bool, 8>{}));
    NotificationBlock stored = block;
    stored.sms_to = 0;
    notification_block_from_cells(cells, stored);
    EXPECT_EQ(bytes_at(stored, 0, 4), (Bytes{0x05, 0x00, 0x00, 0x00}));
}

struct VoiceCase { const char* name; const char* typed; Bytes field; };
// Each case types into the five-byte voice field at offset 35: the expected bytes keep digits, a
// to f, 'm' (typed 'M' stores 0x6D) and '<', skip blanks, commas and other letters, keep at most
// five characters and zero-fill the rest of the field.
const VoiceCase voice_cases[] = {
    {"blanks, upper case and a stray letter skipped", "1, 2Mx<9", {0x31, 0x32, 0x6D, 0x3C, 0x39}},
    {"sixth accepted character not kept", "abcdef12", {0x61, 0x62, 0x63, 0x64, 0x65}},
    {"typed with blanks: the whole cell is read", "1, 2, 3, 4, 5", {0x31, 0x32, 0x33, 0x34, 0x35}},
    {"the shown form reads back", "1,2,m", {0x31, 0x32, 0x6D, 0x00, 0x00}},
    {"empty clears the field", "", {0x00, 0x00, 0x00, 0x00, 0x00}},
    {"letters beyond f and non-ASCII dropped", "g\xC5\xBCz9", {0x39, 0x00, 0x00, 0x00, 0x00}},
};

TEST(NotificationBlock, VoiceSequenceKeepsAcceptedCharacters)
{
    for (const VoiceCase& c : voice_cases) {
        SCOPED_TRACE(c.name);
        // The patterned block makes any byte the call wrongly writes show up as a changed non-zero
        // value.
        NotificationBlock block = patterned_block();
        sequence_from_text(c.typed, block.voice);
        EXPECT_EQ(bytes_at(block, 35, 5), c.field);
        EXPECT_EQ(bytes_at(block, 40, 1), Bytes{41});   // the byte after the field is not touched
    }
}

// Text stops at the first zero byte, so a leading zero shows nothing even though later bytes are
// set; a field with no zero shows all five characters.
TEST(NotificationBlock, VoiceSequenceShownWithCommasUpToItsFirstZero)
{
    const char one_two_m[5] = {'1', '2', 'm', 0, 0};
    EXPECT_EQ(sequence_to_text(one_two_m), "1,2,m");
    const char full[5] = {'a', 'b', 'c', 'd', 'e'};
    EXPECT_EQ(sequence_to_text(full), "a,b,c,d,e");
    const char empty[5] = {0, '9', '9', '9', '9'};
    EXPECT_EQ(sequence_to_text(empty), "");
}

struct TcpCase { const char* name; std::u16string typed; Bytes code; };
// The code is stored as two bytes or as two zeros: a single character is dropped, characters after
// the second are ignored, and each UTF-16 unit keeps only its low byte, so U+0141 stores 0x41.
const TcpCase tcp_cases[] = {
    {"one character gives two zeros", u"7", {0x00, 0x00}},
    {"three characters keep the first two", u"7A9", {0x37, 0x41}},
    {"empty gives two zeros", u"", {0x00, 0x00}},
    {"the low byte of each character", u"\u0141\u00E9", {0x41, 0xE9}},
};

TEST(NotificationBlock, TcpCodeIsTwoCharactersOrNothing)
{
    for (const TcpCase& c : tcp_cases) {
        SCOPED_TRACE(c.name);
        NotificationBlock block = patterned_block();
        // Cells come from the patterned block so every other cell carries its values and only the
        // TCP code differs before storing.
        NotificationCells cells = notification_block_to_cells(block);
        cells.tcp_code = c.typed;
        notification_block_from_cells(cells, block);
        EXPECT_EQ(bytes_at(block, 41, 2), c.code);
    }
}

// Showing reads the code up to its first zero: '7' then zero shows "7", zero then 'X' shows
// nothing.
TEST(NotificationBlock, TcpCodeWithASecondZeroShowsOneCharacter)
{
    NotificationBlock block{};
    block.tcp_code[0] = '7';
    EXPECT_EQ(notification_block_to_cells(block).tcp_code, u"7");
    block.tcp_code[0] = 0;
    block.tcp_code[1] = 'X';
    EXPECT_EQ(notification_block_to_cells(block).tcp_code, u"");
}

// All 32 option bits set still show just three ticks; unticking flash_sms stores 0x05, so
// flash_sms is bit 1, bits 0 and 2 survive and every bit above 2 is cleared, low byte first at
// offset 52.
TEST(NotificationBlock, OptionsKeepOnlyTheThreeTickedBits)
{
    NotificationBlock block{};
    block.options = 0xFFFFFFFF;
    NotificationCells cells = notification_block_to_cells(block);
    EXPECT_TRUE(cells.photos_attached && cells.flash_sms && cells.state_report);
    cells.flash_sms = false;
    notification_block_from_cells(cells, block);
    EXPECT_EQ(bytes_at(block, 52, 4), (Bytes{0x05, 0x00, 0x00, 0x00}));
}

// The four photo steps are stored from offset 43 as time, channel pairs: "250" becomes 0xFA,
// channel index 4 stays 4 and no_channel_item stores 0xFF.
TEST(NotificationBlock, PhotoStepsStoreTimesAndChannelIndexes)
{
    NotificationBlock block{};
    NotificationCells cells = notification_block_to_cells(block);
    cells.times = {"10", "0", "250", "5"};
    cells.channels = {1, 0, 4, no_channel_item};   // CH1, none, CH4, "?????"
    notification_block_from_cells(cells, block);
    EXPECT_EQ(bytes_at(block, 43, 8), (Bytes{0x0A, 0x01, 0x00, 0x00, 0xFA, 0x04, 0x05, 0xFF}));
}

// A stored time of 251 is shown and stored back as 251, while channel bytes 5 and 255 both show as
// no_channel_item and so both store 0xFF.
TEST(NotificationBlock, OutsideBytesShowBoundedAndStoreSafely)
{
    NotificationBlock block{};
    block.photos[0] = {251, 5};
    block.photos[1] = {3, 255};
    const NotificationCells cells = notification_block_to_cells(block);
    EXPECT_EQ(cells.times[0], "251");
    EXPECT_EQ(cells.channels[0], no_channel_item);
    EXPECT_EQ(cells.channels[1], no_channel_item);
    notification_block_from_cells(cells, block);
    EXPECT_EQ(bytes_at(block, 43, 4), (Bytes{251, 0xFF, 3, 0xFF}));   // the time travels unchanged
}

TEST(NotificationBlock, TimeCellsReadAsSmallIntegers)
{
    // Blank, non-numeric or negative text reads as 0, blanks around the digits are trimmed, and
    // values above 255 saturate at 255 instead of wrapping, even one too large for 32 bits.
    struct { const char* typed; std::uint8_t time; } cases[] = {
        {"", 0}, {"  ", 0}, {"abc", 0}, {"-3", 0}, {" 12 ", 12}, {"250", 250}, {"300", 255}, {"99999999999", 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(photo_time_from_text(c.typed), c.time);
    }
}

// Showing then storing a block laid out as the editor writes it must leave every byte equal,
// including voice_end and the reserved bytes that no cell carries.
TEST(NotificationBlock, ShowingAndStoringAValidBlockChangesNothing)
{
    const NotificationBlock block = valid_block();
    NotificationBlock stored = block;
    notification_block_from_cells(notification_block_to_cells(block), stored);
    EXPECT_EQ(std::memcmp(&stored, &block, sizeof block), 0);
}

// Default cells are all empty or unticked, yet storing them leaves bytes 40, 51 and 56 to 59 as
// patterned.
TEST(NotificationBlock, StoringNeverWritesTheBytesTheEditorDoesNotOwn)
{
    const NotificationBlock before = patterned_block();
    NotificationBlock block = before;
    NotificationCells cells;   // every cell empty or unticked
    notification_block_from_cells(cells, block);
    EXPECT_EQ(bytes_at(block, 40, 1), bytes_at(before, 40, 1));
    EXPECT_EQ(bytes_at(block, 51, 1), bytes_at(before, 51, 1));
    EXPECT_EQ(bytes_at(block, 56, 4), bytes_at(before, 56, 4));
}

// Offsets count from the start of IntercomSettings: 0x6B lands at byte 64 and 0x3C at byte 65.
TEST(NotificationBlock, IntercomMarkersAreTheSectionsBytes64And65)
{
    IntercomSettings intercom{};
    mark_intercom_notification(intercom);
    const auto* p = reinterpret_cast<const std::uint8_t*>(&intercom);
    EXPECT_EQ(p[64], 0x6B);
    EXPECT_EQ(p[65], 0x3C);
}

} // namespace
