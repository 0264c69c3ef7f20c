// io_totals_test.cpp - the inputs and outputs in use, the option bytes that carry them, the
// rebuilt lists with their "store first" flag inside and outside the hub's records-replaced
// span, and the reset of a new configuration up to the packed image.
#include "settings/io_totals.h"

#include <gtest/gtest.h>
#include <stdexcept>

#include "image/config_image.h"
#include "image/module_catalogue.h"
#include "settings/config_hub.h"
#include "settings/module_table_rules.h"
#include "support/configuration_state.h"
#include "support/module_table_builder.h"
#include "support/off_window_thread.h"
#include "support/recording_page_hooks.h"
#include "support/sha256.h"

TEST(IoTotals, FortyEightInputsOnlyWhileAnInstalledModuleOccupiesOne)
{
    // Each case sets the working table and the stored table separately, because an installed
    // module with inputs in either table is enough to give 48 inputs.
    struct Case { const char* name; ModuleTable working; ModuleTable stored; int inputs; };
    const Case cases[] = {
        {"nothing installed", {}, {}, 8},
        {"installed with inputs in the working table", ModuleTableBuilder().install(5).inputs(5, 16, 8).table(), {}, 48},
        {"installed with inputs in the stored table", {}, ModuleTableBuilder().install(1).inputs(1, 8, 2).table(), 48},
        {"installed without inputs", ModuleTableBuilder().install(7).outputs(7, 8, 4).table(), {}, 8},
        {"inputs of a module not installed", ModuleTableBuilder().detect(5).inputs(5, 16, 8).table(), {}, 8},
        {"slot 0 counts too", ModuleTableBuilder().install(0).inputs(0, 0, 1).table(), {}, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigurationState state;
        // RecordingIoPage installs itself as the page hook and records each call as a string.
        RecordingIoPage page;
        module_table = c.working;
        stored_module_table = c.stored;
        // The input count is 48 when any installed module in either table has inputs, and 8
        // otherwise; the output count is 32 in every case. Both counts are written to
        // general_options. The output tree is rebuilt before the input tree, and "store" means the
        // page's content is stored first.
        update_io_totals();
        EXPECT_EQ(input_count, c.inputs);
        EXPECT_EQ(output_count, 32);
        EXPECT_EQ(general_options.inputs_in_use, c.inputs);
        EXPECT_EQ(general_options.outputs_in_use, 32);
        EXPECT_EQ(page.calls, (HookCalls{"rebuild_output_tree 32 store", "rebuild_input_tree " + std::to_string(c.inputs) + " store"}));
    }
}

// What the pages showed is stored first, except while a configuration replaces the records.
TEST(IoTotals, ListsKeepThePageOnlyWhileTheHubReplacesRecords)
{
    ConfigurationState state;
    RecordingIoPage page;
    ConfigHub hub;
    hub.set_show(ShowSlot::io_totals, update_io_totals);
    hub.set_defaults(DefaultsSlot::io_records, reset_io_records);
    bool replacing_seen_in_show = false;
    // The sim_pin show step records replacing_records() while show_config runs, which shows that
    // the flag is already set during the show steps.
    hub.set_show(ShowSlot::sim_pin, [&] { replacing_seen_in_show = replacing_records(); });

    hub.show_config();
    EXPECT_TRUE(replacing_seen_in_show);
    // Inside show_config, update_io_totals rebuilds both trees with "keep", not "store".
    EXPECT_EQ(page.calls, (HookCalls{"rebuild_output_tree 32 keep", "rebuild_input_tree 8 keep"}));

    page.calls.clear();
    // In new_config the defaults step runs reset_io_records. It sets the record defaults, rebuilds
    // the input tree before the output tree (the reverse of update_io_totals), and then shows the
    // first records.
    hub.new_config();
    EXPECT_EQ(page.calls, (HookCalls{"set_record_defaults", "rebuild_input_tree 8 keep", "rebuild_output_tree 32 keep",
                                     "show_first_records"}));

    page.calls.clear();
    // Once the hub returns, the flag is clear, so a direct update stores the pages first again.
    EXPECT_FALSE(replacing_records());
    update_io_totals();
    EXPECT_EQ(page.calls, (HookCalls{"rebuild_output_tree 32 store", "rebuild_input_tree 8 store"}));
}

TEST(IoTotals, ResetGivesTheStartUpImage)
{
    ConfigurationState state;
    // The 0x55 sentinel shows that the reset overwrites inputs_in_use.
    general_options.inputs_in_use = 0x55;
    reset_io_records();
    ASSERT_EQ(pack_config_image(), 52412);
    const auto image = bytes_of(config_image);
    EXPECT_EQ(sha256_hex(image.subspan(19297, 200)), "ced933469c2300cdd064a37b6de0f4084e5fc719d3418885305d18a2c97a42ca");
    // Image bytes 16237 and 16238 hold 8 and 32, the counts update_io_totals gives with no module
    // installed.
    EXPECT_EQ(image[16237], 0x08);
    EXPECT_EQ(image[16238], 0x20);
}

TEST(IoTotals, ResetKeepsTheInstalledModules)
{
    ConfigurationState state;
    module_table = ModuleTableBuilder().install(2).inputs(2, 30, 5).table();
    stored_module_table = module_table;
    // An input count of 48 from the configuration being replaced carries into inputs_in_use. The
    // installed module keeps its flags in both tables and keeps its first_input in the stored
    // table.
    input_count = 48;
    reset_io_records();
    EXPECT_EQ(general_options.inputs_in_use, 48);   // the count of the configuration replaced
    EXPECT_EQ(module_table.entries[2].flags, 0x01);
    EXPECT_EQ(stored_module_table.entries[2].flags, 0x01);
    EXPECT_EQ(stored_module_table.entries[2].first_input, 10);
}

TEST(IoTotals, RefusedOffTheWindowThread)
{
    ConfigurationState state;
    RecordingIoPage page;
    // While OffWindowThread is in scope, both calls throw before writing anything: inputs_in_use
    // stays 0 and the page sees no calls.
    OffWindowThread worker;
    EXPECT_THROW(update_io_totals(), std::logic_error);
    EXPECT_THROW(rebuild_input_list(48), std::logic_error);
    EXPECT_EQ(general_options.inputs_in_use, 0);
    EXPECT_TRUE(page.calls.empty());
}

TEST(PageHooks, ASecondPageHookThrows)
{
    // The first page hook installed stays in place; each second install throws logic_error and
    // changes nothing.
    RecordingIoPage page;
    IoPageHook other;
    EXPECT_THROW(install_io_page_hook(&other), std::logic_error);
    EXPECT_EQ(&io_page_hook(), &page);
    StandInKeypadPage keypad;
    KeypadPageHook other_keypad;
    EXPECT_THROW(install_keypad_page_hook(&other_keypad), std::logic_error);
    RecordingNetModulePage net;
    NetModulePageHook other_net;
    EXPECT_THROW(install_net_module_page_hook(&other_net), std::logic_error);
}
