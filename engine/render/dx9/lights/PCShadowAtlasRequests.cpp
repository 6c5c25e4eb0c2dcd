/*
 * Decides which lights of a view get shadow tiles. Reset opens the budget and derives the view's
 * resolution shift, Admit walks the shadow list, and Offer grants one record all its faces or
 * none. Distance to the light's volume lowers the resolution before the budget is checked, so
 * Reset must come before a view's first offer.
 */
#include "engine/render/dx9/lights/PCShadowAtlasRequests.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/render/dx9/lights/LightFrameRecord.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

float Dot3(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

float DistanceToLightVolume(const LightFrameRecord& record, const Vector4& camera) {
  const Vector4 offset{camera.x - record.position.x, camera.y - record.position.y, camera.z - record.position.z, 0.0f};
  const float distance = std::sqrt(Dot3(offset, offset));
  float nearest = distance - record.range;
  if (record.kind == LightKind::Spot) {
    // The cone: in front of its near plane, and outside its side.
    const float along = Dot3(offset, record.direction);
    // Pythagoras gives the distance from the axis, which needs a unit direction; the clamp stops
    // rounding from putting a negative value under the root.
    const float fromAxis = std::sqrt(std::max(Dot3(offset, offset) - along * along, 0.0f));
    const float cosine = zyn::Cos(record.spotAngle);
    const float tangent = zyn::Sin(record.spotAngle) / cosine;
    nearest = std::max(nearest, record.spotNearOffset - along);
    // Signed distance to the cone's side, negative inside. At 45 degrees, a camera level with the
    // light and 10 off its axis gets 0.707 * 10 = 7.07.
    nearest = std::max(nearest, cosine * (fromAxis - tangent * along));
  }
  return std::max(nearest, 0.0f);
}

// The limits must ascend, as the farthest is tested first. With 1024 texels and limits 10, 20 and
// 40, distance 10 keeps 1024, 20 gives 256 and 40 gives 128.
uint32_t ShadowResolutionAt(const LightFrameRecord& record, const Vector4& camera) {
  uint32_t resolution = record.shadowResolution;
  if (!record.shadowLod) return resolution;
  const float distance = DistanceToLightVolume(record, camera);
  // Full up to the first limit, a half beyond it, a quarter from the second, an eighth from
  // the third.
  if (distance >= record.lodDistances[2]) return resolution >> 3;
  if (distance >= record.lodDistances[1]) return resolution >> 2;
  if (distance > record.lodDistances[0]) return resolution >> 1;
  return resolution;
}

void PCShadowAtlasRequests::Reset(uint32_t viewSize, uint32_t mainSize) {
  tileCount_ = 0;
  budget_ = uint64_t{kShadowAtlasWidth} * kShadowAtlasHeight;
  fullSizeFaces_ = 0;
  shift_ = 0;
  // A view of 500 against a main size of 1280 doubles twice, to 2000, so the shift is 2. The
  // minimum of 1 lets the loop end for a zero view size, and 64 bits keep the doubling from
  // wrapping.
  for (uint64_t size = std::max(viewSize, 1u); size < mainSize; size <<= 1) ++shift_;
}

bool PCShadowAtlasRequests::Offer(const LightFrameRecord& record, const Vector4& camera) {
  // Tiles are squares of powers of two: a resolution from light data is rounded down to one.
  const uint32_t size = std::bit_floor(std::min(ShadowResolutionAt(record, camera) >> shift_, kShadowTileMaxSize));
  const uint32_t faces = record.faceCount;
  if (size == kShadowTileMaxSize) fullSizeFaces_ += faces;  // counted even when refused below
  // The whole budget is 8388608 texels, exactly two faces of 2048 x 2048.
  const uint64_t texels = uint64_t{size} * size * faces;
  if (size == 0 || faces == 0 || texels > budget_ || tileCount_ + faces > kShadowAtlasTiles) return false;
  if (size == kShadowTileMaxSize && fullSizeFaces_ > kShadowFullSizeFaces) return false;
  for (uint32_t face = 0; face < faces; ++face) {
    owners_[tileCount_] = &record;
    // The index is the running tile number, so one record's faces are consecutive; RenderTiles
    // relies on this to group them. Size 1024 as tile 3 gives 0x04000003.
    tiles_[tileCount_] = size << kShadowTileSizeShift | tileCount_;
    ++tileCount_;
  }
  budget_ -= texels;
  return true;
}

void PCShadowAtlasRequests::Admit(LightFrameRecord* const* records, uint32_t count, const Vector4& camera) {
  for (const bool directional : {true, false}) {
    for (uint32_t i = 0; i < count; ++i) {
      const LightFrameRecord* record = records[i];
      if (record == nullptr || !record->usedByLightSet || !record->hasCasters) continue;
      if ((record->kind == LightKind::Directional) != directional) continue;
      // The result is ignored on purpose: after a refusal, a smaller request further on may still
      // fit.
      Offer(*record, camera);
    }
  }
}

}  // namespace zyn
