// Whole-file writes and reads: exact mode under any umask, the old file kept and no temporary file
// left when a write fails, and reads that give every byte or nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/whole_file.h"
#include "support/file_size_limit.h"
#include "support/temp_program_folder.h"

namespace {

std::span<const std::uint8_t> as_bytes(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::vector<std::string> names_in(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t mode_of(const std::filesystem::path& p)
{
    struct stat st {};
    stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

class Umask {
public:
    explicit Umask(mode_t mask) : saved_(umask(mask)) {}
    ~Umask() { umask(saved_); }

private:
    mode_t saved_;
};

} // namespace

TEST(AtomicFile, WritesWholeWithTheExactModeUnderAnyUmask)
{
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0277}}) {
        SCOPED_TRACE(mask);
        TempProgramFolder folder;
        const auto target = folder.write("x.bin", "old contents");
        Umask umask_for_test(mask);
        ASSERT_TRUE(write_file_atomically(target, as_bytes("new"), 0600));
        EXPECT_EQ(read_file_bytes(target), "new");
        EXPECT_EQ(mode_of(target), 0600u);
        EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"data", "x.bin"}));
    }
}

TEST(AtomicFile, FailedWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    TempProgramFolder folder;
    const auto target = folder.write("x.bin", "old contents");
    const std::string big(100000, 'n');
    {
        FileSizeLimit limit(4096);
        EXPECT_FALSE(write_file_atomically(target, as_bytes(big), 0600));
    }
    EXPECT_EQ(read_file_bytes(target), "old contents");
    EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"data", "x.bin"}));
}

TEST(AtomicFile, RefusesTargetsThatCannotTakeAFile)
{
    TempProgramFolder folder;
    folder.write("plain", "a file");
    std::filesystem::create_directory(folder.path() / "folder");
    struct TargetCase { const char* name; std::filesystem::path target; };
    const TargetCase cases[] = {
        {"missing folder", folder.path() / "missing" / "x.bin"},
        {"parent is a file", folder.path() / "plain" / "x.bin"},
        {"target is a folder", folder.path() / "folder"},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(write_file_atomically(c.target, as_bytes("new"), 0600));
        EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"data", "folder", "plain"}));
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "folder"));
}

TEST(WholeFile, GivesEveryByteBackOrNothing)
{
    TempProgramFolder folder;
    const std::string bytes("a\0b\r\n\x1a\xff", 7);
    const auto target = folder.path() / "x.bin";
    ASSERT_TRUE(write_file_atomically(target, as_bytes(bytes), 0600));
    EXPECT_EQ(read_whole_file(target), bytes);
    EXPECT_EQ(read_whole_file(folder.write("empty", "")), std::string());
    EXPECT_EQ(read_whole_file(folder.path() / "missing"), std::nullopt);
    EXPECT_EQ(read_whole_file(folder.path() / "data"), std::nullopt);
}
