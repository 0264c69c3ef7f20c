// module_link_test.cpp - the module page against the panel emulator on a pseudo-terminal, in real
// time on the Qt window thread: "Identyfikacja" offers the modules the panel detected and
// "Przepisz" installs them, "Odczyt modułów" takes over the panel's device list, and the
// module tables are read on the window thread while device lists and status frames arrive
// (the ThreadSanitizer build checks that no table is written off it).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <chrono>
#include <cstring>
#include <memory>

#include "editor/shell/main_window.h"
#include "editor_fixture.h"
#include "editor/pages/modules_page.h"
#include "panel/comm_task.h"
#include "panel/panel_commands.h"
#include "platform/qt/qt_platform.h"
#include "settings/allocation_rows.h"
#include "settings/module_table_rules.h"
#include "support/configuration_state.h"
#include "support/fd_transport.h"
#include "support/module_table_builder.h"
#include "support/panel_emulator.h"
#include "support/pseudo_terminal.h"
#include "support/qt/scripted_picker.h"
#include "support/recording_page_hooks.h"
#include "support/status_states.h"

namespace {

using namespace std::chrono_literals;

constexpr int wait_ms = 20000;   // an upper bound only; each wait ends as soon as the page shows it

struct ModulesOnTheLink : EditorTestWithData {
    ModulesOnTheLink()
    {
        comm_timings().stop_check_interval = 20ms;
        comm_timings().close_settle = 20ms;
        comm_timings().exit_restart_wait = 2000ms;
        comm_timings().exit_pause = 100ms;
    }
    ~ModulesOnTheLink() override
    {
        window.reset();
        comm_timings() = saved;
    }

    void open_link(StatusState state)
    {
        window->port_combo->setCurrentText(qstr(pty.slave_path()));
        window->cable_link_button->click();
        panel = std::make_unique<PanelEmulator>(std::make_shared<FdTransport>(pty.master()), EmulatorSettings{});
        panel->set_status_reply(status_reply(state));
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->count_of(cmd_status) >= 1; }, wait_ms));
    }
    void close_link() { window->cable_link_button->click(); }

    QStringList nodes() const
    {
        QStringList texts;
        for (int i = 0; i < page_of<ModulesPage>(*window).tree->topLevelItemCount(); ++i) texts << page_of<ModulesPage>(*window).tree->topLevelItem(i)->text(0);
        return texts;
    }
    static bool shows(const std::function<bool()>& done) { return QTest::qWaitFor(done, wait_ms); }

    CommTimings saved = comm_timings();
    ConfigurationState state;
    RecordingIoPage io_page;
    WindowsWithRecordedBoxes windows_reporter{reporter};
    PseudoTerminal pty;
    std::unique_ptr<MainWindow> window = start_main_window();
    ScriptedPicker picker{*window};
    std::unique_ptr<PanelEmulator> panel;
};

TEST_F(ModulesOnTheLink, IdentificationOffersTheDetectedModulesAndPrzepiszInstallsThem)
{
    open_link(StatusState::quiet);
    const auto detected = ModuleTableBuilder().detect(2).inputs(2, 10, 2).detect(13).outputs(13, 8, 8).device_list();
    panel->change_panel([&](EmulatorPanel& p) { std::memcpy(p.detected.data(), detected.data(), detected.size()); });
    picker.add({{}, 0, true});   // "Przepisz"
    page_of<ModulesPage>(*window).detect_button->click();
    ASSERT_TRUE(shows([&] { return !picker.questions().empty(); }));
    EXPECT_EQ(picker.questions()[0].name, "readedmodules");
    EXPECT_EQ(picker.questions()[0].items, (QStringList{"Panel dotykowy QMV:2", "Rovan-Bx-W:1"}));
    EXPECT_EQ(nodes(), (QStringList{"Panel dotykowy QMV:2", "Rovan-Bx-W:1"}));
    for (const ModuleTable* table : {&module_table, &stored_module_table}) {
        EXPECT_TRUE(module_is_installed(table->entries[2]));
        EXPECT_TRUE(module_is_installed(table->entries[13]));
        EXPECT_EQ(table->entries[2].first_input, 10);
    }
    EXPECT_NE(reporter.last_status(), text("IDS_476"));
    // Polling goes on after the answer.
    const std::size_t polls = panel->count_of(cmd_status);
    EXPECT_TRUE(shows([&] { return panel->count_of(cmd_status) > polls; }));
    close_link();
}

TEST_F(ModulesOnTheLink, ReadingTheDeviceListTakesOverThePanelsTable)
{
    open_link(StatusState::quiet);
    const auto modules = ModuleTableBuilder().install(5).inputs(5, 16, 8).install(7).install(15).device_list();
    panel->change_panel([&](EmulatorPanel& p) { std::memcpy(p.modules.data(), modules.data(), modules.size()); });
    page_of<ModulesPage>(*window).read_devices_button->click();
    ASSERT_TRUE(shows([&] { return nodes().size() == 3; }));
    EXPECT_EQ(nodes(), (QStringList{"Rovan-A", "Tovra-xx", "QX-NET moduł internetowy"}));
    EXPECT_EQ(std::memcmp(&module_table, modules.data(), modules.size()), 0);
    EXPECT_EQ(std::memcmp(&stored_module_table, modules.data(), modules.size()), 0);
    EXPECT_TRUE(picker.questions().empty());   // a device list asks nothing
    EXPECT_EQ(page_of<ModulesPage>(*window).header->text(), "Rovan-A");
    close_link();
}

// The window thread keeps reading the tables (display names, allocation rows) while the panel's
// device lists and status frames are taken over.
TEST_F(ModulesOnTheLink, TablesAreReadOnTheWindowThreadWhileListsAndFramesArrive)
{
    const auto modules = ModuleTableBuilder().install(1).inputs(1, 8, 2).install(11).inputs(11, 24, 8).device_list();
    open_link(StatusState::modules_online);
    panel->change_panel([&](EmulatorPanel& p) { std::memcpy(p.modules.data(), modules.data(), modules.size()); });
    int reads = 0;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        for (int n = 0; n < 48; ++n) (void)input_display_name(n);
        fill_input_map();
        ++reads;
    });
    reader.start(1);
    for (int list = 1; list <= 3; ++list) {
        page_of<ModulesPage>(*window).read_devices_button->click();
        ASSERT_TRUE(shows([&] { return panel->count_of(cmd_read_devices) >= static_cast<std::size_t>(list); }));
    }
    const std::size_t polls = panel->count_of(cmd_status);
    ASSERT_TRUE(shows([&] { return panel->count_of(cmd_status) >= polls + 2; }));
    reader.stop();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(input_display_name(9), "Panel dotykowy QMV:1 I2");
    EXPECT_EQ(input_display_name(30), "Rovan-A-W:1 I7");
    EXPECT_EQ(input_allocation.count, 2);
    EXPECT_EQ(nodes(), (QStringList{"Panel dotykowy QMV:1", "Rovan-A-W:1"}));
    close_link();
}

} // namespace
