// control_file_test.cpp - the web update's control file: one row per rule, lines that the real
// sha256sum wrote, the version comparison against the program's 1.8.2.0, and the name rules.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/web_update/control_file.h"
#include "support/program_output.h"
#include "support/sha256.h"
#include "support/temp_program_folder.h"

namespace {

const std::string hash_abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";     // SHA-256 "abc"
const std::string hash_empty = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";   // of no bytes

std::string many_files(std::size_t count)
{
    std::string text = "version 1.8.3.0\n";
    for (std::size_t k = 0; k < count; ++k) text += hash_abc + "  f" + std::to_string(k) + "\n";
    return text;
}

} // namespace

TEST(ControlFile, ReadsTheExampleOfTheFormat)
{
    const std::string example = "# LumexaGSMManager 1.8.3.0\n"
                                "version 1.8.3.0\n" +
                                hash_abc + "  data/lang_strings.sil\n" + hash_empty + " *LumexaGSMManager\n";
    const ControlFileResult r = parse_control_file(example);
    ASSERT_TRUE(r.file);
    EXPECT_EQ(r.file->version_text, "1.8.3.0");
    ASSERT_EQ(r.file->files.size(), 2u);
    EXPECT_EQ(r.file->files[0].name, "data/lang_strings.sil");
    EXPECT_EQ(r.file->files[0].sha256, hash_abc);
    EXPECT_EQ(r.file->files[1].name, "LumexaGSMManager");
    EXPECT_EQ(r.file->files[1].sha256, hash_empty);
}

TEST(ControlFile, KeepsEveryRuleAndNamesTheLineItRefuses)
{
    struct Case { const char* name; std::string text; std::optional<ControlError> error; std::size_t line; };
    const std::string a = hash_abc + "  a\n";
    const Case cases[] = {
        {"CR LF line ends", "version 1.9\r\n" + hash_abc + "  a\r\n", std::nullopt, 0},
        {"last line without its end", "version 1.9\n" + hash_abc + "  a", std::nullopt, 0},
        {"blank and comment lines anywhere", "\n# c\n  \nversion 1.9\n\n#x\n" + a + "\n", std::nullopt, 0},
        {"upper-case hash digits", "version 1.9\nBA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD  a\n",
         std::nullopt, 0},
        {"64 files", many_files(64), std::nullopt, 0},
        {"over 64 KiB", "version 1.9\n" + a + "#" + std::string(64 * 1024, 'x') + "\n", ControlError::too_large, 0},
        {"not ASCII", "version 1.9\n" + hash_abc + "  \xC4\x85\n", ControlError::not_ascii, 0},
        {"a NUL", std::string("version 1.9\n\0", 13) + a, ControlError::not_ascii, 0},
        {"a lone CR", "version 1.9\r" + a, ControlError::not_ascii, 0},
        {"no version line", a, ControlError::no_version, 1},
        {"empty", "", ControlError::no_version, 0},
        {"version with two blanks", "version  1.9\n" + a, ControlError::bad_version, 1},
        {"version not a number", "# x\nversion 1.8.x\n" + a, ControlError::bad_version, 2},
        {"version with trailing blank", "version 1.9 \n" + a, ControlError::bad_version, 1},
        {"hash one digit short", "version 1.9\n" + hash_abc.substr(1) + "  a\n", ControlError::bad_file_line, 2},
        {"hash not hex", "version 1.9\n" + std::string(64, 'g') + "  a\n", ControlError::bad_file_line, 2},
        {"one blank only", "version 1.9\n" + hash_abc + " a\n", ControlError::bad_file_line, 2},
        {"tab instead of blanks", "version 1.9\n" + hash_abc + "\t a\n", ControlError::bad_file_line, 2},
        {"no name", "version 1.9\n" + hash_abc + "  \n", ControlError::bad_file_line, 2},
        {"a bad name", "version 1.9\n" + a + hash_abc + "  ../x\n", ControlError::bad_name, 3},
        {"a settings file", "version 1.9\n" + hash_abc + "  config.ini\n", ControlError::settings_name, 2},
        {"the program settings", "version 1.9\n" + hash_abc + " *LumexaGSMManager.ini\n", ControlError::settings_name, 2},
        {"a name twice", "version 1.9\n" + a + hash_empty + " *a\n", ControlError::repeated_name, 3},
        {"no file", "version 1.9\n# nothing\n", ControlError::no_files, 0},
        {"65 files", many_files(65), ControlError::too_many_files, 66},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ControlFileResult r = parse_control_file(c.text);
        if (!c.error) {
            EXPECT_TRUE(r.file);
            continue;
        }
        ASSERT_FALSE(r.file);
        EXPECT_EQ(r.error, *c.error);
        EXPECT_EQ(r.line, c.line);
    }
}

TEST(ControlFile, ReadsWhatSha256sumWroteAndItsHashesMatch)
{
    const TempProgramFolder folder;
    folder.write("LumexaGSMManager", "program bytes");
    folder.write("data/lang_strings.sil", "key\tpl\ten\n");
    for (const char* mode : {"--text", "--binary"}) {
        SCOPED_TRACE(mode);
        const std::optional<std::string> lines =
            program_output({"/usr/bin/sha256sum", mode, "LumexaGSMManager", "data/lang_strings.sil"}, folder.path());
        ASSERT_TRUE(lines) << "sha256sum (coreutils) must be installed";
        const std::string text = "version 1.8.3.0\n" + *lines;
        const ControlFileResult r = parse_control_file(text);
        ASSERT_TRUE(r.file) << text;
        ASSERT_EQ(r.file->files.size(), 2u);
        EXPECT_EQ(r.file->files[0].name, "LumexaGSMManager");
        EXPECT_EQ(r.file->files[0].sha256, sha256_hex(std::string_view("program bytes")));
        EXPECT_EQ(r.file->files[1].name, "data/lang_strings.sil");
        EXPECT_EQ(r.file->files[1].sha256, sha256_hex(std::string_view("key\tpl\ten\n")));
    }
}

TEST(FileVersion, ComparesWithTheProgramsVersionNumberByNumber)
{
    const std::optional<FileVersion> running = parse_version("1.8.2.0");
    ASSERT_TRUE(running);
    for (const char* v : {"1.8.2.0", "1.8.2", "1.8.1.9"}) {
        SCOPED_TRACE(v);
        const std::optional<FileVersion> offered = parse_version(v);
        ASSERT_TRUE(offered);
        EXPECT_FALSE(is_newer(*offered, *running));
    }
    for (const char* v : {"1.8.2.1", "1.8.10", "1.9", "01.08.03", "2"}) {
        SCOPED_TRACE(v);
        const std::optional<FileVersion> offered = parse_version(v);
        ASSERT_TRUE(offered);
        EXPECT_TRUE(is_newer(*offered, *running));
    }
    for (const char* v : {"1.8.2.0.1", "1.8.x", "", "65536", "-1", "1..2", "1.", ".1", " 1.9", "1.9 ", "99999999999999999999"}) {
        SCOPED_TRACE(v);
        EXPECT_FALSE(parse_version(v));
    }
    EXPECT_TRUE(parse_version("65535.0.0.65535"));
}

TEST(FileName, RefusesEveryNameThatCouldLeaveItsPlaceOrTouchTheSettings)
{
    struct Case { std::string name; NameRule rule; };
    const Case cases[] = {
        {"LumexaGSMManager", NameRule::valid},
        {"data/lang_strings.sil", NameRule::valid},
        {"a/b/c/d", NameRule::valid},
        {"x-1_2.Y", NameRule::valid},
        {std::string(255, 'a'), NameRule::valid},
        {"../x", NameRule::bad_form},
        {"/etc/passwd", NameRule::bad_form},
        {"data/../../x", NameRule::bad_form},
        {"a//b", NameRule::bad_form},
        {".hidden", NameRule::bad_form},
        {"data/.x", NameRule::bad_form},
        {"x\\y", NameRule::bad_form},
        {"a b", NameRule::bad_form},
        {"a/", NameRule::bad_form},
        {"", NameRule::bad_form},
        {"a/b/c/d/e", NameRule::bad_form},
        {std::string(256, 'a'), NameRule::bad_form},
        {"config.ini", NameRule::settings_file},
        {"LumexaGSMManager.ini", NameRule::settings_file},
        {"data/LumexaGSMManager.INI", NameRule::settings_file},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(check_file_name(c.name), c.rule);
    }
}
