// integer_box.cpp - the ibox question.
#include "logic/window/integer_box.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

#include "views/control_texts.h"

namespace {
constexpr int prompt_width = 320;
}

// The widgets are built once here; ask only refills the prompt and the value, so one box serves
// every question of a run.
IntegerBox::IntegerBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("integerbox"));
    set_text_key(this, QStringLiteral("Tokno.integerbox"));
    // Neither End nor the close can be chosen while the script waits for its number.
    setWindowModality(Qt::ApplicationModal);
    auto* column = new QVBoxLayout(this);
    prompt = new QLabel(this);
    prompt->setObjectName(QStringLiteral("integerprompt"));
    prompt->setTextFormat(Qt::PlainText);   // the script's text
    prompt->setWordWrap(true);
    prompt->setMinimumWidth(prompt_width);
    column->addWidget(prompt);
    value = new QSpinBox(this);
    value->setObjectName(QStringLiteral("integervalue"));
    // The full 32-bit range means setValue never clamps a default the script passes, and every
    // value returned fits the result type.
    value->setRange(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    column->addWidget(value);

    auto* buttons = new QDialogButtonBox(this);
    accept_button = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    accept_button->setObjectName(QStringLiteral("integerbox_accept"));
    set_text_key(accept_button, QStringLiteral("Tokno.dialog.accept"));
    reject_button = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    reject_button->setObjectName(QStringLiteral("integerbox_reject"));
    set_text_key(reject_button, QStringLiteral("Tokno.dialog.reject"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

std::int32_t IntegerBox::ask(const QString& text, std::int32_t default_value)
{
    prompt->setText(text);
    value->setValue(default_value);
    // The default is selected so that typing replaces it.
    value->selectAll();
    value->setFocus();
    // exec runs a nested event loop on the window thread until the box closes; Cancel, Escape or
    // closing the window all return the default unchanged.
    if (exec() != QDialog::Accepted) return default_value;
    // Commits text still being edited, so digits typed and then accepted with Enter are returned
    // rather than the previous value.
    value->interpretText();
    return value->value();
}
