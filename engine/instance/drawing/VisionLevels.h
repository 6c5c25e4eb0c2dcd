#pragma once
// The per-index vision level table the instance drawables read: one float per player vision
// slot, the strength of that player's instinct view. The vision mode writes it every frame.
//
//   zyn::SetVisionLevelEntry(slot, overlayLevel);
//   float level = zyn::GetVisionLevelEntry(slot);     // 0 for an index outside the table

#include <cstdint>

namespace zyn {

/// Entries of the table: the vision slots of the players.
inline constexpr int32_t kVisionLevelEntries = 4;

/// Writes one entry; an index outside the table changes nothing.
void SetVisionLevelEntry(int32_t index, float value);
/// One entry; 0 outside the table.
float GetVisionLevelEntry(int32_t index);

}  // namespace zyn
