// update_log.h - the web update's log: one line per event, "yyyy-MM-dd HH:mm:ss event", appended
// to the file (the one file the program appends to instead of replacing). A log that cannot be
// written is skipped; it never stops an update. No Qt; window thread.
#pragma once
#include <filesystem>
#include <string_view>

class UpdateLog {
public:
    explicit UpdateLog(std::filesystem::path file = {}) : file_(std::move(file)) {}

    void set_file(std::filesystem::path file) { file_ = std::move(file); }
    const std::filesystem::path& file() const { return file_; }

    // Nothing while no file is set. The event must not hold a line break.
    void write(std::string_view event) const;

private:
    std::filesystem::path file_;
};
