// Whole-file writes and reads: exact mode under any umask, the old file kept and no temporary file
// left when a write fails, the stale temporary files of killed saves removed and nothing else,
// and reads that give every byte or nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/whole_file.h"
#include "support/file_size_limit.h"
#include "support/temp_program_folder.h"

namespace {

// Views the string's bytes in place without copying; the span is valid only while s lives, which
// for a temporary such as as_bytes("new") lasts through the whole call it is passed to.
std::span<const std::uint8_t> as_bytes(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Lists the names of the entries directly in folder, not below it, sorted so that the comparisons
// with expected lists don't depend on the order the directory gives.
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
    // The result of stat is not checked; st starts zeroed, so a failed stat gives mode 0 and the
    // comparison fails instead of reading garbage.
    stat(p.c_str(), &st);
    // Keeps the permission, setuid, setgid and sticky bits and drops the file type, so a regular
    // file's 0100600 compares as 0600.
    return st.st_mode & 07777;
}

class Umask {
public:
    // umask returns the previous mask, which the destructor puts back, so each loop pass ends with
    // the process mask as it was.
    explicit Umask(mode_t mask) : saved_(umask(mask)) {}
    ~Umask() { umask(saved_); }

private:
    mode_t saved_;
};

// Dates the file, or the link itself, `age` back from now.
void make_older(const std::filesystem::path& p, std::chrono::seconds age)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Both the access and the modification time get the same whole second, with no nanoseconds.
    const timespec times[2] = {{now.tv_sec - age.count(), 0}, {now.tv_sec - age.count(), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << p;
}

} // namespace

TEST(AtomicFile, WritesWholeWithTheExactModeUnderAnyUmask)
{
    // With 0277 the owner's write bit is masked too, so a file only created with 0600 would get
    // 0600 & ~0277 = 0400; expecting 0600 under every mask means the mode must come out exact
    // whatever the umask.
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0277}}) {
        SCOPED_TRACE(mask);
        TempProgramFolder folder;
        const auto target = folder.write("x.bin", "old contents");
        // Set after the old file is written, so only the atomic write runs under the tested mask.
        Umask umask_for_test(mask);
        ASSERT_TRUE(write_file_atomically(target, as_bytes("new"), 0600));
        EXPECT_EQ(read_file_bytes(target), "new");
        EXPECT_EQ(mode_of(target), 0600u);
        // data is an entry TempProgramFolder already holds; the list shows that no temporary file
        // remains beside x.bin.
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
        // The 100000-byte write goes far past the 4096 limit and must fail; the braces end limit's
        // lifetime before the checks below.
        EXPECT_FALSE(write_file_atomically(target, as_bytes(big), 0600));
    }
    EXPECT_EQ(read_file_bytes(target), "old contents");
    EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"data", "x.bin"}));
}

TEST(AtomicFile, NextSaveRemovesOnlyTheStaleTemporariesOfItsTarget)
{
    using namespace std::chrono_literals;
    TempProgramFolder folder;
    const auto target = folder.write("x.tvq", "old contents");
    const std::filesystem::path outside = folder.write("outside", "a file a link points at");
    // outside and the link to it are both dated two hours back, so the link is old whether its own
    // time or its target's is read, and only its being a link can keep it.
    make_older(outside, 2h);
    // removed tells whether the save must delete the entry; by the table, a stale temporary is a
    // dot, the target's own name, a dot and exactly six letters or digits.
    struct Leftover { const char* name; const char* why; bool removed; };
    const Leftover leftovers[] = {
        {".x.tvq.a1B2c3", "a killed save's, two hours old", true},
        {".x.tvq.ZZZZZZ", "a killed save's, only letters", true},
        {".x.tvq.Fresh1", "a running save's: just written", false},
        {".x.tvq.Half60", "a running save's: written half a minute ago", false},
        {".y.tvq.a1B2c3", "another target's", false},
        {".x.tvq.bak.a1B2c3", "the target x.tvq.bak's", false},
        {".x.tv.a1B2c3", "the target x.tv's", false},
        {".x.tvq.a1B2c", "five letters", false},
        {".x.tvq.a1B2c34", "seven letters", false},
        {".x.tvq.a1-2c3", "a dash among the letters", false},
        {"x.tvq.a1B2c3", "no leading dot", false},
        {".x.tvq-a1B2c3", "a dash for the dot", false},
    };
    for (const Leftover& l : leftovers) {
        const auto p = folder.write(l.name, "enciphered configuration");
        chmod(p.c_str(), 0600);
        // Fresh1 keeps the time it was just written and Half60 is thirty seconds old; both must
        // stay, so a temporary that young still counts as a running save's.
        if (std::string_view(l.name) == ".x.tvq.Fresh1") continue;
        make_older(p, std::string_view(l.name) == ".x.tvq.Half60" ? 30s : 2h);
    }
    const auto link = folder.path() / ".x.tvq.Link01";
    std::filesystem::create_symlink(outside, link);
    make_older(link, 2h);
    // Named like a temporary and dated old, so only its being a folder keeps it and the file
    // inside.
    const auto folder_named_so = folder.path() / ".x.tvq.Dir123";
    std::filesystem::create_directory(folder_named_so);
    folder.write(".x.tvq.Dir123/inside", "kept");
    make_older(folder_named_so, 2h);
    // The same name one folder down must be left alone, since cleanup looks only in the target's
    // own folder; this write also creates other, hence its place in kept.
    const auto elsewhere = folder.write("other/.x.tvq.a1B2c3", "the same name in another folder");
    make_older(elsewhere, 2h);
    // kept starts with the entries that are not in the leftovers table; the table's kept names are
    // added after the save.
    std::vector<std::string> kept = {"data", "other", "outside", "x.tvq", ".x.tvq.Link01", ".x.tvq.Dir123"};
    // Another user's file, where the test may make one.
    const auto foreign = folder.path() / ".x.tvq.Other1";
    // Only root may give a file to another user, so elsewhere this case is left out.
    if (geteuid() == 0) {
        folder.write(foreign.filename(), "another user's");
        ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
        make_older(foreign, 2h);
        kept.push_back(foreign.filename());
    }
    // This save is what runs the cleanup checked below.
    ASSERT_TRUE(write_file_atomically(target, as_bytes("new"), 0600));

    EXPECT_EQ(read_file_bytes(target), "new");
    for (const Leftover& l : leftovers) {
        SCOPED_TRACE(std::string(l.name) + ": " + l.why);
        EXPECT_EQ(std::filesystem::exists(folder.path() / l.name), !l.removed);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << "a link is no temporary file";
    EXPECT_EQ(read_file_bytes(outside), "a file a link points at");
    EXPECT_EQ(read_file_bytes(folder_named_so / "inside"), "kept");
    EXPECT_EQ(read_file_bytes(elsewhere), "the same name in another folder");
    for (const Leftover& l : leftovers)
        if (!l.removed) kept.emplace_back(l.name);
    // Sorted to match the order names_in returns.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(names_in(folder.path()), kept) << "the save leaves no temporary file of its own";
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
        // After each failed write the test folder's listing is unchanged, so no temporary is left
        // beside the refused target.
        EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"data", "folder", "plain"}));
    }
    // A folder given as the target is neither replaced nor left holding a temporary.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "folder"));
}

TEST(WholeFile, GivesEveryByteBackOrNothing)
{
    TempProgramFolder folder;
    // The length 7 keeps the embedded NUL and the bytes after it; built from the C string alone
    // the text would end after one byte.
    const std::string bytes("a\0b\r\n\x1a\xff", 7);
    const auto target = folder.path() / "x.bin";
    ASSERT_TRUE(write_file_atomically(target, as_bytes(bytes), 0600));
    EXPECT_EQ(read_whole_file(target), bytes);
    // An empty file gives an empty string, not nullopt, so an empty read is told apart from a
    // missing file.
    EXPECT_EQ(read_whole_file(folder.write("empty", "")), std::string());
    EXPECT_EQ(read_whole_file(folder.path() / "missing"), std::nullopt);
    // data, the entry every TempProgramFolder holds, also gives nullopt.
    EXPECT_EQ(read_whole_file(folder.path() / "data"), std::nullopt);
}
