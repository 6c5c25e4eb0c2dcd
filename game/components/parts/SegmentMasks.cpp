#include "game/components/parts/SegmentMasks.h"

#include <bit>
#include <cmath>

#include "engine/core/random/Random.h"
#include "engine/instance/componentcore/MeshComponent.h"

namespace zyn {

namespace {

// The generator's 15-bit draw divided by this gives r in [0, 1).
constexpr float kSegmentDrawRange = 32768.0f;
constexpr uint32_t kSegmentsPerWord = 32;

}  // namespace

void SetHiddenSegments(MeshComponent& mesh, uint32_t low, uint32_t high) {
  mesh.hiddenGroupsLowA = low;
  mesh.hiddenGroupsLowB = 0;
  mesh.hiddenGroupsHigh = high;
}

void SetSegmentHidden(MeshComponent& mesh, uint32_t segment, bool hidden) {
  if (segment >= kSegmentCount) return;
  const uint32_t bit = 1u << (segment % kSegmentsPerWord);
  if (segment < kSegmentsPerWord) {
    // Showing a low segment clears it in both low words: the drawable hides their union.
    mesh.hiddenGroupsLowA = hidden ? (mesh.hiddenGroupsLowA | bit) : (mesh.hiddenGroupsLowA & ~bit);
    if (!hidden) mesh.hiddenGroupsLowB &= ~bit;
    return;
  }
  mesh.hiddenGroupsHigh = hidden ? (mesh.hiddenGroupsHigh | bit) : (mesh.hiddenGroupsHigh & ~bit);
}

bool HidesAnySegment(const MeshComponent& mesh) {
  return (mesh.hiddenGroupsLowA | mesh.hiddenGroupsLowB | mesh.hiddenGroupsHigh) != 0;
}

uint32_t ChooseSetBit(uint32_t mask, float r) {
  const auto count = static_cast<uint32_t>(std::popcount(mask));
  const auto chosen = static_cast<uint32_t>(std::floor(static_cast<float>(count) * r));
  // r below 1 keeps chosen below count; the clamp only guards a caller's r of 1.
  return count == 0 ? 0 : (chosen < count ? chosen : count - 1);
}

void ShowOneSegmentOfEachMask(Instance& instance, int32_t listTypeWord, std::span<const uint32_t> masks) {
  MeshComponent* mesh = MeshComponent::Of(&instance);
  if (mesh == nullptr || listTypeWord >= 0 || HidesAnySegment(*mesh)) return;
  for (const uint32_t mask : masks) {
    const float r = static_cast<float>(StepRandomLcg()) / kSegmentDrawRange;
    const uint32_t chosen = ChooseSetBit(mask, r);
    uint32_t k = 0;
    for (uint32_t bit = 0; bit < kSegmentsPerWord; ++bit) {
      if ((mask & (1u << bit)) == 0) continue;
      SetSegmentHidden(*mesh, SegmentOfMaskBit(bit), k != chosen);
      ++k;
    }
  }
}

}  // namespace zyn
