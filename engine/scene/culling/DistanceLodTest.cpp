/*
 * Measures how far an entity lies from the eye, maps that distance for the view and the entity,
 * and hands the result to the caller only when the entity passes.
 */
#include "engine/scene/culling/DistanceLodTest.h"

#include <algorithm>
#include <cmath>

#include "engine/render/models/LodWeights.h"
#include "engine/scene/culling/VolumePairTests.h"

namespace zyn {

float EntityEyeDistance(const EntityCullData& entity, const Vector4& eye) {
  if ((entity.bits & EntityCullData::kDistanceToBounds) != 0) {
    switch (entity.worldBounds.kind) {
      case kVolumeSphere:
        return SphereSurfaceDistance(eye, entity.worldBounds.sphere);
      case kVolumeOrientedBox:
        return PointOrientedBoxDistance(eye, entity.worldBounds.box);
      default:
        return 0.0f;
    }
  }
  const float dx = entity.focusPoint.x - eye.x;
  const float dy = entity.focusPoint.y - eye.y;
  const float dz = entity.focusPoint.z - eye.z;
  return std::sqrt(dx * dx + (dy * dy + dz * dz));
}

bool DistanceLodTest(const EntityCullData& entity, const CullingContext& context, float& lodDistance) {
  // The filter first: a rejected entity costs no distance and keeps its last one.
  if ((entity.entityMask & context.drawFilterMask) != context.drawFilterValue) return false;
  const float distance = EntityEyeDistance(entity, context.eyePoint);
  float v = LodDistanceTransform(distance, context.viewScale, entity.LodMode()) + context.lodBias;
  // Without a visibility record no range applies, so past the draw filter the entity passes at any
  // distance and its fade fields are not read.
  if ((entity.bits & EntityCullData::kUsesVisibilityRecord) == 0) {
    lodDistance = std::max(v, 0.0f);
    return true;
  }
  v = v * entity.fadeScale + entity.fadeBias;
  // Written so a NaN stays NaN and passes both range tests.
  v = std::max(v, 0.0f);
  // Both ends are inclusive. With scale 2 and bias -20, a v of 50 becomes 80 and still passes a
  // maximum of 80.
  if (v < entity.fadeMinimum || v > entity.fadeMaximum) return false;
  lodDistance = v;
  return true;
}

}  // namespace zyn
