// wireless_hub_view_test.cpp - the steps of ShowHubStatus without windows: which block is taken
// when, what the sixth view of the named states shows, the remote row, the switches, the result
// text and the graph points. Blocks come from support/hub_blocks.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "panel/status_frame.h"
#include "platform/texts.h"
#include "settings/wireless_hub_view.h"
#include "support/event_journal.h"
#include "support/fake_comm_window.h"
#include "support/hub_blocks.h"
#include "support/live_view_frames.h"
#include "support/recording_reporter.h"

namespace {

constexpr std::array<bool, hub_sensor_count> all_drawn = {true, true, true, true, true, true, true, true,
                                                          true, true, true, true, true, true, true, true};

ModuleTable hub_slot(std::uint8_t state, std::int8_t version)
{
    ModuleTable table{};
    table.entries[6].flags = 0x01;
    table.entries[6].state = state;
    table.entries[6].software_version = version;
    return table;
}

// The texts of one grid's updates by (row, column); the last write wins.
std::map<std::pair<int, int>, std::string> cells_of(const std::vector<HubCellText>& texts)
{
    std::map<std::pair<int, int>, std::string> cells;
    for (const HubCellText& c : texts) cells[{c.row, c.column}] = c.text;
    return cells;
}

std::map<std::pair<int, int>, int> pictures_of(const std::vector<HubCellPicture>& pictures)
{
    std::map<std::pair<int, int>, int> cells;
    for (const HubCellPicture& p : pictures) cells[{p.row, p.column}] = p.picture;
    return cells;
}

struct HubStatusSteps : testing::Test {
    HubStatusSteps()
    {
        set_active_language(language_polish);
        hub_sensor_defaults(state);
    }

    WirelessHubUpdate view(const HubBlockBuilder& block, const ModuleTable& table = hub_slot(2, 26),
                           const std::array<bool, hub_sensor_count>& drawn = all_drawn)
    {
        StatusFrame frame;
        block.into(frame.bytes);
        return hub_status_update(state, frame.hub_status(), table, drawn);
    }
    // Five views that take nothing, then the sixth.
    WirelessHubUpdate sixth_view(const HubBlockBuilder& block, const ModuleTable& table = hub_slot(2, 26))
    {
        for (int i = 0; i < 5; ++i) view(block, table);
        return view(block, table);
    }

    WirelessHubState state;
};

TEST_F(HubStatusSteps, ABlockIsTakenFromTheSixthPollByKindAndFirmware)
{
    struct Case {
        const char* name;
        HubBlockBuilder block;
        int poll_count_before;
        std::int8_t version;
        bool taken;
    };
    const Case cases[] = {
        {"count 5 ignores a full report", hub_f_block(), 4, 26, false},
        {"count 6 takes it", hub_f_block(), 5, 26, true},
        {"version 25 reads a block ending 0 as the old layout", hub_old_block(0x00), 5, 25, true},
        {"version 25 reads a block ending 0x41 as the old layout", hub_old_block(0x41), 5, 25, true},
        {"version 26 ignores the old layout", hub_old_block(0x00), 5, 26, false},
        {"a version byte from 0x80 is old firmware", hub_old_block(0x41), 5, static_cast<std::int8_t>(0x80), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state = WirelessHubState{};
        hub_sensor_defaults(state);
        state.hub_poll_count = c.poll_count_before;
        const WirelessHubUpdate u = view(c.block, hub_slot(2, c.version));
        EXPECT_EQ(state.hub_sensor_reports[0].type() == hub_sensor_pir, c.taken);
        EXPECT_EQ(u.advance_graph, c.taken);
        EXPECT_EQ(state.hub_poll_count, c.poll_count_before + 1);
        EXPECT_EQ(state.hub_status[117], 0);   // a block is taken only once
    }
}

TEST_F(HubStatusSteps, NotConnectedShowsMissingAndDisablesTheEditGroup)
{
    const WirelessHubUpdate u = sixth_view(hub_s_block(), hub_slot(1, 26));
    EXPECT_EQ(u.edit_group_enabled, false);
    const auto cells = cells_of(u.qxstat_texts);
    EXPECT_EQ(cells.at({0, 1}), "Brak");
    for (int row = 2; row < 7; ++row) EXPECT_EQ(cells.at({row, 1}), "???");
    EXPECT_EQ(cells.count({1, 1}), 0u);   // the version row is ShowModuleVersions'
    EXPECT_TRUE(u.qxtable_texts.empty());
    EXPECT_FALSE(u.result_text);
    EXPECT_EQ(state.hub_sensor_flags[0], 0);   // nothing taken
    EXPECT_EQ(state.hub_mode_poll_count, 14);  // the counters still run
}

TEST_F(HubStatusSteps, SixthViewOfAStateReport)
{
    const WirelessHubUpdate u = sixth_view(hub_s_block());
    EXPECT_EQ(u.edit_group_enabled, true);
    const auto stat = cells_of(u.qxstat_texts);
    EXPECT_EQ(stat.at({0, 1}), "Jest");
    EXPECT_EQ(stat.at({2, 1}), "13.8");
    EXPECT_EQ(stat.at({3, 1}), "Zamknięty");
    EXPECT_EQ(stat.at({4, 1}), "Włączony");
    EXPECT_EQ(stat.at({5, 1}), "Włączony");
    EXPECT_EQ(stat.at({6, 1}), "-80");
    EXPECT_EQ(u.walk_test, true);
    EXPECT_EQ(u.learn_mode, true);
    EXPECT_TRUE(u.repaint);

    const auto table = cells_of(u.qxtable_texts);
    EXPECT_EQ(table.at({1, 8}), "Jest");
    EXPECT_EQ(table.at({2, 8}), "Brak");
    EXPECT_EQ(table.at({3, 8}), "Jest");
    EXPECT_EQ(table.count({4, 8}), 0u);   // not programmed
    const auto pictures = pictures_of(u.qxtable_pictures);
    EXPECT_EQ(pictures.at({1, 2}), hub_picture_no);
    EXPECT_EQ(pictures.at({1, 3}), hub_picture_no);
    EXPECT_EQ(qxtable_colour(state, 1, 2), StandardColour::red);
    EXPECT_EQ(qxtable_colour(state, 1, 3), StandardColour::yellow);
    EXPECT_EQ(qxtable_colour(state, 1, 16), StandardColour::grey);
    EXPECT_EQ(qxstat_colour(state, 1, qxstat_noise, 26), StandardColour::yellow);

    const auto remote = cells_of(u.pilotygrid_texts);
    EXPECT_EQ(remote.at({1, 0}), "3");
    EXPECT_EQ(remote.at({1, 6}), "Dobry");
    EXPECT_EQ(remote.at({1, 7}), "Słaba");
    const auto buttons = pictures_of(u.pilotygrid_pictures);
    EXPECT_EQ(buttons.at({1, 1}), hub_picture_yes);
    for (int b = 2; b <= 5; ++b) EXPECT_EQ(buttons.at({1, b}), hub_picture_no);
    EXPECT_EQ(u.result_text, hub_result_text(4));
    EXPECT_TRUE(u.graph_points.empty());   // a state report draws nothing
}

TEST_F(HubStatusSteps, SixthViewOfAFullReport)
{
    const WirelessHubUpdate u = sixth_view(hub_f_block());
    EXPECT_TRUE(u.sensors_to_form);
    EXPECT_FALSE(state.hub_grid_from_report);
    const auto table = cells_of(u.qxtable_texts);
    EXPECT_EQ(table.at({1, 1}), "PIR");
    EXPECT_EQ(table.at({2, 1}), "Kontaktron");
    EXPECT_EQ(table.at({3, 1}), "???");
    EXPECT_EQ(table.at({4, 1}), "Brak");
    EXPECT_EQ(table.at({1, 4}), "Dobry");
    EXPECT_EQ(table.at({1, 5}), "-60");
    EXPECT_EQ(table.at({1, 6}), "80");
    EXPECT_EQ(table.at({1, 7}), "3.10");
    EXPECT_EQ(table.at({2, 4}), "Znikomy");
    EXPECT_EQ(table.at({2, 5}), "-95");
    EXPECT_EQ(table.at({2, 6}), "32");
    EXPECT_EQ(table.at({2, 7}), "<3V");
    EXPECT_EQ(table.count({3, 4}), 0u);   // type 11 stops its row
    EXPECT_EQ(table.count({4, 4}), 0u);
    const HubSensorsForm form = hub_sensors_form(state, false);
    EXPECT_EQ(form.rows[0]->sensitivity, "6");
    EXPECT_EQ(form.rows[0]->pulse, "PULSE 3");
    EXPECT_EQ(form.rows[0]->pet, "30kg");
    EXPECT_EQ(form.rows[1]->pulse, "");
    EXPECT_EQ(form.functions[0], 5);
    EXPECT_EQ(form.zones[0], 2);
    EXPECT_TRUE(form.buzzer);
    EXPECT_EQ(state.hub_poll_interval, 90);
    ASSERT_EQ(u.graph_points.size(), 3u);
    EXPECT_EQ(u.graph_points[0].line, 0);
    EXPECT_EQ(u.graph_points[0].value, 60);
    EXPECT_EQ(u.graph_points[1].value, 25);
    EXPECT_EQ(u.graph_points[2].line, hub_noise_line);
    EXPECT_EQ(u.graph_points[2].value, 120);
    EXPECT_TRUE(u.qxstat_texts.empty());   // a full report without a remote ends after the table
    EXPECT_FALSE(u.result_text);

    // Later reports leave the settings columns to the user.
    EXPECT_FALSE(view(hub_f_block()).sensors_to_form);
}

TEST_F(HubStatusSteps, LinkTextsWaitForASignalAndTheNoLinkFlag)
{
    sixth_view(hub_s_block());   // sensor 2 flagged without link
    HubBlockBuilder block = hub_f_block();
    block.report(0, {0x80, 0x1A, 0x1F, 0x00, 0x50, 0x00});   // no reading
    const WirelessHubUpdate u = view(block, hub_slot(2, 26), {true, true});
    const auto table = cells_of(u.qxtable_texts);
    for (int row : {1, 2}) {
        EXPECT_EQ(table.at({row, 4}), "---") << row;
        EXPECT_EQ(table.at({row, 6}), "---") << row;
        EXPECT_EQ(table.count({row, 7}), 0u) << row;
    }
    ASSERT_EQ(u.graph_points.size(), 1u);   // neither sensor is drawn, the noise always
    EXPECT_EQ(u.graph_points[0].value, 40);   // -80 dBm from the state report
}

TEST_F(HubStatusSteps, AnUntickedSensorAddsNoPoint)
{
    HubBlockBuilder block = hub_f_block();
    block.report(3, {0x00, 0x00, 0x20, 0xB0, 0x10, 0x00});   // sensor 4, -80 dBm
    for (int i = 0; i < 5; ++i) view(block);
    std::array<bool, hub_sensor_count> drawn{};
    drawn[3] = true;
    const WirelessHubUpdate u = view(block, hub_slot(2, 26), drawn);
    ASSERT_EQ(u.graph_points.size(), 2u);
    EXPECT_EQ(u.graph_points[0].line, 3);
    EXPECT_EQ(u.graph_points[0].value, 40);
    EXPECT_EQ(u.graph_points[1].line, hub_noise_line);
}

TEST_F(HubStatusSteps, RemoteRowIsEmptiedOnceWhenTheRemoteGoes)
{
    sixth_view(hub_s_block());
    HubBlockBuilder none = HubBlockBuilder::state().put(0, {0x01}).hub_state(0x00, 0x8A, -100);
    WirelessHubUpdate u = view(none);
    const auto texts = cells_of(u.pilotygrid_texts);
    for (int column : {0, 6, 7}) EXPECT_EQ(texts.at({1, column}), "") << column;
    const auto pictures = pictures_of(u.pilotygrid_pictures);
    for (int b = 1; b <= 5; ++b) EXPECT_EQ(pictures.at({1, b}), hub_picture_neutral) << b;
    EXPECT_EQ(state.hub_last_remote, 0);
    u = view(none);
    EXPECT_TRUE(u.pilotygrid_texts.empty());
    EXPECT_TRUE(u.pilotygrid_pictures.empty());
    EXPECT_EQ(cells_of(u.qxstat_texts).at({6, 1}), "-100");
}

TEST_F(HubStatusSteps, UnusualValuesSelectNothingTheyShouldNot)
{
    HubBlockBuilder block = HubBlockBuilder::state()
                                .hub_state(0x90, 0x00, -70)   // tamper open, jamming
                                .remote(0x1F, 0xFF, 0x06);    // remote 31, every bit, result 6
    const WirelessHubUpdate u = sixth_view(block);
    const auto stat = cells_of(u.qxstat_texts);
    EXPECT_EQ(stat.at({3, 1}), "Otwarty");
    EXPECT_EQ(stat.at({6, 1}), "Jamming");
    EXPECT_EQ(stat.at({2, 1}), "0.0");
    EXPECT_EQ(cells_of(u.pilotygrid_texts).at({1, 0}), "31");
    EXPECT_EQ(cells_of(u.pilotygrid_texts).at({1, 6}), "Doskonały");
    EXPECT_FALSE(u.result_text);
    EXPECT_TRUE(u.qxtable_texts.empty());   // no sensor programmed

    // A kind neither "s" nor "f" with new firmware is ignored altogether.
    const WirelessHubUpdate other = view(HubBlockBuilder::old(0x41).hub_state(0x60, 0x8A, -80));
    EXPECT_TRUE(other.qxstat_texts.empty());
    EXPECT_FALSE(other.advance_graph);
}

TEST_F(HubStatusSteps, SwitchesFollowTheHubOnlyAboveTenModePolls)
{
    state.hub_poll_count = 10;
    state.hub_mode_poll_count = 0;
    for (int poll = 1; poll <= 11; ++poll) {
        SCOPED_TRACE(poll);
        const WirelessHubUpdate u = view(hub_s_block());
        EXPECT_EQ(u.walk_test.has_value(), poll > 10);
        EXPECT_EQ(u.learn_mode.has_value(), poll > 10);
    }
}

TEST_F(HubStatusSteps, ResultTextShowsForASecondAndReturnsAtOnce)
{
    EventJournal journal;
    FakeCommWindow window(journal);
    RecordingReporter reporter;
    announce_hub_result(hub_result_text(4));
    EXPECT_EQ(journal.matching("status: " + hub_result_text(4)).size(), 1u);
    EXPECT_EQ(window.status_clear(), std::chrono::milliseconds(1000));
    EXPECT_EQ(reporter.info_beeps(), 1);
}

} // namespace
