// module_table_builder.h - module tables written slot by slot for tests: installed and detected
// bits, raw flags and the input and output ranges; the 198 bytes of its slots as the panel sends
// them in a detection or a device list. Every byte not set is 0.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>

#include "image/section_structures.h"

class ModuleTableBuilder {
public:
    ModuleTableBuilder() = default;
    explicit ModuleTableBuilder(const ModuleTable& start) : table_(start) {}

    ModuleTableBuilder& install(int slot) { return flags(slot, entry(slot).flags | 0x01); }
    ModuleTableBuilder& detect(int slot) { return flags(slot, entry(slot).flags | 0x02); }
    ModuleTableBuilder& flags(int slot, int value)
    {
        entry(slot).flags = static_cast<std::uint8_t>(value);
        return *this;
    }
    ModuleTableBuilder& inputs(int slot, int first, int count)
    {
        entry(slot).first_input = static_cast<std::uint8_t>(first);
        entry(slot).input_count = static_cast<std::uint8_t>(count);
        return *this;
    }
    ModuleTableBuilder& outputs(int slot, int first, int count)
    {
        entry(slot).first_output = static_cast<std::uint8_t>(first);
        entry(slot).output_count = static_cast<std::uint8_t>(count);
        return *this;
    }
    ModuleTableBuilder& tamper_zone(int slot, int zone)
    {
        entry(slot).tamper_zone = static_cast<std::uint8_t>(zone);
        return *this;
    }
    ModuleTableBuilder& byte(int slot, int offset, int value)
    {
        reinterpret_cast<std::uint8_t*>(&entry(slot))[offset] = static_cast<std::uint8_t>(value);
        return *this;
    }

    const ModuleTable& table() const { return table_; }
    std::array<std::uint8_t, sizeof(ModuleEntry) * module_slot_count> device_list() const
    {
        std::array<std::uint8_t, sizeof(ModuleEntry) * module_slot_count> bytes{};
        std::memcpy(bytes.data(), table_.entries, bytes.size());
        return bytes;
    }

private:
    ModuleEntry& entry(int slot) { return table_.entries[slot]; }

    ModuleTable table_{};
};
