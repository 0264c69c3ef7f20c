// script_highlighter.cpp - programview's styler. A block's state is 1 while a comment is open at
// its end, so the next line goes on styling it.
#include "logic/window/script_highlighter.h"

#include "logic/script_tokens.h"
#include "logic/simulator_builtins.h"

namespace {

constexpr int in_comment = 1;

// A name starts with a letter or underscore and goes on with letters, digits or underscores.
bool starts_name(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool inside_name(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

} // namespace

ScriptHighlighter::ScriptHighlighter(QTextDocument* document) : QSyntaxHighlighter(document)
{
    keyword_.setForeground(QColor(0x00, 0x00, 0x99));
    keyword_.setFontWeight(QFont::Bold);
    builtin_.setForeground(QColor(0x80, 0x00, 0x80));
    number_.setForeground(QColor(0x00, 0x66, 0x66));
    string_.setForeground(QColor(0xA0, 0x20, 0x00));
    comment_.setForeground(QColor(0x60, 0x70, 0x60));
    comment_.setFontItalic(true);
}

ScriptHighlighter::Word ScriptHighlighter::word_kind(const QString& word)
{
    // The word is lower-cased before the lookup, so it matches whatever case it is written in.
    const std::string name = word.toLower().toStdString();
    if (find_keyword(name) != ScriptKeyword::none) return Word::keyword;
    if (find_builtin(name)) return Word::builtin;
    return Word::plain;
}

void ScriptHighlighter::highlightBlock(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    // The state is reset first, so a line that no longer ends inside a comment stops passing the
    // comment on.
    setCurrentBlockState(0);
    if (previousBlockState() == in_comment) {
        const qsizetype end = text.indexOf(QLatin1String("*/"));
        if (end < 0) {
            setFormat(0, static_cast<int>(n), comment_);
            setCurrentBlockState(in_comment);
            return;
        }
        setFormat(0, static_cast<int>(end + 2), comment_);
        i = end + 2;
    }
    while (i < n) {
        const QChar c = text[i];
        if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0) {
                setFormat(static_cast<int>(i), static_cast<int>(n - i), comment_);
                setCurrentBlockState(in_comment);
                return;
            }
            setFormat(static_cast<int>(i), static_cast<int>(end + 2 - i), comment_);
            i = end + 2;
        } else if (c == QLatin1Char('"')) {
            qsizetype end = text.indexOf(QLatin1Char('"'), i + 1);
            // A string runs to the next double quote, or to the end of the line when there is
            // none.
            end = end < 0 ? n : end + 1;
            setFormat(static_cast<int>(i), static_cast<int>(end - i), string_);
            i = end;
        } else if (c.isDigit()) {
            // A number goes on over letters and digits, so "12ab" or "0x1F" is styled as one
            // number.
            qsizetype end = i;
            while (end < n && text[end].isLetterOrNumber()) ++end;
            setFormat(static_cast<int>(i), static_cast<int>(end - i), number_);
            i = end;
        } else if (starts_name(c)) {
            qsizetype end = i;
            while (end < n && inside_name(text[end])) ++end;
            switch (word_kind(text.mid(i, end - i))) {
            case Word::keyword: setFormat(static_cast<int>(i), static_cast<int>(end - i), keyword_); break;
            case Word::builtin: setFormat(static_cast<int>(i), static_cast<int>(end - i), builtin_); break;
            case Word::plain: break;
            }
            i = end;
        } else {
            // Any other character is left unstyled.
            ++i;
        }
    }
}
