#pragma once
// What the player's combat object asks of her senses (sense 0 picks the combat target, sense
// 1 the melee target) and of the game's option bank (its entry 16 is her targeting mode). Her
// own senses answer it (game/player/senses/PlayerCombatSenses.h); tests replace it.
//
//   zyn::CombatSenses& senses = zyn::GetCombatSenses();
//   senses.Refresh(player, 0);
//   if (zyn::Instance* target = senses.CurrentTarget(player, 0)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class Player;

class CombatSenses {
 public:
  /// The sense definitions a sense can switch to.
  static constexpr int32_t kDefaultDefinition = 0;
  static constexpr int32_t kFirstAlternate = 1;
  static constexpr int32_t kSecondAlternate = 2;

  virtual ~CombatSenses() = default;
  /// The targeting mode the options chose (0-2), a whole number read from the game values.
  virtual int32_t TargetingOption() = 0;
  /// Refreshes a sense's target list.
  virtual void Refresh(Player& player, uint32_t sense) = 0;
  /// The instance of the sense's checked current target entry; null without one.
  virtual Instance* CurrentTarget(Player& player, uint32_t sense) = 0;
  /// The instance of the candidate the sense would take now; null when none passes.
  virtual Instance* Candidate(Player& player, uint32_t sense) = 0;
  /// True when the sense's current target was valid this frame.
  virtual bool CurrentTargetValid(Player& player, uint32_t sense) = 0;
  /// True when it sits in the sense's rest list.
  virtual bool CurrentTargetResting(Player& player, uint32_t sense) = 0;
  /// Drops the sense's current target.
  virtual void DropTarget(Player& player, uint32_t sense) = 0;
  /// Switches the sense to one of its definitions.
  virtual void UseDefinition(Player& player, uint32_t sense, int32_t definition) = 0;
  /// True while the sense is locked.
  virtual bool IsLocked(Player& player, uint32_t sense) = 0;
  /// Clears the sense's lock bit and sets its lock timer to 0.
  virtual void Unlock(Player& player, uint32_t sense) = 0;
  /// An unlocked sense takes its best candidate as its target; then it is locked (timer -1).
  virtual void LockBest(Player& player, uint32_t sense) = 0;
  /// Locks the sense on a target.
  virtual void LockOn(Player& player, uint32_t sense, Instance& target) = 0;
  /// The sense's candidate test (mode 1) of a target.
  virtual bool PassesCandidateTest(Player& player, uint32_t sense, Instance& target) = 0;
  /// Every sense disables or enables the target and reclassifies its candidates.
  virtual void SetTargetEnabled(Player& player, Instance& target, bool enabled) = 0;
  /// The senses take a newly added instance.
  virtual void AddInstance(Player& player, Instance& instance) = 0;
};

ServiceSlot<CombatSenses>& CombatSensesSlot();
inline CombatSenses& GetCombatSenses() { return CombatSensesSlot().Get(); }

}  // namespace zyn
