// scripted_address_prompt.h - answers the address dialog in order (a text for OK, nothing for
// Cancel; Cancel once the answers run out) and records what the dialog showed each time.
// Installs itself while alive, the previous prompt back after. Window thread.
#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "remote/address_prompt.h"

class ScriptedAddressPrompt final : public AddressPrompt {
public:
    explicit ScriptedAddressPrompt(std::vector<std::optional<std::string>> answers = {})
        : answers_(answers.begin(), answers.end()), previous_(&address_prompt())
    {
        install_address_prompt(this);
    }
    ~ScriptedAddressPrompt() override { install_address_prompt(previous_); }
    ScriptedAddressPrompt(const ScriptedAddressPrompt&) = delete;
    ScriptedAddressPrompt& operator=(const ScriptedAddressPrompt&) = delete;

    std::optional<std::string> ask_panel_address(const std::string& typed) override
    {
        shown_.push_back(typed);
        if (answers_.empty()) return std::nullopt;
        std::optional<std::string> answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    // What the edit held each time the dialog opened.
    const std::vector<std::string>& shown() const { return shown_; }

private:
    std::deque<std::optional<std::string>> answers_;
    std::vector<std::string> shown_;
    AddressPrompt* previous_;
};
