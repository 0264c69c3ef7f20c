#include <gtest/gtest.h>

#include <filesystem>

#include "platform/program_settings.h"
#include "support/temp_program_folder.h"

TEST(ProgramSettings, ReadsSectionsKeysAndKnownFields)
{
    TempProgramFolder folder;
    const auto path = folder.write("LumexaGSMManager.ini",
                                   "; comment\n[Program]\n code_page = CP1252 \nhome_page_address=https://x/\n"
                                   "[Link]\nkey=abc=def\nbroken line\n");
    const ProgramSettingsResult r = read_program_settings(path);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.settings.code_page, "CP1252");
    EXPECT_EQ(r.settings.home_page_address, "https://x/");
    EXPECT_EQ(r.settings.value("Link/key"), "abc=def");
    EXPECT_EQ(r.settings.value("Link/none", "fallback"), "fallback");
}

TEST(ProgramSettings, MissingFileGivesDefaults)
{
    TempProgramFolder folder;
    const ProgramSettingsResult r = read_program_settings(folder.path() / "none.ini");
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
    const auto path = folder.write("x.ini", "[Keys]\nsettings_file_key=ABC\ncipher_second_key=\" a b#c \"\n");
    const ProgramSettingsResult r = read_program_settings(path);
    EXPECT_EQ(r.settings.settings_file_key, "ABC");
    EXPECT_EQ(r.settings.cipher_second_key, " a b#c ");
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
