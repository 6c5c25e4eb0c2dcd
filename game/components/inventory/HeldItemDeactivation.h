#pragma once
// What the inventory tells the characters above it when it takes a slot's items out of use:
// an attack the owner is making must stop striking with its carried items. The least
// listener does nothing; the player layer installs the melee one.
//
//   zyn::HeldItemDeactivationSlot().Install(meleeListener);   // the player layer's start-up
//   zyn::GetHeldItemDeactivation().ItemsDeactivated(*inventory.owner);

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class HeldItemDeactivation {
 public:
  virtual ~HeldItemDeactivation() = default;
  /// The owner's inventory took the items of one of its slots out of use.
  virtual void ItemsDeactivated(Instance& owner) = 0;
};

class LeastHeldItemDeactivation final : public HeldItemDeactivation {
 public:
  void ItemsDeactivated(Instance&) override {}
};

ServiceSlot<HeldItemDeactivation>& HeldItemDeactivationSlot();
/// The listener in force; never null.
inline HeldItemDeactivation& GetHeldItemDeactivation() { return HeldItemDeactivationSlot().Get(); }

}  // namespace zyn
