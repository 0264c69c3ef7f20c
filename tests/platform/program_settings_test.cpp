// Program settings: sections, keys and known fields; comments after values and sections, quoted
// values; the shipped file, whose every value reads as written and whose keys no source holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/program_settings.h"
#include "support/temp_program_folder.h"

TEST(ProgramSettings, ReadsSectionsKeysAndKnownFields)
{
    TempProgramFolder folder;
    // The text holds a comment line, blanks around a key and value, a value with '=' and a line
    // without '=', which still leaves r.ok true.
    const auto path = folder.write("LumexaGSMManager.ini",
                                   "; comment\n[Program]\n code_page = CP1252 \nhome_page_address=https://x/\n"
                                   "[Link]\nkey=abc=def\nbroken line\n");
    const ProgramSettingsResult r = read_program_settings(path);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.settings.code_page, "CP1252");
    EXPECT_EQ(r.settings.home_page_address, "https://x/");
    // value looks up Section/key, and the line is split at its first '=' only.
    EXPECT_EQ(r.settings.value("Link/key"), "abc=def");
    // The second argument is returned when the key is absent.
    EXPECT_EQ(r.settings.value("Link/none", "fallback"), "fallback");
}

TEST(ProgramSettings, MissingFileGivesDefaults)
{
    TempProgramFolder folder;
    const ProgramSettingsResult r = read_program_settings(folder.path() / "none.ini");
    // A missing file gives ok false, but the settings still carry their defaults.
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.settings.code_page, "CP1250");
}

TEST(ProgramSettings, ShippedFileReads)
{
    const ProgramSettingsResult r = read_program_settings(source_dir() / "data" / "LumexaGSMManager.ini");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.settings.code_page, "CP1250");
}

TEST(ProgramSettings, QuotedValueKeepsBlanksAndHash)
{
    TempProgramFolder folder;
    // The closing quote is the last character, so the blanks at both ends and the '#' stay in the
    // value.
    const auto path = folder.write("x.ini", "[Keys]\nsettings_file_key=ABC\ncipher_second_key=\" a b#c \"\n");
    const ProgramSettingsResult r = read_program_settings(path);
    EXPECT_EQ(r.settings.settings_file_key, "ABC");
    EXPECT_EQ(r.settings.cipher_second_key, " a b#c ");
}

TEST(ProgramSettings, CommentsEndValuesOnlyAfterABlankAndFollowQuotes)
{
    struct LineCase { const char* name; const char* line; const char* value; };
    // ';' or '#' starts a comment only after a blank or tab; a closed quote followed by nothing or
    // a comment, even with no blank, drops its quotes, while text after it keeps the whole value,
    // quotes included.
    const LineCase cases[] = {
        {"plain", "k=abc", "abc"},
        {"blanks around", "k =  abc  ", "abc"},
        {"';' after a blank ends it", "k=K7W2N5Q8D4LMVBHX ; the key", "K7W2N5Q8D4LMVBHX"},
        {"'#' after a blank ends it", "k=abc # note", "abc"},
        {"after a tab", "k=abc\t;note", "abc"},
        {"inner blanks kept", "k=a b c ; note", "a b c"},
        {"'#' inside stays", "k=ab#c", "ab#c"},
        {"';' inside stays", "k=a;b", "a;b"},
        {"an address with a fragment", "k=https://x.example/a#b", "https://x.example/a#b"},
        {"only a comment", "k= ; nothing", ""},
        {"empty", "k=", ""},
        {"'#' right after '='", "k=#abc", "#abc"},
        {"quoted keeps blanks and '#'", "k=\"zo5k -n#\"", "zo5k -n#"},
        {"quoted, then a comment", "k=\"zo5k -n#\" # x", "zo5k -n#"},
        {"quoted, then ';' at once", "k=\" a;b \";c", " a;b "},
        {"quoted, a comment holding quotes", "k=\"a\" ; say \"b\"", "a"},
        {"a quote inside the quotes", "k=\"a\"b\"", "a\"b"},
        {"quoted, then more text", "k=\"a\" b", "\"a\" b"},
        {"a quote that never closes", "k=\"abc ; x", "\"abc"},
        {"empty quotes", "k=\"\"", ""},
        {"CR LF line end", "k=abc ; x\r", "abc"},
        {"'=' in a value", "k=abc=def", "abc=def"},
    };
    TempProgramFolder folder;
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rewrites x.ini, and the "<missing>" fallback tells a missing key apart from
        // the cases expecting an empty value.
        const auto path = folder.write("x.ini", std::string("[S]\n") + c.line + "\n");
        EXPECT_EQ(read_program_settings(path).settings.value("S/k", "<missing>"), c.value) << c.line;
    }
}

TEST(ProgramSettings, AnnotatedKeysAndSectionsReadAsWithoutTheirComments)
{
    TempProgramFolder folder;
    // The section header's trailing comment must still leave the section named Keys.
    const auto path = folder.write("x.ini", "[Keys] ; the settings files' keys\n"
                                            "settings_file_key=K7W2N5Q8D4LMVBHX ; the key\n"
                                            "cipher_second_key=\"zo5k -n#\" # x\n");
    const ProgramSettingsResult r = read_program_settings(path);
    EXPECT_EQ(r.settings.settings_file_key, "K7W2N5Q8D4LMVBHX");
    EXPECT_EQ(r.settings.cipher_second_key, "zo5k -n#");
}

// The shipped file relies on no comment after a value: every value reads as the whole text after
// '=', only the quotes of a quoted one dropped.
TEST(ProgramSettings, EveryShippedValueReadsAsWritten)
{
    const std::filesystem::path path = source_dir() / "data" / "LumexaGSMManager.ini";
    const ProgramSettingsResult r = read_program_settings(path);
    // An independent plain reading of the raw file: blank and ';' lines are skipped, and the
    // expected value is all the text after the first '=', its quotes dropped when both ends have
    // one.
    std::istringstream lines(read_file_bytes(path));
    std::string section;
    std::string line;
    int values = 0;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // The name lies between '[' and the first ']': for "[Keys]" find gives 5 and substr(1,
            // 4) is Keys.
            section = line.substr(1, line.find(']') - 1);
            continue;
        }
        const auto eq = line.find('=');
        // ASSERT stops the test at the first line without '=', since no key could be taken from
        // it.
        ASSERT_NE(eq, std::string::npos) << line;
        std::string written = line.substr(eq + 1);
        if (written.size() >= 2 && written.front() == '"' && written.back() == '"') written = written.substr(1, written.size() - 2);
        // Key and value are taken untrimmed, so this holds only for lines written with no blanks
        // around '='.
        EXPECT_EQ(r.settings.value(section + "/" + line.substr(0, eq), "<missing>"), written) << line;
        ++values;
    }
    // Guards against a file that read as empty, where the loop would check nothing.
    EXPECT_GE(values, 20);
}

TEST(ProgramSettings, ShippedKeysReadExactly)
{
    const ProgramSettingsResult r = read_program_settings(source_dir() / "data" / "LumexaGSMManager.ini");
    EXPECT_EQ(r.settings.settings_file_key, "K7W2N5Q8D4LMVBHXZ");
    EXPECT_EQ(r.settings.cipher_second_key, "zo5k -n#");
    EXPECT_EQ(r.settings.default_comm_password, "408263");
    EXPECT_EQ(r.settings.default_service_password, "907K");
    EXPECT_EQ(r.settings.default_wifi_passphrase, "kelvo_strandupy");
}

TEST(ProgramSettings, ShippedKeysAppearInNoSourceFile)
{
    // Searches every regular file under the source and updater folders, so the shipped key texts
    // are held only in the settings file.
    for (const char* folder : {"source", "updater"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(source_dir() / folder)) {
            if (!entry.is_regular_file()) continue;
            SCOPED_TRACE(entry.path().string());
            const std::string content = read_file_bytes(entry.path());
            EXPECT_EQ(content.find("K7W2N5Q8D4LMVBHX"), std::string::npos);
            EXPECT_EQ(content.find("zo5k -n#"), std::string::npos);
            EXPECT_EQ(content.find("kelvo_strandupy"), std::string::npos);
        }
    }
}
