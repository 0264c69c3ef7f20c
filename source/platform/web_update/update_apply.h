// update_apply.h - installing the files of a web update all or none: the check of every target
// before any download, the staging folder the downloads go into, the journal, the swap with its
// roll-back, and the recovery at start-up of an update that a crash interrupted. POSIX only, no
// Qt; window thread. Every file call goes through UpdateFileCalls, so tests can make any one fail.
//
// On disk, in the program's folder while an update is applied:
//   .webupdate-XXXXXX/   the staging folder (mode 0700): n<k> the new file k, b<k> the old one
//   .webupdate-journal   "staging <folder>", then "replace <k> <name>" or "new <k> <name>" per file
//                        in apply order
// A file k has been swapped exactly when n<k> has left the staging folder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

class UpdateLog;

// The file calls of an update; the default ones are the system's.
class UpdateFileCalls {
public:
    virtual ~UpdateFileCalls() = default;
    virtual char* mkdtemp(char* name_template);
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t write(int fd, const void* bytes, std::size_t count);
    virtual int fsync(int fd);
    virtual int fchmod(int fd, mode_t mode);
    virtual int close(int fd);
    virtual int link(const char* from, const char* to);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
    virtual int rmdir(const char* path);
};
UpdateFileCalls& system_update_file_calls();

inline constexpr const char* update_journal_name = ".webupdate-journal";
inline constexpr const char* update_log_name = "webupdate.log";

// One file of an update, in the control file's order.
struct UpdateTarget {
    std::string name;               // relative, '/' between components
    std::filesystem::path path;     // in the program's folder
    bool exists = false;
    mode_t mode = 0644;             // the mode the new file gets: the old file's, or 0644
};

struct UpdatePlan {
    std::filesystem::path folder;        // the program's folder
    std::vector<UpdateTarget> targets;   // the control file's order
    std::vector<std::size_t> apply_order;   // indexes into targets; the program file last
};

enum class TargetProblem {
    none,
    folder_not_writable,   // the program's folder or the target's folder takes no new files
    folder_missing,        // the target's folder does not exist or is not a folder
    outside,               // the target's folder, links resolved, lies outside the program's folder
    not_regular,           // the target is a folder, a link or anything but a regular file
};

struct PlanResult {
    UpdatePlan plan;
    TargetProblem problem = TargetProblem::none;
    std::string name;   // the refused file; empty for the program's folder itself
};

// Step 1, before any download: every name (already checked by the control-file rules) and its
// target. `program_file` is the running program's path; a target with its name is applied last.
PlanResult plan_update(const std::filesystem::path& folder, const std::vector<std::string>& names,
                       const std::filesystem::path& program_file);

// The staging folder of one update. Removed with everything in it when the object goes, unless
// an apply has taken it over (then the apply or the recovery removes it).
class UpdateStaging {
public:
    // Makes .webupdate-XXXXXX in `folder`; null when it cannot (errno tells why).
    static std::unique_ptr<UpdateStaging> create(const std::filesystem::path& folder, UpdateFileCalls& calls);
    ~UpdateStaging();
    UpdateStaging(const UpdateStaging&) = delete;
    UpdateStaging& operator=(const UpdateStaging&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path new_file(std::size_t index) const;
    std::filesystem::path backup_file(std::size_t index) const;

    // One file at a time: begin, write its bytes as they come, end (synced and closed).
    bool begin_file(std::size_t index, mode_t mode);
    bool write(std::span<const std::uint8_t> bytes);
    bool end_file();

    // Removes every file it may hold and the folder; false when something stays.
    bool remove();

private:
    friend struct ApplyRun;
    UpdateStaging(std::filesystem::path folder, UpdateFileCalls& calls) : folder_(std::move(folder)), calls_(calls) {}
    void close_open_file();

    std::filesystem::path folder_;
    UpdateFileCalls& calls_;
    std::size_t files_ = 0;   // n<k> and b<k> for k below this may exist
    int fd_ = -1;
    bool taken_over_ = false;
};

enum class ApplyResult {
    applied,            // every file swapped; journal and staging removed
    rolled_back,        // a step failed; every file as before; journal and staging removed
    roll_back_failed,   // a file could not be put back; the journal stays for the next start
};

struct ApplyOutcome {
    ApplyResult result = ApplyResult::applied;
    std::string failed_name;   // the file whose step failed, or that could not be put back
    int error = 0;             // errno of that step
};

// Step 3 (and 4 on a failure): every file of the plan staged in `staging` as n<k>.
ApplyOutcome apply_update(const UpdatePlan& plan, UpdateStaging& staging, UpdateFileCalls& calls, const UpdateLog& log);

enum class RecoveryResult {
    nothing,     // no journal
    completed,   // every file had been swapped: the update stands
    undone,      // the swapped files were put back: the old version stands
    failed,      // a file could not be put back (or the journal is unreadable): the journal stays
};

struct UpdateRecovery {
    RecoveryResult result = RecoveryResult::nothing;
    std::string failed_name;
};

// At start-up, before any window: finishes or undoes an update that the journal shows
// interrupted, and removes staging folders that an interrupted download left. Logs to
// webupdate.log in the folder.
UpdateRecovery recover_interrupted_update(const std::filesystem::path& folder,
                                          UpdateFileCalls& calls = system_update_file_calls());
