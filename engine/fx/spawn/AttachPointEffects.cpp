/*
 * Plays effects at a mover's attach points through carrier instances. Starting a whole mover
 * measures each point first and then starts those with an effect id, through the same path that
 * serves a single point. The point remembers its carrier by handle and birth serial, so later
 * effects on it share one carrier until that instance is gone.
 */
#include "engine/fx/spawn/AttachPointEffects.h"

#include "engine/core/math/Vector.h"
#include "engine/fx/EffectsVectorMath.h"
#include "engine/fx/spawn/FXInstance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/events/InstanceEffectsFrame.h"
#include "engine/instance/lifecycle/MoverAttachPoints.h"

namespace zyn {

namespace {

/// The point's carrier while it is the instance born for it.
Instance* LiveCarrier(const MoverAttachPoint& point) {
  Instance* carrier = GetInstance(point.carrier);
  // The handle alone is not enough: it may by now resolve to a different instance, which the birth
  // serial tells apart.
  return carrier != nullptr && carrier->birthSerial == point.carrierSerial ? carrier : nullptr;
}

float FarthestSubPoint(const MoverAttachPoint& point) {
  float farthest = 0.0f;
  for (uint32_t n = 0; point.subPoints != nullptr && n < point.subPointCount; ++n) {
    const float d = point.subPoints[n].Length();
    if (d > farthest) farthest = d;
  }
  return farthest;
}

}  // namespace

void StartAttachPointEffect(MoverAttachPoint* point, int32_t effectId, int32_t valueA, int32_t valueB) {
  if (point == nullptr || effectId == 0) return;
  MoverAttachPoints& movers = GetMoverAttachPoints();
  const Mover* mover = movers.FindMover(point->moverKey);
  if (mover == nullptr) return;
  Instance* carrier = LiveCarrier(*point);
  if (carrier == nullptr) {
    carrier = movers.BirthCarrier(*mover, *point, fxmath::Add(point->position, mover->offset));
    if (carrier == nullptr) return;
    // Recorded before the effect is created, so the carrier is found again next time even if the
    // creation fails.
    point->carrier = carrier->handle;
    point->carrierSerial = carrier->birthSerial;
  }
  if (CreateFXInstance(carrier, nullptr, nullptr, effectId, valueA, valueB, 0, true, false, nullptr) != nullptr)
    CountInstanceEffect(InstanceEffectCount::kAttachPointEffects);
}

void StartAttachPointEffects(Mover& mover) {
  for (uint32_t n = 0; mover.points != nullptr && n < mover.pointCount; ++n) {
    MoverAttachPoint& point = mover.points[n];
    // Truncated to whole units, as the carrier's draw distance is kept.
    point.radius = static_cast<float>(static_cast<int32_t>(FarthestSubPoint(point)));
    if (point.effectId != 0) StartAttachPointEffect(&point, point.effectId, 0, 0);
  }
}

}  // namespace zyn
