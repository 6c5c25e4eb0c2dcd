#pragma once
// What NPC code asks of the melee seize: run the seize test of an NPC's seize record against
// the instance it attacks at that instance's position, and apply it when asked. The melee
// seize fills it when it builds the NPC's side of a seize; until then the least one runs no
// test and applies nothing.
//
//   zyn::GetMeleeSeizeService().Run(*npc.instance, record, attacked, attacked->position, true);

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class MeleeSeizeService {
 public:
  virtual ~MeleeSeizeService() = default;
  /// The seize test of `record` (null: none) for the NPC against `attacker` (null: none) at
  /// `position`; with `apply` the seize it finds is applied.
  virtual void Run(Instance& npc, const void* record, Instance* attacker, const Vector3& position, bool apply) = 0;
};

class LeastMeleeSeizeService final : public MeleeSeizeService {
 public:
  void Run(Instance&, const void*, Instance*, const Vector3&, bool) override {}
};

ServiceSlot<MeleeSeizeService>& MeleeSeizeServiceSlot();
inline MeleeSeizeService& GetMeleeSeizeService() { return MeleeSeizeServiceSlot().Get(); }

}  // namespace zyn
