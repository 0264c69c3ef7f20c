// update_apply_test.cpp - installing a web update all or none, on a temporary program folder:
// the checks of every target before a download, the swap with its journal, the roll-back when a
// chosen file call fails, and the recovery at the next start after a crash, staged by making
// every file call fail from a chosen one on (the process "dies" there).
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>

#include "platform/web_update/update_apply.h"
#include "platform/web_update/update_log.h"
#include "support/folder_snapshot.h"
#include "support/temp_program_folder.h"

namespace {

namespace fs = std::filesystem;

// The system's calls, but the nth call of one kind fails, or every call from some point on
// fails as if the process had died there.
class FailingCalls final : public UpdateFileCalls {
public:
    enum class Call { rename, link, write, fsync, unlink, any };
    void fail(Call call, int nth, int error = EIO) { failures_[{call, nth}] = error; }
    void die_after(Call call, int nth) { die_after_ = {call, nth}; }

    char* mkdtemp(char* t) override { return enter(Call::any) ? UpdateFileCalls::mkdtemp(t) : nullptr; }
    int open(const char* p, int f, mode_t m) override { return enter(Call::any) ? UpdateFileCalls::open(p, f, m) : -1; }
    ssize_t write(int fd, const void* b, std::size_t n) override { return enter(Call::write) ? UpdateFileCalls::write(fd, b, n) : -1; }
    int fsync(int fd) override { return enter(Call::fsync) ? UpdateFileCalls::fsync(fd) : -1; }
    int fchmod(int fd, mode_t m) override { return enter(Call::any) ? UpdateFileCalls::fchmod(fd, m) : -1; }
    // close is not counted by enter, so it never fails, even after a "death", and it never shifts
    // the numbering of the other calls.
    int close(int fd) override { return UpdateFileCalls::close(fd); }   // a dead process closes too
    int link(const char* a, const char* b) override { return enter(Call::link) ? UpdateFileCalls::link(a, b) : -1; }
    // The real rename runs before after() can mark the process dead, so the rename that triggers
    // die_after has really happened on disk, like a crash right after a swap. Only rename checks
    // die_after, so die_after with another kind never takes effect.
    int rename(const char* a, const char* b) override
    {
        if (!enter(Call::rename)) return -1;
        const int r = UpdateFileCalls::rename(a, b);
        after(Call::rename);
        return r;
    }
    int unlink(const char* p) override { return enter(Call::unlink) ? UpdateFileCalls::unlink(p) : -1; }
    int rmdir(const char* p) override { return enter(Call::any) ? UpdateFileCalls::rmdir(p) : -1; }

private:
    // Once dead, every counted call is refused with EIO and the counters stop. Otherwise the
    // counter of the kind goes up first, so a refused call still uses up its number: after
    // fail(rename, 2), the next rename is the third.
    bool enter(Call call)
    {
        if (dead_) return refuse(EIO);
        const int n = ++counts_[call];
        if (const auto f = failures_.find({call, n}); f != failures_.end()) return refuse(f->second);
        return true;
    }
    void after(Call call)
    {
        if (die_after_ && die_after_->first == call && counts_[call] == die_after_->second) dead_ = true;
    }
    // Sets errno as a failing system call would, so the code under test reads the planted error
    // from errno in the same way, for example ENOSPC.
    static bool refuse(int error)
    {
        errno = error;
        return false;
    }
    // One counter per kind, starting at 1. Call::any is one counter shared by mkdtemp, open,
    // fchmod and rmdir, so fail(Call::any, n) hits the nth of those four taken together.
    std::map<Call, int> counts_;
    std::map<std::pair<Call, int>, int> failures_;   // (call, nth) -> errno
    // Empty until die_after is called; a later die_after replaces the earlier one.
    std::optional<std::pair<Call, int>> die_after_;
    bool dead_ = false;
};

// Each test gets its own temporary folder with a program file and an updater file at 0755 and a
// texts file at 0644, so the tests can check that a swap keeps each target's mode.
struct UpdateApply : testing::Test {
    TempProgramFolder folder;
    // The log lives inside the program folder, which is where log_text reads it back.
    UpdateLog log{folder.path() / update_log_name};
    fs::path program = folder.path() / "LumexaGSMManager";

    UpdateApply()
    {
        folder.write("LumexaGSMManager", "old program");
        folder.write("LumexaUpdate", "old updater");
        folder.write("data/lang_strings.sil", "old texts");
        fs::permissions(program, fs::perms(0755));
        fs::permissions(folder.path() / "LumexaUpdate", fs::perms(0755));
        fs::permissions(folder.path() / "data/lang_strings.sil", fs::perms(0644));
    }

    // The plan of these files with each one's new bytes staged.
    std::pair<UpdatePlan, std::unique_ptr<UpdateStaging>> staged(const std::vector<std::pair<std::string, std::string>>& files,
                                                                 UpdateFileCalls& calls = system_update_file_calls())
    {
        // The order of files becomes the target index k, which is also the index passed to
        // begin_file. apply_order is a separate order.
        std::vector<std::string> names;
        for (const auto& f : files) names.push_back(f.first);
        // The program path is passed so the plan can recognise the program file; the tests check
        // that it is applied last.
        PlanResult plan = plan_update(folder.path(), names, program);
        EXPECT_EQ(plan.problem, TargetProblem::none) << plan.name;
        // The staging uses the same calls object as the later apply_update. Any staging call that
        // goes through it therefore counts toward the same nth numbers the tests choose.
        std::unique_ptr<UpdateStaging> staging = UpdateStaging::create(folder.path(), calls);
        EXPECT_TRUE(staging);
        for (std::size_t k = 0; k < files.size(); ++k) {
            EXPECT_TRUE(staging->begin_file(k, plan.plan.targets[k].mode));
            const std::string& bytes = files[k].second;
            EXPECT_TRUE(staging->write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())));
            EXPECT_TRUE(staging->end_file());
        }
        return {plan.plan, std::move(staging)};
    }
    // Takes a fresh snapshot on each call, so it reflects the folder after the staging has been
    // reset.
    bool nothing_left() const { return !holds_update_leftovers(snapshot(folder.path())); }
    std::string log_text() const { return read_file_bytes(folder.path() / update_log_name); }
};

// The program file comes first here but is applied last. So the texts file is swapped by the first
// rename and the program file by the second, which is the numbering the crash and failure tests
// rely on.
const std::vector<std::pair<std::string, std::string>> two_files = {
    {"LumexaGSMManager", "new program"}, {"data/lang_strings.sil", "new texts"}};

} // namespace

TEST_F(UpdateApply, ReplacesEveryFileKeepsModesAndLeavesNoStagingOrJournal)
{
    auto [plan, staging] = staged({{"LumexaGSMManager", "new program"},
                                   {"data/lang_strings.sil", "new texts"},
                                   {"data/new.txt", "a new file"}});
    const fs::path staging_folder = staging->folder();
    // The staging folder is created with owner-only permissions, 0700.
    EXPECT_EQ(fs::status(staging_folder).permissions(), fs::perms(0700));
    // With three targets (program 0, texts 1, new file 2), the other files go first in their given
    // order and the program file goes last.
    EXPECT_EQ(plan.apply_order, (std::vector<std::size_t>{1, 2, 0}));   // the program file last
    const ApplyOutcome outcome = apply_update(plan, *staging, system_update_file_calls(), log);
    EXPECT_EQ(outcome.result, ApplyResult::applied);
    // The staging is destroyed before the checks, so its folder is gone by the time nothing_left
    // runs.
    staging.reset();
    EXPECT_EQ(read_file_bytes(program), "new program");
    EXPECT_EQ(read_file_bytes(folder.path() / "data/lang_strings.sil"), "new texts");
    EXPECT_EQ(read_file_bytes(folder.path() / "data/new.txt"), "a new file");
    EXPECT_EQ(fs::status(program).permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(folder.path() / "data/lang_strings.sil").permissions(), fs::perms(0644));
    // A file that did not exist before gets 0644, the mode the plan gave it.
    EXPECT_EQ(fs::status(folder.path() / "data/new.txt").permissions(), fs::perms(0644));
    // A file left out of the update keeps its old bytes.
    EXPECT_EQ(read_file_bytes(folder.path() / "LumexaUpdate"), "old updater");
    EXPECT_TRUE(nothing_left());
    EXPECT_NE(log_text().find("replaced data/lang_strings.sil"), std::string::npos);
    EXPECT_NE(log_text().find("applied"), std::string::npos);
}

TEST_F(UpdateApply, RefusesTargetsBeforeAnyDownload)
{
    fs::create_directories(folder.path() / "data/sub");
    fs::create_directory_symlink(fs::temp_directory_path(), folder.path() / "link");   // leads out
    // A symlink to a regular file inside the folder is still refused as not_regular, the same as a
    // folder.
    fs::create_symlink(folder.path() / "LumexaUpdate", folder.path() / "data/alias");
    struct Case { const char* name; TargetProblem problem; };
    const Case cases[] = {
        {"data", TargetProblem::not_regular},
        {"data/sub", TargetProblem::not_regular},
        {"data/alias", TargetProblem::not_regular},
        {"missing/x", TargetProblem::folder_missing},
        {"LumexaUpdate/x", TargetProblem::folder_missing},
        {"link/x", TargetProblem::outside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A valid name comes first and the bad one second, so r.name proves the plan reports the
        // offending target, not the first one.
        const PlanResult r = plan_update(folder.path(), {"LumexaGSMManager", c.name}, program);
        EXPECT_EQ(r.problem, c.problem);
        EXPECT_EQ(r.name, c.name);
    }
    // A symlink whose target stays inside the folder is accepted, so outside depends on where the
    // path leads, not on whether it passes through a link.
    fs::create_directory_symlink(folder.path() / "data", folder.path() / "inside");
    EXPECT_EQ(plan_update(folder.path(), {"inside/lang_strings.sil"}, program).problem, TargetProblem::none);
}

TEST_F(UpdateApply, AFailingRenameRollsEverythingBackByteForByte)
{
    // The same check runs once for rename and once for link. Each pass snapshots the folder again,
    // so the second pass compares against the state left by the first pass's roll-back.
    for (const FailingCalls::Call call : {FailingCalls::Call::rename, FailingCalls::Call::link}) {
        SCOPED_TRACE(static_cast<int>(call));
        const auto before = snapshot(folder.path());
        FailingCalls calls;
        calls.fail(call, 2, ENOSPC);   // the second file's
        auto [plan, staging] = staged(two_files, calls);
        const ApplyOutcome outcome = apply_update(plan, *staging, calls, log);
        staging.reset();
        EXPECT_EQ(outcome.result, ApplyResult::rolled_back);
        EXPECT_EQ(outcome.failed_name, "LumexaGSMManager");   // applied second, as the program file
        EXPECT_EQ(outcome.error, ENOSPC);
        EXPECT_EQ(snapshot(folder.path()), before);
        EXPECT_TRUE(nothing_left());
        EXPECT_NE(log_text().find("rolled back"), std::string::npos);
    }
}

TEST_F(UpdateApply, ACrashAfterTheFirstSwapIsUndoneAtTheNextStart)
{
    const auto before = snapshot(folder.path());
    FailingCalls calls;
    // The first rename, the texts swap, takes effect and then every call fails. The roll-back
    // inside apply_update cannot run, and the journal stays for recovery.
    calls.die_after(FailingCalls::Call::rename, 1);
    auto [plan, staging] = staged(two_files, calls);
    EXPECT_EQ(apply_update(plan, *staging, calls, log).result, ApplyResult::roll_back_failed);
    staging.reset();
    EXPECT_EQ(read_file_bytes(folder.path() / "data/lang_strings.sil"), "new texts");   // the mix a crash leaves
    EXPECT_TRUE(fs::exists(folder.path() / update_journal_name));

    // Without a calls argument, recovery uses the system's calls. It puts the texts file back
    // because the program file was never swapped.
    const UpdateRecovery recovery = recover_interrupted_update(folder.path());
    EXPECT_EQ(recovery.result, RecoveryResult::undone);
    EXPECT_EQ(snapshot(folder.path()), before);
    EXPECT_TRUE(nothing_left());
    EXPECT_NE(log_text().find("undone"), std::string::npos);
}

TEST_F(UpdateApply, ACrashAfterTheProgramFileWasSwappedIsCompletedAtTheNextStart)
{
    FailingCalls calls;
    // Here both swaps finished before the death, so recovery moves forward and completes rather
    // than undoing. The result of apply_update is deliberately not checked.
    calls.die_after(FailingCalls::Call::rename, 2);   // the program file, last
    auto [plan, staging] = staged(two_files, calls);
    apply_update(plan, *staging, calls, log);
    staging.reset();
    EXPECT_TRUE(fs::exists(folder.path() / update_journal_name));

    EXPECT_EQ(recover_interrupted_update(folder.path()).result, RecoveryResult::completed);
    EXPECT_EQ(read_file_bytes(program), "new program");
    EXPECT_EQ(read_file_bytes(folder.path() / "data/lang_strings.sil"), "new texts");
    EXPECT_EQ(fs::status(program).permissions(), fs::perms(0755));
    EXPECT_TRUE(nothing_left());
    EXPECT_NE(log_text().find("completed"), std::string::npos);
}

TEST_F(UpdateApply, AFileThatCannotBePutBackKeepsTheJournalAndIsNamed)
{
    const auto before = snapshot(folder.path());
    FailingCalls calls;
    calls.fail(FailingCalls::Call::rename, 2);   // the program file's swap
    // With rename 2 failing, the roll-back's rename that puts the texts file back is the third
    // rename; it fails too, so that file is the one named.
    calls.fail(FailingCalls::Call::rename, 3);   // and putting the texts back
    auto [plan, staging] = staged(two_files, calls);
    const ApplyOutcome outcome = apply_update(plan, *staging, calls, log);
    staging.reset();
    EXPECT_EQ(outcome.result, ApplyResult::roll_back_failed);
    EXPECT_EQ(outcome.failed_name, "data/lang_strings.sil");
    EXPECT_TRUE(fs::exists(folder.path() / update_journal_name));

    FailingCalls still_failing;
    // Recovery counts from 1 again with a new FailingCalls, so its first rename, putting the texts
    // back, fails. The journal is kept so a later start can try again.
    still_failing.fail(FailingCalls::Call::rename, 1);
    const UpdateRecovery failed = recover_interrupted_update(folder.path(), still_failing);
    EXPECT_EQ(failed.result, RecoveryResult::failed);
    EXPECT_EQ(failed.failed_name, "data/lang_strings.sil");
    EXPECT_TRUE(fs::exists(folder.path() / update_journal_name));

    // A retry with working calls succeeds from the kept journal and restores the original folder
    // exactly.
    EXPECT_EQ(recover_interrupted_update(folder.path()).result, RecoveryResult::undone);
    EXPECT_EQ(snapshot(folder.path()), before);
}

TEST_F(UpdateApply, RecoveryLeavesAFolderWithoutJournalAloneButForStagingThatADownloadLeft)
{
    EXPECT_EQ(recover_interrupted_update(folder.path()).result, RecoveryResult::nothing);
    {
        auto [plan, staging] = staged(two_files);
        // The process dies while downloading: its staging folder stays behind.
        const fs::path left = staging->folder();
        // The copy imitates a leftover staging folder under a name mkdtemp could make: six
        // characters after the prefix. The block ends the real staging's lifetime before recovery
        // runs.
        fs::copy(left, folder.path() / ".webupdate-Zz0099");
    }
    // Four characters after the prefix instead of six, so recovery must leave it alone.
    fs::create_directory(folder.path() / ".webupdate-keep");   // not a name mkdtemp makes
    EXPECT_EQ(recover_interrupted_update(folder.path()).result, RecoveryResult::nothing);
    EXPECT_FALSE(fs::exists(folder.path() / ".webupdate-Zz0099"));
    EXPECT_TRUE(fs::exists(folder.path() / ".webupdate-keep"));
    EXPECT_EQ(read_file_bytes(program), "old program");
}

TEST_F(UpdateApply, AJournalThatCannotBeReadStaysAndIsReported)
{
    // Three journals recovery must refuse: a line it cannot parse, a staging path that climbs out
    // with "..", and a replace target that climbs out. Each ends as failed, naming the journal and
    // touching nothing.
    for (const char* journal : {"garbage\n", "staging ../x\nreplace 0 LumexaGSMManager\n",
                                "staging .webupdate-abcdef\nreplace 0 ../etc/passwd\n"}) {
        SCOPED_TRACE(journal);
        folder.write(update_journal_name, journal);
        const auto before = snapshot(folder.path());
        const UpdateRecovery r = recover_interrupted_update(folder.path());
        EXPECT_EQ(r.result, RecoveryResult::failed);
        EXPECT_EQ(r.failed_name, update_journal_name);
        EXPECT_EQ(snapshot(folder.path()), before);
    }
}

TEST_F(UpdateApply, AFullDiskWhileStagingLeavesNothing)
{
    const auto before = snapshot(folder.path());
    FailingCalls calls;
    // The first counted write fails with ENOSPC, that is, the first write of the staged file.
    calls.fail(FailingCalls::Call::write, 1, ENOSPC);
    std::unique_ptr<UpdateStaging> staging = UpdateStaging::create(folder.path(), calls);
    ASSERT_TRUE(staging);
    ASSERT_TRUE(staging->begin_file(0, 0644));
    const std::string bytes = "some bytes";
    EXPECT_FALSE(staging->write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())));
    // The failed write must leave the planted errno in place for the caller to report.
    EXPECT_EQ(errno, ENOSPC);
    staging.reset();
    // Destroying a half-written staging removes everything it made, including its folder.
    EXPECT_EQ(snapshot(folder.path()), before);
}
