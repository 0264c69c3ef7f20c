// recording_editor_routines.h - EditorRoutines with counts and a keypad a test sets, display
// names "I<n+1>" and "O<n+1>", and a list of the routines run, in order
// ("pick_detected_modules", "rebuild_module_tree", "update_io_totals", "show_config").
// Installs itself while alive. Thread-safe.
#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "panel/editor_routines.h"
#include "support/numbered_name.h"

class RecordingEditorRoutines final : public EditorRoutines {
public:
    RecordingEditorRoutines();
    ~RecordingEditorRoutines() override;
    RecordingEditorRoutines(const RecordingEditorRoutines&) = delete;
    RecordingEditorRoutines& operator=(const RecordingEditorRoutines&) = delete;

    int input_count() const override { return inputs.load(); }
    int output_count() const override { return outputs.load(); }
    int current_keypad() const override { return keypad.load(); }
    std::string input_display_name(int input) override { return numbered("I", input + 1); }
    std::string output_display_name(int output) override { return numbered("O", output + 1); }
    void pick_detected_modules() override { record("pick_detected_modules"); }
    void rebuild_module_tree() override { record("rebuild_module_tree"); }
    void update_io_totals() override { record("update_io_totals"); }
    void show_config() override { record("show_config"); }

    std::vector<std::string> calls() const;

    std::atomic<int> inputs{8};
    std::atomic<int> outputs{32};
    std::atomic<int> keypad{0};

private:
    void record(std::string call);

    mutable std::mutex lock_;
    std::vector<std::string> calls_;
};
