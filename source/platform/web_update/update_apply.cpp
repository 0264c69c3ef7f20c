// update_apply.cpp - targets, staging, journal, swap, roll-back and recovery of a web update.
// POSIX only. A swap is link(old, backup) then rename(new, old), so a target is never missing;
// each step leaves the disk in a state the journal and the staging folder describe, so a crash
// at any point is finished or undone at the next start.
#include "platform/web_update/update_apply.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/web_update/control_file.h"
#include "platform/web_update/update_log.h"

// Each member passes straight to the global POSIX call of the same name; callers read errno right
// after the call.
char* UpdateFileCalls::mkdtemp(char* name_template) { return ::mkdtemp(name_template); }
int UpdateFileCalls::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t UpdateFileCalls::write(int fd, const void* bytes, std::size_t count) { return ::write(fd, bytes, count); }
int UpdateFileCalls::fsync(int fd) { return ::fsync(fd); }
int UpdateFileCalls::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int UpdateFileCalls::close(int fd) { return ::close(fd); }
int UpdateFileCalls::link(const char* from, const char* to) { return ::link(from, to); }
int UpdateFileCalls::rename(const char* from, const char* to) { return ::rename(from, to); }
int UpdateFileCalls::unlink(const char* path) { return ::unlink(path); }
int UpdateFileCalls::rmdir(const char* path) { return ::rmdir(path); }

UpdateFileCalls& system_update_file_calls()
{
    // One shared instance, built on first use.
    static UpdateFileCalls calls;
    return calls;
}

namespace {

namespace fs = std::filesystem;

constexpr std::string_view staging_prefix = ".webupdate-";
constexpr std::size_t staging_suffix_length = 6;   // mkdtemp's XXXXXX
constexpr std::size_t journal_cap = 64 * 1024;

bool is_alnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Exactly the prefix plus six letters or digits, the form mkdtemp fills in; the journal's staging
// name must have this form, so it cannot hold a '/' and name a folder anywhere else.
bool is_staging_name(std::string_view name)
{
    return name.size() == staging_prefix.size() + staging_suffix_length && name.substr(0, staging_prefix.size()) == staging_prefix
           && std::all_of(name.begin() + staging_prefix.size(), name.end(), is_alnum);
}

// "n<k>" or "b<k>": what a staging folder may hold.
bool is_staged_name(std::string_view name)
{
    // At least one digit is needed after the letter: "n" alone or "n1a" is not a staged name, and
    // such entries are left in place, so the folder's rmdir then fails.
    return name.size() >= 2 && (name[0] == 'n' || name[0] == 'b')
           && std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Appended, not "n" + number: GCC 12 warns falsely on a literal put in front of a temporary.
std::string staged_name(char kind, std::size_t index) { return std::string(1, kind).append(std::to_string(index)); }

bool is_absent(const fs::path& path)
{
    struct stat info {};
    // Absent only when lstat fails with ENOENT; any other failure counts as present, and a
    // dangling link counts as present because lstat does not follow it.
    return ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

bool inside(const fs::path& inner, const fs::path& outer)
{
    // Compares whole path components, not characters, so /opt/app2 is not inside /opt/app; the
    // callers pass canonical paths.
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i)
        if (i == inner.end() || *i != *o) return false;
    return true;
}

// Write and search permission are both needed to create, rename and unlink entries in a folder.
bool writable_folder(const fs::path& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; }

bool sync_folder(const fs::path& folder, UpdateFileCalls& calls)
{
    // Syncing the folder makes its new entries, renames and removals durable, not only the file
    // contents.
    const int fd = calls.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool synced = calls.fsync(fd) == 0;
    calls.close(fd);
    return synced;
}

// Removes the staged files of a staging folder and the folder; false when something stays.
bool remove_staging_folder(const fs::path& folder, UpdateFileCalls& calls)
{
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // A folder that cannot be listed counts as removed only when it is already gone.
    if (ec) return is_absent(folder);
    bool removed = true;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Only n and b entries are deleted; anything else stays, which makes rmdir fail and the
        // result false. A file already gone is no failure.
        if (is_staged_name(name) && calls.unlink(it->path().c_str()) != 0 && errno != ENOENT) removed = false;
        if (ec) break;
    }
    return calls.rmdir(folder.c_str()) == 0 && removed;
}

// Example: 28 gives " (errno 28)"; 0 gives an empty string.
std::string outcome_text(int error) { return error ? std::string(" (errno ") + std::to_string(error) + ")" : std::string(); }

struct JournalEntry {
    bool replaces = false;
    std::size_t index = 0;
    std::string name;
};

struct Journal {
    std::string staging;
    std::vector<JournalEntry> entries;   // apply order
};

// Lists the targets in apply order, each with its plan index, so recovery can find n<k> and b<k>
// in the named staging folder; a line reads e.g. "replace 0 bin/app".
std::string journal_text(const UpdatePlan& plan, const UpdateStaging& staging)
{
    std::string text = "staging " + staging.folder().filename().string() + "\n";
    for (const std::size_t k : plan.apply_order) {
        const UpdateTarget& t = plan.targets[k];
        text += (t.exists ? "replace " : "new ") + std::to_string(k) + " " + t.name + "\n";
    }
    return text;
}

std::optional<Journal> parse_journal(const std::string& text)
{
    Journal journal;
    std::istringstream lines(text);
    std::string line;
    // The first line must name the staging folder; substr(8) drops "staging ".
    if (!std::getline(lines, line) || line.rfind("staging ", 0) != 0) return std::nullopt;
    journal.staging = line.substr(8);
    if (!is_staging_name(journal.staging)) return std::nullopt;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string kind;
        JournalEntry entry;
        // The name is read as one blank-free word, which matches the names check_file_name
        // accepts.
        if (!(fields >> kind >> entry.index >> entry.name) || (kind != "replace" && kind != "new")) return std::nullopt;
        // The journal is read back from disk, so the index and name are checked again: an index
        // past the file limit, a badly formed name or an .ini name refuses the whole journal.
        if (entry.index >= control_file_most_files || check_file_name(entry.name) != NameRule::valid) return std::nullopt;
        entry.replaces = kind == "replace";
        journal.entries.push_back(std::move(entry));
    }
    return journal;
}

std::optional<std::string> read_journal(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Reads one byte more than the cap, so the caller can tell a journal above journal_cap from
    // one exactly at it.
    std::string text(journal_cap + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

// Puts a swapped file back: the old file from its backup, or no file where there was none. A
// backup already gone was put back before.
bool put_back(const fs::path& target, const fs::path& backup, bool replaces, UpdateFileCalls& calls)
{
    // For a replaced file the backup is renamed over the target, and a missing backup means that
    // step already happened; for a new file the target is unlinked, and ENOENT means it is already
    // gone.
    if (replaces) return is_absent(backup) || calls.rename(backup.c_str(), target.c_str()) == 0;
    return calls.unlink(target.c_str()) == 0 || errno == ENOENT;
}

} // namespace

PlanResult plan_update(const fs::path& folder, const std::vector<std::string>& names, const fs::path& program_file)
{
    PlanResult result;
    result.plan.folder = folder;
    std::error_code ec;
    // Every target's real parent must lie under this canonical root.
    const fs::path root = fs::canonical(folder, ec);
    if (ec || !writable_folder(root)) {
        result.problem = TargetProblem::folder_not_writable;
        return result;
    }
    std::optional<std::size_t> program_index;
    for (const std::string& name : names) {
        const auto refuse = [&](TargetProblem problem) {
            result.problem = problem;
            result.name = name;
            return result;
        };
        UpdateTarget target;
        target.name = name;
        target.path = folder / fs::path(name);
        struct stat info {};
        const fs::path parent = target.path.parent_path();
        // A target is never created in a missing folder; its parent must already be a directory.
        if (::stat(parent.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return refuse(TargetProblem::folder_missing);
        const fs::path real_parent = fs::canonical(parent, ec);
        // canonical resolves links in the parent, so a linked folder that leads outside the
        // program folder is refused.
        if (ec || !inside(real_parent, root)) return refuse(TargetProblem::outside);
        if (!writable_folder(real_parent)) return refuse(TargetProblem::folder_not_writable);
        // lstat does not follow links, so a target that is a symbolic link is refused as
        // not_regular instead of being replaced through the link.
        if (::lstat(target.path.c_str(), &info) == 0) {
            if (!S_ISREG(info.st_mode)) return refuse(TargetProblem::not_regular);
            target.exists = true;
            // Only the permission, set-id and sticky bits are kept.
            target.mode = info.st_mode & 07777;
        } else if (errno != ENOENT) {
            return refuse(TargetProblem::not_regular);
        }
        // The program is recognised by equal normalised paths, or, for an existing file, by
        // fs::equivalent, which also matches another path to the same file; an error from
        // equivalent counts as no match.
        const bool is_program = target.path.lexically_normal() == program_file.lexically_normal()
                                || (target.exists && fs::equivalent(target.path, program_file, ec));
        if (is_program) program_index = result.plan.targets.size();
        result.plan.targets.push_back(std::move(target));
    }
    // The program's own file comes last, after every other target, so a failure at an earlier
    // target leaves the program file untouched.
    for (std::size_t k = 0; k < result.plan.targets.size(); ++k)
        if (k != program_index) result.plan.apply_order.push_back(k);
    if (program_index) result.plan.apply_order.push_back(*program_index);
    return result;
}

// Staging ----------------------------------------------------------------------------------------

std::unique_ptr<UpdateStaging> UpdateStaging::create(const fs::path& folder, UpdateFileCalls& calls)
{
    std::string name = (folder / (std::string(staging_prefix) + "XXXXXX")).string();
    // mkdtemp replaces the six X in place, so name then holds the folder it created.
    if (!calls.mkdtemp(name.data())) return nullptr;
    return std::unique_ptr<UpdateStaging>(new UpdateStaging(fs::path(name), calls));
}

UpdateStaging::~UpdateStaging()
{
    close_open_file();
    // Unless roll-back handed the folder over for the next start, destruction removes the staging
    // folder and everything staged in it.
    if (!taken_over_) remove();
}

fs::path UpdateStaging::new_file(std::size_t index) const { return folder_ / staged_name('n', index); }

fs::path UpdateStaging::backup_file(std::size_t index) const { return folder_ / staged_name('b', index); }

bool UpdateStaging::begin_file(std::size_t index, mode_t mode)
{
    close_open_file();
    // O_EXCL refuses a staged file that already exists; the file is created 0600, then fchmod sets
    // the exact mode, which the umask cannot change.
    fd_ = calls_.open(new_file(index).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ < 0) return false;
    return calls_.fchmod(fd_, mode) == 0;
}

bool UpdateStaging::write(std::span<const std::uint8_t> bytes)
{
    if (fd_ < 0) return false;
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = calls_.write(fd_, bytes.data() + done, bytes.size() - done);
        // A write interrupted before it wrote anything is retried; after a partial write the loop
        // continues from done.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A zero-byte write would loop forever, so it is reported as a full disk.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool UpdateStaging::end_file()
{
    if (fd_ < 0) return false;
    // fsync before close, so the staged content is on disk before a rename can make it the target;
    // the descriptor is released even when fsync failed.
    const bool synced = calls_.fsync(fd_) == 0;
    const int fd = fd_;
    fd_ = -1;
    return calls_.close(fd) == 0 && synced;
}

void UpdateStaging::close_open_file()
{
    if (fd_ < 0) return;
    calls_.close(fd_);
    fd_ = -1;
}

bool UpdateStaging::remove()
{
    close_open_file();
    if (is_absent(folder_)) return true;
    return remove_staging_folder(folder_, calls_);
}

// Apply ------------------------------------------------------------------------------------------

struct ApplyRun {
    ApplyRun(const UpdatePlan& p, UpdateStaging& s, UpdateFileCalls& c, const UpdateLog& l)
        : plan(p), staging(s), calls(c), log(l), journal(p.folder / update_journal_name)
    {
    }

    const UpdatePlan& plan;
    UpdateStaging& staging;
    UpdateFileCalls& calls;
    const UpdateLog& log;
    fs::path journal;
    std::vector<std::size_t> swapped;   // apply order

    bool swap(std::size_t k)
    {
        const UpdateTarget& t = plan.targets[k];
        // link gives the old file a second name as its backup without copying it, so the target
        // path always names a file; rename then puts the new file in place in one step.
        if (t.exists && calls.link(t.path.c_str(), staging.backup_file(k).c_str()) != 0) return false;
        if (calls.rename(staging.new_file(k).c_str(), t.path.c_str()) != 0) return false;
        // Recorded once the rename succeeded, even if the folder sync below fails, so roll-back
        // also puts this file back.
        swapped.push_back(k);
        return sync_folder(t.path.parent_path(), calls);
    }

    ApplyOutcome roll_back(ApplyOutcome failure)
    {
        log.write("apply failed at " + failure.failed_name + outcome_text(failure.error) + ", rolling back");
        std::string not_restored;
        // Undone in reverse apply order.
        for (auto k = swapped.rbegin(); k != swapped.rend(); ++k) {
            const UpdateTarget& t = plan.targets[*k];
            if (put_back(t.path, staging.backup_file(*k), t.exists, calls)) {
                sync_folder(t.path.parent_path(), calls);
                log.write("restored " + t.name);
            } else {
                log.write("not restored " + t.name + outcome_text(errno));
                if (not_restored.empty()) not_restored = t.name;
            }
        }
        if (!not_restored.empty()) {
            // Keeps the destructor from removing the staging folder, whose backups the next start
            // needs to finish the roll-back.
            staging.taken_over_ = true;   // the journal and the backups stay for the next start
            log.write("roll-back incomplete; the journal stays");
            return {ApplyResult::roll_back_failed, not_restored, 0};
        }
        // The journal and the staging folder are dropped only after every file was restored.
        calls.unlink(journal.c_str());
        staging.remove();
        log.write("rolled back");
        failure.result = ApplyResult::rolled_back;
        return failure;
    }

    ApplyOutcome run()
    {
        const std::string text = journal_text(plan, staging);
        // The journal is on disk before the first swap, so a crash during the swaps always finds
        // it at the next start.
        if (!write_file_atomically(journal, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), 0600)) {
            const int error = errno;
            log.write(std::string("journal not written") + outcome_text(error));
            staging.remove();
            // No file was swapped yet, so nothing is undone; the outcome names the journal as the
            // failed file.
            return {ApplyResult::rolled_back, update_journal_name, error};
        }
        log.write("applying " + std::to_string(plan.apply_order.size()) + " files");
        for (const std::size_t k : plan.apply_order) {
            // errno is read right after the failing call inside swap.
            if (!swap(k)) return roll_back({ApplyResult::rolled_back, plan.targets[k].name, errno});
            log.write("replaced " + plan.targets[k].name);
        }
        // The journal goes first: once it is gone, recovery no longer touches the targets, and a
        // staging folder left behind is only cleared as a stray.
        calls.unlink(journal.c_str());
        staging.remove();
        log.write("applied");
        return {};
    }
};

ApplyOutcome apply_update(const UpdatePlan& plan, UpdateStaging& staging, UpdateFileCalls& calls, const UpdateLog& log)
{
    return ApplyRun(plan, staging, calls, log).run();
}

// Recovery ---------------------------------------------------------------------------------------

namespace {

void remove_stray_staging(const fs::path& folder, UpdateFileCalls& calls, const UpdateLog& log)
{
    std::error_code ec;
    std::vector<fs::path> stray;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (is_staging_name(it->path().filename().string()) && it->is_directory(ec)) stray.push_back(it->path());
    for (const fs::path& path : stray)
        log.write((remove_staging_folder(path, calls) ? "removed the staging folder " : "could not remove the staging folder ")
                  + path.filename().string());
}

UpdateRecovery recover_from(const fs::path& folder, const Journal& journal, UpdateFileCalls& calls, const UpdateLog& log)
{
    const fs::path staging = folder / journal.staging;
    const fs::path journal_path = folder / update_journal_name;
    const auto staged = [&](char kind, std::size_t k) { return staging / (kind + std::to_string(k)); };
    // Each successful rename consumes its n<k>, so when no staged new file is left every swap
    // happened and only the journal and backups remain to drop; a journal without entries also
    // counts as complete.
    const bool complete = std::all_of(journal.entries.begin(), journal.entries.end(),
                                      [&](const JournalEntry& e) { return is_absent(staged('n', e.index)); });
    if (complete) {
        calls.unlink(journal_path.c_str());
        remove_staging_folder(staging, calls);
        log.write("interrupted update found: every file had been replaced; completed");
        return {RecoveryResult::completed, {}};
    }
    std::string not_restored;
    for (auto e = journal.entries.rbegin(); e != journal.entries.rend(); ++e) {
        // An n file that is still present was never renamed, so its target was not touched.
        if (!is_absent(staged('n', e->index))) continue;   // never swapped
        const fs::path target = folder / fs::path(e->name);
        if (put_back(target, staged('b', e->index), e->replaces, calls)) {
            sync_folder(target.parent_path(), calls);
            log.write("restored " + e->name);
        } else {
            log.write("not restored " + e->name + outcome_text(errno));
            if (not_restored.empty()) not_restored = e->name;
        }
    }
    if (!not_restored.empty()) {
        log.write("interrupted update could not be undone; the journal stays");
        return {RecoveryResult::failed, not_restored};
    }
    calls.unlink(journal_path.c_str());
    remove_staging_folder(staging, calls);
    log.write("interrupted update found; undone");
    return {RecoveryResult::undone, {}};
}

} // namespace

UpdateRecovery recover_interrupted_update(const fs::path& folder, UpdateFileCalls& calls)
{
    const UpdateLog log(folder / update_log_name);
    const fs::path journal_path = folder / update_journal_name;
    UpdateRecovery recovery;
    if (!is_absent(journal_path)) {
        const std::optional<std::string> text = read_journal(journal_path);
        // A journal above the cap counts as unreadable, as does one that fails to parse.
        const std::optional<Journal> journal = text && text->size() <= journal_cap ? parse_journal(*text) : std::nullopt;
        if (!journal) {
            log.write("the journal of an interrupted update cannot be read; it stays");
            return {RecoveryResult::failed, update_journal_name};
        }
        recovery = recover_from(folder, *journal, calls, log);
        // Recovery failed: the staging folder with its backups must stay, so stray folders are not
        // cleared.
        if (recovery.result == RecoveryResult::failed) return recovery;
    }
    // Clears every staging folder with no journal left, including the one a completed or undone
    // journal named if its removal failed.
    remove_stray_staging(folder, calls, log);
    return recovery;
}
