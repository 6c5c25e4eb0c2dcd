/*
 * Turns distances into level-of-detail weights for a tree stored parent first.
 * LodDistanceTransform scales a distance, LodMetric adds multiplier, offset and bias, and
 * ComputeLodWeights walks the entries once with a fixed stack instead of recursion. A parent's
 * weight multiplies into its children's, and a hidden parent zeroes its whole subtree.
 */
#include "engine/render/models/LodWeights.h"

#include <algorithm>
#include <cmath>

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/models/LodFactor.h"
#include "engine/render/scene/TransformPointByMatrix.h"

namespace zyn {

namespace {
// Nesting deeper than this is not drawn (its subtree weighs 0).
constexpr uint32_t kMaxLodDepth = 32;
}  // namespace

float LodDistanceTransform(float distance, float factor, uint8_t flags) {
  float scale = LodFactor;
  if ((flags & LodEntry::kNeverScaleUp) != 0 && scale > 1.0f) scale = 1.0f;
  if ((flags & LodEntry::kNeverScaleDown) != 0 && scale < 1.0f) scale = 1.0f;
  const float e = scale * factor;
  if (e > 1.0f) {
    // Only the part past 2000 grows, which avoids a jump there: with e = 2, 1500 stays 1500 and
    // 3000 becomes 2000 + 2 * 1000 = 4000.
    const float unscaled = std::min(distance, kLodUnscaledDistance);
    return unscaled + e * (distance - unscaled);
  }
  return e * distance;
}

float CommonRenderDevice::LodMetric(const Vector4& cameraPoint, float factor, float multiplier, float offset,
                                    uint8_t flags) const {
  const float length =
      std::sqrt(cameraPoint.x * cameraPoint.x + (cameraPoint.y * cameraPoint.y + cameraPoint.z * cameraPoint.z));
  return std::max(0.0f, LodDistanceTransform(length, factor, flags) * multiplier + offset + lodBias_);
}

void CommonRenderDevice::ComputeLodWeights(float* weights, const LodEntry* entries, uint32_t count,
                                           const Matrix& camera, float factor, float multiplier, float offset,
                                           float topWeight) const {
  struct Level {
    float weight;
    int64_t remaining;
  };
  Level stack[kMaxLodDepth];
  uint32_t depth = 0;
  float current = topWeight;
  // The top level has no known entry count: from -1 this only falls, so it never meets the zero
  // test that closes a level.
  int64_t remaining = -1;
  for (uint32_t j = 0; j < count; ++j) {
    --remaining;
    const LodEntry& entry = entries[j];
    const Vector4 centre = {entry.centre[0], entry.centre[1], entry.centre[2], 1.0f};
    const float d = LodMetric(TransformPointByMatrix(camera, centre), factor, multiplier, offset, entry.flags);
    const bool tooDeep = entry.childCount != 0 && depth == kMaxLodDepth;
    if (d < entry.minimum || d > entry.maximum || tooDeep) {
      weights[j] = 0.0f;
      // Clamped so that a descendant count reaching past the array cannot write beyond weights.
      const uint32_t skipped = std::min<uint64_t>(entry.descendantCount, count - 1 - j);
      for (uint32_t k = 1; k <= skipped; ++k) weights[j + k] = 0.0f;
      j += skipped;
    } else {
      float w = current;
      // Inside either fade the divisor is above zero, given the range test before. Fading in from
      // 100 to 200, d = 150 gives w / 2; fading out from 800 to 1000, d = 900 gives -w / 2.
      if (d < entry.fadeInEnd) {
        w = w * (d - entry.minimum) / (entry.fadeInEnd - entry.minimum);
      } else if (d > entry.fadeOutStart) {
        w = -w * (entry.maximum - d) / (entry.maximum - entry.fadeOutStart);
      }
      weights[j] = w;
      if (entry.childCount != 0) {
        stack[depth++] = {current, remaining};
        current = w;
        remaining = entry.childCount;
      }
    }
    // A loop, since one entry can be the last of several nested levels at once.
    while (remaining == 0 && depth != 0) {
      --depth;
      current = stack[depth].weight;
      remaining = stack[depth].remaining;
    }
  }
}

}  // namespace zyn
