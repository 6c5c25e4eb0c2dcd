#pragma once
// Her melee sense (sense 1) as the test names it: its current target and the candidate it
// would take; the other senses have none, and she is never locked.
//
//   test::MeleeTargetSenses senses;
//   zyn::ScopedService<zyn::CombatSenses> useSenses{zyn::CombatSensesSlot(), senses};
//   senses.target = npc;

#include <cstdint>

#include "game/player/combat/CombatSenses.h"

namespace test {

class MeleeTargetSenses final : public zyn::CombatSenses {
 public:
  static constexpr uint32_t kMeleeSense = 1;
  int32_t TargetingOption() override { return 0; }
  void Refresh(zyn::Player&, uint32_t) override {}
  zyn::Instance* CurrentTarget(zyn::Player&, uint32_t s) override { return s == kMeleeSense ? target : nullptr; }
  zyn::Instance* Candidate(zyn::Player&, uint32_t s) override { return s == kMeleeSense ? candidate : nullptr; }
  bool CurrentTargetValid(zyn::Player&, uint32_t) override { return true; }
  bool CurrentTargetResting(zyn::Player&, uint32_t) override { return false; }
  void DropTarget(zyn::Player&, uint32_t) override {}
  void UseDefinition(zyn::Player&, uint32_t, int32_t) override {}
  bool IsLocked(zyn::Player&, uint32_t) override { return false; }
  void Unlock(zyn::Player&, uint32_t) override {}
  void LockBest(zyn::Player&, uint32_t) override {}
  void LockOn(zyn::Player&, uint32_t, zyn::Instance&) override {}
  bool PassesCandidateTest(zyn::Player&, uint32_t, zyn::Instance&) override { return false; }
  void SetTargetEnabled(zyn::Player&, zyn::Instance&, bool) override {}
  void AddInstance(zyn::Player&, zyn::Instance&) override {}
  zyn::Instance* target = nullptr;
  zyn::Instance* candidate = nullptr;
};

}  // namespace test
