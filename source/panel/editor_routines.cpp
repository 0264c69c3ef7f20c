// editor_routines.cpp - the installed editor routines, or the defaults that do nothing.
#include "panel/editor_routines.h"

#include <atomic>

#include "image/config_hooks.h"

namespace {

EditorRoutines defaults;
std::atomic<EditorRoutines*> installed{nullptr};

} // namespace

void EditorRoutines::show_config() { ::show_config(); }

void install_editor_routines(EditorRoutines* routines) { installed.store(routines); }

EditorRoutines& editor_routines()
{
    EditorRoutines* routines = installed.load();
    return routines ? *routines : defaults;
}
