// window_editor_routines.h - the editor routines the panel link calls, on the main window: the
// counts, the keypad shown and the display names come from the module rules, the module tree
// and the detection from the module page. Installed by MainWindow::FormCreate while the window
// lives. Window thread only.
#pragma once
#include "panel/editor_routines.h"

class MainWindow;

class WindowEditorRoutines final : public EditorRoutines {
public:
    explicit WindowEditorRoutines(MainWindow& window) : window_(window) {}

    int input_count() const override;
    int output_count() const override;
    int current_keypad() const override;
    std::string input_display_name(int input) override;
    std::string output_display_name(int output) override;
    void pick_detected_modules() override;
    void rebuild_module_tree() override;
    void update_io_totals() override;

private:
    MainWindow& window_;
};
