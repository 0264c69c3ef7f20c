// scripted_chooser.h - a file chooser that answers from a script and records every question:
// which dialog, and the name it was shown with. An empty script answers "cancelled".
#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "image/settings_file.h"

class ScriptedChooser final : public SettingsFileChooser {
public:
    struct Question { std::string dialog; std::string current_name; };

    void answer(std::optional<std::string> path) { answers_.push_back(std::move(path)); }
    const std::vector<Question>& questions() const { return questions_; }

    std::optional<std::string> choose_file_to_read(const std::string& current_name) override
    {
        return next("open", current_name);
    }
    std::optional<std::string> choose_file_to_save(const std::string& current_name) override
    {
        return next("save", current_name);
    }

private:
    std::optional<std::string> next(const char* dialog, const std::string& current_name)
    {
        questions_.push_back({dialog, current_name});
        if (answers_.empty()) return std::nullopt;
        auto a = std::move(answers_.front());
        answers_.pop_front();
        return a;
    }

    std::deque<std::optional<std::string>> answers_;
    std::vector<Question> questions_;
};
