// script_highlighter_test.cpp - programview's styler: keywords and builtin names whatever their
// case, numbers, strings, and a comment that goes on over the next lines.
#include "logic/window/script_highlighter.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// The colour the styler gave to character `at` of line `line`, or none.
QColor colour_at(const QTextDocument& document, int line, int at)
{
    const QTextBlock block = document.findBlockByNumber(line);
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        if (at >= range.start && at < range.start + range.length) return range.format.foreground().color();
    return {};
}

} // namespace

TEST(ScriptHighlighter, StylesWordsNumbersStringsAndCommentsOverLines)
{
    QTextDocument document;
    ScriptHighlighter styler(&document);
    document.setPlainText(QStringLiteral("int n; WHILE(1){ Seto(12,n); }\n/* a comment\nstill */ print(\"x /* y\");\nnx=2;"));
    styler.rehighlight();
    const QColor keyword = colour_at(document, 0, 0);
    const QColor builtin = colour_at(document, 0, 17);
    const QColor number = colour_at(document, 0, 22);
    const QColor comment = colour_at(document, 1, 5);
    EXPECT_TRUE(keyword.isValid());
    EXPECT_EQ(colour_at(document, 0, 7), keyword);    // "WHILE": names are read without case
    EXPECT_TRUE(builtin.isValid());
    EXPECT_NE(builtin, keyword);
    EXPECT_TRUE(number.isValid());
    EXPECT_FALSE(colour_at(document, 0, 4).isValid());   // "n" is plain
    EXPECT_TRUE(comment.isValid());
    EXPECT_EQ(colour_at(document, 2, 2), comment);    // the comment goes on
    EXPECT_EQ(colour_at(document, 2, 9), builtin);    // and ends before print
    const QColor string = colour_at(document, 2, 16);
    EXPECT_TRUE(string.isValid());
    EXPECT_NE(string, comment);                       // "/*" inside a string opens nothing
    EXPECT_FALSE(colour_at(document, 3, 0).isValid());
    EXPECT_EQ(ScriptHighlighter::word_kind(QStringLiteral("gbenv")), ScriptHighlighter::Word::builtin);
    EXPECT_EQ(ScriptHighlighter::word_kind(QStringLiteral("else")), ScriptHighlighter::Word::keyword);
    EXPECT_EQ(ScriptHighlighter::word_kind(QStringLiteral("main")), ScriptHighlighter::Word::plain);
}
