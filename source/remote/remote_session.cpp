// remote_session.cpp - the button's modes: start, close and their waits.
#include "remote/remote_session.h"

#include "image/section_structures.h"
#include "image/text_field.h"
#include "link/link_kind.h"
#include "link/link_state.h"
#include "panel/comm_window.h"
#include "platform/program_settings.h"
#include "platform/report.h"
#include "platform/texts.h"
#include "remote/bridge_client.h"
#include "remote/bridge_server.h"
#include "remote/lan_discovery.h"
#include "remote/operator_thread.h"
#include "remote/remote_connector.h"
#include "remote/remote_window.h"

namespace {

// A click whose identity is shorter is refused at step 1, so the 16-character copy in
// `start_operator_thread` stays inside the string.
constexpr std::size_t identity_characters = 16;
// A longer TCP key is cut to 16 characters; a shorter one is kept whole.
constexpr std::size_t tcp_key_characters = 16;

// The program's bridge_client; without one (before start-up step 10) every attempt is refused.
class ProgramConnector final : public RemoteConnector {
public:
    BridgeResult connect(const std::string& host, int port, const BridgeIdentifier& identifier) override
    {
        return bridge_client ? bridge_connect(*bridge_client, host, port, identifier) : BridgeResult::connection_refuse;
    }
    bool connected() override { return bridge_client && bridge_client_connected(*bridge_client); }
    void disconnect() override
    {
        if (bridge_client) bridge_client_disconnect(*bridge_client);
    }
    void purge() override
    {
        if (bridge_client) bridge_client_purge(*bridge_client);
    }
};

ProgramConnector program_connector;
// Null means `program_connector`; installing null returns to it.
RemoteConnector* installed_connector = nullptr;

// True for the whole of `close_client_mode`, so a click during its message waits is ignored.
bool closing = false;
// True while `discover_panel` runs; it processes window messages, and clicks meanwhile are
// ignored.
bool discovering = false;
// Set by `stop_remote_session_for_exit` and cleared only by `reset_remote_session`; while set,
// clicks are ignored and a LAN search is cancelled.
bool ending = false;

std::uint32_t ms(std::chrono::milliseconds d) { return static_cast<std::uint32_t>(d.count()); }

// Without a client, the settings come from `read_remote_settings` with an empty argument.
RemoteSettings settings_of_client()
{
    return bridge_client ? bridge_client->settings() : read_remote_settings({});
}

void show_idle()
{
    remote_window().set_remote_button_image(remote_image_idle);
    remote_window().set_cable_button_enabled(true);
    remote_window().set_mode_choice_enabled(true);
}

bool client_link_active()
{
    // Any one of the three makes the click close the client mode instead of starting one.
    return operator_running || remote_connector().connected() || link_state().remote_link_client;
}

void start_operator_thread(bool lan, const RemoteClick& click, const std::string& host, int port)
{
    // This also stops and joins a thread that has cleared `operator_running` but not yet ended.
    wait_for_operator_thread();   // an ended one is joined and let go first
    OperatorRequest request;
    request.direct_lan = lan;
    std::copy_n(click.board_identity.begin(), identity_characters, request.identifier.begin());
    if (!lan) request.service_code = click.service_code;
    request.host = host;
    request.port = port;
    request.timings = remote_timings();
    // A LAN host is set only in LAN mode; bridge mode clears it.
    if (bridge_client) bridge_client->set_lan_host(lan ? host : std::string());
    operator_running = true;   // before the thread starts; only the thread clears it
    operator_thread = std::make_unique<OperatorThread>(request, remote_connector());
    remote_window().set_cable_button_enabled(false);
    operator_thread->start();
}

void start_bridge_mode(const RemoteClick& click)
{
    const RemoteSettings settings = settings_of_client();
    start_operator_thread(false, click, settings.bridge_service_host, settings.bridge_service_port);
}

void start_lan_mode(const RemoteClick& click)
{
    const RemoteSettings settings = settings_of_client();
    remote_window().set_cable_button_enabled(false);
    discovering = true;
    const DiscoveryEndpoints endpoints{settings.discovery_address, settings.discovery_port,
                                       settings.discovery_reply_address, settings.discovery_reply_port};
    const std::string host = discover_panel(click.board_identity.substr(0, identity_characters), endpoints,
                                            remote_timings(), [] { return ending; });
    discovering = false;
    if (ending) return;
    if (host.empty()) {
        show_idle();
        return;
    }
    start_operator_thread(true, click, host, settings.lan_module_port);
}

// The close of a client mode: the thread first, then the link it made. An attempt in hand is
// ended by closing its socket, so the close takes a moment, not the attempt's time-outs.
void close_client_mode()
{
    closing = true;
    // The status notice is shown only while the thread is still trying; a running task gets the
    // message window below instead.
    if (operator_running && !remote_mode) set_status(text("IDS_747"));
    wait_for_operator_thread();   // the thread links nothing now
    if (remote_mode) {
        const RemoteTimings& t = remote_timings();
        show_message(text("IDS_748"), text("IDS_747"), false);
        wait_with_messages(ms(t.close_wait_before_stop));
        // The task is ended before the connector disconnects, with a pause on each side of the
        // stop.
        remote_window().end_remote_task();
        wait_with_messages(ms(t.close_wait_after_stop));
        remote_connector().disconnect();
        show_message(text("IDS_381"), text("IDS_766"), true);
        remote_window().hide_remote_indicators();
    } else {
        remote_connector().disconnect();
    }
    set_link_kind(LinkKind::cable);
    comm_window().hide_progress();   // also the bar of a transfer that the stop cut short
    if (bridge_client) bridge_client->set_lan_host({});
    show_idle();
    closing = false;
}

RemoteUse use_of_mode(int mode)
{
    if (mode == mode_listen) return RemoteUse::listen;
    if (mode == mode_lan_module) return RemoteUse::lan_module;
    // Every mode other than listen and LAN module counts as the bridge service.
    return RemoteUse::bridge_service;
}

// A mode one of whose own [Remote] entries is unusable does not start; the message names the
// entry, so the fault is not taken for the service's or the panel's. True: refused.
bool refuse_unusable_settings(int mode)
{
    const RemoteSettings settings = settings_of_client();
    const std::optional<std::string> key = first_unusable_key(settings, use_of_mode(mode));
    if (!key) return false;
    error_beep();
    show_message(text("IDS_748"), unusable_remote_key_text(settings, *key), false);
    return true;
}

} // namespace

void install_remote_connector(RemoteConnector* connector) { installed_connector = connector; }

RemoteConnector& remote_connector() { return installed_connector ? *installed_connector : program_connector; }

bool remote_session_busy() { return closing || discovering || bridge_listen_stop_in_progress(); }

int remote_mode_in_use(int chosen)
{
    if (bridge_server_listening() || link_state().remote_link_server) return mode_listen;
    // A thread still running decides the mode, not the choice: with bridge chosen while a LAN
    // thread runs, the LAN mode is returned and the click closes it.
    if (operator_running || (operator_thread && !operator_thread->ended()))
        return operator_thread && operator_thread->direct_lan() ? mode_lan_module : mode_bridge;
    if (link_state().remote_link_client || remote_connector().connected())
        return link_state().direct_lan ? mode_lan_module : mode_bridge;
    return chosen;
}

void remote_connect_click(const RemoteClick& click)
{
    if (remote_session_busy() || ending) return;
    if (click.board_identity.size() < identity_characters) {                            // step 1
        error_beep();
        show_message(text("IDS_748"), text("IDS_749"), false);
        return;
    }
    const int mode = remote_mode_in_use(click.chosen_mode);
    // Settings are checked only when a mode starts, so a stop or close is never refused for an
    // unusable entry.
    const bool starting = mode == mode_listen ? !bridge_server_listening() : !client_link_active();
    if (starting && refuse_unusable_settings(mode)) return;

    remote_window().set_remote_button_image(remote_image_busy);                          // step 2
    text_to_field(click.tcp_key.substr(0, std::min(click.tcp_key.size(), tcp_key_characters)), comm_settings.tcp_key);
    remote_window().set_mode_choice_enabled(false);

    if (mode == mode_listen) {                                                           // step 3
        // In listen mode the click toggles the server.
        if (bridge_server_listening())
            bridge_listen_stop();
        else
            bridge_listen_start(click.tcp_port);
        return;
    }
    if (client_link_active()) {
        close_client_mode();
        return;
    }
    if (mode == mode_lan_module)
        start_lan_mode(click);
    else
        start_bridge_mode(click);
}

void close_given_up_client_link()
{
    // Only a client link still present is closed, and only when no close, search or listen stop is
    // under way.
    if (remote_session_busy() || !link_state().remote_link_client) return;
    close_client_mode();
}

void stop_remote_session_for_exit()
{
    // Set before the wait, so clicks and any LAN search see it while the thread is being stopped.
    ending = true;
    wait_for_operator_thread();
}

void reset_remote_session()
{
    ending = false;
    closing = false;
    discovering = false;
}
