// qt_dialog_language.h - Qt's own texts (the file dialog, the standard buttons of a question) in
// the program's language, from the translations that Qt installs beside itself. Window thread only.
#pragma once
#include <string>

// The name of Qt's translation for one of the program's languages ("qtbase_de"); empty for
// English, which Qt speaks without one.
std::string qt_translation_name(int language);

// Replaces the Qt translation in use by the one of `language`. Returns false when the system has
// none for it (Qt then speaks English); the program's own texts are not touched.
bool use_qt_dialog_language(int language);
