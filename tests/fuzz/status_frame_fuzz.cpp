// status_frame_fuzz.cpp - libFuzzer entry point: one status frame shown as the communication
// task shows it (show_status_frame on the window thread), with views that run every rule the
// live views run on their copy of the frame: texts by row, pictures, zones, the trouble lists,
// the module grids and versions, the I/O-node view and its cell rules; then the network-monitor
// report that may follow the frame.
// The input is the 1100 frame bytes, a flag byte (adopt the module block, analog scaling), the
// stored module table and the report with its length.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/panel_rig.h"
#include "panel/net_monitor_text.h"
#include "panel/status_frame.h"
#include "panel/status_texts.h"
#include "panel/status_view_rules.h"
#include "panel/status_views.h"
#include "settings/io_nodes.h"
#include "settings/wireless_hub_view.h"

namespace {

// The views of the program without their controls: each runs the rules of its view.
class RuleViews final : public StatusViews {
public:
    bool analog_scaling = false;

    void ShowMainStatus(const StatusFrame& frame) override
    {
        const MainStatus status = frame.main_status();
        for (int input = -1; input <= frame_input_count; ++input) (void)input_picture(status, input);
        for (int input = -1; input <= frame_input_count; ++input) (void)line_value_text(frame.input_line_value(input));
        (void)outputs_to_draw(status.outputs(), previous_outputs_, drawn_);
        previous_outputs_ = status.outputs();
        drawn_ = true;
        (void)online_status_view(frame, analog_scaling);
        (void)zone_views(status);
        for (int sensor = -1; sensor <= frame_temperature_count; ++sensor) (void)status.temperature(sensor);
        (void)service_slider_position(service_count_, status.service_mode());
        (void)rebuild_status_lists(frame, module_table);
    }
    void ShowRadioReceiverStatus(const StatusFrame& frame) override
    {
        (void)radio_receiver_view(frame, module_table, results_, row0_);
    }
    void ShowPowerSupplyStatus(const StatusFrame& frame) override { (void)power_supply_texts(frame, module_table); }
    void ShowHubStatus(const StatusFrame& frame) override
    {
        hub_.hub_poll_count = hub_blocks_ignored;   // every block is taken
        (void)hub_status_update(hub_, frame.hub_status(), module_table, hub_lines_);
    }
    void ShowCameraStatus(const StatusFrame& frame) override { (void)camera_texts(frame, module_table); }
    void ShowIoNodes(const StatusFrame& frame) override
    {
        (void)show_io_nodes(frame);
        for (int row = -1; row <= io_node_count + 1; ++row)
            for (int column = -1; column <= 10; ++column) {
                (void)io_node_cell_colour(column, row);
                (void)io_node_cell_editable(column, row);
                (void)io_node_cell_fixed(column, row);
                (void)io_gateway_cell_colour(column, row);
            }
    }
    void ShowKeypadStatus(const StatusFrame& frame, int keypad) override
    {
        for (int k = 0; k <= 5; ++k) (void)keypad_status_texts(frame, module_table, k);
        (void)keypad_status_texts(frame, module_table, keypad);
    }
    void ShowOutputExpander1(const StatusFrame&) override { expander(slot_output_expander_1); }
    void ShowOutputExpander2(const StatusFrame&) override { expander(slot_output_expander_2); }
    void ShowInputExpander1(const StatusFrame&) override { expander(slot_input_expander_1); }
    void ShowInputExpander2(const StatusFrame&) override { expander(slot_input_expander_2); }
    void ShowModuleVersions(const ModuleTable& stored) override { (void)module_version_texts(stored); }
    void show_input_names(const std::vector<std::string>&) override {}
    void show_output_names(const std::vector<std::string>&) override {}

private:
    void expander(int slot)
    {
        (void)expander_grid(slot);
        (void)expander_texts(module_table, slot);
        (void)expander_fault_texts(module_entry(module_table, slot));
    }
    std::uint32_t previous_outputs_ = 0;
    bool drawn_ = false;
    int service_count_ = 0;
    RadioResultTexts results_ = fetch_radio_result_texts();
    WirelessHubState hub_;
    const std::array<bool, hub_sensor_count> hub_lines_ = {true, true, true, true, true, true, true, true,
                                                           false, false, false, false, false, false, false, false};
    std::string row0_;
};

struct Rig {
    PanelRig panel;
    RuleViews views;
};

Rig& rig()
{
    static Rig r;
    return r;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    install_program_settings(settings_with_shipped_keys());
    create_status_lists();
    install_status_views(&rig().views);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Rig& r = rig();
    r.panel.reset();
    FuzzInput input(data, size);
    StatusFrame frame;
    const auto bytes = input.take(status_frame_size);
    std::copy(bytes.begin(), bytes.end(), frame.bytes.begin());
    const std::uint8_t flags = input.u8();
    frame.adopt_module_block = (flags & 1) != 0;
    r.views.analog_scaling = (flags & 2) != 0;
    const auto stored = input.take(sizeof stored_module_table);
    std::memcpy(&stored_module_table, stored.data(), stored.size());

    r.panel.task.show_status_frame(frame);
    r.panel.task.ShowModuleVersions();
    r.panel.task.ShowInputNames();
    r.panel.task.ApplyDeviceList();

    const std::size_t length = input.u16();
    const auto report = input.take(net_monitor_capacity);
    (void)format_net_monitor_text(report, std::min(length, report.size()));
    return 0;
}
