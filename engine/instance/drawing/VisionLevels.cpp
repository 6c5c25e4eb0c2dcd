/*
 * Keeps one unclamped float per index in a fixed array; one range check serves both accessors, so
 * a bad index never touches memory outside it.
 */
#include "engine/instance/drawing/VisionLevels.h"

namespace zyn {
namespace {

float g_visionLevels[kVisionLevelEntries] = {};  // main thread only

bool InTable(int32_t index) { return index >= 0 && index < kVisionLevelEntries; }

}  // namespace

void SetVisionLevelEntry(int32_t index, float value) {
  if (InTable(index)) g_visionLevels[index] = value;
}

float GetVisionLevelEntry(int32_t index) { return InTable(index) ? g_visionLevels[index] : 0.0f; }

}  // namespace zyn
