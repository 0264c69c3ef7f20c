// qt_status_views.h - the live views on Qt widgets: the controls of the main window's page
// "Podgląd Online", the module grids and the grids of LiveInputsWindow and Twinouts. The rules come from
// status_view_rules.h; this class only puts their results into the controls, found by object
// name under the main window. Window thread only; nothing here blocks or waits.
#pragma once
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "panel/status_view_rules.h"
#include "views/live_grid.h"
#include "panel/status_views.h"
#include "settings/wireless_hub_view.h"

class QTableWidget;
class QWidget;

class QtStatusViews final : public StatusViews {
public:
    // `main_window` holds the page's controls and the module grids.
    explicit QtStatusViews(QWidget* main_window);

    // The grids of LiveInputsWindow and LiveOutputsWindow, made after the main window; nullptr when they go.
    void set_input_grid(LiveIoGrid* grid) { inputs_ = grid; }
    void set_output_grid(LiveIoGrid* grid) { outputs_ = grid; }
    // The wireless hub's page; it outlives these views or is taken away first.
    void set_hub_view(WirelessHubView* view) { hub_ = view; }

    void ShowMainStatus(const StatusFrame& frame) override;
    void ShowRadioReceiverStatus(const StatusFrame& frame) override;
    void ShowPowerSupplyStatus(const StatusFrame& frame) override;
    void ShowHubStatus(const StatusFrame& frame) override;
    void ShowCameraStatus(const StatusFrame& frame) override;
    // Forwarded to the I/O-node sheet that the main window installed (settings/io_nodes.h).
    void ShowIoNodes(const StatusFrame& frame) override;
    void ShowKeypadStatus(const StatusFrame& frame, int keypad) override;
    void ShowOutputExpander1(const StatusFrame& frame) override;
    void ShowOutputExpander2(const StatusFrame& frame) override;
    void ShowInputExpander1(const StatusFrame& frame) override;
    void ShowInputExpander2(const StatusFrame& frame) override;
    void ShowModuleVersions(const ModuleTable& stored) override;
    void show_input_names(const std::vector<std::string>& names) override;
    void show_output_names(const std::vector<std::string>& names) override;

private:
    template <class T>
    T* control(const char* name) const;
    // Found by name once and kept while it lives; module sheets may take the grids over later.
    QTableWidget* grid(std::string_view name) const;

    void show_inputs(const StatusFrame& frame);
    void show_outputs(std::uint32_t outputs);
    void show_online_status(const StatusFrame& frame);
    void append_net_monitor_line(const std::string& line);
    void follow_service_mode(bool service_mode);
    void show_zones(const MainStatus& status);
    void show_trouble_lists(const StatusFrame& frame);
    void put(const GridTexts& cells);

    QPointer<QWidget> main_window_;
    mutable std::map<std::string, QPointer<QTableWidget>, std::less<>> grids_;
    QPointer<LiveIoGrid> inputs_;
    QPointer<LiveIoGrid> outputs_;
    WirelessHubView* hub_ = nullptr;
    std::uint32_t previous_outputs_ = 0;   // the output states last drawn
    bool outputs_drawn_ = false;           // false until the first frame drew every output
    std::optional<RadioResultTexts> radio_results_;   // fetched on the radio receiver's first frame
};
