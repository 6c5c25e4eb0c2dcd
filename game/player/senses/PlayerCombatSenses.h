#pragma once
// The combat object's view of the player's own senses: each question goes to the sense list
// she keeps (a player without senses senses nothing). Installed as the combat senses' default.
//
//   zyn::CombatSenses& senses = zyn::GetCombatSenses();   // a PlayerCombatSenses unless replaced
//
// Main thread only.

#include "game/player/combat/CombatSenses.h"

namespace zyn {

class PlayerSenses;
class SenseTargetList;

class PlayerCombatSenses final : public CombatSenses {
 public:
  /// The game value that holds the targeting mode the options chose (0, 1 or 2).
  static constexpr uint32_t kTargetingModeValue = 16;

  /// The targeting mode game value as a whole number (truncated; NaN gives 0).
  int32_t TargetingOption() override;
  void Refresh(Player& player, uint32_t sense) override;
  Instance* CurrentTarget(Player& player, uint32_t sense) override;
  Instance* Candidate(Player& player, uint32_t sense) override;
  bool CurrentTargetValid(Player& player, uint32_t sense) override;
  bool CurrentTargetResting(Player& player, uint32_t sense) override;
  void DropTarget(Player& player, uint32_t sense) override;
  /// Her record holds one definition per sense: every choice takes it.
  void UseDefinition(Player& player, uint32_t sense, int32_t definition) override;
  bool IsLocked(Player& player, uint32_t sense) override;
  void Unlock(Player& player, uint32_t sense) override;
  void LockBest(Player& player, uint32_t sense) override;
  /// Locks on the sense's node of the target; a target the sense does not hold drops its current one.
  void LockOn(Player& player, uint32_t sense, Instance& target) override;
  bool PassesCandidateTest(Player& player, uint32_t sense, Instance& target) override;
  void SetTargetEnabled(Player& player, Instance& target, bool enabled) override;
  void AddInstance(Player& player, Instance& instance) override;

 private:
  /// Her list of the sense; null without senses or for an index beyond the three.
  static SenseTargetList* List(Player& player, uint32_t sense);
};

}  // namespace zyn
