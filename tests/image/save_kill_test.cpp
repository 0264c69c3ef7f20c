// Saves killed with SIGKILL at many points: a child process saves two versions of a file in turn,
// over and over, and is killed after a random short time. After every kill the target holds one
// of the two versions byte for byte, a temporary file left behind is hidden and no more readable
// than the file, and the next save by the program succeeds. Settings files, the event export and
// the camera picture.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "image/config_image.h"
#include "image/section_structures.h"
#include "image/settings_file.h"
#include "panel/event_csv.h"
#include "panel/event_rows.h"
#include "platform/atomic_file.h"
#include "support/configuration_state.h"
#include "support/temp_program_folder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr int kills = 120;

struct SavedFile {
    const char* name;
    std::function<bool(const fs::path&, int version)> save;   // in the child; true when saved
    mode_t mode;
};

Bytes read_all(const fs::path& path)
{
    const std::string bytes = read_file_bytes(path);
    return Bytes(bytes.begin(), bytes.end());
}

// The configuration of version v: a phone number that tells the two apart.
void set_configuration(int version)
{
    std::memset(phone_numbers[0], '0' + version, 12);
    comm_settings.comm_password[0] = static_cast<char>('a' + version);
}

bool save_settings(const fs::path& path, int version)
{
    set_configuration(version);
    config_image = ConfigImage{};
    if (pack_config_image() != static_cast<int>(image_size)) return false;
    return write_settings_file(path.string(), path.filename().string());
}

Bytes event_export(int version)
{
    std::vector<EventRow> rows{{"Nr", "Data", "Zdarzenie", "Źródło", "Szczegóły"}};
    for (int i = 0; i < 2000; ++i)
        rows.push_back({std::to_string(i + 1), "2024.03.05 14:07:09", version ? "Alarm" : "Uzbrojenie", "Strefa 1", "=1+1"});
    return event_csv(rows, ",");
}

Bytes picture(int version)
{
    Bytes jpeg(150000, static_cast<std::uint8_t>(version ? 0xA5 : 0x5A));
    jpeg[0] = 0xFF, jpeg[1] = 0xD8;
    return jpeg;
}

const SavedFile saved_files[] = {
    {"config.tvq", save_settings, 0600},
    {"zdarzenia.csv", [](const fs::path& p, int v) { return write_file_atomically(p, event_export(v), 0644); }, 0644},
    {"pict.jpg", [](const fs::path& p, int v) { return write_file_atomically(p, picture(v), 0644); }, 0644},
};

class SaveKillTest : public ::testing::TestWithParam<SavedFile> {
protected:
    ConfigurationState state;
    TempProgramFolder folder;
};

TEST_P(SaveKillTest, TargetIsOldOrNewAfterEveryKill)
{
    const SavedFile& file = GetParam();
    const fs::path target = folder.path() / file.name;
    // The two versions as the program writes them.
    ASSERT_TRUE(file.save(target, 1));
    const Bytes version1 = read_all(target);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(file.save(target, 0));
    const auto save_us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const Bytes version0 = read_all(target);
    ASSERT_NE(version0, version1);

    // Kills from early in the first save to a few saves on.
    std::mt19937 random(34);
    std::uniform_int_distribution<long> lifetime_us(100, 100 + 3 * save_us.count());
    int killed = 0, outcomes[2] = {0, 0};
    for (int k = 0; k < kills; ++k) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int v = 1;; v = 1 - v)
                if (!file.save(target, v)) ::_exit(2);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(lifetime_us(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped saving: status " << status;
        ++killed;

        const Bytes now = read_all(target);
        ASSERT_TRUE(now == version0 || now == version1) << "kill " << k << ": " << now.size() << " bytes";
        ++outcomes[now == version1 ? 1 : 0];
        struct stat info {};
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, file.mode);
        // What a killed save leaves is hidden, no more readable than the file, and stands in
        // no later save's way.
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            if (name == file.name || name == "data") continue;
            EXPECT_EQ(name.rfind(std::string(".") + file.name + ".", 0), 0u) << name;
            ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777 & ~file.mode, 0u) << name;
            fs::remove(entry.path());
        }
    }
    EXPECT_EQ(killed, kills);
    ASSERT_TRUE(file.save(target, 0));
    EXPECT_EQ(read_all(target), version0);
    std::printf("%s: %d kills, old file %d, new file %d\n", file.name, killed, outcomes[0], outcomes[1]);
}

INSTANTIATE_TEST_SUITE_P(Files, SaveKillTest, ::testing::ValuesIn(saved_files),
                         [](const testing::TestParamInfo<SavedFile>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == '.') c = '_';
                             return name;
                         });

} // namespace
