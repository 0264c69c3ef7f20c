// The main window's settings-file commands, clicked by object name with scripted dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <deque>
#include <filesystem>

#include "editor_fixture.h"
#include "image/settings_file.h"
#include "support/configuration_state.h"

namespace {

// Fixture that replaces the main window's file dialog with a script. Each request is recorded in
// seen and answered from the front of answers. Once answers runs out, the hook returns an empty
// string, which the window takes as a cancelled dialog.
struct MainWindowFiles : EditorTestWithData {
    ConfigurationState state;
    // Members are initialised in declaration order, so state already exists when start_main_window
    // runs.
    std::unique_ptr<MainWindow> window = start_main_window();
    std::deque<QString> answers;   // empty answer: cancelled
    std::vector<FileDialogRequest> seen;

    MainWindowFiles()
    {
        // seen keeps every request, cancelled ones included, so the tests can count dialogs opened
        // as well as check their titles, filters and suggested names.
        window->run_file_dialog = [this](const FileDialogRequest& request) {
            seen.push_back(request);
            if (answers.empty()) return QString();
            const QString a = answers.front();
            answers.pop_front();
            return a;
        };
        // Start-up statuses and beeps are dropped here, so the reporter counts in each test begin
        // from the fixture.
        reporter.clear();
    }
    // Builds an absolute path inside the fixture's folder, so every file a test saves or reads
    // stays in that folder.
    QString path(const char* name) const { return QString::fromStdString((folder.path() / name).string()); }
    // The widget is found by object name among the window's descendants, the same name the window
    // gives the control.
    void click(const char* button) { window->findChild<QToolButton*>(button)->click(); }
    void trigger(const char* item) { window->findChild<QAction*>(item)->trigger(); }
};

} // namespace

TEST_F(MainWindowFiles, ToolbarAndMenuReadAndSaveThroughTheDialogs)
{
    // The board ID is written into the saved file and is expected back from it after it is cleared
    // before the read.
    board_id = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xAB};
    answers = {path("x.tvq")};
    click("file_write");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, "savedialog");
    EXPECT_EQ(seen[0].title, QString::fromUtf8("Zapis ustawień"));
    EXPECT_TRUE(seen[0].save);
    EXPECT_EQ(seen[0].default_suffix, "tvq");
    EXPECT_EQ(seen[0].filter, "Plik konfiguracji (*.tvq)");
    // The first save suggests config.tvq; the later save-as suggests the full path of the file
    // saved before it.
    EXPECT_EQ(seen[0].file_name, "config.tvq");
    // The saved size and the size shown in the status must both be 52425 bytes.
    EXPECT_EQ(std::filesystem::file_size(folder.path() / "x.tvq"), 52425u);
    EXPECT_EQ(reporter.last_status(), "Plik zapisany, Nazwa: x.tvq rozmiar:52425 bajtów");

    answers = {path("y.tvq")};
    trigger("Zapiszjako1");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].name, "savedialog");
    EXPECT_EQ(seen[1].file_name, path("x.tvq"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "y.tvq"));

    // Clearing board_id first proves the ID shown after the read comes from x.tvq and not from
    // memory.
    board_id = {};
    answers = {path("x.tvq")};
    click("file_read");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].name, "opendialog");
    EXPECT_FALSE(seen[2].save);
    EXPECT_EQ(seen[2].default_suffix, "tvq");
    EXPECT_EQ(seen[2].filter, "Plik konfiguracji (*.tvq)");
    // The open dialog starts at y.tvq, the last file saved, not at x.tvq, the file then chosen.
    EXPECT_EQ(seen[2].file_name, path("y.tvq"));
    // The eight board ID bytes are shown in order as sixteen hex digits.
    EXPECT_EQ(window->findChild<QLineEdit*>("boardID")->text(), "00010203040506AB");
    EXPECT_EQ(window->findChild<QLabel*>("sv_text")->text(), "Program: 0.0");
    EXPECT_EQ(window->findChild<QLabel*>("hv_text")->text(), QString::fromUtf8("Sprzęt : 0.0"));
    EXPECT_EQ(reporter.info_beeps(), 3);
    EXPECT_EQ(settings_file_name, path("x.tvq").toStdString());

    // answers is empty at this point, so the hook returns an empty string and the read must
    // neither report nor change anything.
    trigger("Wczytaj1");   // cancelled: nothing happens
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3].name, "opendialog");
    EXPECT_TRUE(reporter.messages().empty());

    // Deleting x.tvq first shows that "Za1" really writes the file again under the known name, not
    // just that an old copy is left.
    std::filesystem::remove(folder.path() / "x.tvq");
    trigger("Za1");   // the name is known and the last read succeeded: no dialog
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(std::filesystem::file_size(folder.path() / "x.tvq"), 52425u);
}

TEST_F(MainWindowFiles, ControlsCarryTheirHintsAndCaptions)
{
    // Tool buttons are checked by their tooltip and menu actions by their text, which keeps the &
    // mnemonic marker.
    struct CaptionCase { const char* name; const char* text; bool tool_button; };
    const CaptionCase cases[] = {
        {"file_read", "Odczyt ustawień z pliku", true},
        {"file_write", "Zapis ustawień do pliku", true},
        {"Wczytaj1", "&Odczytaj", false},
        {"Za1", "&Zapisz", false},
        {"Zapiszjako1", "Zapisz jako", false},
    };
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString shown = c.tool_button ? window->findChild<QToolButton*>(c.name)->toolTip()
                                            : window->findChild<QAction*>(c.name)->text();
        EXPECT_EQ(shown, QString::fromUtf8(c.text));
    }
}

TEST_F(MainWindowFiles, DialogsSpeakTheActiveLanguage)
{
    // The language switch comes after start-up. Both dialogs are cancelled, because answers is
    // empty, but their requests are still recorded with English titles and filters.
    window->choose_english();
    click("file_write");
    click("file_read");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].title, "Save settings");
    EXPECT_EQ(seen[0].filter, "Configuration file (*.tvq)");
    EXPECT_EQ(seen[1].filter, "Configuration file (*.tvq)");
}
