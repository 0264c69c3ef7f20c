// module_sheets_link_test.cpp - the keypad, radio-receiver and I/O-node sheets against the panel
// emulator on a pseudo-terminal, in real time on the Qt window thread: a keypad command reaches
// the panel with its bytes and awaits no reply, deleting every remote control asks first and
// shows the panel's answer, and the I/O nodes reported by the panel show on their sheet, with the
// check boxes set again by the first frame after the cable link was opened anew.
#include <gtest/gtest.h>

#include <QPushButton>

#include "window_link_fixture.h"
#include "editor/sheets/keypad_sheet.h"
#include "editor/sheets/io_nodes_sheet.h"
#include "editor/sheets/radio_receiver_sheet.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct ModuleSheetsOnTheLink : WindowOnTheLink {
    // The payloads of the requests with this code, in order.
    std::vector<Bytes> requests_of(std::uint8_t code) const
    {
        std::vector<Bytes> found;
        for (const PanelEmulator::Request& r : panel->requests())
            if (!r.payload.empty() && r.payload[0] == code) found.push_back(r.payload);
        return found;
    }
};

TEST_F(ModuleSheetsOnTheLink, RestartingTheKeypadsSendsItsBytesAndAwaitsNoReply)
{
    open_link(StatusState::quiet);
    page_of<KeypadSheet>(*window).restart_button->click();
    ASSERT_TRUE(shows([&] { return requests_of(cmd_keypads).size() == 1; }));
    Bytes expected = {0x2B, 0x01};
    expected.resize(33, 0x00);
    EXPECT_EQ(requests_of(cmd_keypads)[0], expected);
    const std::size_t polls = panel->count_of(cmd_status);
    EXPECT_TRUE(shows([&] { return panel->count_of(cmd_status) > polls; }));   // polling goes on
    EXPECT_NE(status_line(), qstr(text("IDS_592")));
    close_link();
}

TEST_F(ModuleSheetsOnTheLink, DeletingEveryRemoteAsksThenShowsThePanelsAnswer)
{
    open_link(StatusState::quiet);
    struct Case {
        const char* name;
        EmulatorAnswer answer;
        const char* shown;
    };
    const Case cases[] = {{"accepted (48)", EmulatorAnswer::normal, "IDS_591"}, {"refused (0)", EmulatorAnswer::failure, "IDS_592"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->set_answer(cmd_radio_receiver, c.answer);
        const std::size_t before = requests_of(cmd_radio_receiver).size();
        const int beeps = c.answer == EmulatorAnswer::normal ? reporter.info_beeps() : reporter.error_beeps();
        reporter.answer_next(true);
        page_of<RadioReceiverSheet>(*window).delete_all_remotes->click();
        ASSERT_TRUE(shows([&] { return requests_of(cmd_radio_receiver).size() == before + 1; }));
        const Bytes sent = requests_of(cmd_radio_receiver).back();
        ASSERT_EQ(sent.size(), 11u);
        EXPECT_EQ((Bytes{sent[0], sent[1]}), (Bytes{0x15, 0x03}));
        EXPECT_TRUE(shows([&] { return status_line() == qstr(text(c.shown)); }));
        if (c.answer == EmulatorAnswer::normal)
            EXPECT_EQ(reporter.info_beeps(), beeps + 1);
        else
            EXPECT_EQ(reporter.error_beeps(), beeps + 1);
    }
    reporter.answer_next(false);
    page_of<RadioReceiverSheet>(*window).delete_all_remotes->click();
    QTest::qWait(1500);
    EXPECT_EQ(requests_of(cmd_radio_receiver).size(), 2u);   // No sends nothing
    close_link();
}

TEST_F(ModuleSheetsOnTheLink, TheReportedNodesShowAndANewLinkSetsTheTicksAgain)
{
    SettingsGrid* nodes = page_of<IoNodesSheet>(*window).node_grid;
    open_link(StatusState::io_nodes);
    ASSERT_TRUE(shows([&] { return nodes->cell(1, 1) == "12.3"; }));
    EXPECT_EQ(page_of<IoNodesSheet>(*window).hub_grid->cell(1, 0), "Jest");
    EXPECT_EQ(nodes->cell(2, 1), "00:1a:2b:3c:4d:5e");
    EXPECT_EQ(page_of<IoNodesSheet>(*window).learn_button->text(), "Wyłącz tryb nauki");
    EXPECT_TRUE(nodes->checked(8, 1));

    nodes->set_check_box(8, 1, false);   // the user's choice holds while the link stays
    const std::size_t polls = panel->count_of(cmd_status);
    ASSERT_TRUE(shows([&] { return panel->count_of(cmd_status) > polls + 1; }));
    EXPECT_FALSE(nodes->checked(8, 1));

    page_of<IoNodesSheet>(*window).learn_button->click();
    ASSERT_TRUE(shows([&] { return requests_of(cmd_io_nodes).size() == 1; }));
    EXPECT_EQ((Bytes{requests_of(cmd_io_nodes)[0][1], requests_of(cmd_io_nodes)[0][2]}), (Bytes{0xF4, 0x00}));

    close_link();
    open_link(StatusState::io_nodes);
    EXPECT_TRUE(shows([&] { return nodes->checked(8, 1); }));
    close_link();
}

} // namespace
