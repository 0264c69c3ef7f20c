// typing_limit.h - a typing rule for one-line edits whose loaded text may be longer than what the
// user may type: the loaded text shows whole and goes back unchanged unless the user edits it.
// Window thread only.
#pragma once
#include <QValidator>

class QLineEdit;

// Limits typing to `limit` characters while a longer text that was loaded stays whole and may
// still be shortened: an edit is refused only when it leaves more than `limit` characters and more
// than the text had before. The edit sees the changed text when it asks, so the length before is
// kept here: from each change the user makes, and from show() for the binders' texts.
// Not setMaxLength, which would cut the loaded text.
class TypingLimit final : public QValidator {
public:
    TypingLimit(QLineEdit* edit, int limit);
    State validate(QString& input, int& position) const override;
    // Sets the text with the edit's signals blocked.
    static void show(QLineEdit* edit, const QString& text);

private:
    int limit_;
    mutable qsizetype shown_ = 0;   // the length before the edit that asks
};
