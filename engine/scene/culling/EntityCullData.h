#pragma once
// The culling fields of a scene entity: one contiguous run from its world bounds on, which
// every culling job reads to decide whether the entity is drawn, casts a shadow or falls in
// a query.
//
//   if (zyn::DistanceLodTest(entity.cull, context, entity.lodDistance) &&
//       zyn::VolumesOverlap(query, entity.cull.worldBounds)) ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/scene/culling/BasicCullingVolume.h"

namespace zyn {

struct EntityCullData {
  /// Kind flags: the entity casts shadows.
  static constexpr uint32_t kCastsShadows = 0x01;
  /// Kind flags masked by this equal kDrawnInViewsValue: the entity is drawn in views.
  static constexpr uint32_t kDrawnInViewsMask = 0x60;
  static constexpr uint32_t kDrawnInViewsValue = 0x40;
  /// Bits: the visibility record applies; distances are measured to the world bounds.
  static constexpr uint8_t kUsesVisibilityRecord = 0x01;
  static constexpr uint8_t kDistanceToBounds = 0x02;
  /// Where the level-of-detail distance mode sits in the packed word.
  static constexpr uint32_t kLodModeShift = 4;
  static constexpr uint32_t kLodModeMask = 0x3;

  BasicCullingVolume worldBounds;
  Vector4 focusPoint;  ///< the reference point of plain distances
  uint32_t kindFlags;
  uint32_t passMask;    ///< matched against the jobs' category masks
  uint32_t entityMask;  ///< the word a view's draw filter applies to
  // The visibility record: the range the transformed distance must fall in and its mapping.
  float fadeMinimum;
  float fadeMaximum;
  float fadeScale;
  float fadeBias;
  uint8_t bits;
  uint32_t packedWord;

  uint8_t LodMode() const { return static_cast<uint8_t>(packedWord >> kLodModeShift & kLodModeMask); }
};

}  // namespace zyn
