// logic_page_test.cpp - LogicPage alone, offscreen, over the shipped vocabulary: the empty wizard
// of a new configuration and its default script, the timer list whose first entry is a timer,
// the text editor's limits and mode, damaged counts and indexes shown, stored and generated with
// clamped values and reports, and a generation error that keeps the previous script.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <cstring>
#include <string>

#include "image/section_structures.h"
#include "logic/logic_model.h"
#include "logic/logic_script_buffer.h"
#include "logic/logic_vocabulary.h"
#include "logic/window/logic_page.h"
#include "support/configuration_state.h"
#include "support/fake_script_host.h"
#include "support/logic_builders.h"
#include "support/recording_reporter.h"
#include "support/temp_program_folder.h"
#include "views/settings_grid.h"

namespace {

// script_text ends each line with one terminator: 7+8+9+8+2+2 characters and 6 ends give the 42
// bytes checked below.
const std::string default_script = script_text({"main(){", "gbenv();", "while(1){", "gbenv();", "};", "};"});

// strnlen is bounded by the buffer's size, so a buffer with no terminator still gives at most
// sizeof logic_script characters.
std::string script_in_buffer() { return std::string(logic_script, strnlen(logic_script, sizeof logic_script)); }

// Takes the cells from column 1 up to the third column from the end: column 0 holds the row
// number, and the last two columns are skipped.
std::vector<QString> row_cells(const SettingsGrid& grid, int row)
{
    std::vector<QString> cells;
    for (int c = 1; c < grid.columnCount() - 2; ++c) cells.push_back(grid.cell(c, row));
    return cells;
}

// Counts whole lines equal to the given text, so a message shown in programview can be checked to
// appear exactly once.
int lines_equal_to(const QPlainTextEdit& edit, const QString& line)
{
    return static_cast<int>(edit.toPlainText().split(QLatin1Char('\n')).count(line));
}

struct LogicPageTest : testing::Test {
    ConfigurationState state;
    TempProgramFolder folder;
    RecordingReporter reporter;
    std::unique_ptr<LogicPage> page;

    LogicPageTest()
    {
        folder.copy_shipped_data();
        page = std::make_unique<LogicPage>();
        page->init_logic_editor();
    }
    ~LogicPageTest() override
    {
        page.reset();
        logic_vocabulary = LogicVocabulary{};
        current_logic_row = 0;
        script_creation_mode = 0;
    }
    // Cells are filled from column 1, since column 0 holds the row number.
    void set_row(SettingsGrid* grid, int row, std::initializer_list<const char*> cells)
    {
        int c = 1;
        for (const char* cell : cells) grid->set_cell(c++, row, QString::fromUtf8(cell));
    }
};

} // namespace

TEST_F(LogicPageTest, NewConfigurationShowsTheEmptyWizardAndSavesTheDefaultScript)
{
    EXPECT_EQ(page->logiceditorpage->tabText(1), QString::fromUtf8("Podgląd skryptu logiki"));
    EXPECT_EQ(page->logicsheets->tabText(2), QString::fromUtf8("Wartości startowe"));
    EXPECT_EQ(page->Labellogic->text(), "1.----");
    EXPECT_EQ(page->logiclist->rowCount(), 2);
    EXPECT_EQ(page->logiclist->cell(0, 1), "1");
    EXPECT_EQ(page->logiclist->cell(1, 1), "----");
    for (SettingsGrid* grid : {page->Stringwarunek, page->StringFunkcja, page->logicelse, page->initgrid}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        ASSERT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->cell(0, 1), "1");
        for (const QString& cell : row_cells(*grid, 1)) EXPECT_EQ(cell, "----");
    }
    ASSERT_EQ(page->ltimersgrid->rowCount(), 2);
    EXPECT_EQ(row_cells(*page->ltimersgrid, 1), (std::vector<QString>{"----", "----", "----", "----", "0"}));
    EXPECT_TRUE(page->programview->toPlainText().isEmpty());
    EXPECT_TRUE(page->programview->isReadOnly());
    EXPECT_TRUE(page->logicpage->isEnabled());
    EXPECT_EQ(page->scriptcreationmethod_items->checkedId(), 0);
    EXPECT_TRUE(reporter.messages().empty());

    // The fresh wizard row is all "----", and compiling it gives the default script, with a row
    // count and a relay count of 1.
    page->compile_logic_script();
    EXPECT_EQ(script_in_buffer(), default_script);
    EXPECT_EQ(default_script.size(), 42u);
    EXPECT_TRUE(reporter.boxes().empty());
    EXPECT_EQ(page->codesizelabel->text(), QString::fromUtf8("Rozmiar skryptu:42 bajtów"));
    EXPECT_EQ(page->programview->toPlainText(), "main(){\ngbenv();\nwhile(1){\ngbenv();\n};\n};\n");
    EXPECT_EQ(general_options.script_mode, 0);
    EXPECT_EQ(logic_program.row_count, 1);
    EXPECT_EQ(logic_program.relay_count, 1);
}

// As the Part has it, the default relay shows entry 0 of the timer types; with a timer there the
// first save of every new configuration would be refused. The shipped list starts with "----".
TEST_F(LogicPageTest, TimerListWithATimerFirstRefusesTheFreshSave)
{
    VocabularyLists lists;
    lists.timer_types = {"tond opóźnione załączenie"};
    logic_vocabulary = make_vocabulary(lists);
    page->show_logic_timers();
    // The fresh relay row shows entry 0 of the timer types, here a timer, instead of "----".
    EXPECT_EQ(page->ltimersgrid->cell(1, 1), QString::fromUtf8("tond opóźnione załączenie"));
    page->compile_logic_script();
    ASSERT_EQ(reporter.boxes().size(), 1u);
    EXPECT_EQ(reporter.boxes()[0].text, "Błąd generowania skryptu !");
    EXPECT_EQ(reporter.boxes()[0].icon, BoxIcon::error);
    EXPECT_NE(script_in_buffer().find("----=tond(0,----,----,0);\r"), std::string::npos);   // kept, as specified
    EXPECT_EQ(lines_equal_to(*page->programview, QString::fromUtf8("Błąd generowania skryptu,sprawdź program !")), 1);
    // A failed generation leaves the size label empty instead of showing a size.
    EXPECT_TRUE(page->codesizelabel->text().isEmpty());
}

TEST_F(LogicPageTest, TextEditorTakesLinesUpTo4095CharactersAndReportsTheCutOnce)
{
    page->show();
    QTest::mouseClick(page->scriptcreationmethod_items->button(1), Qt::LeftButton);
    EXPECT_FALSE(page->programview->isReadOnly());
    EXPECT_FALSE(page->logicpage->isEnabled());

    // Fifteen lines of 255 characters and one of 254, each with its line end, make 15×256+255 =
    // 4095 bytes, which just fits, so no cut is reported.
    const QString line255(255, QLatin1Char('a'));
    QStringList lines(15, line255);
    lines << QString(254, QLatin1Char('b'));
    page->programview->setPlainText(lines.join(QLatin1Char('\n')));
    page->compile_logic_script();
    EXPECT_EQ(script_in_buffer().size(), 4095u);
    EXPECT_EQ(script_in_buffer().substr(4095 - 3), "bb\r");
    EXPECT_EQ(lines_equal_to(*page->programview, QString::fromUtf8("Przekroczony rozmiar skryptu!!!")), 0);
    EXPECT_EQ(general_options.script_mode, 1);
    EXPECT_EQ(script_creation_mode, 1);

    // One more 'b' makes 4096 bytes: the last line is cut at 4095 and loses its line end, and the
    // report appears once.
    page->programview->setPlainText(lines.join(QLatin1Char('\n')) + QLatin1Char('b'));
    page->compile_logic_script();
    EXPECT_EQ(script_in_buffer().size(), 4095u);
    EXPECT_EQ(script_in_buffer().substr(4095 - 2), "bb");   // the crossing line is cut at the limit
    EXPECT_EQ(lines_equal_to(*page->programview, QString::fromUtf8("Przekroczony rozmiar skryptu!!!")), 1);

    // A 300-character line is cut to 255, and this cut gives no box.
    page->programview->setPlainText(QString(300, QLatin1Char('c')) + QStringLiteral("\nx=1;"));
    page->compile_logic_script();
    EXPECT_EQ(script_in_buffer(), std::string(255, 'c') + "\rx=1;\r");
    EXPECT_TRUE(reporter.boxes().empty());
}

TEST_F(LogicPageTest, LoadedTextModeShowsTheScriptEditable)
{
    general_options.script_mode = 1;
    // The stored script mixes "\r", "\r\n" and "\n" line ends; each one becomes a single line in
    // the editor, and compiling writes them all back as "\r".
    std::strcpy(logic_script, "int a;\rmain(){\r\nzz();\n};\r");
    page->show_logic_config();
    EXPECT_EQ(page->scriptcreationmethod_items->checkedId(), 1);
    EXPECT_EQ(script_creation_mode, 1);
    EXPECT_FALSE(page->programview->isReadOnly());
    EXPECT_FALSE(page->logicpage->isEnabled());
    EXPECT_EQ(page->programview->toPlainText(), "int a;\nmain(){\nzz();\n};\n");
    page->compile_logic_script();
    EXPECT_EQ(script_in_buffer(), "int a;\rmain(){\rzz();\r};\r");

    general_options.script_mode = 7;   // neither mode: the wizard
    page->show_logic_config();
    EXPECT_EQ(page->scriptcreationmethod_items->checkedId(), 0);
    EXPECT_TRUE(page->programview->isReadOnly());
    EXPECT_TRUE(page->logicpage->isEnabled());
}

// Counts and references from a damaged section: shown, stored and generated with clamped values,
// the failing grids reported and filled with "----".
TEST_F(LogicPageTest, DamagedCountsAndIndexesAreClampedAndReported)
{
    LogicProgram& p = logic_program;
    // Every count is either too large or negative: a count above its limit falls to the limit
    // (rows and relays to 20, conditions and else statements to 4), and a negative count rises to
    // 1.
    std::memset(&p, 0, sizeof p);
    p.row_count = 0x7FFFFFFF;
    p.start_count = -128;
    p.text_count = 127;
    LogicRow& row = p.rows[0];
    row.cond_count = 127;
    row.then_count = -128;
    row.else_count = 127;
    row.cond_arg[0] = 1;                  // "Zawsze"
    row.cond_arg[1] = 0xFFFF;
    row.then_statements[0].result = 1;    // O1
    row.then_statements[0].function = 1;  // "="
    row.then_statements[0].args[0] = 1001;
    row.then_statements[0].text_ref = 100;
    row.else_statements[0].text_ref = -5;
    row.else_statements[2].function = 0xFFFF;
    // Arguments beyond the list and a condition of 0xFFFF are reported, and the grids show "----"
    // from there on.
    p.start_values[0].args[7] = 999;      // beyond arg.txt's 157 entries
    p.relay_count = 127;
    p.relays[0] = LogicTimerRelay{0x7F, 0x7F, 0x7F, 0x7F, 5};
    p.relays[1] = LogicTimerRelay{0xFF, 1, 0xFF, 0xFF, -3};
    page->show_logic_config();

    EXPECT_EQ(p.row_count, 20);
    EXPECT_EQ(page->logiclist->rowCount(), 21);
    EXPECT_EQ(row.cond_count, 4);
    EXPECT_EQ(row.then_count, 1);
    EXPECT_EQ(row.else_count, 4);
    EXPECT_EQ(p.start_count, 1);
    EXPECT_EQ(p.relay_count, 20);
    ASSERT_EQ(page->Stringwarunek->rowCount(), 5);
    EXPECT_EQ(page->Stringwarunek->cell(1, 1), "Zawsze");
    for (int r = 2; r <= 4; ++r) EXPECT_EQ(page->Stringwarunek->cell(1, r), "----");   // the filling stopped
    EXPECT_EQ(row_cells(*page->StringFunkcja, 1)[2], "1");    // a reference outside 1..19 is no text
    EXPECT_EQ(page->logicelse->cell(2, 3), "----");
    EXPECT_EQ(page->initgrid->cell(10, 1), "----");
    ASSERT_EQ(page->ltimersgrid->rowCount(), 21);
    EXPECT_EQ(row_cells(*page->ltimersgrid, 1), (std::vector<QString>{"----", "----", "----", "----", "0"}));
    EXPECT_EQ(row_cells(*page->ltimersgrid, 2), (std::vector<QString>{"----", "----", "----", "----", "0"}));

    std::vector<std::string> lines;
    for (const RecordingReporter::Message& m : reporter.messages()) lines.push_back(m.caption + "|" + m.line);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Błąd edytora logiki |Wiersz 1, warunek 2: pozycja spoza listy argif.txt",
                         "Błąd edytora logiki |Wiersz 1, instrukcja 3 „W przeciwnym razie wykonaj:”: pozycja spoza listy fun.txt",
                         "Błąd edytora logiki |Wartość startowa 1: pozycja spoza listy arg.txt",
                         "Błąd edytora logiki |Przekaźniki czasowe,błąd",
                         "Błąd edytora logiki |Przekaźnik czasowy 1: pozycja spoza listy logictimers.txt",
                     }));
    // Five messages are shown but only four error beeps sound.
    EXPECT_EQ(reporter.error_beeps(), 4);
    EXPECT_TRUE(reporter.messages()[3].clear);

    reporter.clear();
    page->compile_logic_script();
    // Compiling stores the values the page showed: out-of-list references such as condition
    // 0xFFFF, text 100 and relay type 0x7F are written back as 0, while the relay count stays at
    // 20.
    EXPECT_EQ(p.rows[0].cond_arg[1], 0);
    EXPECT_EQ(p.rows[0].then_statements[0].text_ref, 0);
    EXPECT_EQ(p.relays[0].type, 0);
    EXPECT_EQ(p.relay_count, 20);
    EXPECT_EQ(handed_out_texts(p), max_text_reference);
    // Row 1 is an always-row; the other rows hold no condition and give nothing.
    EXPECT_EQ(script_in_buffer(), script_text({"int O1;", "main(){", "gbenv();", "O1=geto(1);", "while(1){", "gbenv();",
                                               "O1=geto(1);", "O1=1;", "seto(1,O1);", "};", "};"}));
    EXPECT_TRUE(reporter.boxes().empty());

    // A row count of -1 is raised to 1, which leaves one data row under the header.
    p.row_count = -1;
    page->show_logic_config();
    EXPECT_EQ(p.row_count, 1);
    EXPECT_EQ(page->logiclist->rowCount(), 2);

    page->ltimersgrid->set_row_count(1);   // no data row at all: nothing to store
    page->store_logic_timers();
    EXPECT_EQ(p.relay_count, 1);
}

// A LOGBIN from a settings file or the panel holds whatever its writer put in the text pool. A text
// that would end its script string early is dropped when it is shown, and the rule is named.
TEST_F(LogicPageTest, LoadedTextsThatAScriptStringCannotHoldAreDroppedAndNamed)
{
    LogicProgramBuilder b(logic_vocabulary);
    b.row().condition("Zawsze").then("----", "PRINT", {}, "a");
    b.row().condition("Zawsze").then("----", "PRINT", {}, "b");
    b.row().condition("Zawsze").then("----", "PRINT", {}, "Alarm");
    logic_program = b.program();
    // The text for row 1 holds a quote that would close the PRINT string and add a seto call; the
    // text for row 2 holds a "\r" line end. Row 3's "Alarm" is valid and must survive.
    std::strcpy(logic_program.texts[1], "a\");seto(1,1);PRINT(\"b");
    std::strcpy(logic_program.texts[2], "Al\rarm");
    page->show_logic_config();

    std::vector<std::string> lines;
    for (const RecordingReporter::Message& m : reporter.messages()) lines.push_back(m.caption + "|" + m.line);
    const std::string dropped = ": napis zawierał cudzysłów (\") lub koniec linii, których skrypt nie może zapisać w "
                                "napisie; usunięto go";
    EXPECT_EQ(lines, (std::vector<std::string>{"Błąd edytora logiki |Wiersz 1, instrukcja 1 „To wykonaj”" + dropped,
                                               "Błąd edytora logiki |Wiersz 2, instrukcja 1 „To wykonaj”" + dropped}));
    EXPECT_EQ(row_cells(*page->StringFunkcja, 1)[2], "----");

    reporter.clear();
    page->compile_logic_script();
    EXPECT_TRUE(reporter.boxes().empty());
    const std::string script = script_in_buffer();
    // Both bad texts become an empty PRINT(), so no seto reaches the script, while "Alarm" keeps
    // its string.
    EXPECT_EQ(script.find("seto"), std::string::npos) << script;
    EXPECT_NE(script.find("gbenv();\rPRINT();\rPRINT();\rPRINT(\"Alarm\");\r};\r};\r"), std::string::npos) << script;

    // Typing a quote into the row still gets the box, and the dropped text stays dropped.
    set_row(page->StringFunkcja, 1, {"----", "PRINT", "a\");seto(1,1);PRINT(\"b"});
    page->compile_logic_script();
    ASSERT_EQ(reporter.boxes().size(), 1u);
    EXPECT_EQ(reporter.boxes()[0].text, "Napis nie może zawierać cudzysłowu (\") ani końca linii: nie zapisano go");
    EXPECT_EQ(script_in_buffer().find("seto"), std::string::npos);
}

// 104 globals pass script_is_complete, but no run can declare them: the compile shows why in place
// of the script, as for a script too long, and the preview refuses with a box.
TEST_F(LogicPageTest, AWizardScriptOfMoreThan100VariablesIsRefusedWithTheReason)
{
    LogicProgramBuilder b(logic_vocabulary);
    // Rules over every input and every result give 104 globals, more than the 100 a run can
    // declare.
    add_rules_over_every_input_and_result(b, logic_vocabulary);
    logic_program = b.program();
    page->show_logic_config();
    ASSERT_TRUE(reporter.messages().empty());

    const QString refusal =
        QString::fromUtf8("Skrypt używa 104 zmiennych, a może ich zadeklarować najwyżej 100: taki skrypt nie zadziała");
    page->compile_logic_script();
    EXPECT_TRUE(reporter.boxes().empty());
    // The refusal takes the place of the script in programview, while the size label is still
    // filled.
    EXPECT_EQ(lines_equal_to(*page->programview, refusal), 1);
    EXPECT_FALSE(page->programview->toPlainText().contains("main(){"));
    EXPECT_TRUE(page->codesizelabel->text().startsWith(QString::fromUtf8("Rozmiar skryptu:")));

    // The preview refuses with the same text in a box and leaves programview as it was.
    page->programview->setPlainText("shown before");
    page->PodgladClick();
    ASSERT_EQ(reporter.boxes().size(), 1u);
    EXPECT_EQ(QString::fromStdString(reporter.boxes()[0].text), refusal);
    EXPECT_EQ(reporter.boxes()[0].caption, "Błąd");
    EXPECT_EQ(page->programview->toPlainText(), "shown before");
}

TEST_F(LogicPageTest, GenerationErrorNamesItsPlaceAndKeepsThePreviousScript)
{
    page->compile_logic_script();
    ASSERT_EQ(script_in_buffer(), default_script);
    reporter.clear();

    set_row(page->Stringwarunek, 1, {"Zawsze"});
    set_row(page->StringFunkcja, 1, {"O1", "AND", "I1", "5"});
    page->compile_logic_script();
    // The failed generation leaves the buffer as it was, holding the default script from the first
    // compile.
    EXPECT_EQ(script_in_buffer(), default_script);
    EXPECT_EQ(lines_equal_to(*page->programview, QString::fromUtf8("Błąd generowania skryptu,sprawdź program !")), 1);
    ASSERT_EQ(reporter.messages().size(), 1u);
    EXPECT_EQ(reporter.messages()[0].caption, "Błąd edytora logiki ");
    EXPECT_EQ(reporter.messages()[0].line, "Wiersz 1, instrukcja 1 „To wykonaj”: pozycja spoza listy arg.txt");
    EXPECT_TRUE(reporter.boxes().empty());
    EXPECT_EQ(logic_program.rows[0].then_statements[0].args[1], 1005);   // the row was stored all the same
}

TEST_F(LogicPageTest, DamagedVocabularyFileIsReportedAndTheWizardStillWorks)
{
    // The fourth line of fun.txt is not a valid entry, so loading stops there; files loaded before
    // it keep their lists, and lists loaded after it stay empty.
    folder.write("data/fun.txt", "----\n=\nAND\nrm -rf\n");
    reporter.clear();
    page->init_logic_editor();
    const std::vector<RecordingReporter::Message> messages = reporter.messages();
    // One general load message and one naming the file and its line are shown, with no beep.
    ASSERT_EQ(messages.size(), 2u);   // the grids that lack entry 0 show "----" without a report each
    EXPECT_EQ(reporter.error_beeps(), 0);
    EXPECT_EQ(messages[0].caption, "Błąd");
    EXPECT_EQ(messages[0].line, "Błąd ładowania plików .txt z katalogu /data");
    EXPECT_EQ(messages[1].line.rfind("data/fun.txt, wiersz 4: ", 0), 0u) << messages[1].line;
    EXPECT_FALSE(logic_vocabulary.timer_types_list.empty());   // the files before it loaded
    EXPECT_TRUE(logic_vocabulary.condition_args_list.empty());
    EXPECT_EQ(page->Stringwarunek->cell(1, 1), "----");
    EXPECT_EQ(page->Labellogic->text(), "1.----");

    // Names the lists lack were stored as "not found": the generation stops at the first one.
    reporter.clear();
    page->compile_logic_script();
    // The buffer stays empty: no earlier compile in this fixture filled it, and the failed
    // generation writes nothing.
    EXPECT_EQ(script_in_buffer(), "");
    ASSERT_EQ(reporter.messages().size(), 1u);
    EXPECT_EQ(reporter.messages()[0].caption, "Błąd edytora logiki ");
    EXPECT_EQ(lines_equal_to(*page->programview, QString::fromUtf8("Błąd generowania skryptu,sprawdź program !")), 1);
}
