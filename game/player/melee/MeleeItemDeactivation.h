#pragma once
// The melee side of the inventory's notice that a slot's items went out of use: the owner's
// current attack stops striking with its carried items (its attack-active variable false,
// the selections keyed to both carried items switched off).
//
//   zyn::InstallMeleeItemDeactivation();   // the player layer's start-up

#include "game/components/inventory/HeldItemDeactivation.h"

namespace zyn {

class MeleeItemDeactivation final : public HeldItemDeactivation {
 public:
  void ItemsDeactivated(Instance& owner) override;
};

/// Puts the melee listener in force for good.
void InstallMeleeItemDeactivation();

}  // namespace zyn
