/*
 * Picks one random point around a volume's source, sink or owner and turns the volume's current
 * into disturbance spheres there. FeedWaterSurface draws the point before it tests for a source,
 * so a volume without one still advances the shared random sequence.
 */
#include "game/components/water/WaterSurfaceFeed.h"

#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "game/physics/effects/DisturbanceSpheres.h"
#include "game/physics/families/water/WaterVolume.h"

namespace zyn {

namespace {

bool HasSource(const WaterVolume& volume) { return volume.currentFrom > 0; }
bool HasSink(const WaterVolume& volume) { return volume.currentTo > 0; }

float SurfaceRadius(const WaterVolume& volume) {
  return volume.currentRadius > 0.0f ? volume.currentRadius : kDefaultSurfaceRadius;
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
  point.x += RandomFloatLcg(-radius, radius);
  point.y += RandomFloatLcg(-radius, radius);
  point.z += RandomFloatLcg(-radius, radius);
  if (point.z > volume.level) point.z = volume.level;
  return point;
}

void FeedWaterSurface(const WaterVolume& volume) {
  const Vector3 point = PickSurfacePoint(volume);
  if (!HasSource(volume)) return;
  float push = kSourcePushPerFlow * volume.currentStrength;
  const float radius = SurfaceRadius(volume);
  const float distance = Distance(point, volume.currentPointA);
  // The offsets fill a box, not a ball, so a point can lie beyond the radius: with radius 1000 and
  // offsets (1000, 1000, 0) the distance is about 1414 and the push drops to about 0.71 of its
  // value. The radius is positive, so the divisor is never zero here.
  if (distance > radius) push *= radius / distance;
  AddDisturbanceSphere(point, kDisturbancePerPush * push);
  if (HasSink(volume)) AddDisturbanceSphere(point, kDisturbancePerPush * volume.currentStrength);
}

}  // namespace zyn
