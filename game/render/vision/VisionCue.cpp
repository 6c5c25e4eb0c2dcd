#include "game/render/vision/VisionCue.h"

#include "engine/instance/drawing/VisionLevels.h"

namespace zyn {
namespace {

constexpr VisionCue kCueOff = {};
VisionCue g_cues[kVisionCueEntries] = {kCueOff, kCueOff};  // main thread only

}  // namespace

void SetVisionCue(int32_t wordIndex, float speed, uint32_t id) {
  // The slot comes from a player record: only the two entries' first words address one.
  if (wordIndex < 0 || wordIndex % kVisionCueWords != 0) return;
  const uint32_t entry = static_cast<uint32_t>(wordIndex / kVisionCueWords);
  if (entry >= kVisionCueEntries) return;
  g_cues[entry] = id == 0 ? kCueOff : VisionCue{1, speed, id};
}

const VisionCue& GetVisionCue(uint32_t entry) { return g_cues[entry < kVisionCueEntries ? entry : 0]; }

void SetVisionBlend(int32_t index, float value) { SetVisionLevelEntry(index, value); }

}  // namespace zyn
