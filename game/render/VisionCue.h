#pragma once
// The vision cue table and the vision blend: what the instinct view tells the effects. The
// cue table holds two entries {active, speed, id}, addressed by word index 0 and 3 (a player's
// vision slot); the effects' pass start copies them into each view, where an emitter at
// distance D takes up the cue D / speed seconds after it starts. The blend forwards a player's
// overlay level into the instance layer's vision level table.
//
//   zyn::SetVisionCue(slot, 2000.0f, instinctPassMask);   // fade the vision effects in
//   zyn::SetVisionCue(slot, 0.0f, 0);                     // off: {0, 0.0, kVisionCueOffId}
//   zyn::SetVisionBlend(slot, overlay);

#include <cstdint>

namespace zyn {

/// One entry of the cue table.
struct VisionCue {
  int32_t active;
  float speed;  ///< units per second the cue spreads out from the view
  uint32_t id;  ///< the vision effect id
};

/// The id an entry stores when the cue is switched off.
inline constexpr uint32_t kVisionCueOffId = 48827;
/// Entries of the cue table, and the words of one entry.
inline constexpr uint32_t kVisionCueEntries = 2;
inline constexpr int32_t kVisionCueWords = 3;

/// Writes the entry at the word index: {1, speed, id}, or {0, 0.0, kVisionCueOffId} for id 0.
/// A word index that starts no entry (not 0 or 3) changes nothing.
void SetVisionCue(int32_t wordIndex, float speed, uint32_t id);
/// The entry (0 or 1) as last written; entries start off.
const VisionCue& GetVisionCue(uint32_t entry);
/// Writes the value into the vision level table at the index.
void SetVisionBlend(int32_t index, float value);

}  // namespace zyn
