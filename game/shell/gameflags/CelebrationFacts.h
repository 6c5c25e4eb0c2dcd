#pragma once
// What the celebration rules ask of the player, health, damage and NPC layers: whether a
// shooter is a player character and its state, the shooter's timed variable, the player
// sub-record's counter, a target's health, whether an NPC stands near it, a celebration
// target's range and a hit's damage simulated on a target. Until those layers install
// theirs, the least facts know no player characters, no health, no damage and no NPCs.
//
//   zyn::ScopedService<zyn::CelebrationFacts> use(zyn::CelebrationFactsSlot(), fake);

#include <cstdint>
#include <optional>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The outcome of a damage amount simulated on a target's health (from a full 99999).
struct SimulatedDamage {
  float remainingHealth;
  bool special;  ///< the result carries its special flag
};

class CelebrationFacts {
 public:
  virtual ~CelebrationFacts() = default;
  /// The player state word of a player-character shooter; none for any other instance.
  virtual std::optional<int32_t> PlayerState(Instance& shooter) = 0;
  /// The counter of a player character's sub-record; none without one (or no player).
  virtual std::optional<int32_t> PlayerSubRecordCounter(Instance& shooter) = 0;
  /// The game clock time the shooter's timed variable holds.
  virtual int32_t TimedVariable(Instance& shooter) = 0;
  /// The target's health; none without a health component.
  virtual std::optional<float> Health(Instance& target) = 0;
  /// True when an instance with an NPC component other than the two stands within the radius
  /// of the target.
  virtual bool OtherNpcWithin(Instance& target, float radius, const Instance& shooter) = 0;
  /// The range of a celebration target (the object's range its drawable flags choose).
  virtual int32_t CelebrationRange(Instance& celebrationTarget) = 0;
  /// The damage the source's damage component deals the target; negative without one.
  virtual int32_t DamageOf(Instance& source, Instance& target) = 0;
  /// The damage simulated on the target's health component.
  virtual SimulatedDamage SimulateDamage(Instance& target, int32_t amount) = 0;
};

/// The facts in force.
ServiceSlot<CelebrationFacts>& CelebrationFactsSlot();

}  // namespace zyn
