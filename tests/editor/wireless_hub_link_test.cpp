// wireless_hub_link_test.cpp - the wireless hub's sheet against the panel emulator on a
// pseudo-terminal, in real time on the Qt window thread: the sheet follows the hub's reports from
// the sixth poll on, a hub command reaches the panel with its bytes and the panel's answer is
// shown, a configuration write is followed by the hub's settings, and closing the link while a
// hub result is on the status line completes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

#include "editor/sheets/wireless_hub_sheet.h"
#include "panel/comm_task.h"
#include "settings/wireless_hub.h"
#include "views/signal_graph.h"
#include "window_link_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct HubOnTheLink : WindowOnTheLink {
    std::vector<Bytes> hub_requests() const { return panel->panel().hub_requests; }
    WirelessHubSheet& sheet() const { return page_of<WirelessHubSheet>(*window); }
};

TEST_F(HubOnTheLink, SheetFollowsTheHubFromTheSixthPoll)
{
    open_link(StatusState::hub_s);
    ASSERT_TRUE(shows([&] { return sheet().status_grid->cell(1, 0) == "Jest"; }));
    EXPECT_GE(panel->count_of(cmd_status), 6u);
    EXPECT_EQ(sheet().status_grid->cell(1, 2), "13.8");
    EXPECT_EQ(sheet().sensor_grid->cell(8, 2), "Brak");
    EXPECT_EQ(sheet().remote_grid->cell(0, 1), "3");
    EXPECT_EQ(sheet().remote_grid->picture(1, 1), 1);
    EXPECT_TRUE(sheet().learn_mode->isChecked());

    panel->set_status_reply(status_reply(StatusState::hub_f));
    ASSERT_TRUE(shows([&] { return sheet().sensor_grid->cell(1, 1) == "PIR"; }));
    EXPECT_EQ(sheet().sensor_grid->cell(5, 1), "-60");
    EXPECT_EQ(sheet().sensor_grid->cell(10, 1), "PULSE 3");
    const std::size_t steps = sheet().signal_graph->values(0).size();
    EXPECT_TRUE(shows([&] { return sheet().signal_graph->values(0).size() >= steps + 2; }));   // the lines move
    EXPECT_TRUE(panel->panel().hub_requests.empty());   // reports send nothing
    close_link();
}

TEST_F(HubOnTheLink, DeletingASensorReachesThePanelAndItsAnswerIsShown)
{
    open_link(StatusState::hub_f);
    ASSERT_TRUE(shows([&] { return sheet().sensor_grid->cell(1, 1) == "PIR"; }));
    sheet().sensor_number->setValue(3);
    sheet().delete_sensor_button->click();
    ASSERT_TRUE(shows([&] { return hub_requests().size() == 1; }));
    const Bytes sent = hub_requests()[0];
    ASSERT_EQ(sent.size(), 24u);
    EXPECT_EQ(sent[0], 0x05);
    EXPECT_EQ(sent[1], 0x03);
    EXPECT_TRUE(shows([&] { return status_line() == qstr(text("IDS_591")); }));

    panel->set_answer(cmd_hub, EmulatorAnswer::failure);
    sheet().remote_number->setValue(2);
    sheet().delete_remote_button->click();
    ASSERT_TRUE(shows([&] { return hub_requests().size() == 2; }));
    EXPECT_EQ(hub_requests()[1][0], 0x08);
    EXPECT_EQ(hub_requests()[1][1], 0x02);
    EXPECT_TRUE(shows([&] { return status_line() == qstr(text("IDS_592")); }));
    close_link();
}

TEST_F(HubOnTheLink, AConfigurationWriteIsFollowedByTheHubsSettings)
{
    open_link(StatusState::hub_f);
    ASSERT_TRUE(shows([&] { return sheet().sensor_grid->cell(1, 1) == "PIR"; }));
    ASSERT_TRUE(window->write_panel_button->isEnabled());
    window->write_panel_button->click();
    ASSERT_TRUE(shows([&] { return !hub_requests().empty(); }));
    Bytes expected = {0x06, 0x3C, 0x36};   // "60s" in the form; sensor 1 as reported
    expected.insert(expected.end(), 15, 0x07);
    for (std::uint8_t b : {0x25, 0x00, 0x00, 0x00, 0x00, 0x01}) expected.push_back(b);
    EXPECT_EQ(hub_requests()[0], expected);
    const std::vector<std::uint8_t> codes = panel->codes();
    const auto write = std::find(codes.begin(), codes.end(), static_cast<std::uint8_t>(cmd_write_config));
    const auto hub = std::find(codes.begin(), codes.end(), static_cast<std::uint8_t>(cmd_hub));
    EXPECT_LT(write, hub);
    close_link();
}

TEST_F(HubOnTheLink, ClosingTheLinkWhileAResultIsShownCompletes)
{
    open_link(StatusState::hub_s);   // every state report carries result 4
    ASSERT_TRUE(shows([&] { return status_line().toStdString() == hub_result_text(4); }));
    const std::size_t polls = panel->count_of(cmd_status);
    EXPECT_TRUE(shows([&] { return panel->count_of(cmd_status) > polls; }));   // polling goes on meanwhile
    close_link();
    EXPECT_EQ(panel->count_of(cmd_restart_panel), 1u);
    EXPECT_EQ(comm_task, nullptr);   // joined and released before the close returned
}

} // namespace
