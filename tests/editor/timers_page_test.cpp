// timers_page_test.cpp - the page "Timery" in the offscreen main window with the hub wired: the
// defaults, switch points typed through the grid's editors and stored with the record table's
// bytes, the buttons, the mode groups and the locked cells of each mode, damaged and unknown
// records kept by show -> collect, the settings-file round trip, and the published copy that
// another thread reads while the page is collected and shown.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <atomic>
#include <cstring>
#include <deque>
#include <functional>
#include <thread>

#include "editor/pages/timers_page.h"
#include "editor_fixture.h"
#include "image/config_image.h"
#include "image/published_timers.h"
#include "settings/schedule_timers.h"
#include "support/configuration_state.h"
#include "support/qt/layout_check.h"
#include "support/qt/window_tour.h"
#include "support/timer_builder.h"
#include "panel/comm_session.h"
#include "panel/comm_task.h"
#include "panel/command_queue.h"
#include "platform/qt/qt_platform.h"
#include "support/fd_transport.h"
#include "support/panel_emulator.h"
#include "support/pseudo_terminal.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// The sum is kept as given; every record read or compared below starts at this offset in the
// packed image, and the four records follow one another every TimrBuilder::record_size bytes.
constexpr std::size_t timr_image_offset = 406 + 16215;   // data area + the section's data offset

// The record of one timer: mode, count, the given points, zeros to 162 bytes.
Bytes record_of(std::uint8_t mode, std::uint8_t count, const std::vector<PointBytes>& points = {})
{
    // Mode and count are passed separately from the points, so a record can claim more points than
    // it carries (count 0x01 with no points is the default off record). Points past record_size
    // would be cut by the resize.
    Bytes bytes = {mode, count};
    for (const PointBytes& p : points) bytes.insert(bytes.end(), p.begin(), p.end());
    // The point bytes that were not given come out zero, so a record with no points still has
    // record_size bytes.
    bytes.resize(TimrBuilder::record_size, 0);
    return bytes;
}

// Reads record n straight out of config_image. It is only meaningful after pack_config_image() has
// filled the image; record 1 starts record_size bytes after record 0.
Bytes packed_record(std::size_t n)
{
    const auto* image = reinterpret_cast<const std::uint8_t*>(&config_image);
    const std::uint8_t* at = image + timr_image_offset + n * TimrBuilder::record_size;
    return {at, at + TimrBuilder::record_size};
}

// The whole timer section as packed, used where a test expects the section to come back byte for
// byte, unknown modes included.
Bytes packed_timr()
{
    const auto* image = reinterpret_cast<const std::uint8_t*>(&config_image);
    return {image + timr_image_offset, image + timr_image_offset + TimrBuilder::section_size};
}

// Each test gets a fresh main window with the hub wired and the timer page on screen.
// ConfigurationState is declared before the window and so is built first.
struct TimersPage : EditorTestWithData {
    ConfigurationState state;
    std::unique_ptr<MainWindow> window = start_main_window();

    TimersPage()
    {
        // The pager page is shown and the reporter cleared here, so start-up status lines never
        // count in a test's statuses() checks.
        window->show();
        show_pager_page();
        reporter.clear();
    }

    // The pager shows the timer page (its scroll area holds it).
    void show_pager_page()
    {
        // Picks the pager row whose page contains the timer page; the page sits inside a scroll
        // area, so a direct widget comparison would not find it.
        for (int i = 0; i < window->pager_pages->count(); ++i)
            if (window->pager_pages->widget(i)->isAncestorOf(&page())) window->pager_list->setCurrentRow(i);
    }

    ::TimersPage& page() const { return page_of<::TimersPage>(*window); }
    SettingsGrid* grid(int n) const { return page().grid(n); }
    QString cell(int n, int column, int row) const { return grid(n)->cell(column, row); }
    // Row 0 is the header, so the texts start at row 1; for a grid with one switch point the
    // result has one entry.
    std::vector<QString> column(int n, int c) const
    {
        std::vector<QString> texts;
        for (int r = 1; r < grid(n)->rowCount(); ++r) texts.push_back(cell(n, c, r));
        return texts;
    }

    void show_tab(int n) { page().tabs()->setCurrentIndex(n); }

    // The tab is shown first so that the mode button is visible and can take the mouse click.
    void click_mode(int n, int item)
    {
        show_tab(n);
        QTest::mouseClick(page().mode_buttons(n)->button(item), Qt::LeftButton);
    }

    // "+" or "-" with the keyboard: the button cell made current, then Space.
    void press(int n, int column, int row)
    {
        // Space on a button cell acts as a press of that row's "+" or "-", the same path a user
        // takes with the keyboard.
        show_tab(n);
        grid(n)->setCurrentCell(row, column);
        QTest::keyClick(grid(n), Qt::Key_Space);
    }

    // Opens the cell's editor with F2 and returns the visible editor of the wanted type, or
    // nullptr when the cell has none.
    template <typename Editor> Editor* open(int n, int column, int row)
    {
        show_tab(n);
        grid(n)->setCurrentCell(row, column);
        QTest::keyClick(grid(n), Qt::Key_F2);
        // Editors closed earlier may still wait for deferred deletion as children of the viewport;
        // flushing them first keeps findChildren from returning a stale one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Only direct children of the viewport are searched, and hidden ones are skipped, so a
        // leftover editor of the same type is not taken for the new one.
        for (Editor* e : grid(n)->viewport()->findChildren<Editor*>(QString(), Qt::FindDirectChildrenOnly))
            if (e->isVisible()) return e;
        return nullptr;
    }

    // Return hands the value to the grid; processing events lets the commit and any follow-up
    // updates run before the test reads the cells.
    static void commit(QWidget* editor)
    {
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // A list cell: the item chosen with Home and Down in the drop-down editor.
    void choose(int n, int column, int row, int item)
    {
        // Home puts the drop-down on its first entry, so item counts Down presses from the top:
        // item 1 picks the second entry, for example Poniedziałek in the weekday list.
        auto* combo = open<QComboBox>(n, column, row);
        ASSERT_NE(combo, nullptr) << "no list editor at " << column << "," << row;
        QTest::keyClick(combo, Qt::Key_Home);
        for (int k = 0; k < item; ++k) QTest::keyClick(combo, Qt::Key_Down);
        commit(combo);
    }

    void type_number(int n, int column, int row, int value)
    {
        auto* spin = open<QSpinBox>(n, column, row);
        ASSERT_NE(spin, nullptr) << "no spin editor at " << column << "," << row;
        // Selecting all first makes the typed digits replace the editor's current value instead of
        // being appended to it.
        spin->selectAll();
        QTest::keyClicks(spin, QString::number(value));
        commit(spin);
    }

    // Types hours, minutes and seconds into their sections; leaves the editor open when asked.
    QTimeEdit* type_time(int n, int row, const char* hh, const char* mm, const char* ss, bool enter = true)
    {
        // Only the time column has a QTimeEdit, so the column is fixed and only the row varies.
        auto* edit = open<QTimeEdit>(n, timer_time_column, row);
        EXPECT_NE(edit, nullptr) << "no time editor in row " << row;
        if (!edit) return nullptr;
        // Each section is selected before its digits are typed, so "08","00","00" fills hours,
        // minutes and seconds in turn.
        const std::pair<QDateTimeEdit::Section, const char*> parts[] = {
            {QDateTimeEdit::HourSection, hh}, {QDateTimeEdit::MinuteSection, mm}, {QDateTimeEdit::SecondSection, ss}};
        for (const auto& [section, digits] : parts) {
            edit->setSelectedSection(section);
            QTest::keyClicks(edit, QString::fromLatin1(digits));
        }
        // With enter false the editor stays open and is returned, so a test can check what a
        // collect does with an uncommitted edit; with enter true the result is always nullptr.
        if (enter) commit(edit);
        return enter ? nullptr : edit;
    }

    void show_image(const TimrBuilder& timers)
    {
        // install() writes the builder's records into the timer table; show_config() then fills
        // the page from that table.
        timers.install();
        show_config();
    }
};

// ----------------------------------------------------------------------------------------------
// Defaults and the hub

TEST_F(TimersPage, NewConfigurationShowsEveryTimerOffWithOneRowOn)
{
    // Checked at start-up and again after "Nowy", so the reset must give the same four off tabs
    // with one "1 ON" row and an empty time.
    const auto shows_defaults = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(page().tabs()->count(), 4);
        for (int n = 0; n < 4; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(page().tabs()->tabText(n), QString("Timer%1").arg(n + 1));
            EXPECT_EQ(page().mode_buttons(n)->checkedId(), schedule_off);
            EXPECT_EQ(page().mode_buttons(n)->checkedButton()->text(), QString::fromUtf8("wyłączony"));
            EXPECT_EQ(column(n, timer_state_column), (std::vector<QString>{"1 ON"}));
            EXPECT_EQ(cell(n, timer_time_column, 1), "");
        }
    };
    shows_defaults("start-up");

    // A daily timer with a typed time is set up before "Nowy", so the second check shows that the
    // new configuration really drops it.
    click_mode(2, schedule_daily);
    press(2, timer_add_column, 1);
    type_time(2, 1, "08", "00", "00");
    window->new_action->trigger();
    shows_defaults("Nowy");

    ASSERT_EQ(pack_config_image(), 52412);
    // Each default timer packs as off (0x05), count 1 and an all-zero point, although the page
    // shows its row as "1 ON".
    for (std::size_t n = 0; n < 4; ++n) EXPECT_EQ(packed_record(n), record_of(0x05, 0x01)) << n;

    ASSERT_TRUE(unpack_config_image());
    show_config();
    // After the round trip the zero state byte reads back as "0 OFF"; the shown default "1 ON" is
    // not stored.
    for (int n = 0; n < 4; ++n) EXPECT_EQ(column(n, timer_state_column), (std::vector<QString>{"0 OFF"})) << n;
}

TEST_F(TimersPage, HubShowsStoresAndPublishesTheRecords)
{
    // Timer 0 is daily with 08:00 ON and 16:00 OFF; in each point the bytes run state, year,
    // month, day, hour, minute, second, weekday, with weekday 7 where it is unused.
    const TimrBuilder loaded = TimrBuilder()
                                   .timer(0, schedule_daily, 2, {{1, 0, 0, 0, 8, 0, 0, 7}, {0, 0, 0, 0, 16, 0, 0, 7}})
                                   .timer(1, schedule_off, 1)
                                   .timer(2, schedule_off, 1)
                                   .timer(3, schedule_off, 1);
    show_image(loaded);
    EXPECT_EQ(column(0, timer_time_column), (std::vector<QString>{"08:00:00", "16:00:00"}));
    EXPECT_EQ(page().mode_buttons(0)->checkedId(), schedule_daily);
    const ScheduleTimerSet shown = published_schedule_timers();
    // The published copy must equal the installed bytes as soon as the page has been shown, before
    // any collect.
    EXPECT_EQ(std::memcmp(shown.data(), loaded.bytes().data(), loaded.bytes().size()), 0);

    // Row 2 changes from 16:00:00 to 17:30:00; the collect must write 17 and 30 into the second
    // point and republish.
    type_time(0, 2, "17", "30", "00");
    collect_config();
    // The second point's hour byte is 17 and its minute byte 30; the first point and the daily
    // mode 0x03 are unchanged.
    EXPECT_EQ(timer_record_bytes(0), record_of(0x03, 0x02, {{1, 0, 0, 0, 8, 0, 0, 7}, {0, 0, 0, 0, 17, 30, 0, 7}}));
    EXPECT_EQ(published_schedule_timers()[0].points[1].minute(), 30u);
}

// ----------------------------------------------------------------------------------------------
// Switch points typed through the editors, with the record table's bytes

TEST_F(TimersPage, WeeklyTimerTypedInIsStoredSavedReadBackAndShownAgain)
{
    click_mode(0, schedule_weekly);
    // "+" on row 1 adds a second row whose state is "0 OFF", so new rows alternate ON and OFF.
    press(0, timer_add_column, 1);
    EXPECT_EQ(column(0, timer_state_column), (std::vector<QString>{"1 ON", "0 OFF"}));
    type_time(0, 1, "07", "00", "00");
    choose(0, timer_weekday_column, 1, 1);
    type_time(0, 2, "16", "30", "00");
    choose(0, timer_weekday_column, 2, 1);
    EXPECT_EQ(column(0, timer_weekday_column), (std::vector<QString>{QString::fromUtf8("Poniedziałek"),
                                                                     QString::fromUtf8("Poniedziałek")}));

    // Weekly mode 0x02, two points: 07:00 ON and 16:30 OFF, both on weekday 1 (Poniedziałek);
    // 16:30 is hour 0x10 and minute 0x1E.
    const Bytes weekly = record_of(0x02, 0x02, {{0x01, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x01},
                                                {0x00, 0x00, 0x00, 0x00, 0x10, 0x1E, 0x00, 0x01}});
    const QString file = QString::fromStdString((folder.path() / "timers.tvq").string());
    // Two answers for two dialogs, one for the write and one for the read, both naming the same
    // file; each call takes the front answer.
    std::deque<QString> answers = {file, file};
    window->run_file_dialog = [&](const FileDialogRequest&) {
        const QString a = answers.front();
        answers.pop_front();
        return a;
    };
    // Writing the file packs the image, so the packed record can be checked right after without
    // another pack.
    window->write_file_button->click();
    EXPECT_EQ(packed_record(0), weekly);

    // "Nowy" resets the timer to off before the read, so the weekly mode seen afterwards can only
    // come from the file.
    window->new_action->trigger();
    EXPECT_EQ(page().mode_buttons(0)->checkedId(), schedule_off);
    window->read_file_button->click();
    EXPECT_EQ(page().mode_buttons(0)->checkedId(), schedule_weekly);
    EXPECT_EQ(column(0, timer_state_column), (std::vector<QString>{"1 ON", "0 OFF"}));
    EXPECT_EQ(column(0, timer_time_column), (std::vector<QString>{"07:00:00", "16:30:00"}));
    EXPECT_EQ(column(0, timer_weekday_column)[1], QString::fromUtf8("Poniedziałek"));
    ASSERT_EQ(pack_config_image(), 52412);
    // Packing again after the read gives the same bytes as before the write.
    EXPECT_EQ(packed_record(0), weekly);
}

TEST_F(TimersPage, EachModeStoresTheCellsItShows)
{
    // Each case picks a mode for timer 1, types its rows through the editors and gives the record
    // bytes expected after packing.
    struct Case {
        const char* name;
        int mode;
        std::function<void(TimersPage&)> enter;
        Bytes stored;
    };
    const Case cases[] = {
        {"yearly: month 12, day 24, 18:00:00, empty weekday", schedule_yearly,
         [](TimersPage& t) {
             t.press(1, timer_add_column, 1);
             t.type_number(1, timer_month_column, 1, 12);
             t.type_number(1, timer_day_column, 1, 24);
             t.type_time(1, 1, "18", "00", "00");
             t.type_number(1, timer_month_column, 2, 1);
             t.type_number(1, timer_day_column, 2, 1);
             t.type_time(1, 2, "06", "00", "00");
         },
         record_of(0x00, 0x02, {{0x01, 0x00, 0x0C, 0x18, 0x12, 0x00, 0x00, 0x07},
                                {0x00, 0x00, 0x01, 0x01, 0x06, 0x00, 0x00, 0x07}})},
        {"daily: 1 ON 08:00:00, 0 OFF 16:00:00", schedule_daily,
         [](TimersPage& t) {
             t.press(1, timer_add_column, 1);
             t.type_time(1, 1, "08", "00", "00");
             t.type_time(1, 2, "16", "00", "00");
         },
         record_of(0x03, 0x02, {{0x01, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x07},
                                {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x07}})},
        {"monthly: 1 ON day 15 12:30:45", schedule_monthly,
         [](TimersPage& t) {
             t.press(1, timer_add_column, 1);
             t.type_number(1, timer_day_column, 1, 15);
             t.type_time(1, 1, "12", "30", "45");
             t.type_number(1, timer_day_column, 2, 16);
             t.type_time(1, 2, "01", "02", "03");
         },
         record_of(0x01, 0x02, {{0x01, 0x00, 0x00, 0x0F, 0x0C, 0x1E, 0x2D, 0x07},
                                {0x00, 0x00, 0x00, 0x10, 0x01, 0x02, 0x03, 0x07}})},
        {"fixed date: 1 ON 2014-03-30 02:30:00 (2014 is byte 0x72)", schedule_fixed_date,
         [](TimersPage& t) {
             t.press(1, timer_add_column, 1);
             t.type_number(1, timer_year_column, 1, 2014);
             t.type_number(1, timer_month_column, 1, 3);
             t.type_number(1, timer_day_column, 1, 30);
             t.type_time(1, 1, "02", "30", "00");
             t.type_number(1, timer_year_column, 2, 2040);
             t.type_number(1, timer_month_column, 2, 12);
             t.type_number(1, timer_day_column, 2, 31);
             t.type_time(1, 2, "23", "59", "59");
             // Item 1 of the state list sets the second row, added as "0 OFF", to ON; its point
             // then starts with state byte 0x01.
             t.choose(1, timer_state_column, 2, 1);
         },
         record_of(0x04, 0x02, {{0x01, 0x72, 0x03, 0x1E, 0x02, 0x1E, 0x00, 0x07},
                                {0x01, 0x8C, 0x0C, 0x1F, 0x17, 0x3B, 0x3B, 0x07}})},
        {"daily with a single row stores no switch point", schedule_daily,
         [](TimersPage& t) { t.type_time(1, 1, "08", "00", "00"); }, record_of(0x03, 0x01)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "Nowy" before each case starts from all timers off, so a case cannot see rows left by
        // the one before.
        window->new_action->trigger();
        click_mode(1, c.mode);
        c.enter(*this);
        ASSERT_EQ(pack_config_image(), 52412);
        EXPECT_EQ(packed_record(1), c.stored);
        // Timer 0 was never touched and must still pack as the default off record.
        EXPECT_EQ(packed_record(0), record_of(0x05, 0x01));
    }
    // None of the typed values may lead to a status note.
    EXPECT_TRUE(reporter.statuses().empty());
}

// ----------------------------------------------------------------------------------------------
// Cells that no editor wrote

TEST_F(TimersPage, ReadsEveryCellTextAndNamesTheRowsItCouldNotRead)
{
    struct Case {
        const char* name;
        int mode;
        int column;
        // Row 1 is set with set_cell, skipping every editor; row 2 stays "1 ON" 12:00:00 and must
        // be stored unchanged in each case.
        QString text;     // written into row 1 of two; row 2 is "1 ON" 12:00:00
        bool result;
        PointBytes point;
        std::vector<std::string> statuses;
    };
    // The note names the timer and row counted from 1, so timer index 0 and row 1 give "Timer 1,
    // wiersz 1".
    const std::string reset_note = "Timer 1, wiersz 1: czas nie był poprawny, zapisano 00:00:00";
    const std::string month_note = "Wartość w wierszu „1” nie jest liczbą: zachowano poprzednią";
    const Case cases[] = {
        {"time 07:00:00", schedule_daily, timer_time_column, "07:00:00", true, {0, 0, 0, 0, 7, 0, 0, 7}, {}},
        {"time 7:00:00", schedule_daily, timer_time_column, "7:00:00", true, {0, 0, 0, 0, 7, 0, 0, 7}, {}},
        {"time 07:00: seconds 0", schedule_daily, timer_time_column, "07:00", true, {0, 0, 0, 0, 7, 0, 0, 7}, {}},
        {"time empty: reset, noted", schedule_daily, timer_time_column, "", false, {0, 0, 0, 0, 0, 0, 0, 7}, {reset_note}},
        {"time ab: reset, noted", schedule_daily, timer_time_column, "ab", false, {0, 0, 0, 0, 0, 0, 0, 7}, {reset_note}},
        {"time 63:05:07 as loaded", schedule_daily, timer_time_column, "63:05:07", true, {0, 0, 0, 0, 63, 5, 7, 7}, {}},
        {"state without an item counts as on", schedule_daily, timer_state_column, "?????", true, {1, 0, 0, 0, 5, 0, 0, 7}, {}},
        {"weekday empty gives 7", schedule_weekly, timer_weekday_column, "", true, {0, 0, 0, 0, 5, 0, 0, 7}, {}},
        {"weekday Sobota gives 6", schedule_weekly, timer_weekday_column, "Sobota", true, {0, 0, 0, 0, 5, 0, 0, 6}, {}},
        {"year 2014", schedule_fixed_date, timer_year_column, "2014", true, {0, 0x72, 0, 0, 5, 0, 0, 7}, {}},
        {"year 1999 modulo 256", schedule_fixed_date, timer_year_column, "1999", true, {0, 99, 0, 0, 5, 0, 0, 7}, {}},
        {"month abc: field 0, noted", schedule_yearly, timer_month_column, "abc", true, {0, 0, 0, 0, 5, 0, 0, 7}, {month_note}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimrBuilder().timer(0, static_cast<std::uint8_t>(c.mode), 2, {{0, 0, 0, 0, 5, 0, 0, 7}, {1, 0, 0, 0, 12, 0, 0, 7}})
            .install();
        show_config();
        // The text is put in place after show_config, so schedule_timer_from_grid reads the cell
        // exactly as written.
        grid(0)->set_cell(c.column, 1, c.text);
        reporter.clear();
        // The record is rebuilt from grid 0 and its mode group alone, without a whole collect.
        EXPECT_EQ(page().schedule_timer_from_grid(0, grid(0), page().mode_buttons(0)), c.result);
        EXPECT_EQ(timer_record_bytes(0), record_of(static_cast<std::uint8_t>(c.mode), 2,
                                                   {c.point, {1, 0, 0, 0, 12, 0, 0, 7}}));
        EXPECT_EQ(reporter.statuses(), c.statuses);
        if (!c.result) {
            // A failed row also has its cell rewritten, so the grid shows the value that was
            // stored.
            EXPECT_EQ(cell(0, timer_time_column, 1), "00:00:00");
        }
    }
}

// F1: a "+" row whose time was never typed no longer drops the points below it.
TEST_F(TimersPage, RowWithoutATimeIsResetAndThePointsBelowItAreKept)
{
    click_mode(0, schedule_daily);
    // "+" on row 1 of a daily timer adds row 2; after the two times are typed, a second "+" on row
    // 1 puts an empty "1 ON" row between 08:00 and 16:00.
    press(0, timer_add_column, 1);
    type_time(0, 1, "08", "00", "00");
    type_time(0, 2, "16", "00", "00");
    press(0, timer_add_column, 1);
    EXPECT_EQ(column(0, timer_state_column), (std::vector<QString>{"1 ON", "1 ON", "0 OFF"}));
    reporter.clear();

    collect_config();

    EXPECT_EQ(cell(0, timer_time_column, 2), "00:00:00");
    // Three points are stored: 08:00 ON, the reset row as ON 00:00, and 16:00 OFF kept below it;
    // count 0x03.
    EXPECT_EQ(timer_record_bytes(0), record_of(0x03, 0x03, {{0x01, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x07},
                                                            {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07},
                                                            {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x07}}));
    EXPECT_EQ(reporter.statuses(),
              (std::vector<std::string>{"Timer 1, wiersz 2: czas nie był poprawny, zapisano 00:00:00"}));
    reporter.clear();
    // The second collect finds 00:00:00 in the cell and so gives no note.
    collect_config();   // the page now shows what was stored
    EXPECT_TRUE(reporter.statuses().empty());
}

// F2: a mode this program does not know survives show -> collect -> pack until a mode is chosen.
TEST_F(TimersPage, UnknownModeIsKeptWholeUntilAModeIsChosen)
{
    TimrBuilder loaded;
    // All four timers start off with one point; timer 1 is then given mode 6, three points and
    // bytes up to 0xFF that no mode writes.
    for (std::size_t n = 0; n < 4; ++n) loaded.timer(n, schedule_off, 1);
    loaded.timer(1, 6, 3, {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16},
                                                {0xFF, 0xFE, 0xFD, 0xFC, 0xFB, 0xFA, 0xF9, 0xF8}});
    show_image(loaded);
    EXPECT_EQ(column(1, timer_state_column), (std::vector<QString>{"?????", "?????", "?????"}));
    EXPECT_EQ(page().mode_buttons(1)->checkedId(), -1);

    ASSERT_EQ(pack_config_image(), 52412);
    // The whole section, timer 1 included, packs exactly as loaded.
    EXPECT_EQ(packed_timr(), Bytes(loaded.bytes().begin(), loaded.bytes().end()));

    // Choosing a mode replaces the kept record: one "1 ON" row, stored as daily with count 1.
    click_mode(1, schedule_daily);
    EXPECT_EQ(column(1, timer_state_column), (std::vector<QString>{"1 ON"}));
    ASSERT_EQ(pack_config_image(), 52412);
    EXPECT_EQ(packed_record(1), record_of(0x03, 0x01));
}

// ----------------------------------------------------------------------------------------------
// Locks, editors, buttons and mode groups

TEST_F(TimersPage, EachModeLocksGreysAndEditsItsColumns)
{
    using Kind = CellEditor::Kind;
    struct Case {
        int mode;
        // The columns of the text cells; columns after them are checked only for their grey state.
        std::array<Kind, 7> editors;   // columns 0 to 6 of a switch-point row
        // The masks have one bit per grid column: yearly's 0b001000100 sets bits 2 and 6, so only
        // columns 2 and 6 are grey among the text columns.
        unsigned fixed;                // bit c: column c grey
    };
    // Short names keep each case's seven editors on one line.
    const Kind n = Kind::none, l = Kind::list, s = Kind::spin, t = Kind::time, x = Kind::text;
    const Case cases[] = {
        {schedule_yearly, {n, l, n, s, s, t, n}, 0b001000100},
        {schedule_monthly, {n, l, n, n, s, t, n}, 0b001001100},
        {schedule_weekly, {n, l, n, n, n, t, l}, 0b000011100},
        {schedule_daily, {n, l, n, n, n, t, n}, 0b001011100},
        {schedule_fixed_date, {n, l, s, s, s, t, n}, 0b001000000},
        {schedule_off, {n, n, n, n, n, n, n}, 0b111111111},
        {6, {x, x, x, x, x, x, x}, 0},   // an unknown mode: the grid's own answers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Timer 3 gets the mode under test with two points, so row 1 is a switch-point row with a
        // row below it.
        TimrBuilder().timer(3, static_cast<std::uint8_t>(c.mode), 2).install();
        show_config();
        show_tab(3);
        for (int column = 0; column < timer_grid_column_count; ++column) {
            SCOPED_TRACE(column);
            // Every column of the header row is grey in every mode.
            EXPECT_EQ(grid(3)->is_fixed(column, 1), ((c.fixed >> column) & 1u) != 0);
            EXPECT_TRUE(grid(3)->is_fixed(column, 0));   // the header row
        }
        for (int column = 0; column < timer_text_column_count; ++column) {
            SCOPED_TRACE(column);
            // can_edit_cell is asked first; only a cell it allows is asked for its editor type,
            // and the rest count as none.
            const CellEditor editor = page().can_edit_cell(column, 1)
                                          ? page().editor_type(column, 1) : CellEditor::none();
            EXPECT_EQ(editor.kind, c.editors[column]);
            // The editor is opened for real, so the type answer and what F2 does on the grid must
            // agree.
            QWidget* opened = open<QWidget>(3, column, 1);
            EXPECT_EQ(opened != nullptr, c.editors[column] != n);
            // The editor is closed before the next column, so open() cannot find it again.
            grid(3)->end_editing();
        }
    }
    // The ranges of the spin editors.
    TimrBuilder().timer(3, schedule_fixed_date, 1).install();
    show_config();
    // Fixed date is the mode where year, month and day all have spin editors; the year runs 2013
    // to 2040, the month 1 to 12 and the day 1 to 31.
    const std::pair<int, std::pair<int, int>> ranges[] = {
        {timer_year_column, {2013, 2040}}, {timer_month_column, {1, 12}}, {timer_day_column, {1, 31}}};
    for (const auto& [column, range] : ranges) {
        auto* spin = open<QSpinBox>(3, column, 1);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->minimum(), range.first);
        EXPECT_EQ(spin->maximum(), range.second);
        grid(3)->end_editing();
    }
}

TEST_F(TimersPage, ButtonsAddRemoveAndClearRows)
{
    click_mode(0, schedule_fixed_date);
    // Each "+" is on the last row, so every new row lands at the bottom: the states alternate and
    // the numbers run 1 to 5.
    for (int k = 1; k <= 4; ++k) press(0, timer_add_column, k);   // below the last row: new counts 2..5
    EXPECT_EQ(column(0, timer_state_column), (std::vector<QString>{"1 ON", "0 OFF", "1 ON", "0 OFF", "1 ON"}));
    EXPECT_EQ(column(0, timer_number_column), (std::vector<QString>{"1", "2", "3", "4", "5"}));
    // Row 5 gets a time, so the removal below can show that the rows under a removed row keep
    // their cells.
    type_time(0, 5, "05", "00", "00");

    // Removing row 2 renumbers the rest 1 to 4, and the 05:00:00 moves up from row 5 to row 4.
    press(0, timer_remove_column, 2);
    EXPECT_EQ(column(0, timer_number_column), (std::vector<QString>{"1", "2", "3", "4"}));
    EXPECT_EQ(cell(0, timer_time_column, 4), "05:00:00");   // the rows below moved up whole
    for (int r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        press(0, timer_remove_column, 1);
        // With four points after the first removal, r = 1 leaves 4 rows (3 points) and r = 3
        // leaves 2; on r = 4 the single row is cleared, not removed, so rowCount stays at max(2,
        // 1) = 2.
        EXPECT_EQ(grid(0)->rowCount(), std::max(2, 5 - r));
    }

    // "-" on the only row empties year, month, day and time; state and weekday stay.
    type_number(0, timer_year_column, 1, 2020);
    type_number(0, timer_month_column, 1, 5);
    grid(0)->set_cell(timer_weekday_column, 1, "Sobota");
    grid(0)->set_cell(timer_state_column, 1, "0 OFF");
    press(0, timer_remove_column, 1);
    EXPECT_EQ(grid(0)->rowCount(), 2);
    for (const int c : {timer_year_column, timer_month_column, timer_day_column, timer_time_column})
        EXPECT_EQ(cell(0, c, 1), "") << c;
    EXPECT_EQ(cell(0, timer_state_column, 1), "0 OFF");
    EXPECT_EQ(cell(0, timer_weekday_column, 1), "Sobota");

    // At most twenty switch points, whatever the mode: "+" on a full grid does nothing.
    click_mode(0, schedule_off);
    // Twenty-five presses on row 1 of an off timer still leave 21 rows: the header plus at most
    // twenty points.
    for (int k = 0; k < 25; ++k) press(0, timer_add_column, 1);
    EXPECT_EQ(grid(0)->rowCount(), 21);
    // "+" on the last row of a full grid adds nothing, and the numbers still end at "20".
    press(0, timer_add_column, 20);
    EXPECT_EQ(grid(0)->rowCount(), 21);
    EXPECT_EQ(column(0, timer_number_column).back(), "20");
}

TEST_F(TimersPage, ChoosingAModeLeavesOneRowAndAClickOnTheChosenModeKeepsThem)
{
    click_mode(2, schedule_weekly);
    press(2, timer_add_column, 1);
    // Two presses give three rows; row 1 then gets a time and weekday item 3.
    press(2, timer_add_column, 2);
    type_time(2, 1, "07", "00", "00");
    choose(2, timer_weekday_column, 1, 3);
    // Clicking the mode already chosen must keep the three rows and the typed time.
    click_mode(2, schedule_weekly);   // the chosen mode: nothing changes
    EXPECT_EQ(grid(2)->rowCount(), 4);
    EXPECT_EQ(cell(2, timer_time_column, 1), "07:00:00");

    const struct { int mode; const char* state; } choices[] = {
        {schedule_daily, "1 ON"}, {schedule_off, "0 OFF"}, {schedule_yearly, "1 ON"}};
    // Each choice adds a row first, so a real switch has more than one row to cut back to one.
    for (const auto& c : choices) {
        SCOPED_TRACE(c.mode);
        press(2, timer_add_column, 1);
        click_mode(2, c.mode);
        // A new mode leaves one row; its state is "0 OFF" for off and "1 ON" for the other modes,
        // and year to weekday are empty.
        EXPECT_EQ(grid(2)->rowCount(), 2);
        EXPECT_EQ(cell(2, timer_state_column, 1), c.state);
        for (int column = timer_year_column; column <= timer_weekday_column; ++column) EXPECT_EQ(cell(2, column, 1), "");
        // The mode is already in the timer table before any collect, and the state cell is grey
        // only when the timer is off.
        EXPECT_EQ(schedule_timers[2].mode, c.mode);   // the locks follow at once
        EXPECT_EQ(grid(2)->is_fixed(timer_state_column, 1), c.mode == schedule_off);
    }
}

// ----------------------------------------------------------------------------------------------
// Editors

TEST_F(TimersPage, OpenTimeEditorIsCommittedByTheCollectAndEachStepIsShown)
{
    click_mode(0, schedule_daily);
    press(0, timer_add_column, 1);
    type_time(0, 1, "07", "00", "00");
    // Row 2 gets 09:15:00 with the editor left open, so only the collect can commit it.
    QTimeEdit* edit = type_time(0, 2, "09", "15", "00", false);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(grid(0)->editing());
    collect_config();
    EXPECT_FALSE(grid(0)->editing());
    EXPECT_EQ(cell(0, timer_time_column, 2), "09:15:00");
    // Byte 2 + 8 + 4 is the hour of the second point: two header bytes, eight bytes per point, and
    // the hour fifth in a point; 2 + 8 + 5 is its minute.
    EXPECT_EQ(timer_record_bytes(0)[2 + 8 + 4], 9);
    EXPECT_EQ(timer_record_bytes(0)[2 + 8 + 5], 15);

    auto* stepped = open<QTimeEdit>(0, timer_time_column, 1);
    ASSERT_NE(stepped, nullptr);
    // Up on the hour section of 07:00:00 steps to 8 and Down back to 7; each step is reported as a
    // status at once.
    stepped->setCurrentSection(QDateTimeEdit::HourSection);
    QTest::keyClick(stepped, Qt::Key_Up);
    EXPECT_EQ(reporter.last_status(), "time edit: 8");
    QTest::keyClick(stepped, Qt::Key_Down);
    EXPECT_EQ(reporter.last_status(), "time edit: 7");
}

// ----------------------------------------------------------------------------------------------
// Records from files and panels

TEST_F(TimersPage, ShowCollectPackKeepsPageWrittenTimersByteForByte)
{
    const TimrBuilder images[] = {
        TimrBuilder()
            .timer(0, schedule_yearly, 2, {{1, 0, 12, 24, 18, 0, 0, 7}, {0, 0, 1, 1, 6, 0, 0, 7}})
            .timer(1, schedule_monthly, 3, {{1, 0, 0, 15, 12, 30, 45, 7}, {0, 0, 0, 16, 1, 2, 3, 7}, {1, 0, 0, 31, 23, 59, 59, 7}})
            .timer(2, schedule_weekly, 2, {{1, 0, 0, 0, 7, 0, 0, 1}, {0, 0, 0, 0, 16, 30, 0, 0}})
            .timer(3, schedule_daily, 2, {{1, 0, 0, 0, 8, 0, 0, 7}, {0, 0, 0, 0, 16, 0, 0, 7}}),
        TimrBuilder()
            .timer(0, schedule_fixed_date, 2, {{1, 114, 3, 30, 2, 30, 0, 7}, {0, 140, 12, 31, 23, 59, 59, 7}})
            .timer(1, schedule_off, 3)
            .timer(2, schedule_daily, 1)
            .timer(3, schedule_weekly, 20, std::initializer_list<PointBytes>{
                {1, 0, 0, 0, 1, 0, 0, 0}, {0, 0, 0, 0, 2, 0, 0, 1}, {1, 0, 0, 0, 3, 0, 0, 2}, {0, 0, 0, 0, 4, 0, 0, 3},
                {1, 0, 0, 0, 5, 0, 0, 4}, {0, 0, 0, 0, 6, 0, 0, 5}, {1, 0, 0, 0, 7, 0, 0, 6}, {0, 0, 0, 0, 8, 0, 0, 0},
                {1, 0, 0, 0, 9, 0, 0, 1}, {0, 0, 0, 0, 10, 0, 0, 2}, {1, 0, 0, 0, 11, 0, 0, 3}, {0, 0, 0, 0, 12, 0, 0, 4},
                {1, 0, 0, 0, 13, 0, 0, 5}, {0, 0, 0, 0, 14, 0, 0, 6}, {1, 0, 0, 0, 15, 0, 0, 0}, {0, 0, 0, 0, 16, 0, 0, 1},
                {1, 0, 0, 0, 17, 0, 0, 2}, {0, 0, 0, 0, 18, 0, 0, 3}, {1, 0, 0, 0, 19, 0, 0, 4}, {0, 0, 0, 0, 20, 0, 0, 5}}),
    };
    for (const TimrBuilder& image : images) {
        show_image(image);
        // Show then pack with no typing in between must give back the loaded section byte for
        // byte.
        ASSERT_EQ(pack_config_image(), 52412);
        EXPECT_EQ(packed_timr(), Bytes(image.bytes().begin(), image.bytes().end()));
    }
    show_image(images[1]);
    // The off timer with three points shows three "0 OFF" rows, and the twenty weekly points fill
    // all 21 rows of grid 3.
    EXPECT_EQ(column(1, timer_state_column), (std::vector<QString>{"0 OFF", "0 OFF", "0 OFF"}));
    EXPECT_EQ(grid(3)->rowCount(), 21);
    // Records the page could have written itself give no notes when shown and collected.
    EXPECT_TRUE(reporter.statuses().empty());
}

TEST_F(TimersPage, DamagedRecordsShowBoundedRowsAndReadBack)
{
    struct Case {
        const char* name;
        std::uint8_t mode, count;
        std::vector<PointBytes> points;
        int rows;                 // switch-point rows shown
        QString first_state, first_time, first_weekday;
        Bytes collected;          // the record after show -> collect
    };
    // Twenty identical points, each 04:05:06 ON with weekday 7, serve every case that needs a
    // count of 20 or more.
    const std::vector<PointBytes> twenty(20, PointBytes{1, 0, 0, 0, 4, 5, 6, 7});
    const Case cases[] = {
        {"count 0 shows one row", schedule_daily, 0, {{1, 0, 0, 0, 9, 0, 0, 7}}, 1, "1 ON", "09:00:00", "",
         record_of(0x03, 0x01)},
        {"count 1", schedule_daily, 1, {{1, 0, 0, 0, 9, 0, 0, 7}}, 1, "1 ON", "09:00:00", "", record_of(0x03, 0x01)},
        {"count 20", schedule_daily, 20, twenty, 20, "1 ON", "04:05:06", "", record_of(0x03, 20, twenty)},
        {"count 21 is cut to 20", schedule_daily, 21, twenty, 20, "1 ON", "04:05:06", "", record_of(0x03, 20, twenty)},
        {"count 255 is cut to 20", schedule_daily, 255, twenty, 20, "1 ON", "04:05:06", "", record_of(0x03, 20, twenty)},
        {"weekly weekday 7: empty cell, 7 again", schedule_weekly, 2, {{1, 0, 0, 0, 9, 0, 0, 7}, {0, 0, 0, 0, 10, 0, 0, 2}},
         2, "1 ON", "09:00:00", "", record_of(0x02, 2, {{1, 0, 0, 0, 9, 0, 0, 7}, {0, 0, 0, 0, 10, 0, 0, 2}})},
        {"hour 63, month 15, day 0, year 2155", schedule_fixed_date, 2,
         {{1, 255, 15, 0, 63, 63, 63, 7}, {0, 0, 13, 31, 0, 0, 0, 7}}, 2, "1 ON", "63:63:63", "",
         record_of(0x04, 2, {{1, 255, 15, 0, 63, 63, 63, 7}, {0, 0, 13, 31, 0, 0, 0, 7}})},
        {"bits above the fields are dropped, unused fields come back 0", schedule_daily, 2,
         {{0xFF, 0x55, 0xFF, 0xFF, 0xC8, 0xC0, 0xFF, 0xF8}, {0xFE, 0, 0, 0, 1, 0, 0, 0xFF}}, 2, "1 ON", "08:00:63", "",
         record_of(0x03, 2, {{1, 0, 0, 0, 8, 0, 63, 7}, {0, 0, 0, 0, 1, 0, 0, 7}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The builder writes mode and count; the raw points are then copied over the table
        // directly, since they may hold bytes the builder would not write.
        TimrBuilder().timer(2, c.mode, c.count).install();
        for (std::size_t k = 0; k < c.points.size(); ++k) std::memcpy(&schedule_timers[2].points[k], c.points[k].data(), 8);
        show_config();
        // The grid has one header row on top of the shown switch-point rows.
        EXPECT_EQ(grid(2)->rowCount(), c.rows + 1);
        EXPECT_EQ(cell(2, timer_state_column, 1), c.first_state);
        EXPECT_EQ(cell(2, timer_time_column, 1), c.first_time);
        EXPECT_EQ(cell(2, timer_weekday_column, 1), c.first_weekday);
        collect_config();
        EXPECT_EQ(timer_record_bytes(2), c.collected);
    }

    // An unknown mode with a count of 200: twenty rows, the record kept to its last byte.
    std::memset(&schedule_timers[0], 0xC3, sizeof schedule_timers[0]);
    schedule_timers[0].mode = 6;
    schedule_timers[0].count = 200;
    const Bytes loaded = timer_record_bytes(0);
    show_config();
    EXPECT_EQ(grid(0)->rowCount(), 21);
    EXPECT_EQ(column(0, timer_state_column), std::vector<QString>(20, "?????"));
    collect_config();
    // The collect keeps the unknown record to its last byte, including the bytes after the
    // twentieth point.
    EXPECT_EQ(timer_record_bytes(0), loaded);
}

// ----------------------------------------------------------------------------------------------
// The published copy

TEST_F(TimersPage, ReaderThreadSeesOneWholeConfigurationAtATime)
{
    // Two configurations whose sections differ in every timer, so a copy mixing parts of both
    // matches neither.
    const TimrBuilder first = TimrBuilder().timer(0, schedule_daily, 2, {{1, 0, 0, 0, 8, 0, 0, 7}, {0, 0, 0, 0, 16, 0, 0, 7}})
                                  .timer(1, schedule_off, 1).timer(2, schedule_off, 1).timer(3, schedule_off, 1);
    TimrBuilder second;
    for (std::size_t n = 0; n < 4; ++n)
        second.timer(n, schedule_weekly, 2, {{1, 0, 0, 0, 7, 0, 0, 1}, {0, 0, 0, 0, 16, 30, 0, 5}});
    show_image(first);

    std::atomic<bool> stop{false};
    std::atomic<int> copies{0}, torn{0};
    // The reader keeps taking published copies while the main thread swaps the page between the
    // two; a copy that equals neither counts as torn.
    std::thread reader([&] {
        while (!stop.load()) {
            const ScheduleTimerSet copy = published_schedule_timers();
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(copy.data());
            if (std::memcmp(bytes, first.bytes().data(), TimrBuilder::section_size) != 0
                && std::memcmp(bytes, second.bytes().data(), TimrBuilder::section_size) != 0)
                ++torn;
            ++copies;
        }
    });
    // At least forty rounds run, and more until the reader has taken twenty copies, so the reader
    // truly overlaps the swaps.
    for (int round = 0; round < 40 || copies.load() < 20; ++round) {
        // Each round shows one configuration and collects it, alternating second and first, so
        // both show and collect republish during the reader's loop.
        show_image(round % 2 == 0 ? second : first);
        collect_config();
    }
    // The reader is stopped and joined before torn is read, so the count is final.
    stop = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
}

// ----------------------------------------------------------------------------------------------
// The page on its screen

TEST_F(TimersPage, EveryTabFitsWithOneAndTwentyPointsInBothLanguages)
{
    // Twenty weekly points on every timer, each weekday shown in its list's language.
    TimrBuilder full;
    std::vector<PointBytes> points;
    for (std::uint8_t k = 0; k < 20; ++k)
        points.push_back({static_cast<std::uint8_t>(k % 2), 0, 0, 0, k, 30, 0, static_cast<std::uint8_t>(k % 7)});
    // The builder sets weekly mode and count 20; the twenty points are copied into the table after
    // each install.
    for (std::size_t n = 0; n < 4; ++n) full.timer(n, schedule_weekly, 20);

    struct Language { const char* name; void (MainWindow::*choose)(); };
    const Language languages[] = {{"pl", &MainWindow::choose_polish}, {"en", &MainWindow::choose_english}};
    const QSize opened = window->size();
    std::vector<LayoutFault> faults;
    // The pass with one point uses "Nowy"; the pass with twenty installs and shows the full image.
    // Each starts in Polish.
    for (const bool twenty : {false, true}) {
        window->choose_polish();
        if (twenty) {
            full.install();
            for (std::size_t n = 0; n < 4; ++n)
                for (std::size_t k = 0; k < points.size(); ++k) std::memcpy(&schedule_timers[n].points[k], points[k].data(), 8);
            show_config();
        } else {
            window->new_action->trigger();
        }
        for (const Language& language : languages) {
            (window.get()->*language.choose)();
            // Each tab is checked at the size the window opened with and at 1024x600, in both
            // languages; faults are gathered and reported together at the end.
            for (const QSize size : {opened, QSize(1024, 600)}) {
                window->resize(size);
                for (int n = 0; n < 4; ++n) {
                    show_tab(n);
                    // The layout settles before the checks, so they see the sizes after the tab
                    // and language change.
                    settle_layout(window.get());
                    for (const LayoutFault& f : check_layout(window.get())) faults.push_back(f);
                    for (const LayoutFault& f : check_texts(window.get())) faults.push_back(f);
                    write_screenshots(window.get(),
                                      QString("timers/%1/%2x%3").arg(language.name).arg(size.width()).arg(size.height()),
                                      QString("timer%1-%2").arg(n + 1).arg(twenty ? "20points" : "1point"));
                }
            }
        }
        if (twenty) {
            // Row 2 holds point 1, weekday 1, so the list cell reads "Monday" in English and
            // "Poniedziałek" after switching back.
            EXPECT_EQ(cell(0, timer_weekday_column, 2), "Monday");   // the list cells follow the language
            window->choose_polish();
            EXPECT_EQ(cell(0, timer_weekday_column, 2), QString::fromUtf8("Poniedziałek"));
            collect_config();
            // Byte 2 + 8 + 7 is the weekday of the second point; the translated cell must still
            // store 1.
            EXPECT_EQ(timer_record_bytes(0)[2 + 8 + 7], 1);
        }
    }
    EXPECT_TRUE(faults.empty()) << describe(faults);
}

// ----------------------------------------------------------------------------------------------
// A panel write, seen from the emulated panel

struct TimersOnTheLink : TimersPage {
    // Adds a pseudo-terminal, whose slave side the window opens as its port, to the page fixture.
    ShortLinkPauses pauses;
    PseudoTerminal pty;
};

TEST_F(TimersOnTheLink, PanelWriteCarriesThePagesTimers)
{
    window->port_combo->setCurrentText(qstr(pty.slave_path()));
    window->cable_link_button->click();
    // The emulated panel talks on the master side of the same pseudo-terminal.
    PanelEmulator panel(std::make_shared<FdTransport>(pty.master()), EmulatorSettings{});
    // The task empties the queue after it shows the panel identified; the first poll comes after.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.count_of(cmd_status) >= 1; }, 20000));
    ASSERT_TRUE(window->write_panel_button->isEnabled());

    // Timer 3 gets the same weekly points as the file test: 07:00 ON and 16:30 OFF, both on
    // weekday 1.
    click_mode(3, schedule_weekly);
    press(3, timer_add_column, 1);
    type_time(3, 1, "07", "00", "00");
    choose(3, timer_weekday_column, 1, 1);
    type_time(3, 2, "16", "30", "00");
    choose(3, timer_weekday_column, 2, 1);
    window->write_panel_button->click();

    Bytes expected;
    // Timers 0 to 2 are untouched and go out as the default off record, followed by the weekly
    // record of timer 3.
    for (std::size_t n = 0; n < 3; ++n) {
        const Bytes off = record_of(0x05, 0x01);
        expected.insert(expected.end(), off.begin(), off.end());
    }
    const Bytes weekly = record_of(0x02, 0x02, {{0x01, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x01},
                                                {0x00, 0x00, 0x00, 0x00, 0x10, 0x1E, 0x00, 0x01}});
    expected.insert(expected.end(), weekly.begin(), weekly.end());
    // Gives an empty result until the panel's image is long enough to hold the whole timer
    // section, so the comparison never reads past its end.
    const auto panel_timr = [&] {
        const Bytes image = panel.panel().image;
        if (image.size() < timr_image_offset + TimrBuilder::section_size) return Bytes{};
        return Bytes(image.begin() + timr_image_offset, image.begin() + timr_image_offset + TimrBuilder::section_size);
    };
    // The panel receives the section asynchronously, so its image is polled until it matches or
    // the wait runs out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel_timr() == expected; }, 20000));
    std::string codes;
    for (const std::uint8_t code : panel.codes()) codes += std::to_string(code) + " ";
    // On a mismatch the message lists the request codes the panel saw, the last status, the task's
    // text and the commands still queued.
    EXPECT_EQ(panel_timr(), expected) << "requests: " << codes << "; status: " << reporter.last_status()
                                      << "; task: " << window->status_panel->text().toStdString()
                                      << "; queued: " << command_count();
    window->cable_link_button->click();
}

} // namespace
