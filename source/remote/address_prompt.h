// address_prompt.h - the dialog input_ip_box that asks for the panel's LAN address when no
// panel answered the discovery, as one interface: the main window installs its dialog, tests a
// scripted answer. Window thread only.
#pragma once
#include <optional>
#include <string>

class AddressPrompt {
public:
    virtual ~AddressPrompt() = default;
    // Title "Adres IP", the instruction, an information icon, one edit of at most 15 characters
    // holding `typed`, OK and Cancel. The text on OK; nothing on Cancel.
    virtual std::optional<std::string> ask_panel_address(const std::string& typed) = 0;
};

// With none installed every question is cancelled.
void install_address_prompt(AddressPrompt* prompt);
AddressPrompt& address_prompt();
