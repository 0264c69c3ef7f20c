// panel_reply_fuzz.cpp - libFuzzer entry point: one command of the program's command table,
// built, sent and its reply handled as the communication task does, over a scripted panel link
// in virtual time. The input chooses the link kind, the command (among those that await a reply)
// and its argument; the rest are the panel's replies, each a 16-bit length and its bytes, or a
// failed transfer (length 0xFFFF). A handler that waits longer than the replies last meets an
// empty link, which costs virtual time only.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/panel_rig.h"

namespace {

constexpr std::uint16_t failed_transfer = 0xFFFF;

PanelRig& rig()
{
    static PanelRig r;
    return r;
}

// The commands whose reply is handled.
const std::vector<std::int32_t>& answered_codes()
{
    static const std::vector<std::int32_t> codes = [] {
        std::vector<std::int32_t> out;
        for (std::int32_t code = 0; code <= highest_panel_command; ++code)
            if (panel_command_table().entry(code).handle_reply) out.push_back(code);
        return out;
    }();
    return codes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    install_program_settings(settings_with_shipped_keys());
    (void)rig();
    (void)answered_codes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PanelRig& r = rig();
    r.reset();
    FuzzInput input(data, size);
    set_link_kind(static_cast<LinkKind>(input.u8() % 4));
    const std::int32_t code = answered_codes()[input.u8() % answered_codes().size()];
    const std::int32_t argument = static_cast<std::int8_t>(input.u8());
    const auto request = input.take(command_request_capacity);
    while (!input.empty()) {
        const std::uint16_t length = input.u16();
        if (length == failed_transfer)
            r.link.reply_failure();
        else {
            const auto bytes = input.take(length);
            r.link.reply(Bytes(bytes.begin(), bytes.end()));
        }
    }
    r.run(code, argument, request);
    set_link_kind(LinkKind::cable);
    return 0;
}
