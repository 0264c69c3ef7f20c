// Hook registries: order by place whatever the order of registration, removal with the handle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/config_hooks.h"

TEST(ConfigHooks, RunByPlaceThenByRegistration)
{
    std::vector<std::string> calls;
    // Registered as 30, 10, 30: the hooks run by place ascending and equal places run in
    // registration order, giving a10, c30, b30.
    HookHandle c = add_show_hook(30, [&] { calls.push_back("c30"); });
    HookHandle a = add_show_hook(10, [&] { calls.push_back("a10"); });
    HookHandle b = add_show_hook(30, [&] { calls.push_back("b30"); });
    // The collect hook sits in its own registry, so show_config never runs it. All four handles
    // stay alive to the end of the test.
    HookHandle collect = add_collect_hook(20, [&] { calls.push_back("collect"); });
    show_config();
    EXPECT_EQ(calls, (std::vector<std::string>{"a10", "c30", "b30"}));
    calls.clear();
    collect_config();
    EXPECT_EQ(calls, std::vector<std::string>{"collect"});
}

TEST(ConfigHooks, HandleRemovesItsHookAndNothingRegisteredDoesNothing)
{
    std::vector<std::string> calls;
    {
        HookHandle kept = add_sim_number_clear_view(0, [&] { calls.push_back("kept"); });
        // Default-constructed and assigned inside the inner block, moved outlives that block, so
        // its hook stays registered.
        HookHandle moved;
        {
            HookHandle gone = add_sim_number_clear_view(0, [&] { calls.push_back("gone"); });
            moved = add_sim_number_clear_view(1, [&] { calls.push_back("moved"); });
        }
        // gone was destroyed with the inner block and took its hook with it.
        clear_sim_number_view();
        EXPECT_EQ(calls, (std::vector<std::string>{"kept", "moved"}));
    }
    calls.clear();
    // kept and moved are gone now, so every registry is empty and none of these calls may run
    // anything.
    clear_sim_number_view();
    collect_config();
    show_config();
    show_panel_identity({"00", "a", "b"});
    EXPECT_TRUE(calls.empty());
}

TEST(ConfigHooks, HookMayRemoveItselfWhileRunning)
{
    int runs = 0;
    HookHandle self;
    // The hook resets its own handle while running; the second collect finds no hook, so runs
    // stays at 1.
    self = add_collect_hook(0, [&] { ++runs; self.reset(); });
    collect_config();
    collect_config();
    EXPECT_EQ(runs, 1);
}
