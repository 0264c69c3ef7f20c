/*
 * Checks the program's start and end. ProgramWindows makes eight windows, each reachable through
 * its own global pointer; all are hidden while it lives, and all the pointers are null once it
 * goes out of scope. run_guarded turns an exception thrown by its body into one error box and a
 * non-zero code, and passes a normal result through. The settings file beside the program sets the
 * code page and the home page, and a missing file is reported once, with the path where it was
 * looked for.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <stdexcept>

#include "platform/code_page.h"
#include "editor/dialogs/message_window.h"
#include "editor/dialogs/input_allocation_window.h"
#include "editor/dialogs/output_allocation_window.h"
#include "editor/dialogs/live_inputs_window.h"
#include "editor/dialogs/live_outputs_window.h"
#include "editor/shell/program_start.h"
#include "editor/dialogs/notification_editor.h"
#include "editor/dialogs/sms_console.h"
#include "editor_fixture.h"
#include "platform/program_settings.h"
#include "support/fake_serial_ports.h"

using ProgramStart = EditorTest;

TEST_F(ProgramStart, CreatesTheEightWindowsMainWindowFirstAndFreesThemAll)
{
    // Boxes raised by the windows go to the test's reporter.
    WindowsWithRecordedBoxes windows_reporter(reporter);
    // One port with no cable, so start-up sets no cable status text.
    const FakeSerialPorts ports({{"ttyS0", "/dev/ttyS0", std::nullopt}});   // no cable: no status text
    // Cleared so the check below shows that start-up did not place the message window.
    message_window_placed = false;
    {
        // ProgramWindows lives only in this block; at its end, every window pointer must be null.
        ProgramWindows windows;
        const QWidget* created[] = {main_window_instance, MessageBoxCustom, online, sendreqwindow,
                                    virtualsms, winouts, inp_window, out_window};
        for (const QWidget* w : created) {
            ASSERT_NE(w, nullptr);
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
        }
        // The start-up ran before the message window existed: its status reached the status line only.
        EXPECT_EQ(main_window_instance->status_panel->text(), "Błąd otwarcia pliku smscenter.txt");
        EXPECT_FALSE(message_window_placed);
        EXPECT_EQ(MessageBoxCustom->memo->toPlainText(), "");
    }
    // After the scope ends, each global pointer must be back to null.
    const QWidget* freed[] = {main_window_instance, MessageBoxCustom, online, sendreqwindow, virtualsms, winouts, inp_window, out_window};
    for (const QWidget* w : freed) EXPECT_EQ(w, nullptr);
}

TEST_F(ProgramStart, AnExceptionDuringStartUpIsShownAndEndsWithANonZeroCode)
{
    // The thrown text becomes one error box with the program's caption, and the returned code is
    // non-zero.
    const int code = run_guarded([]() -> int { throw std::runtime_error("Brak pamięci"); });
    EXPECT_NE(code, 0);
    ASSERT_EQ(reporter.boxes().size(), 1u);
    EXPECT_EQ(reporter.boxes()[0].text, "Brak pamięci");
    EXPECT_EQ(reporter.boxes()[0].caption, "LumexaGSM Manager");
    EXPECT_EQ(reporter.boxes()[0].icon, BoxIcon::error);

    // A body that returns normally passes its 0 through and adds no box.
    EXPECT_EQ(run_guarded([] { return 0; }), 0);
    EXPECT_EQ(reporter.boxes().size(), 1u);
}

TEST_F(ProgramStart, ProgramSettingsComeFromBesideTheProgram)
{
    // The current settings are saved and reinstalled at the end, code page included, so later
    // tests see the old values.
    const ProgramSettings kept = program_settings();
    folder.write("LumexaGSMManager.ini", "[Program]\ncode_page=CP1252\nhome_page_address=https://x.example/\n");
    install_settings_beside_program();
    EXPECT_EQ(code_page(), "CP1252");
    EXPECT_EQ(program_settings().home_page_address, "https://x.example/");
    install_program_settings(kept);
    set_code_page(kept.code_page);
}

// Without the file, one box says so and where it was looked for; with it, only its bad keys are named.
TEST_F(ProgramStart, AMissingSettingsFileIsNamedOnceWithItsPath)
{
    const ProgramSettings kept = program_settings();
    // No file was written yet, so exactly one box must name the full path and say the file was not
    // found.
    install_settings_beside_program();
    ASSERT_EQ(reporter.boxes().size(), 1u);
    const std::string path = (folder.path() / "LumexaGSMManager.ini").string();
    EXPECT_NE(reporter.boxes()[0].text.find(path), std::string::npos) << reporter.boxes()[0].text;
    EXPECT_NE(reporter.boxes()[0].text.find("Nie znaleziono pliku"), std::string::npos) << reporter.boxes()[0].text;

    // With the file present, boxes after the first may name bad keys but must not repeat the
    // not-found text.
    folder.write("LumexaGSMManager.ini", "[Program]\ncode_page=CP1250\n");
    install_settings_beside_program();
    ASSERT_GT(reporter.boxes().size(), 1u);
    for (std::size_t i = 1; i < reporter.boxes().size(); ++i)
        EXPECT_EQ(reporter.boxes()[i].text.find("Nie znaleziono pliku"), std::string::npos) << reporter.boxes()[i].text;
    install_program_settings(kept);
    set_code_page(kept.code_page);
}
