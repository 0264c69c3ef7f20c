// io_records_test.cpp - the input and output record rules without windows: golden defaults,
// the views of damaged records, and the stores with the fields they clear.
#include "settings/io_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/configuration_state.h"
#include "support/field_text.h"
#include "support/sha256.h"
#include "support/temp_program_folder.h"
#include "platform/texts.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies a record's raw bytes, so two records can be compared byte for byte.
template <class T>
Bytes bytes(const T& record)
{
    const auto span = bytes_of(record);
    return {span.begin(), span.end()};
}

// Returns the n bytes starting at offset, to pin one field inside a record.
Bytes at(const Bytes& b, std::size_t offset, std::size_t n) { return {b.begin() + offset, b.begin() + offset + n}; }

// Builds the cells a page would hand back unedited from a view. The number rows come straight from
// the record through input_number_field. The not_logged cell is filled only when the view has an
// info row, so otherwise it stays empty, as on a page without that row.
InputCells cells_of(const InputView& v, const InputRecord& record)
{
    InputCells c;
    c.name = v.name;
    c.wiring = v.wiring;
    c.reaction = v.reaction;
    for (int k = 0; k < 5; ++k) c.numbers[k] = input_number_field(record, input_row_sensitivity + k).current;
    c.options = v.options;
    if (v.info_row) c.not_logged = v.not_logged;
    return c;
}

// The time cell is taken straight from record.on_time, not from the view.
OutputCells cells_of(const OutputView& v, const OutputRecord& record)
{
    OutputCells c;
    c.name = v.name;
    c.sms_on = v.sms_on;
    c.sms_off = v.sms_off;
    c.dtmf_on = v.dtmf_on;
    c.dtmf_off = v.dtmf_off;
    c.polarity = v.polarity;
    c.mode = v.mode;
    c.time = record.on_time;
    c.code_required = v.code_required;
    c.zones = v.zones;
    c.clip = v.clip;
    c.sources = v.sources;
    return c;
}

// Show, then store the shown cells unedited.
InputRecord round_trip(const InputRecord& record)
{
    // The store starts from a copy of the record, so the fields the cells do not carry keep their
    // bytes unless read_input_record clears them.
    InputRecord stored = record;
    read_input_record(cells_of(input_record_view(record), record), stored);
    return stored;
}

OutputRecord round_trip(const OutputRecord& record)
{
    OutputRecord stored = record;
    read_output_record(cells_of(output_record_view(record), record), stored);
    return stored;
}

// Each test gets a fresh ConfigurationState through this member.
struct IoRecords : testing::Test {
    ConfigurationState state;
};

TEST_F(IoRecords, DefaultsGiveTheGoldenBytes)
{
    InputRecord input;
    // The 0xAB fill makes any byte the defaults skip show up in the 168-byte comparison.
    std::memset(&input, 0xAB, sizeof input);
    input_record_set_defaults(0, input);
    // A default input record is zero apart from its name and bytes 22 (0x02), 24 (0xFA) and 36
    // (0x01).
    Bytes expected(168, 0);
    const Bytes name = {0x57, 0x65, 0x6A, 0x73, 0x63, 0x69, 0x65, 0x20, 0x31, 0x00};
    std::copy(name.begin(), name.end(), expected.begin());
    expected[22] = 0x02;
    expected[24] = 0xFA;
    expected[36] = 0x01;
    EXPECT_EQ(bytes(input), expected);
    input_record_set_defaults(47, input);
    EXPECT_EQ(input_record_view(input).name, "Wejscie 48");

    OutputRecord output;
    std::memset(&output, 0xAB, sizeof output);
    output_record_set_defaults(0, output);
    Bytes out_expected(224, 0);
    const Bytes out_name = {0x57, 0x79, 0x6A, 0x73, 0x63, 0x69, 0x65, 0x20, 0x31, 0x00};
    std::copy(out_name.begin(), out_name.end(), out_expected.begin());
    out_expected[28] = 0x68;
    out_expected[29] = 0x01;
    out_expected[84] = 0x01;
    out_expected[100] = 0x01;
    EXPECT_EQ(bytes(output), out_expected);

    set_all_io_record_defaults();
    // The two hashes pin every byte of all input and all output records after
    // set_all_io_record_defaults.
    EXPECT_EQ(sha256_hex(bytes_of(input_records)), "83812d14108997a30e1d1720e51644d5366206b74dc2160a29165377acff355b");
    EXPECT_EQ(sha256_hex(bytes_of(output_records)), "0371ef36f522ba61b26ab37d0ce7ddd3ae6e9baa2e285538c04b7081feae4d52");

    // The panel stores the names: they are the same whatever language the program shows.
    ASSERT_TRUE(load_language_file(source_dir() / "data" / "lang_strings.sil").loaded);
    // The names must come out the same in English, German and Swedish, so the default names do not
    // depend on the active language.
    for (const int language : {int{language_english}, int{language_german}, int{language_swedish}}) {
        set_active_language(language);
        input_record_set_defaults(4, input);
        output_record_set_defaults(31, output);
        EXPECT_EQ(input_record_view(input).name, "Wejscie 5") << language;
        EXPECT_EQ(output_record_view(output).name, "Wyjscie 32") << language;
    }
    // The built-in texts and Polish are restored so that later tests do not see the loaded
    // language.
    reset_texts_to_builtin();
    set_active_language(language_polish);
}

TEST_F(IoRecords, ATranslationWithOtherPlaceholdersGivesAStrangeNameNeverACrash)
{
    // The two text entries carry stray format placeholders. The input name must still fit
    // io_name_length with a NUL at byte 20, and "%%%" must come out as the plain text "%%" instead
    // of being formatted.
    ASSERT_TRUE(load_language_text("key\tpl\ten\nIDS_481\t%s%n%i %d\tx\nIDS_482\t%%%\tx\n").loaded);
    InputRecord input;
    input_record_set_defaults(2, input);
    OutputRecord output;
    output_record_set_defaults(2, output);
    EXPECT_LE(input_record_view(input).name.size(), io_name_length);
    EXPECT_EQ(input.name[20], '\0');
    EXPECT_EQ(output_record_view(output).name, "%%");
    reset_texts_to_builtin();
}

TEST_F(IoRecords, AnInRangePatternedRecordComesBackByteIdentical)
{
    InputRecord input;
    // The pattern i*7+3 gives every byte a value, so any byte the round trip rewrites shows up.
    // The fields with limited ranges are then set to valid values. Options 0x3A5 has bit 9
    // (0x200), which survives only with reaction 0, "Info"; the second pass uses reaction 10 with
    // 0x1FF, which has no bit 9.
    for (std::size_t i = 0; i < sizeof input; ++i) bytes_of(input)[i] = static_cast<std::uint8_t>(i * 7 + 3);
    put_text(input.name, "Drzwi frontowe");
    input.reaction = 0;
    input.wiring = 5;
    input.options = 0x3A5;   // bit 9 with "Info"
    EXPECT_EQ(bytes(round_trip(input)), bytes(input));
    input.reaction = 10;
    input.wiring = 6;
    input.options = 0x1FF;
    EXPECT_EQ(bytes(round_trip(input)), bytes(input));

    OutputRecord output;
    for (std::size_t i = 0; i < sizeof output; ++i) bytes_of(output)[i] = static_cast<std::uint8_t>(i * 5 + 1);
    put_text(output.name, "Syrena");
    put_text(output.sms_on, "syrena on");
    put_text(output.sms_off, "syrena off");
    put_text(output.dtmf_on, "12#");
    put_text(output.dtmf_off, "*9");
    // Every output field with limited values is kept in range: kind 0xA5, sources 0x2A5A5,
    // clip_mask 0x155, value_98 zero, and each zone reduced to bit 0. This lets the whole record
    // come back unchanged.
    output.kind = 0xA5;   // NC, BI, bits 4..7 kept
    output.sources = 0x2A5A5;
    output.clip_mask = 0x155;
    output.value_98 = 0;
    for (std::uint8_t& z : output.zones) z = z & 1;
    output.code_required = 1;
    EXPECT_EQ(bytes(round_trip(output)), bytes(output));
}

TEST_F(IoRecords, DamagedFieldsShowUnknownAndComeBackAsDecided)
{
    // Reaction 12 and wiring 7 are outside their lists, so the view shows no selection for them
    // and has no info row. When stored back, reaction becomes FF 00 and wiring 255. Options
    // 0xFFFFFFFF keeps only its low 9 bits (0x1FF) without an info row, and 0x3FF once reaction 0
    // brings the row back.
    InputRecord input{};
    input.reaction = 12;
    input.wiring = 7;
    input.options = 0xFFFFFFFF;
    const InputView view = input_record_view(input);
    EXPECT_FALSE(view.wiring);
    EXPECT_FALSE(view.reaction);
    EXPECT_FALSE(view.info_row);
    InputRecord stored = round_trip(input);
    EXPECT_EQ(at(bytes(stored), 22, 2), (Bytes{0xFF, 0x00}));
    EXPECT_EQ(stored.wiring, 255);
    EXPECT_EQ(at(bytes(stored), 36, 4), (Bytes{0xFF, 0x01, 0x00, 0x00}));
    input.reaction = 0;
    stored = round_trip(input);
    EXPECT_EQ(at(bytes(stored), 36, 4), (Bytes{0xFF, 0x03, 0x00, 0x00}));

    OutputRecord output{};
    // Kind 0xF2 shows no polarity and mode 0, and comes back as 0xF3. Bytes 24 to 27 keep only
    // their low 18 bits, giving 0x3FFFF. Bytes 96 to 99 become 0x1FF. A zone byte of 7 is shown
    // ticked and stored as 1.
    output.kind = 0xF2;
    output.sources = 0xFFFFFFFF;
    output.clip_mask = 0xFFFF;
    output.value_98 = 0x3412;
    output.zones[2] = 7;
    const OutputView out_view = output_record_view(output);
    EXPECT_FALSE(out_view.polarity);
    EXPECT_EQ(out_view.mode, 0);
    EXPECT_TRUE(out_view.zones[2]);
    const OutputRecord out_stored = round_trip(output);
    const Bytes b = bytes(out_stored);
    EXPECT_EQ(b[21], 0xF3);
    EXPECT_EQ(at(b, 24, 4), (Bytes{0xFF, 0xFF, 0x03, 0x00}));
    EXPECT_EQ(at(b, 96, 4), (Bytes{0xFF, 0x01, 0x00, 0x00}));
    EXPECT_EQ(b[86], 1);
    // Mode bits of 3 are shown as unknown, yet the kind byte 0x0C is stored back unchanged.
    output.kind = 0x0C;   // mode bits 3: unknown, stored back as 3
    EXPECT_FALSE(output_record_view(output).mode);
    EXPECT_EQ(round_trip(output).kind, 0x0C);
}

TEST_F(IoRecords, TextsWithoutANulShowBoundedAndStoreTwentyOrFour)
{
    InputRecord input{};
    // All 21 name bytes are 'N' with no NUL. The view shows 21 characters without reading
    // reserved_21, and the store writes 20 characters plus a NUL, leaving reserved_21 as 'X'.
    std::memset(input.name, 'N', sizeof input.name);
    input.reserved_21 = 'X';
    EXPECT_EQ(input_record_view(input).name, std::string(21, 'N'));
    const InputRecord stored = round_trip(input);
    EXPECT_EQ(std::string(stored.name, 20), std::string(20, 'N'));
    EXPECT_EQ(stored.name[20], '\0');
    EXPECT_EQ(stored.reserved_21, 'X');

    OutputRecord output{};
    // dtmf_on is shown with all 5 bytes and stored as 4 characters plus a NUL, and sms_off goes
    // from 21 shown to 20 stored. dtmf_off stays empty, so neither store spills into the next
    // field.
    std::memset(output.dtmf_on, '1', sizeof output.dtmf_on);
    std::memset(output.sms_off, 'S', sizeof output.sms_off);
    const OutputView view = output_record_view(output);
    EXPECT_EQ(view.dtmf_on, "11111");
    EXPECT_EQ(view.sms_off, std::string(21, 'S'));
    const OutputRecord out_stored = round_trip(output);
    EXPECT_EQ(std::string(out_stored.dtmf_on), "1111");
    EXPECT_EQ(std::string(out_stored.sms_off), std::string(20, 'S'));
    EXPECT_EQ(out_stored.dtmf_off[0], '\0');
}

TEST_F(IoRecords, TheNotLoggedBitIsStoredOnlyWithInfoAndARow)
{
    struct Case {
        std::optional<int> reaction;
        std::optional<bool> row18;
        std::uint32_t options;
    };
    // Bit 0 is ticked in every case. Bit 9 (0x200) is added only when the reaction is 0 and the
    // row-18 cell is true. A false or missing row, another reaction, or a missing reaction all
    // leave 0x001.
    const Case cases[] = {
        {0, true, 0x201}, {0, false, 0x001}, {0, std::nullopt, 0x001}, {2, true, 0x001}, {std::nullopt, true, 0x001},
    };
    for (const Case& c : cases) {
        InputRecord record{};
        InputCells cells;
        cells.reaction = c.reaction;
        cells.options[0] = true;
        cells.not_logged = c.row18;
        read_input_record(cells, record);
        EXPECT_EQ(record.options, c.options) << c.reaction.value_or(-1);
    }
}

TEST_F(IoRecords, WiringChoiceSetsRowFour)
{
    // Wiring 5 forces the sensitivity to 1, whatever its current value or none. Wiring 0 raises 1
    // to 250 and keeps 4000. Wiring 3 gives nullopt, which leaves the row as it is.
    EXPECT_EQ(sensitivity_after_wiring(5, 3000), 1u);
    EXPECT_EQ(sensitivity_after_wiring(5, std::nullopt), 1u);
    EXPECT_EQ(sensitivity_after_wiring(0, 1), 250u);
    EXPECT_EQ(sensitivity_after_wiring(0, 4000), 4000u);
    EXPECT_EQ(sensitivity_after_wiring(3, std::nullopt), std::nullopt);
    EXPECT_EQ(sensitivity_heading_key(true), "IDS_483");
    EXPECT_EQ(sensitivity_heading_key(false), "IDS_484");
}

TEST_F(IoRecords, NodeAndPlaceTexts)
{
    // Node numbers are shown 1-based, so index 3 gives "4." and output index 0 gives "I1". An
    // empty place name gives an empty text.
    EXPECT_EQ(io_node_text(3, "Drzwi"), "4. Drzwi");
    EXPECT_EQ(io_place_text("Centrala", 'I', 0), "Centrala-> I1");
    EXPECT_EQ(io_place_text("", 'O', 5), "");
    EXPECT_EQ(format_unsigned(4294967295u), "4294967295");
    EXPECT_EQ(format_ushort(65535), "65535");
}

} // namespace
