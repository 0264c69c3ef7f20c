// The task's window-thread methods that run the live views: the order of one frame's views,
// the module block adopted only when the frame asks for it, and the names and editor routines
// after a read, a detection and a device list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "panel/comm_task.h"
#include "panel/panel_commands.h"
#include "image/section_structures.h"
#include "panel/status_views.h"
#include "support/event_journal.h"
#include "support/fake_comm_window.h"
#include "support/fake_panel_link.h"
#include "support/recording_editor_routines.h"
#include "support/recording_status_views.h"

namespace {

// Drives the task's window-thread view methods with recording views and editor routines in place
// of real pages, without ever running the task loop. install_slot marks one entry of a frame's
// module block as installed, in a given state. It writes byte 1 (flags) and byte 3 (state) of the
// entry at the block offset plus slot times the entry size. show_status_frame reads this block to
// choose the module views, and takes the keypad page from the editor routines. The module table,
// the pending-detection flag and the kept frame are globals, so the fixture resets them around
// every test.
void install_slot(StatusFrame& frame, int slot, std::uint8_t state = module_state_connected)
{
    const std::size_t at = module_states_block.offset + sizeof(ModuleEntry) * static_cast<std::size_t>(slot);
    frame.bytes[at + 1] = module_flag_installed;
    frame.bytes[at + 3] = state;
}

class CommViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process-wide state: without this reset, a table adopted in one test would be seen by the
        // next.
        module_table = ModuleTable{};
        detected_modules_pending = false;
    }
    void TearDown() override
    {
        module_table = ModuleTable{};
        detected_modules_pending = false;
        // Also resets the frame that show_status_frame keeps.
        keep_shown_status_frame(StatusFrame{});
    }

    EventJournal journal;
    FakePanelLink link{journal};
    FakeCommWindow window{journal};
    Komunikacja task{link, window, CommTimings{}};
    RecordingStatusViews views;
    RecordingEditorRoutines editor;
};

TEST_F(CommViews, RunsTheViewsOfInstalledSlotsInTheirOrder)
{
    StatusFrame frame;
    for (int slot = 1; slot <= 17; ++slot) install_slot(frame, slot);
    // Keypad page 2 appears as "ShowKeypadStatus 3", one more than the page index.
    editor.keypad = 2;
    task.show_status_frame(frame);
    // The order is fixed by the views, not by slot number. Seventeen installed slots give eleven
    // calls, because several slots have no view.
    EXPECT_EQ(views.calls(), (std::vector<std::string>{
                                 "ShowMainStatus", "ShowRadioReceiverStatus", "ShowPowerSupplyStatus",
                                 "ShowHubStatus", "ShowCameraStatus", "ShowIoNodes", "ShowKeypadStatus 3",
                                 "ShowOutputExpander1", "ShowOutputExpander2", "ShowInputExpander1",
                                 "ShowInputExpander2"}));
}

TEST_F(CommViews, ChoosesViewsByTheFramesModuleBlock)
{
    struct ChoiceCase { const char* name; std::vector<int> slots; int keypad; std::vector<std::string> calls; };
    // ShowMainStatus runs in every row. A keypad view needs both an installed keypad slot and a
    // page from 0 to 3.
    const ChoiceCase cases[] = {
        {"nothing installed", {}, 0, {"ShowMainStatus"}},
        {"keypad 4 alone shows the keypad page's keypad", {4}, 0, {"ShowMainStatus", "ShowKeypadStatus 1"}},
        {"keypad page outside 0..3", {1, 2}, 4, {"ShowMainStatus"}},
        {"negative keypad page", {1}, -1, {"ShowMainStatus"}},
        {"slots 0, 5, 15..17 have no view", {0, 5, 15, 16, 17}, 0, {"ShowMainStatus"}},
        {"input expander 2 after output expander 1", {12, 13}, 0,
         {"ShowMainStatus", "ShowOutputExpander1", "ShowInputExpander2"}},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        views.clear();
        StatusFrame frame;
        for (int slot : c.slots) install_slot(frame, slot);
        editor.keypad = c.keypad;
        task.show_status_frame(frame);
        EXPECT_EQ(views.calls(), c.calls);
    }
}

TEST_F(CommViews, AdoptsTheModuleBlockOnlyWhenAsked)
{
    StatusFrame first;
    // Slot 7 is stored with the no-connection state, so an adopted table is easy to tell from a
    // connected one.
    install_slot(first, 7, module_state_no_connection);
    // Only this frame asks for its module block to become the stored module table.
    first.adopt_module_block = true;
    task.show_status_frame(first);

    StatusFrame later;
    install_slot(later, 8);
    task.show_status_frame(later);

    const std::vector<ModuleTable> seen = views.module_tables();
    ASSERT_EQ(seen.size(), 2u);
    // Adopted before ShowMainStatus ran, and left alone by the later frame.
    EXPECT_EQ(seen[0].entries[7].state, module_state_no_connection);
    EXPECT_EQ(module_table.entries[7].state, module_state_no_connection);
    // Slot 8 of the later frame never reached the stored table.
    EXPECT_EQ(module_table.entries[8].flags, 0);
    EXPECT_EQ(views.calls().back(), "ShowCameraStatus");   // chosen by the later frame itself
    // The last frame shown is kept even when its module block is not adopted.
    EXPECT_EQ(shown_status_frame().bytes, later.bytes);
}

TEST_F(CommViews, InputNamesThenEveryPage)
{
    editor.inputs = 48;
    // 48 names, I1 to I48, are passed on, and then the editor is asked to show the configuration
    // pages.
    task.ShowInputNames();
    EXPECT_EQ(views.calls(), std::vector<std::string>{"show_input_names 48"});
    EXPECT_EQ(views.last_input_names().front(), "I1");
    EXPECT_EQ(views.last_input_names().back(), "I48");
    EXPECT_EQ(editor.calls(), std::vector<std::string>{"show_config"});
}

TEST_F(CommViews, DeviceListPicksPendingModulesOrRebuildsTheTree)
{
    struct DeviceCase { const char* name; bool pending; std::vector<std::string> routines; };
    const DeviceCase cases[] = {
        {"detected modules pending", true, {"pick_detected_modules", "update_io_totals"}},
        {"a device list", false, {"rebuild_module_tree", "update_io_totals"}},
    };
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingEditorRoutines routines;
        views.clear();
        detected_modules_pending = c.pending;
        task.ApplyDeviceList();
        // Both paths show the input and output names first.
        EXPECT_EQ(views.calls(), (std::vector<std::string>{"show_input_names 8", "show_output_names 32"}));
        EXPECT_EQ(routines.calls(), c.routines);
        // The pending flag is consumed whichever path ran.
        EXPECT_FALSE(detected_modules_pending);
    }
}

TEST_F(CommViews, NameCountsAreBoundedByTheGrids)
{
    editor.inputs = 60;
    editor.outputs = -3;
    task.ApplyDeviceList();
    // 60 is cut to the 48-row input grid, and a negative output count becomes 0.
    EXPECT_EQ(views.calls(), (std::vector<std::string>{"show_input_names 48", "show_output_names 0"}));
}

TEST_F(CommViews, ModuleVersionsFromTheStoredTable)
{
    task.ShowModuleVersions();
    EXPECT_EQ(views.calls(), std::vector<std::string>{"ShowModuleVersions"});
}

} // namespace
