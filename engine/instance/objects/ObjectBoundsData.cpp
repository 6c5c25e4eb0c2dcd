#include "engine/instance/objects/ObjectBoundsData.h"

#include <cmath>

#include "engine/instance/objects/LoadedSpan.h"
#include "engine/core/skinning/SkeletonSegment.h"
#include "engine/instance/objects/ObjectSectionData.h"

namespace zyn {

namespace {

// Whether an address lies inside the block at all (records outside it are not this
// section's).
bool InBlock(const void* part, const uint8_t* block, uint32_t size) {
  const auto* at = static_cast<const uint8_t*>(part);
  return at >= block && at < block + size;
}

// Three finite lows, each at most its high.
bool OrderedBox(const float* low, const float* high) {
  for (int axis = 0; axis < 3; ++axis) {
    if (!std::isfinite(low[axis]) || !std::isfinite(high[axis]) || low[axis] > high[axis]) return false;
  }
  return true;
}

bool FiniteSize(float value) { return std::isfinite(value) && value >= 0.0f; }

bool UsableBone(const BoneBounds& bone) {
  return FiniteSize(bone.sphereRadius) && FiniteSize(bone.size) && std::isfinite(bone.sphereCentre[0]) &&
         std::isfinite(bone.sphereCentre[1]) && std::isfinite(bone.sphereCentre[2]) &&
         OrderedBox(bone.boxMinimum, bone.boxMaximum);
}

// The remap triples {from, to, count} end with a count of 0 inside the section, within the
// most triples a walk reads.
bool RemapTableEnds(const uint8_t* triples, const uint8_t* block, uint32_t size) {
  for (uint32_t i = 0; i < kMaxSegmentRemapTriples; ++i) {
    const uint8_t* triple = triples + i * kSegmentRemapTripleBytes;
    if (!SpanInsideSection(triple, 1, kSegmentRemapTripleBytes, block, size)) return false;
    if (triple[2] == 0) return true;
  }
  return true;  // a walk stops at its limit
}

// The model's key list (sorted in place at construction), skeleton records and the bone
// geometry each names, its segment remap table and the segment mask drawables write lie inside.
const char* FindModelPartsFault(const ObjectModel& model, const uint8_t* block, uint32_t size) {
  if (model.keys != nullptr && !ElementsInsideSection(model.keys.Get(), model.keyCount, block, size))
    return "a model's key list lies outside its section";
  if (model.bones != nullptr) {
    if (!ElementsInsideSection(model.bones.Get(), model.boneCount, block, size))
      return "a model's skeleton lies outside its section";
    for (uint32_t bone = 0; bone < model.boneCount; ++bone) {
      const BoneGeometry* geometry = model.bones.Get()[bone].geometry.Get();
      if (geometry != nullptr && !ElementsInsideSection(geometry, 1, block, size))
        return "a bone's geometry lies outside its section";
    }
  }
  if (model.segmentRemap != nullptr && !RemapTableEnds(model.segmentRemap.Get(), block, size))
    return "a model's segment remap table runs past its section";
  constexpr uint32_t kBitsPerWord = 32;
  if (model.segmentMask != nullptr &&
      !ElementsInsideSection(model.segmentMask.Get(), (uint64_t{model.boneCount} + kBitsPerWord - 1) / kBitsPerWord, block, size))
    return "a model's segment mask lies outside its section";
  return nullptr;
}

const char* FindModelFault(const ObjectModel& model, const uint8_t* block, uint32_t size) {
  if (!OrderedBox(model.boundsMinimum, model.boundsMaximum)) return "a model's own box is not an ordered finite box";
  if (const char* why = FindModelPartsFault(model, block, size)) return why;
  if (model.boneBounds == nullptr) return nullptr;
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
  if (!OrderedBox(data.transformBox, data.transformBox + 3)) return "its transform box is not an ordered finite box";
  if (data.models == nullptr) return nullptr;
  // The section's own words point into it only: a word no relocation made an address is no model.
  if (!InBlock(data.models.Get(), block, size)) return "its model table lies outside its section";
  if (!ElementsInsideSection(data.models.Get(), data.modelCount, block, size)) return "its model table runs past its section";
  for (uint32_t i = 0; i < data.modelCount; ++i) {
    const ObjectModel* model = data.models[i].Get();
    if (model == nullptr) continue;  // takes the shared default model
    if (!InBlock(model, block, size)) return "a model record lies outside its section";
    // Checked before the record is read at all.
    if (!ElementsInsideSection(model, 1, block, size)) return "a model record runs past its section or is misaligned";
    if (const char* why = FindModelFault(*model, block, size)) return why;
  }
  return nullptr;
}

}  // namespace zyn
