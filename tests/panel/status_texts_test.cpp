// The texts of the live views that follow from the frame: line values, the three trouble lists
// in the order the user reads them, and the expanders' fault texts.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "image/module_catalogue.h"
#include "panel/status_texts.h"
#include "support/status_states.h"
#include "platform/texts.h"

namespace {

using Troubles = std::array<std::uint8_t, trouble_byte_count>;   // frame bytes 68..72

// Looks each key up in the active language, so the expected lists follow the text table rather
// than fixed strings.
std::vector<std::string> texts_of(std::initializer_list<const char*> keys)
{
    std::vector<std::string> out;
    for (const char* k : keys) out.push_back(text(k));
    return out;
}

class StatusTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Module names are fetched here, once, in Polish. ModuleNamesAreFetchedOnce relies on
        // that.
        set_active_language(language_polish);
        fetch_module_names();
        create_status_lists();
    }
};

TEST_F(StatusTexts, LineValuesCompareWholeOhms)
{
    struct LineCase { const char* name; std::uint16_t ohms; const char* shown; };
    // 20000 ohms and above show an open line, and 100 and below a short. Between them the value is
    // shown in kilohms with one decimal: 19999 is 19.999 and rounds to 20.0, 101 gives 0.1, and
    // 12345 gives 12.3.
    const LineCase cases[] = {
        {"20000 is an open line", 20000, "przerwa"},
        {"above 20000", 65535, "przerwa"},
        {"19999 rounds to 20.0", 19999, "20.0"},
        {"100 is a short", 100, "zwarcie"},
        {"0 is a short", 0, "zwarcie"},
        {"101 shows kilohms", 101, "0.1"},
        {"4700", 4700, "4.7"},
        {"12345", 12345, "12.3"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(line_value_text(c.ohms), c.shown);
    }
}

TEST_F(StatusTexts, PanelTroublesInReadingOrder)
{
    // Every bit of all five bytes gives 22 keyed texts and one module jamming text in reading
    // order. A non-zero second argument adds the input fault text last.
    const Troubles all{0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::vector<std::string> expected = texts_of({
        "IDS_479", "IDS_480", "IDS_485", "IDS_486", "IDS_195", "IDS_488", "IDS_489", "IDS_490",
        "IDS_491", "IDS_162", "IDS_493", "IDS_494", "IDS_495", "IDS_496", "IDS_497", "IDS_498",
        "IDS_499", "IDS_500", "IDS_501", "IDS_502", "IDS_503", "IDS_504"});
    expected.push_back("Zagłuszanie modułu QX-Wisp");
    expected.push_back("Awaria wejścia");
    EXPECT_EQ(show_panel_troubles(all, 1), expected);
    // No bits and a zero mask give an empty list.
    EXPECT_EQ(show_panel_troubles(Troubles{}, 0), std::vector<std::string>{});
}

TEST_F(StatusTexts, PanelTroublesOfTheTroublesState)
{
    const Troubles troubles{0x09, 0x06, 0x08, 0x10, 0x00};
    EXPECT_EQ(show_panel_troubles(troubles, 0),
              (std::vector<std::string>{"Błąd ustawień konfiguracyjnych centrali !!!", "Brak zasilania AC",
                                        "Awaria zasilacza"}));
    // Bit 63 gives the input fault text just as 1 does.
    EXPECT_EQ(show_panel_troubles(Troubles{}, std::uint64_t{1} << 63), std::vector<std::string>{"Awaria wejścia"});
}

TEST_F(StatusTexts, RtcTextEndsInATab)
{
    const Troubles rtc{0, 0, 0, 0, 0x01};
    // The RTC text keeps its trailing tab, and the test compares it exactly.
    EXPECT_EQ(show_panel_troubles(rtc, 0), std::vector<std::string>{"Awaria zegara RTC\t"});
}

TEST_F(StatusTexts, ModemTroubles)
{
    struct ModemCase { const char* name; Troubles troubles; std::vector<std::string> keys; };
    // Each case pins one step of the order show_modem_troubles follows. The case names state the
    // rule: the no-modem text stands alone, only the first modem state is listed, and missing GPRS
    // is shown only while logged in.
    const ModemCase cases[] = {
        {"no modem hides everything else", {0x09, 0x06, 0, 0, 0}, {"IDS_506"}},
        {"no modem with every bit", {0xFF, 0xFF, 0, 0, 0}, {"IDS_506"}},
        {"only the first modem state", {0x3E, 0, 0, 0, 0}, {"IDS_507"}},
        {"PIN/PUK before waiting for PIN", {0x06, 0, 0, 0, 0}, {"IDS_508"}},
        {"waiting for PIN", {0x04, 0, 0, 0, 0}, {"IDS_509"}},
        {"not logged skips missing GPRS", {0x10, 0x01, 0, 0, 0}, {"IDS_510"}},
        {"missing GPRS while logged in", {0x00, 0x01, 0, 0, 0}, {"IDS_514"}},
        {"low signal, then the rest", {0xE0, 0x03, 0, 0, 0}, {"IDS_511", "IDS_512", "IDS_513", "IDS_514", "IDS_515"}},
        {"nothing", {0, 0, 0, 0, 0}, {}},
    };
    for (const ModemCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> expected;
        for (const std::string& k : c.keys) expected.push_back(text(k));
        EXPECT_EQ(show_modem_troubles(c.troubles), expected);
    }
}

TEST_F(StatusTexts, ModuleTroublesOfInstalledSlots)
{
    // An entry whose first byte is 0 is not installed and gives no text. Of the others, those with
    // 1 as the fourth value report no connection, and a 2 lets the tamper flag speak.
    ModuleTable modules{};
    modules.entries[1] = ModuleEntry{0xAB, 0x01, 0, 1, 2, 8, 0, 0, 0, 0, 0};
    modules.entries[5] = ModuleEntry{0, 0x04, 0, 1, 8, 16, 0, 0, 0, 0, 0};   // not installed
    modules.entries[7] = ModuleEntry{0xCC, 0x05, 0, 2, 0, 0, 0, 0, 0, 0, 0};
    modules.entries[11] = ModuleEntry{0x31, 0x05, 0, 1, 8, 24, 0, 0, 0, 0, 0};   // no link wins over tamper
    modules.entries[13] = ModuleEntry{0x21, 0x01, 0, 1, 0, 0, 8, 8, 0, 0, 0};
    modules.entries[14] = ModuleEntry{0x24, 0x01, 0, 2, 0, 0, 8, 16, 0, 0, 0};   // all well
    // Bit 6 of byte 69 adds the text about the other device's link, at the end of the list.
    const Troubles troubles{0, 0x40, 0, 0, 0};
    EXPECT_EQ(show_module_troubles(troubles, modules),
              (std::vector<std::string>{"Panel dotykowy QMV:1 brak połączenia", "Tovra-xx wejście tamper otwarte",
                                        "Rovan-A-W:1 brak połączenia", "Rovan-Bx-W:1 brak połączenia",
                                        "Brak łączności z urządzeniem Zantobox"}));
    EXPECT_EQ(show_module_troubles(Troubles{}, ModuleTable{}), std::vector<std::string>{});
}

TEST_F(StatusTexts, ModuleNamesAreFetchedOnce)
{
    // Slots 1 to 18 have names, with 18 the unrecognised-device text. Slot 0, slot 19 and -1 give
    // an empty string.
    EXPECT_EQ(module_name(1), "Panel dotykowy QMV:1");
    EXPECT_EQ(module_name(0), "");
    EXPECT_EQ(module_name(18), "Nierozpoznane urządzenie");
    EXPECT_EQ(module_name(19), "");
    EXPECT_EQ(module_name(-1), "");
    set_active_language(language_english);
    // The names fetched in SetUp stay in their language after the switch. Polish is set back
    // afterwards for the tests that follow.
    EXPECT_EQ(module_name(1), "Panel dotykowy QMV:1");   // still the start-up language
    set_active_language(language_polish);
}

TEST_F(StatusTexts, ExpanderFaultTexts)
{
    struct FaultCase { const char* name; std::uint8_t extra; const char* output_text; const char* input_text; };
    // Bit 3 of extra gives the AUX text with a trailing space, and bit 2 the pull-up text. The
    // output expander text shows only AUX, the input expander text shows both, and 0xF3 has
    // neither bit.
    const FaultCase cases[] = {
        {"AUX and pull-up", 0x0C, "Awaria AUX ", "Awaria AUX Awaria pullup"},
        {"AUX only", 0x08, "Awaria AUX ", "Awaria AUX "},
        {"pull-up only", 0x04, "", "Awaria pullup"},
        {"none", 0xF3, "", ""},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModuleEntry entry{};
        entry.extra = c.extra;
        EXPECT_EQ(expander_fault_text(entry), c.output_text);
        EXPECT_EQ(expander_fault_texts(entry), c.input_text);
    }
}

TEST_F(StatusTexts, ListsReportOnlyTheirChanges)
{
    StatusFrame troubles;
    // 0x09 at byte 68 includes the no-modem bit, so the modem list holds only that text.
    troubles.bytes[68] = 0x09;
    troubles.bytes[71] = 0x10;
    const ModuleTable none{};

    const StatusListChanges first = rebuild_status_lists(troubles, none);
    EXPECT_TRUE(first.panel);
    EXPECT_TRUE(first.modem);
    EXPECT_FALSE(first.module);
    EXPECT_EQ(status_lists().modem_troubles, texts_of({"IDS_506"}));

    // The same frame rebuilt again changes no list, so every flag is false.
    const StatusListChanges again = rebuild_status_lists(troubles, none);
    EXPECT_FALSE(again.panel || again.modem || again.module);

    const StatusListChanges cleared = rebuild_status_lists(StatusFrame{}, none);
    EXPECT_TRUE(cleared.panel);
    EXPECT_TRUE(cleared.modem);
    EXPECT_TRUE(status_lists().panel_troubles.empty());
}

TEST_F(StatusTexts, ListsOfTheNamedStates)
{
    // modules_troubled comes as the first frame, so its module block is the module table.
    const StatusFrame troubled = status_frame_of(StatusState::modules_troubled);
    ModuleTable adopted{};
    // Copies the frame's module block into the table, as adopting a first frame would.
    std::memcpy(adopted.entries, troubled.bytes.data() + module_states_block.offset, module_states_block.size);

    struct ListCase { StatusState state; std::vector<std::string> panel, modem, module; };
    const ListCase cases[] = {
        {StatusState::quiet, {}, {}, {}},
        {StatusState::troubles, texts_of({"IDS_479", "IDS_195", "IDS_499"}), texts_of({"IDS_506"}), {}},
        {StatusState::inputs_mixed, {"Awaria wejścia"}, {}, {}},
        {StatusState::modules_troubled, {}, {},
         {"Panel dotykowy QMV:1 brak połączenia", "Tovra-xx wejście tamper otwarte", "Rovan-Bx-W:1 brak połączenia",
          "Brak łączności z urządzeniem Zantobox"}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(status_state_name(c.state));
        // Only modules_troubled gets the adopted table. The other states get an empty table, so
        // their module lists stay empty.
        rebuild_status_lists(status_frame_of(c.state), c.state == StatusState::modules_troubled ? adopted : ModuleTable{});
        EXPECT_EQ(status_lists().panel_troubles, c.panel);
        EXPECT_EQ(status_lists().modem_troubles, c.modem);
        EXPECT_EQ(status_lists().module_troubles, c.module);
    }
}

} // namespace
