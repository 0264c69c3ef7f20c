/*
 * Checks the basic settings defaults byte by byte, the option bit tables and the SMS centre
 * lookup. patterned fills a structure with one byte value and bytes returns its raw view, so a
 * test can tell the bytes fill_basic_defaults writes from those it leaves at the pattern. The
 * option tests read the bit tables directly, and the lookup tests parse centre lists from text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "settings/basic_settings.h"

namespace {

template <class T>
T patterned(std::uint8_t fill)
{
    T value;
    // Filling with 0xAA first makes any byte the defaults do not touch stand out in the
    // comparison.
    std::memset(&value, fill, sizeof value);
    return value;
}

template <class T>
std::vector<std::uint8_t> bytes(const T& value)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    return {p, p + sizeof value};
}

TEST(BasicDefaults, WriteTheGoldenBytesAndKeepTheRest)
{
    auto test = patterned<TestSettings>(0xAA);
    auto counter = patterned<CounterSettings>(0xAA);
    auto time = patterned<TimeSettings>(0xAA);
    auto options = patterned<GeneralOptions>(0xAA);
    fill_basic_defaults(test, counter, time, options);

    // Of the 44 bytes, the defaults write the golden run, the zeroed text field, bytes 28 and 29
    // and four bytes from 32. The rest, such as byte 27 and bytes 36 to 43, must still read 0xAA.
    std::vector<std::uint8_t> expected_test(44, 0xAA);
    const std::uint8_t test_golden[] = {0x00, 0x00, 0x18, 0x00, 0x01,
                                        0x53, 0x79, 0x73, 0x74, 0x65, 0x6D, 0x20, 0x6F, 0x6B, 0x00};   // "System ok"
    std::copy(std::begin(test_golden), std::end(test_golden), expected_test.begin());
    std::fill(expected_test.begin() + 15, expected_test.begin() + 27, 0x00);   // the text's field after its NUL
    expected_test[28] = 0x05;
    expected_test[29] = 0x00;
    const std::uint8_t inputs_outputs[] = {0x01, 0x08, 0x01, 0x08};
    std::copy(std::begin(inputs_outputs), std::end(inputs_outputs), expected_test.begin() + 32);
    EXPECT_EQ(bytes(test), expected_test);

    std::vector<std::uint8_t> expected_counter(18, 0xAA);
    const std::uint8_t counter_golden[] = {0x28, 0x0A, 0x0A, 0x28, 0x64, 0x00, 0x01, 0x03, 0x02};
    std::copy(std::begin(counter_golden), std::end(counter_golden), expected_counter.begin());
    EXPECT_EQ(bytes(counter), expected_counter);

    std::vector<std::uint8_t> expected_time(14, 0xAA);
    const std::uint8_t time_golden[] = {0x14, 0x00, 0x00, 0x0F, 0x78, 0x00};
    std::copy(std::begin(time_golden), std::end(time_golden), expected_time.begin());
    EXPECT_EQ(bytes(time), expected_time);

    // The expectation starts from zeros rather than 0xAA because the options defaults overwrite
    // all 260 bytes; only the six bytes set below are non-zero.
    std::vector<std::uint8_t> expected_options(260, 0x00);
    expected_options[6] = 0x01;
    expected_options[11] = 0x03;
    expected_options[12] = 0x1E;
    expected_options[13] = 0xC0;
    expected_options[15] = 0x30;
    expected_options[18] = 0x01;
    EXPECT_EQ(bytes(options), expected_options);
}

TEST(OptionBits, OptionsNewItemsKeepTheirBits)
{
    struct Case { int item; std::uint8_t byte13, byte14; };
    const Case cases[] = {{0, 0x08, 0x00}, {1, 0x00, 0x10}, {2, 0x04, 0x00}, {3, 0x00, 0x80}, {4, 0x10, 0x00}};
    for (const Case& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.item));
        GeneralOptions options{};
        for (const OptionBit& b : general_option_bits) {
            if (std::string(b.control) != "options_new" || b.item != c.item) continue;
            // Each table entry gives a byte offset into GeneralOptions and a bit within it; only
            // entries of the options_new control with this item are applied.
            set_bit(reinterpret_cast<std::uint8_t*>(&options)[b.byte], b.bit, true);
        }
        // Each item lands in exactly one of the two fields; for example, item 1 gives 0x10 in
        // bits_b and nothing in bits_a.
        EXPECT_EQ(options.bits_a, c.byte13);
        EXPECT_EQ(options.bits_b, c.byte14);
    }
}

TEST(OptionBits, EveryBitHasOneControl)
{
    // Compares every pair once: no two entries may share a byte and bit, and no control may list
    // the same item twice.
    const auto check = [](std::span<const OptionBit> table) {
        for (std::size_t i = 0; i < table.size(); ++i)
            for (std::size_t j = i + 1; j < table.size(); ++j) {
                SCOPED_TRACE(std::string(table[i].control) + " / " + table[j].control);
                EXPECT_FALSE(table[i].byte == table[j].byte && table[i].bit == table[j].bit);
                EXPECT_FALSE(std::string(table[i].control) == table[j].control && table[i].item == table[j].item);
            }
    };
    check(general_option_bits);
    check(photo_option_bits);
    check(status_message_bits);
}

TEST(SmsCentreLookup, SelectsTheItemOfTheMatchingEntry)
{
    const SmsCentreTable table = parse_sms_centres("+48601#Plus#\n+48602#Era#\n+48603#Orange#");
    // Items count from 0 in list order. An empty number gives -1, and an unknown number gives
    // std::nullopt.
    EXPECT_EQ(sms_centre_item_for(table, "+48602"), 1);
    EXPECT_EQ(sms_centre_item_for(table, ""), -1);
    EXPECT_EQ(sms_centre_item_for(table, "+48999"), std::nullopt);
}

TEST(SmsCentreLookup, NeverReadsPastTheTable)
{
    SmsCentreTable table = parse_sms_centres("+48601#Plus#\n");
    // The count claims more entries than were parsed, so the lookup must stop at the entries
    // actually held.
    table.count = 250;   // more lines than the table holds
    EXPECT_EQ(sms_centre_item_for(table, "+48000000000"), std::nullopt);
    std::string many;
    for (int i = 0; i < 250; ++i) many += "+48" + std::to_string(i) + "#Op#\n";
    const SmsCentreTable full = parse_sms_centres(many);
    // The 250th parsed line is not found, so the table keeps fewer than 250 entries.
    EXPECT_EQ(sms_centre_item_for(full, "+48249"), std::nullopt);
    EXPECT_EQ(sms_centre_item_for(full, "+48000000000"), std::nullopt);
}

TEST(SmsCentreLookup, EntryWithoutItemLeavesTheCombo)
{
    const SmsCentreTable table = parse_sms_centres("+48601#Plus#\n+48602#\n");
    // The second line has no field after its number, and matching it yields std::nullopt, the same
    // as no match.
    EXPECT_EQ(sms_centre_item_for(table, "+48602"), std::nullopt);
}

} // namespace
