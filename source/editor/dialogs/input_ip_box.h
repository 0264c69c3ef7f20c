// input_ip_box.h - the dialog that asks for the panel's LAN address when the discovery found no
// panel: title "Adres IP", the instruction with an information icon, one edit of at most 15
// characters, OK and Cancel. Its texts are the system's own and stay as they are in every
// language. Made once with the main window and installed as the AddressPrompt. Window thread.
#pragma once
#include <QDialog>

#include "remote/address_prompt.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;

class InputIpBox final : public QDialog, public AddressPrompt {
    Q_OBJECT
public:
    explicit InputIpBox(QWidget* parent);

    // Modal; `typed` stands in the edit, selected.
    std::optional<std::string> ask_panel_address(const std::string& typed) override;

    QLabel* icon = nullptr;
    QLabel* instruction = nullptr;
    QLineEdit* address = nullptr;
    QDialogButtonBox* buttons = nullptr;
};
