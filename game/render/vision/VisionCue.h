#pragma once
// The vision cue table and the vision blend: what the instinct view tells the effects. The
// cue table holds two entries {active, speed, id}, addressed by word index 0 and 3 (a player's
// vision slot); the effects' pass start copies them into each view, where an emitter at
// distance D takes up the cue D / speed seconds after it starts. The blend forwards a player's
// overlay level into the instance layer's vision level table.
//
//   zyn::SetVisionCue(slot, 2000.0f, instinctPassMask);   // fade the vision effects in
//   zyn::SetVisionCue(slot, 0.0f, 0);                     // off: {0, 0.0, VisionCue::kNoId}
//   zyn::SetVisionBlend(slot, overlay);

#include <cstdint>

namespace zyn {

/// A vision cue as the vision modes set it, one entry of the table (and each effects view's
/// copy): emitters take it up at distance / speed seconds.
struct VisionCue {
  /// The id an entry stores when the cue is switched off.
  static constexpr uint32_t kNoId = 48827;
  uint32_t active = 0;
  float speed = 0.0f;  ///< units per second; 0 takes the cue up at once
  uint32_t id = kNoId;
};
/// Entries of the cue table, and the words of one entry.
inline constexpr uint32_t kVisionCueEntries = 2;
inline constexpr int32_t kVisionCueWords = 3;

/// Writes the entry at the word index: {1, speed, id}, or {0, 0.0, VisionCue::kNoId} for id 0.
/// A word index that starts no entry (not 0 or 3) changes nothing.
void SetVisionCue(int32_t wordIndex, float speed, uint32_t id);
/// The entry (0 or 1) as last written; entries start off.
const VisionCue& GetVisionCue(uint32_t entry);
/// Writes the value into the vision level table at the index.
void SetVisionBlend(int32_t index, float value);

}  // namespace zyn
