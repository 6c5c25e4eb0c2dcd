#pragma once
// What an NPC's landed blow asks of the effects layer: the impact effect of the attack on the
// surface it struck. The effects layer installs the real one; the least one plays nothing.
//
//   GetNpcEffects().PlayMeleeImpact(*npc.instance, {effect, surfaceValue, fallback, point});

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
}

/// One impact: the attack's effect event, the struck primitive's user value (its surface),
/// the NPC tuning's default impact effect when the rule has none for the surface, and where.
struct NpcMeleeImpact {
  uint32_t effect = 0;
  uint32_t surfaceValue = 0;
  uint32_t fallbackEffect = 0;
  zyn::Vector3 point = {};
};

class NpcEffects {
 public:
  virtual ~NpcEffects() = default;
  /// Runs the impact rule of the NPC's effect component (nothing when it has none).
  virtual void PlayMeleeImpact(zyn::Instance& npc, const NpcMeleeImpact& impact) = 0;
};

class LeastNpcEffects final : public NpcEffects {
 public:
  void PlayMeleeImpact(zyn::Instance&, const NpcMeleeImpact&) override {}
};

zyn::ServiceSlot<NpcEffects>& NpcEffectsSlot();
/// The effects in force; never null.
inline NpcEffects& GetNpcEffects() { return NpcEffectsSlot().Get(); }
