// The texts of the serial port's error codes, in both built-in languages.
#include <gtest/gtest.h>

#include <cerrno>

#include "link/comm.h"
#include "platform/texts.h"

namespace {

// One row per code: the text expected while Polish is active and the one expected while English
// is.
struct ErrorText {
    int code;
    const char* polish;
    const char* english;
};

// Codes 6 and 8 share one text, and code 7's text ends in ": "; each is checked exactly as listed.
const ErrorText error_texts[] = {
    {0, "Ogólny błąd portu szeregowego", "General comm port error"},
    {1, "Zły baud rate", "Bad baud rate"},
    {2, "Zły numer portu", "Incorrect comm port number"},
    {3, "Złe bity stopu", "Bad stop bits"},
    {4, "Błąd parzystości", "Parity error"},
    {5, "Złe bity danych", "Bad data bits"},
    {6, "Nie można otworzyć portu", "Cannot open the port"},
    {7, "Błąd połączenia: ", "Connection error: "},
    {8, "Nie można otworzyć portu", "Cannot open the port"},
    {9, "Błąd zapisu", "Write error"},
    {10, "Błąd odczytu", "Read error"},
    {11, "Błąd zamknięcia", "Close error"},
    {12, "Błąd funkcji PURGE", "PURGE function error"},
    {13, "Błąd funkcji FLUSH", "FLUSH function error"},
    {14, "Błąd funkcji GETCOMMSTATE", "GETCOMMSTATE function error"},
    {15, "Błąd funkcji SETCOMMSTATE", "SETCOMMSTATE function error"},
    {16, "Błąd funkcji SETUPCOMM", "SETUPCOMM function error"},
    {17, "Błąd funkcji SETCOMMTIMEOUTS", "SETCOMMTIMEOUTS function error"},
    {18, "Błąd funkcji CLEARCOMMERROR", "CLEARCOMMERROR function error"},
};

struct CommErrorTexts : testing::Test {
    // Restoring Polish after each test keeps tests that never set a language, such as the
    // unknown-code one, independent of the order they run in.
    void TearDown() override { set_active_language(language_polish); }
};

} // namespace

TEST_F(CommErrorTexts, EveryCodeHasItsTextInTheActiveLanguage)
{
    for (const int language : {language_polish, language_english}) {
        set_active_language(language);
        // load_comm_error_texts runs after set_active_language in each round, so the lookups below
        // see the texts of the language just set.
        load_comm_error_texts();
        for (const ErrorText& e : error_texts) {
            SCOPED_TRACE("language " + std::to_string(language) + ", code " + std::to_string(e.code));
            EXPECT_EQ(comm_error_text(e.code), language == language_polish ? e.polish : e.english);
        }
    }
}

TEST_F(CommErrorTexts, UnknownCodeGivesTheGeneralText)
{
    load_comm_error_texts();
    // Both 19, just past the table, and -1 fall back to code 0's text; it is Polish because
    // TearDown restored Polish after any earlier test.
    EXPECT_EQ(comm_error_text(19), "Ogólny błąd portu szeregowego");
    EXPECT_EQ(comm_error_text(-1), "Ogólny błąd portu szeregowego");
}

// IDS_3 holds the caption and the words that open the line, on two lines: the caption shows no
// line-break mark, the line reads "Rodzaj: <error>".
TEST_F(CommErrorTexts, CaptionAndLineStartComeFromTheTwoLinesOfTheTitleText)
{
    struct Case { int language; const char* caption; const char* line_start; };
    for (const Case& c : {Case{language_polish, "Błąd portu szeregowego", "Rodzaj: "},
                          Case{language_english, "Serial port error", "Type: "}}) {
        SCOPED_TRACE(c.caption);
        set_active_language(c.language);
        // No load_comm_error_texts call comes before this, so port_error_texts gives the active
        // language's caption and line start by itself.
        const PortErrorTexts texts = port_error_texts();
        EXPECT_EQ(texts.caption, c.caption);
        EXPECT_EQ(texts.line_start, c.line_start);
    }
}

TEST_F(CommErrorTexts, ReasonNamesTheDeviceAndWhatToDo)
{
    struct Case { const char* name; int language; std::uint32_t error; const char* reason; };
    const Case cases[] = {
        {"missing device", language_polish, ENOENT, "Urządzenie /dev/ttyUSB0: nie ma takiego urządzenia"},
        {"no permission", language_english, EACCES,
         "Device /dev/ttyUSB0: permission denied (add the user to the dialout group)"},
        {"busy", language_english, EBUSY, "Device /dev/ttyUSB0: the device is used by another program"},
        {"not a tty", language_polish, ENOTTY, "Urządzenie /dev/ttyUSB0: to nie jest port szeregowy"},
        {"other: the system's words", language_english, EIO, "Device /dev/ttyUSB0: Input/output error"},
        {"no error: nothing", language_polish, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_active_language(c.language);
        // The reason is "Device <path>: " in the active language plus a text for the errno value;
        // EIO has no text of its own and gets the system's message, and 0 gives an empty string
        // with no device prefix.
        EXPECT_EQ(port_error_reason("/dev/ttyUSB0", c.error), c.reason);
    }
}
