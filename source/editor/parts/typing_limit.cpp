// typing_limit.cpp - the typing rule of one-line edits with longer loaded texts.
#include "editor/parts/typing_limit.h"

#include <QLineEdit>
#include <QSignalBlocker>

TypingLimit::TypingLimit(QLineEdit* edit, int limit) : QValidator(edit), limit_(limit)
{
    // Each text change records its length, so the next validate compares against the text as it
    // was before the user's edit.
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { shown_ = text.size(); });
}

QValidator::State TypingLimit::validate(QString& input, int&) const
{
    // With a limit of 10 and a loaded text of 15, shortening it to 14 is accepted, while typing it
    // to 16 is refused.
    return input.size() <= limit_ || input.size() <= shown_ ? Acceptable : Invalid;
}

void TypingLimit::show(QLineEdit* edit, const QString& text)
{
    const QSignalBlocker blocker(edit);
    edit->setText(text);
    // Only an edit whose validator is a TypingLimit has its length updated; shown_ is mutable,
    // which lets the const validator be changed.
    if (const auto* limit = dynamic_cast<const TypingLimit*>(edit->validator())) limit->shown_ = text.size();
}
