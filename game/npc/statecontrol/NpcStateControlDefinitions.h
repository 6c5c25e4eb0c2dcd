#pragma once
// The state-control definitions an NPC's data names (its records at 0x45C, their count at
// 0x460). An NPC keeps one controller: a count above one builds the first definition only,
// and the rest are neither checked nor built.
//
//   const uint32_t built = NpcStateControlsBuilt(data);   // 0 or 1
//   if (!CheckNpcStateControlDefinitions(data, section, size, &why)) ... refused

#include <cstddef>
#include <cstdint>

struct NpcData;

/// Controllers an NPC keeps.
inline constexpr uint32_t kNpcStateControlSlots = 1;

/// The definitions of `data` that are built: its count, at most kNpcStateControlSlots (0 for
/// a count below one).
uint32_t NpcStateControlsBuilt(const NpcData& data);

/// True when the built definitions lie in the section and pass the state-control check; false
/// with the reason in `why` (a negative count, a missing or misplaced list, a definition the
/// check refuses).
bool CheckNpcStateControlDefinitions(const NpcData& data, const void* section, size_t size, const char** why);
