// script_highlighter.h - the syntax styler of programview: keywords of the script language,
// builtin names, numbers, strings and /* */ comments, which may span lines. Window thread only.
#pragma once
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class ScriptHighlighter final : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit ScriptHighlighter(QTextDocument* document);

    // What a word is styled as; names are matched without case, as the interpreter reads them.
    enum class Word { plain, keyword, builtin };
    static Word word_kind(const QString& word);

protected:
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat keyword_;
    QTextCharFormat builtin_;
    QTextCharFormat number_;
    QTextCharFormat string_;
    QTextCharFormat comment_;
};
