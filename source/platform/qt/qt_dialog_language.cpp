// qt_dialog_language.cpp - one QTranslator for Qt's own texts, replaced on every language change.
#include "platform/qt/qt_dialog_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "platform/texts.h"

namespace {
// Qt keeps only a pointer to an installed translator, so this owner must keep it alive until it is
// removed.
std::unique_ptr<QTranslator> installed;
}

std::string qt_translation_name(int language)
{
    switch (language) {
    case language_polish: return "qtbase_pl";
    case language_italian: return "qtbase_it";
    case language_german: return "qtbase_de";
    case language_czech: return "qtbase_cs";
    case language_swedish: return "qtbase_sv";
    case language_slovak: return "qtbase_sk";
    // Every other value, English included, gives no name and so no Qt translation.
    default: return {};
    }
}

bool use_qt_dialog_language(int language)
{
    // The old translator is removed first, so a failed load or a switch to English leaves none
    // installed.
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    const std::string name = qt_translation_name(language);
    if (name.empty()) return true;
    auto translator = std::make_unique<QTranslator>();
    // On failure the new translator is destroyed without ever being installed.
    if (!translator->load(QString::fromStdString(name), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}
