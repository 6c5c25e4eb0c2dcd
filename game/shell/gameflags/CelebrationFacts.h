#pragma once
// What the celebration rules ask of the player, health and NPC layers: whether a shooter is a
// player character and its state, the shooter's timed variable, the player sub-record's
// counter, a target's health and whether an NPC stands near it. Until those layers install
// theirs, the least facts know no player characters, no health and no NPCs.
//
//   zyn::ScopedService<zyn::CelebrationFacts> use(zyn::CelebrationFactsSlot(), fake);

#include <cstdint>
#include <optional>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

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
};

/// The facts in force.
ServiceSlot<CelebrationFacts>& CelebrationFactsSlot();

}  // namespace zyn
