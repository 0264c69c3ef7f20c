// event_log_fuzz.cpp - libFuzzer entry point: the event log read by cmd_read_events as the panel
// sends it (the count as a status word, then chunks of 100 records on the cable or one message
// on a bridge link), its rows as the event page makes them, and the CSV export of those rows.
// The input is the link kind, the decimal separator and the language, the count, then the
// record bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/panel_rig.h"
#include "image/module_catalogue.h"
#include "panel/event_csv.h"
#include "panel/event_rows.h"
#include "platform/texts.h"

namespace {

PanelRig& rig()
{
    static PanelRig r;
    return r;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    install_program_settings(settings_with_shipped_keys());
    fetch_module_names();
    (void)rig();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PanelRig& r = rig();
    r.reset();
    FuzzInput input(data, size);
    const std::uint8_t flags = input.u8();
    const bool remote = (flags & 1) != 0;
    const std::string_view separator = (flags & 2) != 0 ? "," : ".";
    set_active_language((flags & 4) != 0 ? language_english : language_polish);
    const std::int32_t count = static_cast<std::int16_t>(input.u16());
    const auto records = input.rest();

    set_link_kind(remote ? LinkKind::bridge : LinkKind::cable);
    r.link.reply(status_word(count));
    const std::size_t chunk = remote ? records.size() : events_per_chunk * sizeof(EventRecord);
    for (std::size_t at = 0; at < records.size(); at += chunk) {
        const auto part = records.subspan(at, std::min(chunk, records.size() - at));
        r.link.reply(Bytes(part.begin(), part.end()));
    }
    r.run(cmd_read_events, 1);

    const EventNames names([](std::string_view key) { return text(key); });
    const EventTexts texts{[](std::string_view key) { return text(key); }, names,
                           [](int index) { return module_name(index); }};
    std::vector<EventRow> rows{EventRow{"Nr", "Data", "Zdarzenie", "Źródło", "Szczegóły"}};
    const std::vector<EventRow> log = event_rows(std::span<const EventRecord>(event_log), event_count, texts, separator);
    rows.insert(rows.end(), log.begin(), log.end());
    (void)event_csv(rows, separator);
    set_link_kind(LinkKind::cable);
    return 0;
}
