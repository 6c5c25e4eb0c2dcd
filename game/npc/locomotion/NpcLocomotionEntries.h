#pragma once
// The state-control entries and states the NPC's locomotion reads and asks for by number.

#include <cstdint>

namespace npc_locomotion_entries {

/// States of a turn in place: asked for by the mover, and by the NPC's own turns.
inline constexpr int32_t kTurnFromMover = 372;
inline constexpr int32_t kTurnInPlace = 374;

}  // namespace npc_locomotion_entries
