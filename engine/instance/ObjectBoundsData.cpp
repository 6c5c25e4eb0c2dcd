/*
 * Checks the bounds stored in an object section and returns the text of the first fault found, or
 * null when there is none. The checks run from the outside in: the section's own margin and box,
 * the model table, each model record, then that model's bone bounds. Each table or model record is
 * range-checked before it is read, while the section data itself must already be readable.
 */
#include "engine/instance/ObjectBoundsData.h"

#include <cmath>

#include "engine/instance/LoadedSpan.h"
#include "engine/instance/ObjectSectionData.h"

namespace zyn {

namespace {

// Whether an address lies inside the block at all (records outside it are not this
// section's).
bool InBlock(const void* part, const uint8_t* block, uint32_t size) {
  // Tests the first byte only: with a size of 64, offset 63 is inside and offset 64 is not.
  // Whether the whole part fits is left to ElementsInsideSection.
  const auto* at = static_cast<const uint8_t*>(part);
  return at >= block && at < block + size;
}

// Three finite lows, each at most its high.
bool OrderedBox(const float* low, const float* high) {
  for (int axis = 0; axis < 3; ++axis) {
    // The finite tests are needed besides the comparison, because low > high is false when either
    // is NaN.
    if (!std::isfinite(low[axis]) || !std::isfinite(high[axis]) || low[axis] > high[axis]) return false;
  }
  return true;
}

// Zero passes; NaN and infinity do not.
bool FiniteSize(float value) { return std::isfinite(value) && value >= 0.0f; }

bool UsableBone(const BoneBounds& bone) {
  return FiniteSize(bone.sphereRadius) && FiniteSize(bone.size) && std::isfinite(bone.sphereCentre[0]) &&
         std::isfinite(bone.sphereCentre[1]) && std::isfinite(bone.sphereCentre[2]) &&
         OrderedBox(bone.boxMinimum, bone.boxMaximum);
}

const char* FindModelFault(const ObjectModel& model, const uint8_t* block, uint32_t size) {
  if (!OrderedBox(model.boundsMinimum, model.boundsMaximum)) return "a model's own box is not an ordered finite box";
  if (model.boneBounds == nullptr) return nullptr;
  // The whole array must fit before the loop below reads a bone.
  if (!ElementsInsideSection(model.boneBounds.Get(), model.boneCount, block, size))
    return "a model's bone bounds lie outside its section";
  for (uint32_t bone = 0; bone < model.boneCount; ++bone) {
    if (!UsableBone(model.boneBounds[bone])) return "a bone's bounds are negative, unordered or not finite";
  }
  return nullptr;
}

}  // namespace

const char* FindObjectBoundsFault(const ObjectSectionData& data, const uint8_t* block, uint32_t size) {
  if (!FiniteSize(data.boxMargin)) return "its box margin is negative or not finite";
  // Six floats: the three lows, then the three highs.
  if (!OrderedBox(data.transformBox, data.transformBox + 3)) return "its transform box is not an ordered finite box";
  if (data.models == nullptr) return nullptr;
  if (!InBlock(data.models.Get(), block, size)) return nullptr;
  if (!ElementsInsideSection(data.models.Get(), data.modelCount, block, size)) return "its model table runs past its section";
  for (uint32_t i = 0; i < data.modelCount; ++i) {
    const ObjectModel* model = data.models[i].Get();
    // A null entry or a model that starts outside the block is skipped, not reported as a fault.
    if (model == nullptr || !InBlock(model, block, size)) continue;
    // Checked before the record is read at all.
    if (!ElementsInsideSection(model, 1, block, size)) return "a model record runs past its section or is misaligned";
    if (const char* why = FindModelFault(*model, block, size)) return why;
  }
  return nullptr;
}

}  // namespace zyn
