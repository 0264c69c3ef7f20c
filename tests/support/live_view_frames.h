// live_view_frames.h - status frames for the tests of the live views: the panel's named states
// (status_states.h) by short names, put() for the bytes a case adds, and the frame's module
// block as the module table that a first frame leaves.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "image/section_structures.h"
#include "panel/status_frame.h"
#include "support/status_states.h"

namespace live_view_frames {

inline void put(StatusFrame& frame, std::size_t at, std::initializer_list<std::uint8_t> bytes)
{
    for (std::uint8_t b : bytes) frame.bytes.at(at++) = b;
}

inline StatusFrame quiet() { return status_frame_of(StatusState::quiet); }
inline StatusFrame inputs_mixed() { return status_frame_of(StatusState::inputs_mixed); }
inline StatusFrame outputs_on() { return status_frame_of(StatusState::outputs_on); }
inline StatusFrame zones_alarm() { return status_frame_of(StatusState::zones_alarm); }
inline StatusFrame troubles() { return status_frame_of(StatusState::troubles); }
inline StatusFrame service() { return status_frame_of(StatusState::service); }
inline StatusFrame modules_online() { return status_frame_of(StatusState::modules_online); }
inline StatusFrame modules_troubled() { return status_frame_of(StatusState::modules_troubled); }
inline StatusFrame hub_s() { return status_frame_of(StatusState::hub_s); }
inline StatusFrame hub_f() { return status_frame_of(StatusState::hub_f); }
inline StatusFrame hub_old() { return status_frame_of(StatusState::hub_old); }
inline StatusFrame hub_missing() { return status_frame_of(StatusState::hub_missing); }

inline ModuleTable module_block_of(const StatusFrame& frame)
{
    ModuleTable table{};
    std::memcpy(table.entries, frame.bytes.data() + module_states_block.offset, module_states_block.size);
    return table;
}

} // namespace live_view_frames
