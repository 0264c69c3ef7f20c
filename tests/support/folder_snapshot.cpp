/*
 * Maps each entry below a folder, by its relative path, to its bytes (or a marker) and its own
 * permissions, skipping the two log names.
 */
#include "support/folder_snapshot.h"

#include "support/temp_program_folder.h"

namespace fs = std::filesystem;

FolderSnapshot snapshot(const fs::path& folder)
{
    FolderSnapshot files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(e.path(), folder).string();
        if (name == "webupdate.log" || name == "WUPDATE.LOG") continue;
        // The link test comes first because is_directory follows links, so a link to a folder
        // would otherwise be recorded as a folder.
        std::string bytes = e.is_symlink()       ? "<link>" + fs::read_symlink(e.path()).string()
                            : e.is_directory()   ? std::string("<folder>")
                                                 : read_file_bytes(e.path());
        files[name] = {std::move(bytes), fs::symlink_status(e.path()).permissions()};
    }
    return files;
}

bool holds_update_leftovers(const FolderSnapshot& files)
{
    // rfind from 0 is a prefix test on the relative path, so files inside a .webupdate folder
    // match too.
    for (const auto& [name, state] : files)
        if (name.rfind(".webupdate", 0) == 0) return true;
    return false;
}
