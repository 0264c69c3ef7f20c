// The texts of the serial port's error codes, in both built-in languages.
#include <gtest/gtest.h>

#include "link/comm.h"
#include "platform/texts.h"

namespace {

struct ErrorText {
    int code;
    const char* polish;
    const char* english;
};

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
    void TearDown() override { set_active_language(language_polish); }
};

} // namespace

TEST_F(CommErrorTexts, EveryCodeHasItsTextInTheActiveLanguage)
{
    for (const int language : {language_polish, language_english}) {
        set_active_language(language);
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
    EXPECT_EQ(comm_error_text(19), "Ogólny błąd portu szeregowego");
    EXPECT_EQ(comm_error_text(-1), "Ogólny błąd portu szeregowego");
}

TEST_F(CommErrorTexts, BoxTitleKeepsTheBackslashAndTheLetterN)
{
    EXPECT_EQ(text_in(language_polish, "IDS_3"), "Błąd portu szeregowego\\nRodzaj: ");
    EXPECT_EQ(text_in(language_english, "IDS_3"), "Serial port error \\nType:");
}
