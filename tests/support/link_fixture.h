// link_fixture.h - ScriptedLinkRig, a LinkState whose serial path is a ScriptedTransport in virtual time, with the
// recording reporter, and small builders of byte strings for golden frames.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "link/link.h"
#include "platform/program_settings.h"
#include "support/fake_clock.h"
#include "support/recording_reporter.h"
#include "support/scripted_transport.h"

using Bytes = std::vector<std::uint8_t>;

inline Bytes zeros(std::size_t n) { return Bytes(n, 0); }
inline Bytes repeated(std::uint8_t byte, std::size_t n) { return Bytes(n, byte); }

// Concatenates byte strings: cat({0x19, 0x01}, zeros(62), {0x0A}).
inline Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes counting_bytes(std::size_t n)
{
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return out;
}

// The keys of the golden S-frames and direct LAN blocks.
inline const LinkKey golden_link_key = {'0', '1', '2', '3', '4', '5', '6', '7',
                                        '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
// Installs the second key of the golden frames while alive.
class GoldenSecondKey {
public:
    GoldenSecondKey() : previous_(program_settings())
    {
        ProgramSettings settings = previous_;
        settings.cipher_second_key = "zo5k -n#";
        install_program_settings(settings);
    }
    ~GoldenSecondKey() { install_program_settings(previous_); }

private:
    ProgramSettings previous_;
};

// One link with its scripted port, clock and reporter; a table test makes one per row.
struct ScriptedLinkRig {
    ScriptedLinkRig()
    {
        link.serial_stand_in.fill(port);
        link.set_key_source([] { return golden_link_key; });
    }

    // Moves the scripted transport from the serial path into a TCP slot (client or server).
    void use_tcp(bool client)
    {
        link.serial_stand_in.clear();
        (client ? link.bridge_client_connection : link.bridge_server_connection).fill(port);
        (client ? link.remote_link_client : link.remote_link_server) = true;
    }

    GoldenSecondKey second_key;
    FakeClock clock;
    RecordingReporter reporter;
    LinkState link;
    std::shared_ptr<ScriptedTransport> port = std::make_shared<ScriptedTransport>(clock);
};
