#pragma once
// What choosing a player to attack needs of the player and gameplay code: the player list, a
// player's health, its exclusions and controller mode, the script check of the attacker, the
// players' intro records and the attacker's range test. The least parts know no players.
//
//   for (zyn::Instance* player : zyn::TargetingPartsSlot().Get().Players()) ...

#include <cstdint>
#include <span>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class TargetingParts {
 public:
  virtual ~TargetingParts() = default;
  /// The player list in order; null for an empty or inactive entry.
  virtual std::span<Instance* const> Players() = 0;
  /// The player's health; false without a health component.
  virtual bool Health(Instance& player, float* out) = 0;
  /// True when either of the player's exclusion bytes is set or its player test (argument 0)
  /// holds.
  virtual bool IsExcluded(Instance& player) = 0;
  /// The player's controller mode word.
  virtual int32_t ControllerMode(Instance& player) = 0;
  /// When the attacker's script object is of the general bank's listed type: true, with the
  /// listed member's truth value. False for any other attacker.
  virtual bool ScriptedAnswer(Instance& attacker, bool* out) = 0;
  /// True when the player's intro record (its answer to query 103) names the attacker's intro.
  virtual bool IntroNames(Instance& player, Instance& attacker) = 0;
  /// The attacker's horizontal and vertical range test.
  virtual bool InRange(Instance& attacker, Instance& player) = 0;
};

class LeastTargetingParts final : public TargetingParts {
 public:
  std::span<Instance* const> Players() override { return {}; }
  bool Health(Instance&, float*) override { return false; }
  bool IsExcluded(Instance&) override { return false; }
  int32_t ControllerMode(Instance&) override { return 0; }
  bool ScriptedAnswer(Instance&, bool*) override { return false; }
  bool IntroNames(Instance&, Instance&) override { return false; }
  bool InRange(Instance&, Instance&) override { return false; }
};

ServiceSlot<TargetingParts>& TargetingPartsSlot();

}  // namespace zyn
