/*
 * Each instance makes a unique folder under the system temp directory with data/ inside and points
 * the program folder and program file at it. On destruction it clears both settings before
 * deleting the tree.
 */
#include "support/temp_program_folder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "platform/program_folder.h"
#include "platform/whole_file.h"

TempProgramFolder::TempProgramFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "lumexa-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the created folder's name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::filesystem::create_directories(path_ / "data");
    set_program_folder(path_);
    set_program_file(path_ / "LumexaGSMManager");
}

TempProgramFolder::~TempProgramFolder()
{
    set_program_folder({});
    set_program_file({});
    std::error_code ec;
    // Owner rights are added back so remove_all can enter folders a test made read-only; errors go
    // to ec so the destructor never throws.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempProgramFolder::write(const std::filesystem::path& relative, std::string_view bytes) const
{
    const std::filesystem::path target = path_ / relative;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return target;
}

void TempProgramFolder::copy_shipped_data() const
{
    std::filesystem::copy(source_dir() / "data", data(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

std::string read_file_bytes(const std::filesystem::path& path)
{
    // A missing or unreadable file reads as an empty string, the same as an empty file.
    return read_whole_file(path).value_or(std::string());
}

std::filesystem::path source_dir()
{
    if (const char* dir = std::getenv("LUMEXA_SOURCE_DIR")) return dir;
    return LUMEXA_SOURCE_DIR_DEFAULT;
}
