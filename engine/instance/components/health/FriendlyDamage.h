#pragma once
// What the friendly-damage rule of Health data asks of the game rules: whether the rule is
// in force (offline play or the mode's flag), whether two instances are allied, and the
// events players' network records receive (sent on the session host only). The game rules
// install theirs; the least rules are offline with no alliances, so nothing is scaled.
//
//   if (zyn::FriendlyDamageRulesSlot().Get().Allied(shooter, *owner)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class FriendlyDamageRules {
 public:
  virtual ~FriendlyDamageRules() = default;
  /// True when the game rules let the friendly-damage rule apply.
  virtual bool RuleInForce() = 0;
  /// True when the two instances' alliances are friendly.
  virtual bool Allied(const Instance& a, const Instance& b) = 0;
  /// Sends the event of a name word to the player instance's network player.
  virtual void SendPlayerEvent(Instance& player, uint32_t eventName) = 0;
};

/// The rules in force.
ServiceSlot<FriendlyDamageRules>& FriendlyDamageRulesSlot();

}  // namespace zyn
