#pragma once
// The celebration (row 7 of the action-kind table): an NPC that has lately landed a hit of
// some weight on the subject (the wanted effect's instance) and stands within its celebration
// band of it celebrates for its definition's number of performances, with the battle
// conductor's celebration slot. Hurt while it celebrates, it gives up and does not celebrate
// that subject for 10 s.
//
//   auto* celebration = new Action_Celebrate(plan, step, actionIndex);
//   celebration->Start();   then every frame celebration->Update(dt) until it gives 1 or 2

#include "game/npc/conduct/PerformanceAction.h"

class Action_Celebrate final : public PerformanceAction {
 public:
  /// The battle conductor's slot type of celebrations.
  static constexpr int32_t kCelebrationSlot = 10;
  /// How long a hurt celebration bars the pair.
  static constexpr float kHurtBarSeconds = 10.0f;

  /// A live subject, the conductor's slot free, within the band, and a recent hit on it of at
  /// least the definition's value (carrying its flag where the definition asks). Writes nothing.
  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);

  Action_Celebrate(GoapPlan& plan, uint8_t step, int32_t actionIndex) : PerformanceAction(plan, step, actionIndex) {}

  float StartHealth() const { return startHealth_; }

 protected:
  Tuning KindTuning(const NpcData& data) const override;
  /// The slot taken and given back, within the band; the health it starts with.
  int32_t CheckStart(NpcComponent& npc, zyn::Instance& subject) override;
  /// Hurt: barred for kHurtBarSeconds, 2; nearer than the band where the definition ends so: 2.
  int32_t CheckUpdate(NpcComponent& npc, zyn::Instance& subject) override;
  /// The cached distance within 1.05 of the band's far end.
  bool InRange(NpcComponent& npc, zyn::Instance& subject, const Tuning& tuning) const override;

 private:
  float startHealth_ = 0.0f;
};
