#pragma once
// The effects a surface hit starts: the effect its surface entry names, on the emitter's owner
// at the hit. Counted particle hits and emitter probes ask for it here; the effect spawning
// (engine/fx/spawn) installs the FX instance start, and the least one starts nothing.
//
//   zyn::SpawnHitEffect(emitter, hit, true);   // with the hit's orientation

#include "engine/core/statics/Service.h"
#include "engine/world/emitters/EmitterInstance.h"
#include "engine/world/emitters/SurfaceHit.h"

namespace zyn {

class Instance;

class HitEffects {
 public:
  virtual ~HitEffects() = default;
  /// Starts effect `effectId` on `owner` at the hit: its position, its instance and part as
  /// the target, and its orientation when `oriented`.
  virtual void Start(Instance& owner, int32_t effectId, const SurfaceHit& hit, bool oriented) = 0;
};

class LeastHitEffects final : public HitEffects {
 public:
  void Start(Instance&, int32_t, const SurfaceHit&, bool) override {}
};

ServiceSlot<HitEffects>& HitEffectsSlot();

/// Starts the hit's effect (value A of the chosen surface entry) when the emitter's owner
/// lives, an entry was found and it names an effect; true when one was asked for.
bool SpawnHitEffect(EmitterInstance& emitter, const SurfaceHit& hit, bool oriented);

}  // namespace zyn
