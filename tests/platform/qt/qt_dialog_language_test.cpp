// Qt's standard buttons follow the program's language where the system has Qt's translation.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>

#include "platform/qt/qt_dialog_language.h"
#include "platform/texts.h"

namespace {

QString yes_button_text()
{
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No);
    return box.button(QDialogButtonBox::Yes)->text();
}

// Debian's Slovak file has the file dialog's texts but not the standard buttons; Swedish has none.
TEST(QtDialogLanguage, ButtonsAndTheFileDialogFollowEachLanguageWhereQtHasTheirTexts)
{
    struct Case { int language; bool found; const char* yes; const char* look_in; };
    const Case cases[] = {
        {language_polish, true, "&Tak", "Szukaj w:"},   {language_english, true, "&Yes", "Look in:"},
        {language_italian, true, "&Sì", "Cerca in:"},   {language_german, true, "&Ja", "Suchen in:"},
        {language_czech, true, "&Ano", "Hledat v:"},    {language_swedish, false, "&Yes", "Look in:"},
        {language_slovak, true, "&Yes", "Hľadať v:"},   {language_polish, true, "&Tak", "Szukaj w:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(use_qt_dialog_language(c.language), c.found);
        EXPECT_EQ(yes_button_text(), QString::fromUtf8(c.yes));
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QString::fromUtf8(c.look_in));
    }
    use_qt_dialog_language(language_english);
    EXPECT_EQ(yes_button_text(), QStringLiteral("&Yes"));
}

} // namespace
