// window_layout_test.cpp - every window of the configuration program, every page and sheet of it,
// in each of the seven languages, at the size it opens at and on a 1024x600 screen, keeps the
// rules of support/qt/layout_check.h. Windows, pages and sheets are found by walking the widgets, so
// those made later are covered as they come. With LUMEXA_SCREENSHOT_DIR set the same walk writes
// the pictures (scripts/screenshots.sh).
#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <array>
#include <map>
#include <set>

#include "editor/dialogs/input_allocation_window.h"
#include "editor/dialogs/live_inputs_window.h"
#include "editor/dialogs/live_outputs_window.h"
#include "editor/dialogs/output_allocation_window.h"
#include "editor/dialogs/pick_dialog.h"
#include "editor/pages/events_page.h"
#include "editor/pages/inputs_page.h"
#include "editor/pages/outputs_page.h"
#include "editor/parts/option_lists.h"
#include "editor/shell/program_start.h"
#include "editor_fixture.h"
#include "panel/comm_window.h"
#include "editor/shell/web_update_window.h"
#include "editor/pages/modules_page.h"
#include "editor/sheets/io_nodes_sheet.h"
#include "image/module_catalogue.h"
#include "editor/sheets/wireless_hub_sheet.h"
#include "logic/interpreter_task.h"
#include "logic/window/logic_page.h"
#include "panel/comm_task.h"
#include "panel/event_log.h"
#include "panel/panel_commands.h"
#include "panel/status_views.h"
#include "platform/code_page.h"
#include "platform/program_settings.h"
#include "platform/qt/qt_platform.h"
#include "platform/text_fill.h"
#include "settings/allocation_rows.h"
#include "settings/keypad_rules.h"
#include "settings/module_table_rules.h"
#include "support/event_fixtures.h"
#include "support/event_journal.h"
#include "support/fake_panel_link.h"
#include "support/fake_serial_ports.h"
#include "support/hub_blocks.h"
#include "support/live_view_frames.h"
#include "support/module_table_builder.h"
#include "support/status_states.h"
#include "support/qt/layout_check.h"
#include "support/qt/settle_until.h"
#include "support/qt/window_tour.h"

namespace {

constexpr QSize small_screen{1024, 600};

// The program's windows as the start-up made them (dialogs, views, about box), not the popups
// that Qt makes for menus and combo boxes.
std::vector<QWidget*> program_windows()
{
    std::vector<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || w->objectName().isEmpty()) continue;
        windows.push_back(w);
    }
    return windows;
}

// One line per fault, with the first view it was seen in and how many views showed it.
std::vector<LayoutFault> once_each(const std::vector<std::pair<QString, LayoutFault>>& seen)
{
    std::map<std::tuple<QString, QString, QString>, std::pair<LayoutFault, int>> first;
    std::vector<std::tuple<QString, QString, QString>> order;
    for (const auto& [view, fault] : seen) {
        const auto key = std::make_tuple(fault.window, fault.control, fault.rule);
        auto [it, added] = first.try_emplace(key, fault, 0);
        if (added) {
            it->second.first.detail = QStringLiteral("%1 [%2]").arg(fault.detail, view);
            order.push_back(key);
        }
        ++it->second.second;
    }
    std::vector<LayoutFault> faults;
    for (const auto& key : order) {
        LayoutFault f = first.at(key).first;
        if (const int more = first.at(key).second - 1; more > 0) f.detail += QStringLiteral(" and %1 more").arg(more);
        faults.push_back(f);
    }
    return faults;
}

// The event page as a read of the log leaves it, so its pictures show rows. The event names keep
// the language of the run's first display, so these are names that no language changes; source
// and details follow the language of each display.
void fill_event_page()
{
    const EventRecord records[] = {
        event_of(123).s(192).p(168, 1, 20), event_of(124).s(10).p(0, 0, 7), event_of(125).s(0), event_of(125).s(3),
        event_of(122), event_of(126).s(1), event_of(127).s(0xB5), event_of(126).s(4)};
    std::copy(std::begin(records), std::end(records), event_log.begin());
    event_count = static_cast<std::int32_t>(std::size(records));
    page_of<EventsPage>(*main_window_instance).ShowEvents();
    event_count = 0;
}

WirelessHubSheet& hub_sheet() { return page_of<WirelessHubSheet>(*main_window_instance); }

// The wireless hub's sheet as a full report and then a state report leave it, so its pictures
// show every tab with values. The hub's own texts stay Polish in every language, so the sensors
// are of the types whose names no language has another word for; the kept signal texts are
// fetched again, as a run started in this language would. The hub's slot is put back afterwards.
void fill_hub_sheet()
{
    HubBlockBuilder full = HubBlockBuilder::full()
                               .report(0, {0x80, 0x1A, 0x1F, 0xC4, 0x50, 0x00})    // PIR
                               .report(1, {0x00, 0x00, 0x1D, 0xA1, 0x20, 0x01})    // Kontaktron
                               .report(2, {0x00, 0x00, 0x00, 0x00, 0x00, 0x0B})    // type 11
                               .report(3, {0x00, 0x00, 0x24, 0xB5, 0x40, 0x0A})    // Czujka dymu
                               .report(4, {0x00, 0x00, 0x22, 0xD0, 0x60, 0x08})    // Pilot
                               .report(5, {0x00, 0x00, 0x00, 0x00, 0x00, 0x03})    // Nieznany
                               .poll_interval(60)
                               .buttons({0x25, 0x11, 0x37, 0x04, 0x00, 0x01});
    for (int i = 6; i < 16; ++i) full.report(i, {0x40, 0x16, static_cast<std::uint8_t>(28 + i), static_cast<std::uint8_t>(0xC0 - 4 * i), 0x55, 0x00});
    const HubBlockBuilder state = HubBlockBuilder::state()
                                      .put(0, {0x01, 0x09, 0x11, 0x03, 0x05, 0x00, 0x01, 0x01})
                                      .hub_state(0x60, 0x8A, -80)
                                      .remote(0x03, 0xA1, 0x01);   // result "Konfiguracja została zmieniona"
    StatusFrame frame;
    const ModuleEntry kept = module_table.entries[6];
    module_table.entries[6].flags = 0x01;
    module_table.entries[6].state = 2;
    hub_sheet().state.hub_poll_count = 5;
    hub_sheet().state.hub_signal_level_texts.reset();
    state.into(frame.bytes);
    hub_sheet().show_hub_status(frame);
    full.into(frame.bytes);
    for (int i = 0; i < 12; ++i) hub_sheet().show_hub_status(frame);
    state.into(frame.bytes);
    hub_sheet().show_hub_status(frame);
    module_table.entries[6] = kept;
    main_window_instance->status_clear_timer->stop();      // the result's second is over
    main_window_instance->show_status_text(QString());
}

// The seven languages of the language menu, by their handlers; the pictures go into a folder of
// each language's name.
struct LanguageChoice { const char* name; void (MainWindow::*choose)(); };
constexpr LanguageChoice languages[] = {
    {"pl", &MainWindow::choose_polish}, {"en", &MainWindow::choose_english}, {"it", &MainWindow::choose_italian},
    {"de", &MainWindow::choose_german}, {"cs", &MainWindow::choose_czech}, {"sv", &MainWindow::choose_swedish},
    {"sk", &MainWindow::choose_slovak},
};

// The I/O nodes' sheet as a frame of the PLC hub with its nodes leaves it; the hub's slot is put
// back afterwards.
void fill_io_node_sheet()
{
    const ModuleEntry kept = module_table.entries[io_node_slot];
    module_table.entries[io_node_slot].flags = 0x01;
    module_table.entries[io_node_slot].state = 2;
    page_of<IoNodesSheet>(*main_window_instance).show_io_nodes(status_frame_of(StatusState::io_nodes));
    module_table.entries[io_node_slot] = kept;
}

// Both allocation windows as "Przenumeruj" leaves them with every module installed, so their
// pictures show rows and a row that does not fit: the last input expander has no room past
// input 48, and a PLC hub of 16 outputs pushes the second output expander past output 32. The
// names are fetched in the display's language, as a run started in it would; both tables are
// put back afterwards.
void fill_allocation_windows()
{
    const ModuleTable kept = module_table;
    const ModuleTable kept_stored = stored_module_table;
    for (int slot = 1; slot < static_cast<int>(module_slot_count); ++slot) {
        module_table.entries[slot].flags |= module_installed_bit;
        stored_module_table.entries[slot].flags |= module_installed_bit;
    }
    stored_module_table.entries[io_node_slot].output_count = 16;
    fetch_module_names();
    renumber_input_map();
    renumber_output_map();
    inp_window->show_rows();
    out_window->show_rows();
    module_table = kept;
    stored_module_table = kept_stored;
}

// The shipped LumexaGSMManager.ini beside the program, read by the start-up's own step before the
// windows are made, so the pages show its passwords and ports as a real start does; the settings
// before are put back afterwards.
class ShippedSettingsBesideProgram {
public:
    explicit ShippedSettingsBesideProgram(const TempProgramFolder& folder)
    {
        folder.write("LumexaGSMManager.ini", read_file_bytes(source_dir() / "data" / "LumexaGSMManager.ini"));
        install_settings_beside_program();
    }
    ~ShippedSettingsBesideProgram()
    {
        install_program_settings(kept_);
        set_code_page(kept_.code_page);
    }
    ShippedSettingsBesideProgram(const ShippedSettingsBesideProgram&) = delete;
    ShippedSettingsBesideProgram& operator=(const ShippedSettingsBesideProgram&) = delete;

private:
    const ProgramSettings kept_ = program_settings();
};

// The slots of the modules that have a sheet: keypad 1 for the keypads' sheet, then one module of
// every other sheet.
constexpr int slots_with_a_sheet[] = {1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// The device list of a panel with those modules, their ranges as the tables hold them, each at
// version 1.6 on hardware 1.0.
std::array<std::uint8_t, module_list_size> device_list_with_every_sheet()
{
    ModuleTableBuilder list(stored_module_table);
    for (const int slot : slots_with_a_sheet) list.install(slot).byte(slot, 9, 16).byte(slot, 10, 10);
    return list.device_list();
}

// A panel that answers, without a line: its window-thread steps run on the task as its replies
// would run them.
struct AnsweringPanel {
    EventJournal journal;
    FakePanelLink link{journal};
    Komunikacja task{link, comm_window(), CommTimings{}};
};

// One status frame with lit and faulty inputs, line values and temperatures, outputs on and the
// modules connected: the bytes in which each of those states departs from the quiet one.
StatusFrame answering_frame()
{
    const StatusFrame quiet = live_view_frames::quiet();
    StatusFrame frame = quiet;
    for (const StatusFrame& state : {live_view_frames::inputs_mixed(), live_view_frames::outputs_on(),
                                     live_view_frames::modules_online()})
        for (std::size_t at = 0; at < frame.bytes.size(); ++at)
            if (state.bytes[at] != quiet.bytes[at]) frame.bytes[at] = state.bytes[at];
    // Inputs 4 to 8 on sound lines of 2.2 kOhm, as a panel with every input wired reports them.
    for (std::size_t input = 3; input < 8; ++input) {
        frame.bytes[220 + 2 * input] = 0x98;
        frame.bytes[221 + 2 * input] = 0x08;
    }
    return frame;
}

// The live input and output windows as their pages' buttons open them, then a frame through the
// task's window-thread call, so every live view shows what the panel reports; the windows are
// left to the tour to show.
void fill_live_views(Komunikacja& task)
{
    for (QPushButton* open : {page_of<InputsPage>(*main_window_instance).live_view_button,
                              page_of<OutputsPage>(*main_window_instance).live_view_button})
        open->click();
    online->hide();
    winouts->hide();
    task.show_status_frame(answering_frame());
}

ModulesPage& modules_page() { return page_of<ModulesPage>(*main_window_instance); }

// The module names in the display's language, as a run started in it fetches them: the sheets'
// captions and the list of addable modules anew.
void fetch_module_names_anew()
{
    addable_modules.clear();
    modules_page().load_module_names();
}

// Both module choosers as a user meets them: "Dodaj" opened on a tree without modules, and a
// detection of the panel's modules offered; both are cancelled, so nothing is added or taken over.
void fill_module_choosers()
{
    ModulesPage& page = modules_page();
    const auto kept_run = page.run_pick_dialog;
    page.run_pick_dialog = [](PickDialog&) { return false; };
    page.AddModule();
    ModuleTableBuilder detection;
    for (const int slot : slots_with_a_sheet) detection.detect(slot);
    detected_modules = detection.device_list();
    page.pick_detected_modules();
    detected_modules = {};
    page.run_pick_dialog = kept_run;
}

// The module page as a device-list read of a panel with a module of every sheet leaves it, while
// a module's sheet is drawn: the tree lists the modules and has the sheet's module chosen, as a
// click on it shows the sheet. The idle sheet is drawn beside an empty tree, as the program shows
// it. The tables are put back when the tour leaves the page or the idle sheet shows, so no other
// page is drawn with them.
class ModuleSheetsAsRead {
public:
    explicit ModuleSheetsAsRead(Komunikacja& task) : task_(task)
    {
        QObject::connect(modules_page().sheets, &QStackedWidget::currentChanged, &context_, [this](int sheet) { show(sheet); });
        QObject::connect(main_window_instance->pager_pages, &QStackedWidget::currentChanged, &context_, [this] { put_back(); });
    }
    ~ModuleSheetsAsRead() { put_back(); }
    ModuleSheetsAsRead(const ModuleSheetsAsRead&) = delete;
    ModuleSheetsAsRead& operator=(const ModuleSheetsAsRead&) = delete;

private:
    void show(int sheet)
    {
        if (choosing_) return;   // the sheets that the tree's own choice shows on the way
        choosing_ = true;
        if (sheet == ModulesPage::idle_sheet) {
            put_back();
        } else {
            read();
            choose(sheet);
        }
        choosing_ = false;
    }
    void read()
    {
        if (read_) return;
        read_ = true;
        kept_ = module_table;
        kept_stored_ = stored_module_table;
        kept_keypad_ = current_keypad;
        accept_device_list(device_list_with_every_sheet());
        task_.ApplyDeviceList();
        task_.ShowModuleVersions();
    }
    void choose(int sheet)
    {
        ModulesPage& page = modules_page();
        const QString caption = sheet == ModulesPage::keypad_sheet ? qstr(module_name(slots_with_a_sheet[0]))
                                                                   : page.sheets->widget(sheet)->windowTitle();
        const QList<QTreeWidgetItem*> found = page.tree->findItems(caption, Qt::MatchExactly);
        EXPECT_FALSE(found.isEmpty()) << "no module of sheet " << caption.toStdString() << " in the tree";
        if (!found.isEmpty()) page.tree->setCurrentItem(found.front());
        EXPECT_EQ(page.sheets->currentIndex(), sheet) << caption.toStdString();
        page.sheets->setCurrentIndex(sheet);
    }
    void put_back()
    {
        if (!read_) return;
        read_ = false;
        module_table = kept_;
        stored_module_table = kept_stored_;
        task_.ApplyDeviceList();
        task_.ShowModuleVersions();
        current_keypad = kept_keypad_;
    }

    Komunikacja& task_;
    QObject context_;
    bool choosing_ = false;
    bool read_ = false;
    ModuleTable kept_{};
    ModuleTable kept_stored_{};
    int kept_keypad_ = 0;
};

struct WindowLayout : EditorTestWithData {
    WindowsWithRecordedBoxes windows{reporter};
    const FakeSerialPorts ports{{{"ttyS0", "/dev/ttyS0", std::nullopt}}};
    ShippedSettingsBesideProgram settings{folder};
};

} // namespace

TEST_F(WindowLayout, EveryViewOfEveryWindowFitsAndSpeaksTheLanguage)
{
    ProgramWindows program;
    AnsweringPanel panel;
    const ModuleSheetsAsRead module_sheets(panel.task);
    const QStringList kept_addable = addable_modules;
    std::vector<std::pair<QString, LayoutFault>> seen;
    for (const LanguageChoice& language : languages) {
        (main_window_instance->*language.choose)();
        fetch_module_names_anew();
        fill_event_page();
        fill_hub_sheet();
        fill_io_node_sheet();
        fill_allocation_windows();
        fill_module_choosers();
        fill_live_views(panel.task);
        for (const bool small : {false, true}) {
            for (QWidget* window : program_windows()) {
                const QSize opened = window->size();
                window->show();
                if (small) window->resize(opened.boundedTo(small_screen));
                settle_layout(window);
                const QString size_name = small ? QStringLiteral("1024x600") : QStringLiteral("default");
                const QString where = QStringLiteral("%1 %2").arg(QLatin1String(language.name), size_name);
                if (small && (window->width() > small_screen.width() || window->height() > small_screen.height()))
                    seen.push_back({where, {window->objectName(), QStringLiteral("(window)"), QStringLiteral("too large"),
                                            QStringLiteral("cannot be smaller than %1x%2")
                                                .arg(window->width()).arg(window->height())}});
                tour_window(window, [&](const QString& view) {
                    const QString at = where + QLatin1Char(' ') + (view.isEmpty() ? QStringLiteral("-") : view);
                    for (const LayoutFault& f : check_layout(window)) seen.push_back({at, f});
                    for (const LayoutFault& f : check_texts(window)) seen.push_back({at, f});
                    write_screenshots(window, QLatin1String(language.name) + QLatin1Char('/') + size_name,
                                      view.isEmpty() ? window->objectName() : window->objectName() + QLatin1Char('-') + view);
                });
                window->hide();
                window->resize(opened);
            }
        }
    }
    keep_shown_status_frame(StatusFrame{});
    addable_modules = kept_addable;
    const std::vector<LayoutFault> faults = once_each(seen);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << describe(faults);
}

// The tab "Symulator" during a run: the busy progress, the time, the script's counters, markers,
// outputs and print text shown, and the buttons of a running simulation.
TEST_F(WindowLayout, SimulatorTabDuringARunFitsAndSpeaksTheLanguage)
{
    ProgramWindows program;
    LogicPage* page = show_logic_page(*main_window_instance);
    page->logiceditorpage->setCurrentWidget(page->symulatortab);
    page->programview->setPlainText(QStringLiteral(
        "int l1,l2,m1,m3;\nmain(){\nl1=5;\nl2=-12;\nm3=1;\nseto(2,1);\nseto(7,1);\nprint(\"T=\",21);\nwhile(1){\nwait(1000);\n}\n}"));
    page->Button2Click();
    settle_until([page] { return page->plabel->text() == QStringLiteral("T=21"); });
    ASSERT_EQ(page->plabel->text(), QStringLiteral("T=21"));
    // The run's clock stands still, so every picture shows the same time whatever the machine's pace.
    main_window_instance->findChild<QTimer*>(QStringLiteral("virt_timers"))->stop();
    page->show_simulation_time(12);

    std::vector<std::pair<QString, LayoutFault>> seen;
    const QSize opened = main_window_instance->size();
    for (const LanguageChoice& language : languages) {
        (main_window_instance->*language.choose)();
        page->show_simulation_time(12);
        for (const bool small : {false, true}) {
            main_window_instance->resize(small ? opened.boundedTo(small_screen) : opened);
            settle_layout(main_window_instance);
            const QString size_name = small ? QStringLiteral("1024x600") : QStringLiteral("default");
            const QString where = QStringLiteral("%1 %2 running").arg(QLatin1String(language.name), size_name);
            for (const LayoutFault& f : check_layout(main_window_instance)) seen.push_back({where, f});
            for (const LayoutFault& f : check_texts(main_window_instance)) seen.push_back({where, f});
            // The busy bar's animation is held at its start, so every picture shows the same chunk.
            for (QAbstractAnimation* busy : page->scriptprogress->findChildren<QAbstractAnimation*>()) {
                busy->pause();
                busy->setCurrentTime(0);
            }
            write_screenshots(main_window_instance, QLatin1String(language.name) + QLatin1Char('/') + size_name,
                              main_window_instance->objectName() + QStringLiteral("-lppage-symulatortab-running"));
            page->logiceditorpage->setCurrentWidget(page->logiccode);   // the script it runs, styled
            settle_layout(main_window_instance);
            write_screenshots(main_window_instance, QLatin1String(language.name) + QLatin1Char('/') + size_name,
                              main_window_instance->objectName() + QStringLiteral("-lppage-logiccode-running"));
            page->logiceditorpage->setCurrentWidget(page->symulatortab);
        }
    }
    main_window_instance->resize(opened);
    page->EndSimulation();
    EXPECT_EQ(interpreter_task, nullptr);
    const std::vector<LayoutFault> faults = once_each(seen);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << describe(faults);
}

// The hub's sheet in each state the hub leaves it: before any report, without a connection, after
// reports; every tab, in every language at both sizes.
TEST_F(WindowLayout, HubSheetKeepsTheRulesInEveryStateOfTheHub)
{
    ProgramWindows program;
    struct State { const char* name; std::uint8_t connection; };
    const State states[] = {{"start", 0}, {"missing", 1}, {"reports", 2}};
    std::vector<std::pair<QString, LayoutFault>> seen;
    main_window_instance->pager_pages->setCurrentWidget(main_window_instance->findChild<QWidget*>(QStringLiteral("modulypage_scroll")));
    page_of<ModulesPage>(*main_window_instance).sheets->setCurrentIndex(ModulesPage::wireless_hub_sheet);
    const QSize opened = main_window_instance->size();
    for (const State& state : states) {
        for (const LanguageChoice& language : languages) {
            (main_window_instance->*language.choose)();
            if (state.connection == 2) fill_hub_sheet();
            if (state.connection == 1) {
                module_table.entries[6].flags = 0x01;
                module_table.entries[6].state = 1;
                hub_sheet().show_hub_status(live_view_frames::hub_missing());
                module_table.entries[6] = ModuleEntry{};
            }
            for (const QSize size : {opened, opened.boundedTo(small_screen)}) {
                main_window_instance->show();
                main_window_instance->resize(size);
                for (int tab = 0; tab < hub_sheet().tabs->count(); ++tab) {
                    hub_sheet().tabs->setCurrentIndex(tab);
                    settle_layout(main_window_instance);
                    const QString where = QStringLiteral("%1 %2 %3x%4 tab%5").arg(QLatin1String(state.name), QLatin1String(language.name))
                                              .arg(size.width()).arg(size.height()).arg(tab);
                    for (const LayoutFault& f : check_layout(main_window_instance)) seen.push_back({where, f});
                    for (const LayoutFault& f : check_texts(main_window_instance)) seen.push_back({where, f});
                    write_screenshots(main_window_instance, QStringLiteral("hub/%1/%2x%3").arg(QLatin1String(language.name)).arg(size.width()).arg(size.height()),
                                      QStringLiteral("%1-tab%2").arg(QLatin1String(state.name)).arg(tab));
                }
            }
        }
    }
    main_window_instance->hide();
    main_window_instance->resize(opened);
    const std::vector<LayoutFault> faults = once_each(seen);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << describe(faults);
}

// The web update's progress window (with the server's length and without it) and its boxes: the
// question, failures with Qt's detail, the installed version; in both languages, each within a
// 1024x600 screen.
TEST_F(WindowLayout, WebUpdateProgressAndBoxesFitAndSpeakTheLanguage)
{
    ProgramWindows program;
    struct Language { const char* name; void (MainWindow::*choose)(); };
    const Language languages[] = {{"pl", &MainWindow::choose_polish}, {"en", &MainWindow::choose_english}};
    std::vector<std::pair<QString, LayoutFault>> seen;
    const auto check_window = [&](QWidget* window, const QString& where, const QString& folder, const QString& name) {
        if (window->frameGeometry().width() > small_screen.width() || window->frameGeometry().height() > small_screen.height())
            seen.push_back({where, {window->objectName(), QStringLiteral("(window)"), QStringLiteral("too large"),
                                    QStringLiteral("%1x%2").arg(window->width()).arg(window->height())}});
        for (const LayoutFault& f : check_layout(window)) seen.push_back({where, f});
        for (const LayoutFault& f : check_texts(window)) seen.push_back({where, f});
        write_screenshots(window, folder, name);
    };
    main_window_instance->show();
    for (const Language& language : languages) {
        (main_window_instance->*language.choose)();
        {
            const QString folder = QLatin1String(language.name) + QStringLiteral("/default");
            main_window_instance->web_update_window->open_progress_window();
            main_window_instance->web_update_window->show_progress(QStringLiteral("data/lang_strings.sil"), 1, 2, 123456, 409600);
            settle_layout(main_window_instance->web_update_window->progress_window);
            check_window(main_window_instance->web_update_window->progress_window, folder + QStringLiteral(" length"), folder, QStringLiteral("web_update_progress"));
            main_window_instance->web_update_window->show_progress(QStringLiteral("LumexaGSMManager"), 2, 2, 5000000, -1);
            settle_layout(main_window_instance->web_update_window->progress_window);
            check_window(main_window_instance->web_update_window->progress_window, folder + QStringLiteral(" busy"), folder, QStringLiteral("web_update_progress-busy"));
            delete main_window_instance->web_update_window->progress_window;
            main_window_instance->web_update_window->progress_window = nullptr;

            struct Box { const char* name; std::string text; std::string caption; BoxIcon icon; bool question; };
            const Box boxes[] = {
                {"question", text("IDS_729") + "1.8.3.0" + text("IDS_730"), text("IDS_731"), BoxIcon::question, true},
                {"unreachable", text("WebUpdate.unreachable") + "\n(Host (host) not found)", text("IDS_4"), BoxIcon::error, false},
                {"hash", fill_text(text("WebUpdate.hash_mismatch"), {"data/lang_strings.sil"}) + "\n" + text("WebUpdate.unchanged"),
                 text("IDS_4"), BoxIcon::error, false},
                {"installed", fill_text(text("WebUpdate.installed"), {"1.8.3.0"}), text("IDS_381"), BoxIcon::information, false},
            };
            for (const Box& b : boxes) {
                QTimer::singleShot(0, main_window_instance, [&] {
                    QWidget* shown = QApplication::activeModalWidget();
                    ASSERT_NE(shown, nullptr);
                    shown->setObjectName(QStringLiteral("web_update_box"));
                    settle_layout(shown);
                    check_window(shown, folder + QLatin1Char(' ') + QLatin1String(b.name), folder,
                                 QStringLiteral("web_update_box-") + QLatin1String(b.name));
                    shown->close();
                });
                if (b.question)
                    qt_ask_yes_no(main_window_instance, b.text, b.caption, b.icon, false);
                else
                    qt_message_box(main_window_instance, b.text, b.caption, b.icon);
            }
        }
    }
    main_window_instance->hide();
    const std::vector<LayoutFault> faults = once_each(seen);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << describe(faults);
}
