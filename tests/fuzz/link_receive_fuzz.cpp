// link_receive_fuzz.cpp - libFuzzer entry point: link_receive (xmodem_receive on the cable and
// the direct LAN link, frame_receive on a bridge or server link) over a scripted transport whose
// arriving bytes are the input, in virtual time, so that a silent peer costs nothing. The first
// byte chooses the link kind, the next two the receive buffer's size.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "link/link.h"
#include "platform/program_settings.h"
#include "support/fake_clock.h"
#include "support/scripted_transport.h"

namespace {

const LinkKey fuzz_link_key = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ProgramSettings settings;
    settings.cipher_second_key = "zo5k -n#";
    install_program_settings(settings);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::uint8_t mode = input.u8();
    std::vector<std::uint8_t> buffer(input.u16());

    FakeClock clock;
    auto port = std::make_shared<ScriptedTransport>(clock);
    port->arrive(input.rest());
    LinkState link([] { return fuzz_link_key; });
    link.set_stop_query([] { return false; });
    switch (mode % 4) {
    case 0: link.serial_stand_in.fill(port); break;
    case 1: link.direct_lan = link.remote_link_client = true; link.bridge_client_connection.fill(port); break;
    case 2: link.remote_link_client = true; link.bridge_client_connection.fill(port); break;
    default: link.remote_link_server = true; link.bridge_server_connection.fill(port); break;
    }
    (void)link_receive(link, buffer);
    return 0;
}
