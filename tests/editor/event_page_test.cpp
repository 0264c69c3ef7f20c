// event_page_test.cpp - the event page offscreen, by object name: the log into lista_zdarzen
// (bounds of the count, the last row in view, the names kept in the run's first language), the
// grid emptied by its buttons, and the CSV export (dialog, cancel, overwrite, failures); then the
// whole way from the emulated panel on a pseudo-terminal to the file.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QComboBox>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "editor/pages/events_page.h"
#include "editor/shell/main_window.h"
#include "editor_fixture.h"
#include "panel/comm_task.h"
#include "panel/event_log.h"
#include "panel/panel_commands.h"
#include "platform/qt/qt_platform.h"
#include "support/event_fixtures.h"
#include "support/fd_transport.h"
#include "support/file_size_limit.h"
#include "support/panel_emulator.h"
#include "support/pseudo_terminal.h"
#include "support/status_states.h"

namespace {

namespace fs = std::filesystem;

// The UTF-8 byte order mark that each expected CSV export below begins with.
const std::string bom = "\xEF\xBB\xBF";

// Clears the whole global event_log to default records, copies `records` to its start, and sets
// event_count on its own. A test can therefore claim more or fewer events than it wrote.
void set_log(const std::vector<EventRecord>& records, std::int32_t count)
{
    // Filling first means slots past `records` read as default records instead of whatever an
    // earlier test left there.
    event_log.fill(EventRecord{});
    std::copy(records.begin(), records.end(), event_log.begin());
    event_count = count;
}

// The usual case, where the claimed count equals the number of records written.
void set_log(const std::vector<EventRecord>& records) { set_log(records, static_cast<std::int32_t>(records.size())); }

// Returns an empty QString for a cell that has no item. This lets an item-less row compare equal
// to a row of empty texts.
QString cell(const QTableWidget& grid, int row, int column)
{
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->text() : QString();
}

QStringList row_of(const QTableWidget& grid, int row)
{
    QStringList cells;
    // Collects every column; this page's grid has five.
    for (int c = 0; c < grid.columnCount(); ++c) cells << cell(grid, row, c);
    return cells;
}

// "21.5" with the system's separator, as the page must show it.
QString with_system_separator(const char* number)
{
    // On a system whose decimal point is a comma, "21.5" becomes "21,5", as the page is expected
    // to show it.
    return QString::fromLatin1(number).replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

// Each test starts with an empty log and a fresh main window. The grid and the save button are
// found by object name, and the real file dialog is replaced by a recorder.
struct EventPage : EditorTestWithData {
    void SetUp() override
    {
        set_log({});
        window = start_main_window();
        grid = window->findChild<QTableWidget*>(QStringLiteral("lista_zdarzen"));
        save = window->findChild<QPushButton*>(QStringLiteral("savetofile"));
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(save, nullptr);
        // Each request is kept in `requests`, and the dialog returns whatever `answer` holds at
        // the moment of the click. An empty answer plays the part of a cancelled dialog.
        window->run_file_dialog = [this](const FileDialogRequest& request) {
            requests.push_back(request);
            return answer;
        };
    }
    void TearDown() override
    {
        // Empties the global log again so that these records never reach the next test.
        set_log({});
        EditorTestWithData::TearDown();
    }
    void show_page()
    {
        window->show();
        // setCurrentWidget takes only the stack's own children, so the loop climbs from the page
        // to the ancestor the pager stack holds. It stops at the top if no ancestor is found.
        QWidget* page = &page_of<EventsPage>(*window);   // the pager holds it in its scroll area
        while (page->parentWidget() && window->pager_pages->indexOf(page) < 0) page = page->parentWidget();
        window->pager_pages->setCurrentWidget(page);
        // Lets the show and the page change be processed before the tests measure row geometry.
        QApplication::processEvents();
    }
    // The "out" folder is made by the export tests themselves, not by the fixture.
    fs::path target() const { return folder.path() / "out" / "zdarzenia.csv"; }

    std::unique_ptr<MainWindow> window;
    QTableWidget* grid = nullptr;
    QPushButton* save = nullptr;
    std::vector<FileDialogRequest> requests;
    QString answer;
};

// Covers four kinds of records: a named one, an unnamed one, one with a temperature reading, and
// one built from raw bytes.
TEST_F(EventPage, RowsFollowTheRecordsAndTheirCount)
{
    set_log({event_of(20).s(0).p(4), event_of(122), event_of(88).s(0).f(21.46f), event_from_bytes({0xFF, 3, 5, 14, 7, 9, 1, 0, 4})});
    page_of<EventsPage>(*window).ShowEvents();
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(row_of(*grid, 0), (QStringList{"1", "2024.03.05 14:07:09", "Zdalne załączenie wyjścia", " sygnałem CLIP", "wyjście nr:5"}));
    // The unnamed record still takes a row and an ID: the next row is numbered 3.
    EXPECT_EQ(row_of(*grid, 1), QStringList(5, QString()));   // no name: empty, still counted
    EXPECT_EQ(grid->item(1, 0), nullptr);
    EXPECT_EQ(row_of(*grid, 2), (QStringList{"3", "2024.03.05 14:07:09", "Przekroczenie progu temp. HiA", "czujnik 1 ",
                                             with_system_separator("21.5") + QStringLiteral("°C")}));
    // Only the first four columns are compared. This record's second column holds a text where the
    // others hold a time stamp.
    EXPECT_EQ(row_of(*grid, 3).mid(0, 4), (QStringList{"4", "Początek zdarzeń", "Alarm z linii", "Linia numer: 5"}));

    struct Case { std::int32_t count; int rows; };
    // The rows shown are event_count clamped to 0..10100: 10101 gives 10100 and -1 gives 0. The
    // final case of 2, coming after 10100 rows, checks that the grid also shrinks.
    for (const Case c : {Case{0, 0}, Case{10100, 10100}, Case{10101, 10100}, Case{-1, 0}, Case{2, 2}}) {
        SCOPED_TRACE(c.count);
        event_count = c.count;
        page_of<EventsPage>(*window).ShowEvents();
        EXPECT_EQ(grid->rowCount(), c.rows);
        EXPECT_EQ(grid->columnCount(), 5);   // the header stays
    }
    // A display rewrites every row: nothing of a longer earlier log survives.
    EXPECT_EQ(cell(*grid, 1, 3), QString());
}

TEST_F(EventPage, TheLastRowIsCentredAndTheGridKeepsItsForm)
{
    show_page();
    // Three thousand rows are far more than the viewport holds, so the grid has to scroll to bring
    // the last row into view.
    std::vector<EventRecord> records(3000, event_of(24).s(1));
    set_log(records);
    page_of<EventsPage>(*window).ShowEvents();
    QApplication::processEvents();
    // The last row must lie wholly inside the viewport while the first row lies outside it, so the
    // grid ended up scrolled toward the end.
    const QRect last = grid->visualItemRect(grid->item(2999, 0));
    ASSERT_TRUE(grid->viewport()->rect().contains(last)) << last.y() << " of " << grid->viewport()->height();
    const QRect first = grid->visualItemRect(grid->item(0, 0));
    EXPECT_FALSE(grid->viewport()->rect().intersects(first));

    // The expected column widths in pixels and the Polish headers, column by column.
    const int widths[] = {64, 125, 215, 169, 154};
    const char* headers[] = {"ID", "Data i czas", "Zdarzenie", "Źródło", "Dodatkowe informacje"};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(grid->columnWidth(c), widths[c]);
        EXPECT_EQ(grid->horizontalHeaderItem(c)->text(), QString::fromUtf8(headers[c]));
    }
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(grid->alternatingRowColors());
    // Only the first column's resize mode is checked.
    EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
}

TEST_F(EventPage, TextsArePlainAndNamesKeepTheFirstDisplaysLanguage)
{
    set_log({event_of(27).s(0), event_of(20).s(0).p(4)});
    page_of<EventsPage>(*window).ShowEvents();
    // Columns 2 to 4 of record 27 in Polish: name, source and an empty detail.
    EXPECT_EQ(row_of(*grid, 0).mid(2), (QStringList{"Programowanie", "lokalne", ""}));
    window->choose_english();
    page_of<EventsPage>(*window).ShowEvents();
    // The names were fetched in Polish; source and details follow the active language.
    EXPECT_EQ(row_of(*grid, 0).mid(2), (QStringList{"Programowanie", "local", ""}));
    // The second record's source and details have switched to English on the redisplay.
    EXPECT_EQ(row_of(*grid, 1).mid(3), (QStringList{" CLIP signal", "output no:5"}));
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Date and time");

    // A text is shown as the characters it holds; a stray placeholder fills nothing.
    ASSERT_TRUE(load_language_text("key\tpl\ten\nIDS_76\t<b>=x</b> %s %i\tlocal\n").loaded);
    set_active_language(language_polish);
    page_of<EventsPage>(*window).ShowEvents();
    EXPECT_EQ(cell(*grid, 0, 3), "<b>=x</b> %s %i");
    // The display role is checked as well, so the text is neither formatted nor rendered as rich
    // text on display.
    EXPECT_EQ(grid->item(0, 3)->data(Qt::DisplayRole).toString(), "<b>=x</b> %s %i");
}

TEST_F(EventPage, EmptyingTheGridLeavesNoStaleDetail)
{
    // Each of the three buttons, found by object name, must leave one empty row, replacing a grid
    // that showed the detail "wyjście nr:5".
    for (const char* button : {"clearallevents", "ReadEvents", "readlast100"}) {
        SCOPED_TRACE(button);
        set_log({event_of(20).s(0).p(4), event_of(24)});
        page_of<EventsPage>(*window).ShowEvents();
        ASSERT_EQ(cell(*grid, 0, 4), "wyjście nr:5");
        window->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(row_of(*grid, 0), QStringList(5, QString()));
    }
}

TEST_F(EventPage, ExportAsksForTheFileAndWritesTheWholeGrid)
{
    fs::create_directories(target().parent_path());
    set_log({event_of(127).s(0xB5), event_of(122), event_of(66).s(9)});
    page_of<EventsPage>(*window).ShowEvents();

    // With the dialog cancelled, exactly one request is recorded. The target folder stays empty,
    // and there is no status and no error beep.
    answer = QString();   // cancelled: nothing written, nothing shown
    reporter.clear();
    save->click();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].name, "savedialog");
    EXPECT_EQ(requests[0].title, QString());
    EXPECT_EQ(requests[0].file_name, "zdarzenia.csv");
    EXPECT_EQ(requests[0].filter, "Plik w formacie csv zdarzenia.csv (*.csv)");
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].default_suffix, "csv");
    EXPECT_TRUE(fs::is_empty(target().parent_path()));
    EXPECT_TRUE(reporter.statuses().empty());
    EXPECT_EQ(reporter.error_beeps(), 0);

    // Over an existing file: the new content, no temporary file beside it, readable by all.
    { std::ofstream(target()) << "old"; }
    answer = qstr(target().string());
    save->click();
    // The expected file is the BOM, a header and CRLF-ended rows. The unnamed record becomes
    // ",,,,", with even its ID column empty.
    EXPECT_EQ(read_file_bytes(target()), bom +
              "ID,Data i czas,Zdarzenie,Źródło,Dodatkowe informacje\r\n"
              "1,2024.03.05 14:07:09,Zagłuszanie systemu Wisp,-75 [dbm],\r\n"
              ",,,,\r\n"
              "3,2024.03.05 14:07:09,Odebranie połączenia alarmowego,numer spoza listy,\r\n");
    // Exactly one entry in the folder: no temporary file is left beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(target().parent_path()), fs::directory_iterator()), 1);
    // Only the permission bits are compared. They must be owner read-write plus read for group and
    // others, i.e. 0644.
    EXPECT_EQ(fs::status(target()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(reporter.statuses().empty());

    // The English menu changes the header and the rules' texts of the next display.
    window->choose_english();
    page_of<EventsPage>(*window).ShowEvents();
    save->click();
    const std::string english = bom + "ID,Date and time,Event,Source,Additional information\r\n1,";
    EXPECT_EQ(read_file_bytes(target()).substr(0, english.size()), english);
    EXPECT_EQ(requests.back().file_name, "events.csv");
    EXPECT_EQ(requests.back().filter, "Events in CSV format (*.csv)");
}

TEST_F(EventPage, AFailedExportKeepsTheOldFileAndSaysSo)
{
    fs::create_directories(target().parent_path());
    { std::ofstream(target()) << "the previous export"; }
    set_log({event_of(24).s(1), event_of(24).s(2), event_of(24).s(3)});
    page_of<EventsPage>(*window).ShowEvents();
    answer = qstr(target().string());
    {
        // The limit holds only inside this scope. It cuts the export short after 32 bytes.
        const FileSizeLimit limit(32);   // the write stops after a few bytes
        save->click();
    }
    // The old content is intact and the folder still holds one entry, so the cut write neither
    // replaced the file nor left a partial file beside it.
    EXPECT_EQ(read_file_bytes(target()), "the previous export");
    EXPECT_EQ(std::distance(fs::directory_iterator(target().parent_path()), fs::directory_iterator()), 1);
    // The status is the IDS_events_save text followed by the bare file name, not the full path,
    // and comes with one error beep.
    EXPECT_EQ(reporter.last_status(), text("IDS_events_save") + "zdarzenia.csv");
    EXPECT_EQ(reporter.error_beeps(), 1);

    // A folder where the file should be.
    const fs::path folder_target = target().parent_path() / "dir.csv";
    // A folder named dir.csv, with something inside, stands where the export should write.
    fs::create_directories(folder_target / "inside");
    answer = qstr(folder_target.string());
    save->click();
    EXPECT_TRUE(fs::exists(folder_target / "inside"));
    // The failure shows the Polish save-error text with the name dir.csv, and the error beep count
    // rises to 2.
    EXPECT_EQ(reporter.last_status(), "Błąd zapisu pliku zdarzeń: dir.csv");
    EXPECT_EQ(reporter.error_beeps(), 2);
    // The folder holds two entries, zdarzenia.csv and dir.csv, so the failed write left nothing
    // extra.
    EXPECT_EQ(std::distance(fs::directory_iterator(target().parent_path()), fs::directory_iterator()), 2);
}

// From the emulated panel on a pseudo-terminal, in real time on the window thread.
struct EventsOnTheLink : EditorTestWithData {
    EventsOnTheLink() { set_log({}); }
    // The window is destroyed first, while the emulated panel, the pseudo-terminal, the reporter
    // and the shortened pauses are all still alive. The global log is emptied after that.
    ~EventsOnTheLink() override
    {
        window.reset();
        set_log({});
    }

    // Member order matters here. The pauses and the reporter are set before the window is built
    // and undone only after it is gone. The pseudo-terminal exists before the window, since the
    // test points the window's port at its slave side.
    ShortLinkPauses pauses;
    WindowsWithRecordedBoxes windows_reporter{reporter};
    PseudoTerminal pty;
    std::unique_ptr<MainWindow> window = start_main_window();
    std::unique_ptr<PanelEmulator> panel;
};

TEST_F(EventsOnTheLink, ReadAllEventsThenSaveThemToAFile)
{
    // The constant is only a ceiling: each qWaitFor returns as soon as its condition holds.
    constexpr int wait_ms = 20000;   // an upper bound only; each wait ends when the page shows it
    // The window opens the link on the pseudo-terminal's slave path. The emulator then answers on
    // the master side with a quiet status, and the test waits until at least one status command
    // has arrived.
    window->port_combo->setCurrentText(qstr(pty.slave_path()));
    window->cable_link_button->click();
    panel = std::make_unique<PanelEmulator>(std::make_shared<FdTransport>(pty.master()), EmulatorSettings{});
    panel->set_status_reply(status_reply(StatusState::quiet));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->count_of(cmd_status) >= 1; }, wait_ms));

    std::vector<std::uint8_t> bytes;
    // The emulator's event memory is filled with the three records' raw bytes, one after another,
    // sizeof each.
    for (const EventRecord& r : {EventRecord(event_of(125).s(3)), EventRecord(event_of(122)),
                                 EventRecord(event_of(121).s(5).p(12))}) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(&r);
        bytes.insert(bytes.end(), b, b + sizeof r);
    }
    panel->change_panel([&](EmulatorPanel& p) { p.events = bytes; });
    auto* grid = window->findChild<QTableWidget*>(QStringLiteral("lista_zdarzen"));
    window->findChild<QPushButton*>(QStringLiteral("ReadEvents"))->click();
    // Waits for the ID item of the third row, not only the row count, so that the last row has
    // been filled before it is checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->rowCount() == 3 && grid->item(2, 0) != nullptr; }, wait_ms));
    EXPECT_EQ(row_of(*grid, 0), (QStringList{"1", "2024.03.05 14:07:09", "IP zalogowano", "uż.:3", ""}));
    // The unnamed record shows as an empty row here too, as it does offline.
    EXPECT_EQ(row_of(*grid, 1), QStringList(5, QString()));
    EXPECT_EQ(row_of(*grid, 2), (QStringList{"3", "2024.03.05 14:07:09", "Błąd skryptu LP", "linia:12", "parameter error"}));

    const fs::path target = folder.path() / "events.csv";
    // This test's dialog skips any recording and returns the target path directly.
    window->run_file_dialog = [&](const FileDialogRequest&) { return qstr(target.string()); };
    window->findChild<QPushButton*>(QStringLiteral("savetofile"))->click();
    EXPECT_EQ(read_file_bytes(target), bom +
              "ID,Data i czas,Zdarzenie,Źródło,Dodatkowe informacje\r\n"
              "1,2024.03.05 14:07:09,IP zalogowano,uż.:3,\r\n"
              ",,,,\r\n"
              "3,2024.03.05 14:07:09,Błąd skryptu LP,linia:12,parameter error\r\n");
    // Clicks the link button a second time before the fixture destroys the window.
    window->cable_link_button->click();
}

} // namespace
