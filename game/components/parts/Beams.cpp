/*
 * Clears a beam's active byte and stops its effect when its ray is blocked; nothing here sets the
 * byte again, so relighting a beam is up to the caller.
 */
#include "game/components/parts/Beams.h"

#include "engine/collision/CollisionWorld.h"
#include "engine/instance/Instance.h"
#include "game/physics/effects/EffectGameParts.h"

namespace zyn {

void UpdateBeams(std::span<uint8_t, kBeamCount> active, Instance& instance,
                 std::span<const Vector3, kBeamCount> points, const Vector3& target) {
  EffectGameParts& effects = EffectGamePartsSlot().Get();
  for (uint32_t i = 0; i < kBeamCount; ++i) {
    // Skipping inactive beams also keeps an effect from being stopped again on each update.
    if (active[i] == 0) continue;
    const Vector3 from = points[i];
    const Vector3 to = {from.x - target.x, from.y - target.y, from.z - target.z, 0.0f};
    SimpleRayHit hit = {};
    if (!RayCastGameWorld(kBeamRayFilter, from, to, &hit, &instance)) continue;
    active[i] = 0;
    effects.StopEffect(instance, static_cast<int32_t>(i));
  }
}

}  // namespace zyn
