// temp_program_folder.h - a fresh program folder with data/ for one test; program_folder()
// points at it while it lives (and program_file() at its LumexaGSMManager), and it is removed
// afterwards.
#pragma once
#include <filesystem>
#include <string_view>

class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path data() const { return path_ / "data"; }
    // Writes bytes to a file below the folder (creating folders); returns its path.
    std::filesystem::path write(const std::filesystem::path& relative, std::string_view bytes) const;
    // Copies the shipped data/ of the source tree into the folder's data/.
    void copy_shipped_data() const;

private:
    std::filesystem::path path_;
};

std::string read_file_bytes(const std::filesystem::path& path);
std::filesystem::path source_dir();   // the source tree (LUMEXA_SOURCE_DIR or the build's)
