// logic_page_hub_test.cpp - the logic page in the main window, through the configuration hub and
// settings files: the start-up save, the worked example typed into the cells as a user would
// and read back from the file, a text-mode script across a save and a load, "Nowy" after a
// loaded logic, and a damaged LOGBIN shown, collected and packed with clamped values.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <cstring>

#include "editor_fixture.h"
#include "image/config_hooks.h"
#include "image/config_image.h"
#include "image/settings_file.h"
#include "logic/logic_model.h"
#include "logic/logic_vocabulary.h"
#include "logic/window/logic_page.h"
#include "support/configuration_state.h"
#include "support/fake_script_host.h"
#include "support/image_builder.h"
#include "support/logic_builders.h"
#include "support/qt/grid_typing.h"
#include "support/scripted_random_source.h"

namespace {

// The script a fresh configuration packs, built by script_text from six lines; the start-up
// label's 42 bytes are these lines' 36 characters plus one separator after each line.
const std::string default_script = script_text({"main(){", "gbenv();", "while(1){", "gbenv();", "};", "};"});

// The NUL-terminated text at the start of LOGTXT.
std::string packed_script()
{
    // Reads the packed LOGTXT section; the text ends at its first zero byte, or at the section's
    // end when it holds none.
    const std::vector<std::uint8_t> bytes = image_section("LOGTXT");
    const auto end = std::find(bytes.begin(), bytes.end(), 0);
    return {bytes.begin(), end};
}

// The script mode as packed: the four bytes at offset 248 of the OPT section, read in host byte
// order; these tests expect 0 after the wizard and 1 once text mode is chosen.
std::int32_t packed_script_mode()
{
    const std::vector<std::uint8_t> opt = image_section("OPT");
    std::int32_t mode = 0;
    std::memcpy(&mode, opt.data() + 248, sizeof mode);
    return mode;
}

// Fixture for the logic page in a running main window; the constructor installs the program
// settings from the data folder before the window starts, so the window is built with them.
struct LogicPageInWindow : EditorTestWithData {
    ConfigurationState state;
    ScriptedRandomSource keys{std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5, 6, 7}};
    std::unique_ptr<MainWindow> window;
    LogicPage* page = nullptr;

    LogicPageInWindow()
    {
        install_program_settings(read_program_settings(source_dir() / "data" / "LumexaGSMManager.ini").settings);
        window = start_main_window();
        page = show_logic_page(*window);
        // Start-up messages are dropped so that checks such as reporter.boxes().empty() see only
        // what the test itself caused.
        reporter.clear();
    }
    ~LogicPageInWindow() override
    {
        // The window is destroyed before reset_logic_editor runs, so the logic editor is reset
        // with none of the window's pages left.
        window.reset();
        reset_logic_editor();
    }

    std::string path(const char* name) const { return (folder.path() / name).string(); }

    // Types into a cell as the keyboard does: F2, the text or the list's item, Enter.
    void type(SettingsGrid* grid, int column, int row, const QString& text)
    {
        // type_into_cell gives false when the keystrokes did not reach the cell; the extra text
        // names the grid and the cell. The read-back below then catches a list cell that took a
        // different item from the one asked for.
        EXPECT_TRUE(type_into_cell(*grid, column, row, text)) << grid->objectName().toStdString() << " " << column
                                                              << "," << row;
        EXPECT_EQ(grid->cell(column, row), text);
    }
    void type_row(SettingsGrid* grid, int row, const QStringList& cells)
    {
        // Grid columns count from 1, so cells[0] lands in column 1.
        for (int c = 0; c < cells.size(); ++c) type(grid, c + 1, row, cells[c]);
    }
    std::vector<QString> cells_of(const SettingsGrid* grid, int row, int count) const
    {
        std::vector<QString> cells;
        for (int c = 1; c <= count; ++c) cells.push_back(grid->cell(c, row));
        return cells;
    }
    // Packs, writes the file, starts a new configuration and reads the file back, so whatever the
    // page shows afterwards came from the file alone; its ASSERTs only leave this helper, so
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void save_and_load(const std::string& file)
    {
        ASSERT_GT(pack_config_image(), 0);
        ASSERT_TRUE(write_settings_file(file, "logic.tvq"));
        window->new_configuration();
        ASSERT_EQ(read_settings_file(file), SettingsFileRead::read);
    }
};

} // namespace

TEST_F(LogicPageInWindow, StartUpSaveStoresTheDefaultScriptInWizardMode)
{
    EXPECT_EQ(page->Labellogic->text(), "1.----");
    ASSERT_GT(pack_config_image(), 0);
    EXPECT_EQ(packed_script(), default_script);
    EXPECT_EQ(packed_script_mode(), 0);
    EXPECT_TRUE(reporter.boxes().empty());
    EXPECT_EQ(page->codesizelabel->text(), QString::fromUtf8("Rozmiar skryptu:42 bajtów"));
}

TEST_F(LogicPageInWindow, WorkedExampleTypedIntoTheCellsIsSavedAndReadBack)
{
    page->logiceditorpage->setCurrentWidget(page->logicpage);
    page->logicsheets->setCurrentWidget(page->startsheet);
    // The start sheet's row is packed as "l1=0;" before the loop.
    type_row(page->initgrid, 1, {"l1", "=", "0"});
    page->logicsheets->setCurrentWidget(page->wizardsheet);
    type(page->logiclist, 1, 1, QStringLiteral("Licznik"));
    // The "__|" condition on I1 packs as (I1p==0&&I1==1), with I1p read before the loop and set to
    // I1 at the end of each pass, as the expected script shows.
    type_row(page->Stringwarunek, 1, {"I1", "__|"});
    page->StringFunkcja->set_row_count(3);   // as the "+" of the row would
    // Every column of the new row 2 is set to "----" first, so only the three typed cells differ
    // from the placeholder.
    for (int c = 1; c <= 10; ++c) page->StringFunkcja->set_cell(c, 2, QStringLiteral("----"));
    type_row(page->StringFunkcja, 1, {"O1", "=", "1"});
    type_row(page->StringFunkcja, 2, {"l1", "+", "1"});
    type_row(page->logicelse, 1, {"O1", "=", "0"});

    ASSERT_GT(pack_config_image(), 0);
    const std::string expected = script_text({
        "int I1;", "int I1p;", "int l1;", "int O1;", "main(){", "gbenv();", "I1p=geti(1);", "O1=geto(1);", "l1=0;",
        "while(1){", "gbenv();", "I1=geti(1);", "O1=geto(1);", "if((I1p==0&&I1==1)){", "O1=1;", "l1=l1+1;",
        "} else {", "O1=0;", "};", "I1p=I1;", "seto(1,O1);", "};", "};"});
    EXPECT_EQ(packed_script(), expected);
    // Worked size: the 23 lines hold 181 characters, and one separator per line makes 204, the
    // number the label shows.
    EXPECT_EQ(expected.size(), 204u);
    EXPECT_TRUE(reporter.boxes().empty());
    EXPECT_EQ(page->codesizelabel->text(), QString::fromUtf8("Rozmiar skryptu:204 bajtów"));

    ASSERT_NO_FATAL_FAILURE(save_and_load(path("logic.tvq")));
    EXPECT_EQ(page->Labellogic->text(), "1.Licznik");
    EXPECT_EQ(page->logiclist->cell(1, 1), "Licznik");
    // Columns that were not typed read back as the "----" placeholder.
    EXPECT_EQ(cells_of(page->Stringwarunek, 1, 4), (std::vector<QString>{"I1", "__|", "----", "----"}));
    ASSERT_EQ(page->StringFunkcja->rowCount(), 3);
    EXPECT_EQ(cells_of(page->StringFunkcja, 1, 4), (std::vector<QString>{"O1", "=", "1", "----"}));
    EXPECT_EQ(cells_of(page->StringFunkcja, 2, 4), (std::vector<QString>{"l1", "+", "1", "----"}));
    EXPECT_EQ(cells_of(page->logicelse, 1, 4), (std::vector<QString>{"O1", "=", "0", "----"}));
    EXPECT_EQ(cells_of(page->initgrid, 1, 4), (std::vector<QString>{"l1", "=", "0", "----"}));
    ASSERT_EQ(page->ltimersgrid->rowCount(), 2);
    // The timers grid, which the test never touches, loads with the placeholder in four columns
    // and 0 in the fifth.
    EXPECT_EQ(cells_of(page->ltimersgrid, 1, 5), (std::vector<QString>{"----", "----", "----", "----", "0"}));
    EXPECT_EQ(page->programview->toPlainText().split(QLatin1Char('\n')).size(), 24);   // 23 lines and the end
    // No message may carry the logic editor's error caption, whatever else the reporter recorded
    // on the way.
    for (const RecordingReporter::Message& m : reporter.messages()) EXPECT_NE(m.caption, "Błąd edytora logiki ") << m.line;
}

TEST_F(LogicPageInWindow, TextModeScriptSurvivesASaveAndALoad)
{
    page->logiceditorpage->setCurrentWidget(page->logiccode);
    // Button 1 of the method group selects text mode; packed_script_mode then reads 1.
    QTest::mouseClick(page->scriptcreationmethod_items->button(1), Qt::LeftButton);
    page->programview->setPlainText(QStringLiteral("int a;\nmain(){\ngbenv();\nwhile(1){\na=a+1;\n};\n};"));
    ASSERT_GT(pack_config_image(), 0);
    const std::string script = script_text({"int a;", "main(){", "gbenv();", "while(1){", "a=a+1;", "};", "};"});
    EXPECT_EQ(packed_script(), script);
    EXPECT_EQ(packed_script_mode(), 1);

    ASSERT_GT(pack_config_image(), 0);
    ASSERT_TRUE(write_settings_file(path("text.tvq"), "text.tvq"));
    // After "Nowy" the page is back in wizard mode with an empty editor and the wizard page
    // enabled, so the load below has to restore all three.
    window->new_configuration();
    EXPECT_EQ(page->scriptcreationmethod_items->checkedId(), 0);
    EXPECT_TRUE(page->programview->toPlainText().isEmpty());
    EXPECT_TRUE(page->logicpage->isEnabled());
    ASSERT_EQ(read_settings_file(path("text.tvq")), SettingsFileRead::read);
    // Text mode from the file makes the editor writable and disables the wizard page.
    EXPECT_EQ(page->scriptcreationmethod_items->checkedId(), 1);
    EXPECT_FALSE(page->programview->isReadOnly());
    EXPECT_FALSE(page->logicpage->isEnabled());
    ASSERT_GT(pack_config_image(), 0);
    // Packing after the load gives the same script, so the text passes the round trip unchanged.
    EXPECT_EQ(packed_script(), script);
}

// "Nowy" after a loaded logic of three rules with texts, in text mode, gives the start-up bytes.
TEST_F(LogicPageInWindow, NowyAfterALoadedLogicGivesTheStartUpSections)
{
    ASSERT_GT(pack_config_image(), 0);
    // The start-up LOGBIN is taken before anything is loaded: these are the bytes "Nowy" must give
    // back.
    const std::vector<std::uint8_t> start_up = image_section("LOGBIN");

    LogicProgramBuilder rules(logic_vocabulary);
    rules.start_value("O2", "=", {"1"});
    rules.row().condition("I1", "==", "1").then("----", "PRINT", {"", "I2"}, "Alarm");
    rules.row().condition("Zawsze").then("O1", "=", {"1"});
    rules.row().condition("I2", "__|").then("----", "SMS", {}, "Wejście 2").otherwise("O1", "=", {"0"});
    logic_program = rules.program();
    // row_count is set to 3 explicitly on the built program.
    logic_program.row_count = 3;
    for (int r = 0; r < 3; ++r) set_row_name(logic_program, r, "Reguła " + std::to_string(r + 1));
    general_options.script_mode = 1;
    std::strcpy(logic_script, "main(){\rPRINT(\"x\");\r};\r");
    // show_config puts the globals on the page; the rule list has one row more than the three
    // rules, and column 3 of the first action row shows the PRINT rule's text.
    show_config();
    EXPECT_EQ(page->logiclist->rowCount(), 4);
    EXPECT_EQ(page->StringFunkcja->cell(3, 1), "Alarm");

    window->new_configuration();
    // After "Nowy" the list is back to two rows and the label to the unnamed first rule.
    EXPECT_EQ(page->logiclist->rowCount(), 2);
    EXPECT_EQ(page->Labellogic->text(), "1.----");
    ASSERT_GT(pack_config_image(), 0);
    EXPECT_EQ(image_section("LOGBIN"), start_up);
    EXPECT_EQ(packed_script(), default_script);
    EXPECT_EQ(packed_script_mode(), 0);
}

TEST_F(LogicPageInWindow, DamagedLogbinIsShownCollectedAndPackedClamped)
{
    std::memset(&logic_program, 0xFF, sizeof logic_program);   // counts -1, indexes 0xFFFF, relays 0xFF
    logic_program.row_count = 0x7FFFFFFF;
    logic_program.rows[0].cond_count = 127;
    logic_program.text_count = 127;
    // Showing the damaged program beeps at least once and reports first under the logic editor's
    // caption.
    show_config();
    EXPECT_GE(reporter.error_beeps(), 1);
    ASSERT_FALSE(reporter.messages().empty());
    EXPECT_EQ(reporter.messages().front().caption, "Błąd edytora logiki ");

    ASSERT_GT(pack_config_image(), 0);
    const std::vector<std::uint8_t> logbin = image_section("LOGBIN");
    std::int32_t row_count = 0;
    std::memcpy(&row_count, logbin.data() + 10724, sizeof row_count);
    // The row count 0x7FFFFFFF is packed as 20, and row 0's cond_count of 127 is packed as 4.
    EXPECT_EQ(row_count, 20);
    EXPECT_EQ(logbin[324 + 516], 4);    // row 0's cond_count
    EXPECT_EQ(logbin[324 + 517], 1);    // then_count -1 shown as 1
    EXPECT_EQ(logbin[320], 1);          // start_count
    EXPECT_EQ(logbin[11932], 1);        // relay_count -1 shown as 1
    EXPECT_EQ(logbin[11772], 0);        // relay 0's result "----": index 0
}
