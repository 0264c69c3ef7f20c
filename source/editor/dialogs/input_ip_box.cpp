// input_ip_box.cpp - the address dialog of the LAN mode.
#include "editor/dialogs/input_ip_box.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// This is the longest dotted IPv4 text. The edit's max length stops typing beyond it, but the
// text's format is not checked here.
constexpr int address_length = 15;   // "255.255.255.255"
constexpr int icon_size = 32;
}

InputIpBox::InputIpBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("input_ip_box"));
    // The title and instruction are fixed strings, not translated text keys.
    setWindowTitle(QStringLiteral("Adres IP"));
    setModal(true);
    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("input_ip_box_icon"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(icon_size, icon_size));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* right = new QVBoxLayout;
    instruction = new QLabel(QStringLiteral("Proszę wprowdzić adres IP centrali"), this);
    instruction->setObjectName(QStringLiteral("input_ip_box_instruction"));
    right->addWidget(instruction);
    address = new QLineEdit(this);
    address->setObjectName(QStringLiteral("input_ip_box_address"));
    address->setMaxLength(address_length);
    // The buddy lets a mnemonic in the label move focus to the edit.
    instruction->setBuddy(address);
    right->addWidget(address);
    row->addLayout(right, 1);
    column->addLayout(row);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("input_ip_box_buttons"));
    // OK accepts and Cancel rejects; ask_panel_address tests exec's result against Accepted.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

std::optional<std::string> InputIpBox::ask_panel_address(const std::string& typed)
{
    // The caller's text is prefilled and selected, so typing replaces it while the arrow keys
    // allow editing it.
    address->setText(QString::fromStdString(typed));
    address->selectAll();
    address->setFocus();
    // Cancel, Escape or closing the window gives nullopt. Accepting with an empty edit gives an
    // empty string, not nullopt.
    if (exec() != QDialog::Accepted) return std::nullopt;
    // The text is returned as typed, converted to UTF-8, with no trimming or validation.
    return address->text().toStdString();
}
