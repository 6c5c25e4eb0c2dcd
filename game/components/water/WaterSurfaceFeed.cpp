#include "game/components/water/WaterSurfaceFeed.h"

#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "game/physics/effects/DisturbanceSpheres.h"
#include "game/physics/families/water/WaterVolume.h"

namespace zyn {

namespace {

constexpr float kLcgDrawMax = 32767.0f;

bool HasSource(const WaterVolume& volume) { return volume.currentFrom > 0; }
bool HasSink(const WaterVolume& volume) { return volume.currentTo > 0; }

float SurfaceRadius(const WaterVolume& volume) {
  return volume.currentRadius > 0.0f ? volume.currentRadius : kDefaultSurfaceRadius;
}

// -radius .. +radius from one 15-bit draw.
float RandomOffset(float radius) {
  return radius * (2.0f * static_cast<float>(StepRandomLcg()) / kLcgDrawMax - 1.0f);
}

}  // namespace

Vector3 PickSurfacePoint(const WaterVolume& volume) {
  Vector3 point{};
  if (HasSource(volume)) {
    point = volume.currentPointA;
  } else if (HasSink(volume)) {
    point = volume.currentPointB;
  } else if (volume.owner != nullptr) {
    point = volume.owner->position;
  }
  const float radius = SurfaceRadius(volume);
  // Three draws in x, y, z order: the shared sequence advances three steps.
  point.x += RandomOffset(radius);
  point.y += RandomOffset(radius);
  point.z += RandomOffset(radius);
  if (point.z > volume.level) point.z = volume.level;
  return point;
}

void FeedWaterSurface(const WaterVolume& volume) {
  const Vector3 point = PickSurfacePoint(volume);
  if (!HasSource(volume)) return;
  float push = kSourcePushPerFlow * volume.currentStrength;
  const float radius = SurfaceRadius(volume);
  const float distance = Distance(point, volume.currentPointA);
  if (distance > radius) push *= radius / distance;
  AddDisturbanceSphere(point, kDisturbancePerPush * push);
  if (HasSink(volume)) AddDisturbanceSphere(point, kDisturbancePerPush * volume.currentStrength);
}

}  // namespace zyn
