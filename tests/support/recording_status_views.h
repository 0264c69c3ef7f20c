// recording_status_views.h - StatusViews that record each call by its name, in order
// ("ShowMainStatus", "ShowKeypadStatus 2", "show_input_names 8"), keep a copy of every frame
// they were given, and also write "view: <call>" into an EventJournal when given one. Installs
// itself while alive. Thread-safe.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "panel/status_views.h"

class EventJournal;

class RecordingStatusViews final : public StatusViews {
public:
    explicit RecordingStatusViews(EventJournal* journal = nullptr);
    ~RecordingStatusViews() override;
    RecordingStatusViews(const RecordingStatusViews&) = delete;
    RecordingStatusViews& operator=(const RecordingStatusViews&) = delete;

    void ShowMainStatus(const StatusFrame& frame) override;
    void ShowRadioReceiverStatus(const StatusFrame& frame) override;
    void ShowPowerSupplyStatus(const StatusFrame& frame) override;
    void ShowHubStatus(const StatusFrame& frame) override;
    void ShowCameraStatus(const StatusFrame& frame) override;
    void ShowIoNodes(const StatusFrame& frame) override;
    void ShowKeypadStatus(const StatusFrame& frame, int keypad) override;
    void ShowOutputExpander1(const StatusFrame& frame) override;
    void ShowOutputExpander2(const StatusFrame& frame) override;
    void ShowInputExpander1(const StatusFrame& frame) override;
    void ShowInputExpander2(const StatusFrame& frame) override;
    void ShowModuleVersions(const ModuleTable& stored) override;
    void show_input_names(const std::vector<std::string>& names) override;
    void show_output_names(const std::vector<std::string>& names) override;

    std::vector<std::string> calls() const;
    // The frames given to ShowMainStatus, in order (one per frame shown).
    std::vector<StatusFrame> frames() const;
    // module_table as it stood when each ShowMainStatus ran.
    std::vector<ModuleTable> module_tables() const;
    std::vector<std::string> last_input_names() const;
    std::vector<std::string> last_output_names() const;
    std::size_t count(const std::string& call) const;
    void clear();

private:
    void record(std::string call);

    EventJournal* journal_;
    mutable std::mutex lock_;
    std::vector<std::string> calls_;
    std::vector<StatusFrame> frames_;
    std::vector<ModuleTable> module_tables_;
    std::vector<std::string> input_names_;
    std::vector<std::string> output_names_;
};
