// Logic program model: the stored bytes of LOGBIN and LOGTXT, argument values, the text pool
// and its references, and the cleared wizard of a new configuration.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "image/config_image.h"
#include "logic/logic_model.h"
#include "support/configuration_state.h"

namespace {

// Copies a byte span into a vector so that EXPECT_EQ compares the contents and prints them.
std::vector<std::uint8_t> bytes(std::span<const std::uint8_t> span)
{
    return {span.begin(), span.end()};
}

TEST(LogicProgramLayout, TravelsThroughTheImageByteForByte)
{
    ConfigurationState state;
    auto program = bytes_of(logic_program);
    // The patterns i*7+3 and i*5+1, cut to a byte, make any shifted or dropped byte show after the
    // round trip.
    for (std::size_t i = 0; i < program.size(); ++i) program[i] = static_cast<std::uint8_t>(i * 7 + 3);
    for (std::size_t i = 0; i < sizeof logic_script; ++i) logic_script[i] = static_cast<char>(i * 5 + 1);
    const std::vector<std::uint8_t> logbin = bytes(bytes_of(logic_program));
    const std::vector<std::uint8_t> logtxt = bytes(bytes_of(logic_script));

    ASSERT_EQ(pack_config_image(), 52412);
    // Both blocks are zeroed between pack and unpack, so equal bytes afterwards can only have come
    // from the image.
    std::memset(&logic_program, 0, sizeof logic_program);
    std::memset(logic_script, 0, sizeof logic_script);
    ASSERT_TRUE(unpack_config_image());
    EXPECT_EQ(bytes(bytes_of(logic_program)), logbin);
    EXPECT_EQ(bytes(bytes_of(logic_script)), logtxt);
}

TEST(LogicProgramLayout, StatementBytesAndTextSlots)
{
    LogicStatement st{};
    st.result = 2;
    st.function = 1;
    st.args[0] = *encode_number(1);
    // Bytes 0..3 hold result 2 and bytes 4..7 the first argument, where the number 1 is stored as
    // 1001 (0x3E9). Then come 28 zero bytes, and the function's 1 follows.
    std::vector<std::uint8_t> expected = {0x02, 0x00, 0x00, 0x00, 0xE9, 0x03, 0x00, 0x00};
    expected.resize(expected.size() + 28, 0x00);
    expected.insert(expected.end(), {0x01, 0x00, 0x00, 0x00});
    EXPECT_EQ(bytes(bytes_of(st)), expected);

    st.args[1] = *encode_number(-1);
    const auto b = bytes_of(st);
    // -1 is stored as -1001, 0xFFFFFC17 in little-endian, at offset 8.
    EXPECT_EQ(bytes(b.subspan(8, 4)), (std::vector<std::uint8_t>{0x17, 0xFC, 0xFF, 0xFF}));

    LogicProgram program{};
    ASSERT_TRUE(write_pool_text(program, 4, "Alarm"));
    // Slot 4's text, with its terminating NUL, sits at offset 10852 of the program bytes.
    EXPECT_EQ(std::memcmp(bytes_of(program).data() + 10852, "Alarm", 6), 0);
}

TEST(ArgumentValue, EncodesAndDecodes)
{
    using K = ArgumentValue::Kind;
    const struct {
        std::int32_t stored;
        K kind;
        std::int64_t value;
    } decoded[] = {
        {0, K::nothing, 0},       {1, K::index, 1},           {999, K::index, 999},
        {1000, K::number, 0},     {1012, K::number, 12},      {-1001, K::number, -1},
        {-1000, K::number, 0},    {std::numeric_limits<std::int32_t>::max(), K::number, 2147482647},
        {std::numeric_limits<std::int32_t>::min(), K::number, -2147482648},
    };
    for (const auto& d : decoded) {
        SCOPED_TRACE(d.stored);
        const ArgumentValue v = decode_value(d.stored);
        EXPECT_EQ(v.kind, d.kind);
        EXPECT_EQ(v.value, d.value);
    }
    EXPECT_EQ(encode_number(0), 1000);
    EXPECT_EQ(encode_number(-1), -1001);
    EXPECT_EQ(encode_number(2147482647), std::numeric_limits<std::int32_t>::max());
    EXPECT_FALSE(encode_number(2147482648));
    EXPECT_EQ(encode_number(-2147482648), std::numeric_limits<std::int32_t>::min());
    EXPECT_FALSE(encode_number(-2147482649));
}

TEST(ArgumentValue, CellsAsNumbers)
{
    // An empty cell and "-0" give 0, blanks around the number and a leading "+" are accepted, and
    // a lone sign, decimals, trailing letters, inner blanks and out-of-range values give no
    // number.
    const struct {
        const char* cell;
        std::optional<std::int32_t> stored;
    } cases[] = {
        {"0", 1000},      {"-1", -1001},  {"12", 1012},          {"", 1000},
        {"  7 ", 1007},   {"+3", 1003},   {"-0", 1000},          {"2147482647", 2147483647},
        {"2147482648", {}}, {"-2147482648", std::numeric_limits<std::int32_t>::min()},
        {"-2147482649", {}}, {"99999999999999999999999", {}}, {"-", {}}, {"1.5", {}}, {"12a", {}},
        {"1 2", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(cell_number_value(c.cell), c.stored);
    }
}

TEST(TextPool, ReferencesAreHandedOutUpwardsThenReused)
{
    LogicProgram program{};
    clear_logic_program(program);
    program.text_count = 3;
    // While references are left, the next one is text_count + 1, and text_count rises with it.
    EXPECT_EQ(new_text_reference(program), 4);
    EXPECT_EQ(program.text_count, 4);

    // All 19 in use by start values and then-statements of two rows.
    const auto use = [&](int ref, LogicStatement& st) { st.text_ref = static_cast<std::int8_t>(ref); };
    program.start_count = 8;
    program.rows[0].then_count = 8;
    program.rows[5].then_count = 3;
    for (int r = 1; r <= 19; ++r) {
        if (r <= 8) use(r, program.start_values[r - 1]);
        else if (r <= 16) use(r, program.rows[0].then_statements[r - 9]);
        else use(r, program.rows[5].then_statements[r - 17]);
    }
    program.text_count = 19;
    // With all 19 references in use inside their grids' counts, none is left.
    EXPECT_FALSE(new_text_reference(program));

    // A slot beyond its grid's count no longer holds its reference.
    program.rows[0].then_count = 6;   // frees 15 and 16
    // The lowest free reference is reused, and text_count stays at 19.
    EXPECT_EQ(new_text_reference(program), 15);
    EXPECT_EQ(program.text_count, 19);

    // A damaged text_count counts as 0..19.
    program.text_count = 127;
    EXPECT_EQ(handed_out_texts(program), 19);
    program.text_count = -5;
    EXPECT_EQ(handed_out_texts(program), 0);
}

TEST(TextPool, SlotsAreReadAtMostThirtyCharacters)
{
    ConfigurationState state;
    LogicProgram program{};
    std::memset(program.texts, 'a', sizeof program.texts);
    // A slot is read as at most 30 characters even with no terminator inside it, and references 0,
    // 20 and -5 read as empty.
    EXPECT_EQ(pool_text(program, 1), std::string(30, 'a'));
    EXPECT_EQ(pool_text(program, 0), "");
    EXPECT_EQ(pool_text(program, 20), "");
    EXPECT_EQ(pool_text(program, -5), "");
    EXPECT_FALSE(write_pool_text(program, 0, "x"));
    // Longer texts are cut to 30 characters: "Żółw " takes five, which leaves 25 b's.
    EXPECT_TRUE(write_pool_text(program, 19, "Żółw " + std::string(40, 'b')));
    EXPECT_EQ(pool_text(program, 19), "Żółw " + std::string(25, 'b'));
    EXPECT_EQ(pool_text_bytes(program, 19).substr(0, 4), "\xAF\xF3\xB3w");   // CP1250
    EXPECT_FALSE(write_pool_text(program, 2, "日本"));
    EXPECT_EQ(pool_text(program, 2), "??");

    std::memset(program.row_names, 'n', sizeof program.row_names);
    // Row names hold at most 20 characters, on reading and on writing.
    EXPECT_EQ(row_name(program, 0), std::string(20, 'n'));
    set_row_name(program, 1, std::string(25, 'r'));
    EXPECT_EQ(row_name(program, 1), std::string(20, 'r'));
}

TEST(LogicProgramModel, NewConfigurationClearsEverything)
{
    LogicProgram program;
    // 0x5A in every byte exposes any byte the clear leaves untouched.
    std::memset(&program, 0x5A, sizeof program);
    clear_logic_program(program);
    LogicProgram expected{};
    // A cleared program is all zeros except a count of 1 for each row grid, the start values and
    // the relays.
    for (LogicRow& row : expected.rows) row.cond_count = row.then_count = row.else_count = 1;
    expected.start_count = 1;
    expected.relay_count = 1;
    EXPECT_EQ(bytes(bytes_of(program)), bytes(bytes_of(expected)));
    EXPECT_EQ(program.row_count, 0);
}

TEST(LogicProgramModel, ScriptModeOtherThanOneIsTheWizard)
{
    GeneralOptions options{};
    for (const std::int32_t mode : {0, 2, -1, 255}) {
        options.script_mode = mode;
        // Only mode 1 is kept as it is; every other value, damaged ones included, reads as 0, the
        // wizard.
        EXPECT_EQ(script_mode_of(options), 0) << mode;
    }
    options.script_mode = 1;
    EXPECT_EQ(script_mode_of(options), 1);
}

} // namespace
