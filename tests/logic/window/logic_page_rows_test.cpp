// logic_page_rows_test.cpp - LogicPage's wizard handlers, offscreen, over the shipped vocabulary,
// clicked and typed as a user does: the "+" and "-" of every wizard grid with their limits, the
// rules of logiclist moved, added and removed without losing the shown rule's edits, the cell
// editors and their lists, the preview with its size, and the script text file with its
// failures.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

#include "image/program_values.h"
#include "image/section_structures.h"
#include "logic/interpreter_task.h"
#include "logic/logic_model.h"
#include "logic/logic_vocabulary.h"
#include "logic/window/logic_page.h"
#include "platform/code_page.h"
#include "support/configuration_state.h"
#include "support/fake_script_host.h"
#include "support/file_size_limit.h"
#include "support/qt/grid_typing.h"
#include "support/recording_reporter.h"
#include "support/temp_program_folder.h"
#include "views/settings_grid.h"

namespace {

using namespace logic_columns;

// Leaves out column 0, the row number, and the last two columns, keeping only the cells a user
// edits.
std::vector<QString> row_cells(const SettingsGrid& grid, int row)
{
    std::vector<QString> cells;
    for (int c = 1; c < grid.columnCount() - 2; ++c) cells.push_back(grid.cell(c, row));
    return cells;
}

std::vector<QString> numbers(const SettingsGrid& grid)
{
    std::vector<QString> column;
    // Row 0 is the header, so the numbers start at row 1.
    for (int r = 1; r < grid.rowCount(); ++r) column.push_back(grid.cell(0, r));
    return column;
}

std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct LogicPageRows : testing::Test {
    ConfigurationState state;
    TempProgramFolder folder;
    RecordingReporter reporter;
    std::unique_ptr<LogicPage> page;
    std::vector<FileDialogRequest> dialogs;
    QString dialog_answer;

    // The shipped data are copied before the page is built and its editor and simulator grids set
    // up.
    LogicPageRows()
    {
        folder.copy_shipped_data();
        page = std::make_unique<LogicPage>();
        page->init_logic_editor();
        page->init_simulator_grids();
        // Every file dialog is recorded and answered with dialog_answer; an empty answer acts as a
        // cancel.
        page->run_file_dialog = [this](const FileDialogRequest& request) {
            dialogs.push_back(request);
            return dialog_answer;
        };
        page->resize(1200, 800);
        page->show();
        // The window must be exposed before clicks, because clicks are aimed at on-screen cell
        // positions.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
    // The page is destroyed first, then the globals it touches are reset, so the next test starts
    // from an empty vocabulary and rule 0.
    ~LogicPageRows() override
    {
        page.reset();
        logic_vocabulary = LogicVocabulary{};
        current_logic_row = 0;
        script_creation_mode = 0;
    }

    // A click on the button of cell (column, row), with the grid's sheet in view.
    void click(SettingsGrid* grid, int column, int row)
    {
        // The grid's sheet and the logic page are brought into view first, because visualRect only
        // gives a usable position for a shown grid.
        if (grid == page->ltimersgrid) page->logicsheets->setCurrentWidget(page->timersheet);
        else if (grid == page->initgrid) page->logicsheets->setCurrentWidget(page->startsheet);
        else page->logicsheets->setCurrentWidget(page->wizardsheet);
        page->logiceditorpage->setCurrentWidget(page->logicpage);
        // Processing events lets the layout settle before the cell position is read.
        QCoreApplication::processEvents();
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    void type(SettingsGrid* grid, int column, int row, const QString& text)
    {
        ASSERT_TRUE(type_into_cell(*grid, column, row, text)) << grid->objectName().toStdString();
        ASSERT_EQ(grid->cell(column, row), text);
    }
    // Three rules A, B and C, each with its own first condition argument, stored.
    void three_rules()
    {
        // Two "+" clicks, each below the newest rule, give rules 1 to 3.
        for (int k = 0; k < 2; ++k) click(page->logiclist, list_add, k + 1);
        const char* names[] = {"A", "B", "C"};
        const char* args[] = {"I1", "I2", "I3"};
        for (int r = 1; r <= 3; ++r) {
            page->logiclist->set_cell(list_comment, r, QString::fromLatin1(names[r - 1]));
            // Selecting a rule shows it; its typed condition is stored when another rule is
            // selected.
            page->logiclistSelectCell(list_comment, r);
            type(page->Stringwarunek, 1, 1, QString::fromLatin1(args[r - 1]));
        }
        // Selecting rule 1 stores C's condition and leaves A shown.
        page->logiclistSelectCell(list_comment, 1);
        reporter.clear();
    }
    void select(int row)
    {
        page->logiclist->setCurrentCell(row, list_comment);   // as the user's click or arrow key does
    }
};

} // namespace

// The "+" and "-" columns, the most rows, a new row's cells; "-" on the only row clears it.
TEST_F(LogicPageRows, RowButtonsOfEveryWizardGridKeepTheirLimits)
{
    // Each case holds a member pointer to the grid, its "+" column, its largest row count and the
    // cells of a fresh row.
    struct Case { const char* name; SettingsGrid* LogicPage::*grid; int add; int most; std::vector<QString> fresh; };
    const std::vector<QString> statement(10, QStringLiteral("----"));
    const Case cases[] = {
        {"conditions", &LogicPage::Stringwarunek, condition_add, 4, std::vector<QString>(4, QStringLiteral("----"))},
        {"then statements", &LogicPage::StringFunkcja, statement_add, 8, statement},
        {"else statements", &LogicPage::logicelse, statement_add, 4, statement},
        {"start values", &LogicPage::initgrid, statement_add, 8, statement},
        {"timer relays", &LogicPage::ltimersgrid, relay_add, 20, {"----", "----", "----", "----", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The member pointer picks the same grid from the current page.
        SettingsGrid* grid = page.get()->*c.grid;
        grid->set_cell(1, 1, QStringLiteral("first"));
        click(grid, c.add, 1);   // below the clicked row
        ASSERT_EQ(grid->rowCount(), 3);
        EXPECT_EQ(grid->cell(1, 1), "first");
        EXPECT_EQ(row_cells(*grid, 2), c.fresh);
        grid->set_cell(1, 2, QStringLiteral("second"));
        click(grid, c.add, 1);
        EXPECT_EQ(grid->cell(1, 3), "second");
        // Worked for conditions, most 4: two clicks gave rows 1 and 2, then k from 3 to 5 clicks
        // three more, but only two fit, leaving 5 rows with the header.
        for (int k = 3; k < c.most + 2; ++k) click(grid, c.add, 1);
        EXPECT_EQ(grid->rowCount(), c.most + 1);   // the last "+" did nothing
        std::vector<QString> expected_numbers;
        for (int r = 1; r <= c.most; ++r) expected_numbers.push_back(QString::number(r));
        EXPECT_EQ(numbers(*grid), expected_numbers);

        // The "-" column sits right after "+".
        click(grid, c.add + 1, 1);   // "-" takes the clicked row, the rest is renumbered
        EXPECT_EQ(grid->rowCount(), c.most);
        EXPECT_EQ(grid->cell(0, 1), "1");
        while (grid->rowCount() > 2) click(grid, c.add + 1, 2);
        // On the only row "-" resets the cells to a fresh row and keeps the number 1.
        click(grid, c.add + 1, 1);   // the only row is cleared, not removed
        ASSERT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(row_cells(*grid, 1), c.fresh);
        EXPECT_EQ(grid->cell(0, 1), "1");
    }
}

// The statement that "-" takes gives up its text, so the one that moves up gets its own.
TEST_F(LogicPageRows, RemovedStatementGivesUpItsText)
{
    type(page->Stringwarunek, 1, 1, QStringLiteral("Zawsze"));
    click(page->StringFunkcja, statement_add, 1);
    type(page->StringFunkcja, 1, 1, QStringLiteral("O1"));
    type(page->StringFunkcja, 3, 1, QStringLiteral("pierwszy"));
    type(page->StringFunkcja, 1, 2, QStringLiteral("O2"));
    type(page->StringFunkcja, 3, 2, QStringLiteral("drugi"));
    // Storing rule 0 gives the first then-statement's text "pierwszy" a text reference in the
    // pool.
    page->store_logic_row(0);
    ASSERT_NE(logic_program.rows[0].then_statements[0].text_ref, 0);
    click(page->StringFunkcja, statement_add + 1, 1);
    // "-" clears the removed statement's reference at once, before any store.
    EXPECT_EQ(logic_program.rows[0].then_statements[0].text_ref, 0);
    page->store_logic_row(0);
    const int ref = logic_program.rows[0].then_statements[0].text_ref;
    // After storing again, the statement that moved up holds a reference to its own text "drugi".
    EXPECT_EQ(pool_text(logic_program, ref), "drugi");
    EXPECT_EQ(logic_program.rows[0].then_count, 1);
}

// F3: the shown rule's edits survive a "+" or "-" on another rule, and the label follows.
TEST_F(LogicPageRows, AddingAndRemovingRulesKeepsTheShownRulesEdits)
{
    three_rules();
    select(2);
    EXPECT_EQ(page->Labellogic->text(), "2.B");
    ASSERT_EQ(page->Stringwarunek->cell(1, 1), "I2");
    // I5 is only in the grid; it has not been stored into B.
    type(page->Stringwarunek, 1, 1, QStringLiteral("I5"));   // not left yet: only in the grid

    // The new empty rule takes list row 2, so the label and grid now show it while B, with its
    // unstored I5, moves to row 3.
    click(page->logiclist, list_add, 1);   // "+" on A: B moves to grid row 3
    ASSERT_EQ(page->logiclist->rowCount(), 5);
    EXPECT_EQ(page->logiclist->cell(list_comment, 2), "----");
    EXPECT_EQ(page->Labellogic->text(), "2.----");
    EXPECT_EQ(page->Stringwarunek->cell(1, 1), "----");
    EXPECT_EQ(numbers(*page->logiclist), (std::vector<QString>{"1", "2", "3", "4"}));
    select(3);
    EXPECT_EQ(page->Labellogic->text(), "3.B");
    EXPECT_EQ(page->Stringwarunek->cell(1, 1), "I5");

    select(4);
    type(page->Stringwarunek, 1, 1, QStringLiteral("I7"));
    // Removing the empty rule at row 2 moves C, shown at row 4 with its unstored I7, up to row 3.
    click(page->logiclist, list_remove, 2);   // the empty rule goes; C moves to grid row 3
    click(page->logiclist, list_remove, 1);   // then A; C stands at index 1
    ASSERT_EQ(page->logiclist->rowCount(), 3);
    EXPECT_EQ(page->Labellogic->text(), "2.C");
    EXPECT_EQ(page->Stringwarunek->cell(1, 1), "I7");
    select(1);
    EXPECT_EQ(page->Labellogic->text(), "1.B");
    EXPECT_EQ(page->Stringwarunek->cell(1, 1), "I5");
    // None of these moves raised a message box.
    EXPECT_TRUE(reporter.boxes().empty());
}

// Removing the last rule shows the one before it; removing another shows the rule that took its
// place; with 20 rules "+" does nothing; "-" leaves the only rule.
TEST_F(LogicPageRows, RuleListKeepsItsLimitsAndShowsARuleThatExists)
{
    three_rules();
    select(3);
    // Removing the shown last rule shows the one before it; current_logic_row is zero-based, so 1
    // is rule 2.
    click(page->logiclist, list_remove, 3);
    EXPECT_EQ(current_logic_row, 1);
    EXPECT_EQ(page->Labellogic->text(), "2.B");
    EXPECT_EQ(page->Stringwarunek->cell(1, 1), "I2");
    select(1);
    click(page->logiclist, list_remove, 1);
    EXPECT_EQ(page->Labellogic->text(), "1.B");
    EXPECT_EQ(page->Stringwarunek->cell(1, 1), "I2");
    // Only B is left, and "-" on it keeps the row.
    click(page->logiclist, list_remove, 1);
    EXPECT_EQ(page->logiclist->rowCount(), 2);   // the only rule stays

    while (page->logiclist->rowCount() < 21) click(page->logiclist, list_add, 1);
    // With 20 rules, "+" below rule 20 adds nothing.
    click(page->logiclist, list_add, 20);
    EXPECT_EQ(page->logiclist->rowCount(), 21);
    EXPECT_EQ(page->logiclist->cell(0, 20), "20");
    // Each added rule is stored with one condition.
    EXPECT_EQ(logic_program.rows[19].cond_count, 1);
    // Every "+" was clicked on row 1, so B stays first and the new rules go below it.
    EXPECT_EQ(page->logiclist->cell(list_comment, 1), "B");   // each new rule went below it
    EXPECT_EQ(page->logiclist->cell(list_comment, 20), "----");
}

// Selecting rule 3 while rule 1 is shown stores the grids into rule 1 and shows rule 3; the label
// follows a name as it is typed.
TEST_F(LogicPageRows, SelectingARuleStoresTheShownOneAndTheLabelFollowsTheName)
{
    three_rules();
    type(page->Stringwarunek, 1, 1, QStringLiteral("I9"));
    select(3);
    EXPECT_EQ(page->Labellogic->text(), "3.C");
    EXPECT_EQ(page->Stringwarunek->cell(1, 1), "I3");
    // The condition is stored as an index into condition_args_list, here the index of "I9".
    const int stored = logic_program.rows[0].cond_arg[0];
    EXPECT_EQ(logic_vocabulary.condition_args_list.at(static_cast<std::size_t>(stored)), "I9");

    // The rule name editor limits names to 20 characters.
    auto* editor = qobject_cast<QLineEdit*>(start_cell_editor(*page->logiclist, list_comment, 3));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->maxLength(), 20);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Pompa"));
    // The label follows each typed character, before the edit is committed.
    EXPECT_EQ(page->Labellogic->text(), "3.Pompa");
    // Escape cancels the edit, and the label returns to the stored name.
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->Labellogic->text(), "3.C");
}

// Each column's editor: a drop-down list of its word list, or an editable combo that keeps what
// is typed.
TEST_F(LogicPageRows, CellEditorsOfferTheirListsAndKeepTypedArguments)
{
    const LogicVocabulary& v = logic_vocabulary;
    // Each case holds the grid, the column, the list its combo must offer and whether typing is
    // allowed.
    struct Case { SettingsGrid* LogicPage::*grid; int column; const VocabularyList* list; bool editable; };
    const Case cases[] = {
        {&LogicPage::Stringwarunek, 1, &v.condition_args_list, false},
        {&LogicPage::Stringwarunek, 2, &v.comparisons_list, false},
        {&LogicPage::Stringwarunek, 3, &v.arguments_list, true},
        {&LogicPage::Stringwarunek, 4, &v.joiners_list, false},
        {&LogicPage::StringFunkcja, 1, &v.results_list, false},
        {&LogicPage::logicelse, 2, &v.functions_list, false},
        {&LogicPage::initgrid, 10, &v.arguments_list, true},
        {&LogicPage::ltimersgrid, 1, &v.timer_types_list, false},
        {&LogicPage::ltimersgrid, 3, &v.arguments_list, false},
        {&LogicPage::ltimersgrid, 4, &v.results_list, false},
        {&LogicPage::ltimersgrid, 5, &v.arguments_list, true},
    };
    for (const Case& c : cases) {
        SettingsGrid* grid = page.get()->*c.grid;
        SCOPED_TRACE(grid->objectName().toStdString() + " " + std::to_string(c.column));
        if (grid == page->ltimersgrid) page->logicsheets->setCurrentWidget(page->timersheet);
        else if (grid == page->initgrid) page->logicsheets->setCurrentWidget(page->startsheet);
        else page->logicsheets->setCurrentWidget(page->wizardsheet);
        auto* combo = qobject_cast<QComboBox*>(start_cell_editor(*grid, c.column, 1));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->isEditable(), c.editable);
        // The combo offers the whole list, placeholder included, ending with the list's last
        // entry.
        ASSERT_EQ(static_cast<std::size_t>(combo->count()), c.list->size());
        EXPECT_EQ(combo->itemText(combo->count() - 1).toStdString(), c.list->entries().back());
        grid->end_editing();
        if (c.editable) {
            // Typing "I" must stay "I", because type() asserts the exact text and so rules out any
            // completion to "I1".
            type(grid, c.column, 1, QStringLiteral("I"));   // no completion to "I1"
            type(grid, c.column, 1, QStringLiteral("-15"));
        }
    }
    page->logicsheets->setCurrentWidget(page->timersheet);
    type(page->ltimersgrid, 5, 1, QStringLiteral("30"));
    // Storing the timers turns the typed "30" into relay 0's time.
    page->store_logic_timers();
    EXPECT_EQ(logic_program.relays[0].time, 30);
    page->logicsheets->setCurrentWidget(page->wizardsheet);
    // Column 0 of the rule list, the number, opens no editor.
    EXPECT_EQ(start_cell_editor(*page->logiclist, 0, 1), nullptr);   // the number is fixed
}

TEST_F(LogicPageRows, PreviewShowsTheScriptAndItsSizeOrRefusesAnUnfinishedRule)
{
    // Worked example: the empty wizard's script is 42 characters with its six line ends, and 4096
    // - 42 = 4054 remain.
    page->PodgladClick();
    const QString shown = page->programview->toPlainText();
    EXPECT_EQ(shown, "main(){\ngbenv();\nwhile(1){\ngbenv();\n};\n};\n");
    EXPECT_EQ(page->codesizelabel->text(), QString::fromUtf8("Rozmiar skryptu:42 bajtów, pozostało 4054 bajtów"));

    // One rule "Zawsze" that sets O1 from I1.
    type(page->Stringwarunek, 1, 1, QStringLiteral("Zawsze"));
    type(page->StringFunkcja, 1, 1, QStringLiteral("O1"));
    type(page->StringFunkcja, 2, 1, QStringLiteral("="));
    type(page->StringFunkcja, 3, 1, QStringLiteral("I1"));
    page->PodgladClick();
    // logic_script is a fixed char buffer; strnlen bounded by its size reads it even without a
    // terminating zero.
    const std::string script(logic_script, strnlen(logic_script, sizeof logic_script));
    EXPECT_EQ(script, script_text({"int I1;", "int O1;", "main(){", "gbenv();", "O1=geto(1);", "while(1){",
                                      "gbenv();", "I1=geti(1);", "O1=geto(1);", "O1=I1;", "seto(1,O1);", "};",
                                      "};"}));
    const auto n = static_cast<int>(script.size());
    // The label always shows the size n and what is left of 4096 bytes.
    EXPECT_EQ(page->codesizelabel->text(), QString::fromUtf8("Rozmiar skryptu:%1 bajtów, pozostało %2 bajtów")
                                               .arg(n).arg(4096 - n));

    // A used cell left at "----": the box, and programview as it was.
    type(page->StringFunkcja, 2, 1, QStringLiteral("----"));
    const QString before = page->programview->toPlainText();
    page->PodgladClick();
    ASSERT_EQ(reporter.boxes().size(), 1u);
    EXPECT_EQ(reporter.boxes()[0].text, "Błąd generowania skryptu !");
    EXPECT_EQ(reporter.boxes()[0].caption, "Błąd");
    // A refused preview leaves the previous text in programview.
    EXPECT_EQ(page->programview->toPlainText(), before);

    // During a simulation: the beep and the status, nothing else.
    reporter.clear();
    // simulation_running is global and is reset right after the click, so the later checks and
    // tests see no simulation.
    simulation_running = true;
    page->PodgladClick();
    simulation_running = false;
    EXPECT_EQ(reporter.error_beeps(), 1);
    EXPECT_EQ(reporter.last_status(), "Zakończ najpierw symulację");
    EXPECT_TRUE(reporter.boxes().empty());
    EXPECT_EQ(page->programview->toPlainText(), before);
}

TEST_F(LogicPageRows, ScriptFileIsSavedInTheCodePageWithCrLfAndLoadsAnyLineEnd)
{
    const std::filesystem::path file = folder.path() / "logika.txt";
    dialog_answer = QString::fromStdString(file.string());
    // The check mark has no form in the code page.
    page->programview->setPlainText(QString::fromUtf8("/* zażółć ✓ */\nmain(){\n};"));
    page->savescriptClick();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].file_name, "logika.txt");
    EXPECT_EQ(dialogs[0].default_suffix, "txt");
    EXPECT_EQ(dialogs[0].filter, "Plik skryptu w formacie tekstowym .txt (*.txt)");
    // The file holds code-page bytes, with "?" for the check mark, CR LF between lines and one
    // after the last line.
    EXPECT_EQ(read_file(file), to_code_page("/* zażółć ? */").bytes + "\r\nmain(){\r\n};\r\n");
    // A successful save shows no status.
    EXPECT_TRUE(reporter.statuses().empty());

    struct Case { const char* name; std::string bytes; QString shown; };
    // A lone CR counts as a line end, so "\r\r" gives an empty line; the code-page case turns the
    // bytes back into the UTF-8 text.
    const Case cases[] = {
        {"CR LF", "a;\r\nb;\r\n", "a;\nb;"},
        {"LF", "a;\nb;\n", "a;\nb;"},
        {"CR", "a;\rb;", "a;\nb;"},
        {"mixed", "a;\r\rb;\n", "a;\n\nb;"},
        {"code page", to_code_page("łąka;").bytes, QString::fromUtf8("łąka;")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rewrites the same file that the dialog keeps answering with.
        std::ofstream(file, std::ios::binary) << c.bytes;
        page->loadscriptClick();
        EXPECT_EQ(page->programview->toPlainText(), c.shown);
    }
    // The load dialog offers its own filter, different from the save dialog's, and proposes the
    // same file name.
    EXPECT_EQ(dialogs.back().filter, "Plik skryptu logiki (*.txt)");
    EXPECT_FALSE(dialogs.back().save);
    EXPECT_EQ(dialogs.back().file_name, "logika.txt");
    EXPECT_TRUE(reporter.statuses().empty());
    EXPECT_EQ(reporter.error_beeps(), 0);

    // An empty answer cancels both dialogs, and programview keeps the text of the last load.
    dialog_answer.clear();   // cancelled: nothing happens
    page->loadscriptClick();
    page->savescriptClick();
    EXPECT_EQ(page->programview->toPlainText(), QString::fromUtf8("łąka;"));
}

// F4: a failed save keeps the old file whole and says so; a load of what is no script file says
// so and keeps programview's text, without hanging on a FIFO.
TEST_F(LogicPageRows, FailedScriptSavesAndLoadsAreReportedAndLoseNothing)
{
    const std::filesystem::path file = folder.path() / "stary.txt";
    const std::string old_bytes = "int a;\r\nmain(){};\r\n";
    std::ofstream(file, std::ios::binary) << old_bytes;
    dialog_answer = QString::fromStdString(file.string());
    page->programview->setPlainText(QString(2000, QLatin1Char('x')));
    {
        // With the size limit of 100 in force, the 2000-character save fails; the limit ends with
        // the scope.
        FileSizeLimit limit(100);
        page->savescriptClick();
    }
    EXPECT_EQ(read_file(file), old_bytes);
    // No temporary file whose name begins with ".stary.txt." is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_NE(entry.path().filename().string().rfind(".stary.txt.", 0), 0u) << entry.path();   // no temporary file
    EXPECT_EQ(reporter.error_beeps(), 1);
    ASSERT_EQ(reporter.statuses().size(), 1u);
    EXPECT_NE(reporter.last_status().find("Nie można zapisać skryptu do pliku " + file.string()), std::string::npos)
        << reporter.last_status();

    const std::filesystem::path fifo = folder.path() / "fifo.txt";
    // A FIFO with no writer: an ordinary open for reading would wait for one.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path large = folder.path() / "duzy.txt";
    // A 2 MiB file, over the 1 MiB the loader accepts.
    std::ofstream(large, std::ios::binary) << std::string(2 * 1024 * 1024, 'a');
    struct Case { const char* name; std::filesystem::path path; std::string reason; };
    // A missing file reports the system's error text, while a folder and a FIFO share one reason.
    const Case cases[] = {
        {"missing", folder.path() / "brak.txt", "No such file or directory"},
        {"a folder", folder.path(), "to nie jest zwykły plik"},
        {"a FIFO", fifo, "to nie jest zwykły plik"},
        {"2 MiB", large, "plik jest większy niż 1 MiB"},
    };
    // Each failed load must leave this text in programview.
    const QString kept = page->programview->toPlainText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reporter.clear();
        dialog_answer = QString::fromStdString(c.path.string());
        page->loadscriptClick();
        EXPECT_EQ(page->programview->toPlainText(), kept);
        EXPECT_EQ(reporter.error_beeps(), 1);
        EXPECT_EQ(reporter.last_status(), "Nie można wczytać skryptu z pliku " + c.path.string() + ": " + c.reason);
    }
}

TEST_F(LogicPageRows, StartWithAnUnfinishedWizardLeavesStartInPlabel)
{
    // The statement's function is left at "----", so the wizard's script cannot be generated.
    type(page->Stringwarunek, 1, 1, QStringLiteral("Zawsze"));
    type(page->StringFunkcja, 1, 1, QStringLiteral("O1"));
    page->UruchomClick();
    // Start is refused: plabel keeps "Start", no simulation or interpreter task begins, and only
    // Start stays enabled.
    EXPECT_EQ(page->plabel->text(), "Start");
    EXPECT_FALSE(simulation_running);
    EXPECT_EQ(interpreter_task, nullptr);
    EXPECT_TRUE(page->Uruchom->isEnabled());
    EXPECT_FALSE(page->stopbutton->isEnabled());
    ASSERT_EQ(reporter.boxes().size(), 1u);
    EXPECT_EQ(reporter.boxes()[0].text, "Błąd generowania skryptu !");
}
