#pragma once
// What the carried-item routines need of the gameplay components not built yet: the player that
// carries an item (and the water volume around them), the player's controls, the item state
// the inventory keeps, the grapple's rope record, and the animation and hierarchy of a carried
// object. The least parts find no owner and no item state.
//
//   zyn::CarriedItemParts& parts = zyn::CarriedItemPartsSlot().Get();
//   if (zyn::Instance* player = parts.PlayerOwner(torch)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

struct GrappleRope;
class Instance;
struct GrappleItemState;

class CarriedItemParts {
 public:
  virtual ~CarriedItemParts() = default;
  /// The item's owner when it is a player (instance flag 0x400); else null.
  virtual Instance* PlayerOwner(Instance& item) = 0;
  /// The current level of the water volume the player is in; false when in none.
  virtual bool WaterLevelAround(Instance& player, float* level) = 0;
  /// The player's controller flags.
  virtual uint32_t ControllerFlags(Instance& player) = 0;
  /// A truth value of the player's state control.
  virtual bool StateControlBool(Instance& player, int32_t id) = 0;
  /// Detaches the item from its hierarchy parent.
  virtual void Detach(Instance& item) = 0;
  /// Plays an animation on channel 0 of the item's animation component, looped.
  virtual void PlayLooped(Instance& item, uint8_t animation) = 0;
  /// The grapple item's state in the player's item state; null when there is none.
  virtual GrappleItemState* GrappleState(Instance& instance) = 0;
  /// A new grapple rope record for the instance; null when none can be made.
  virtual GrappleRope* CreateGrappleRope(Instance& instance) = 0;
  /// Frees a rope record with its bend-node pool.
  virtual void FreeGrappleRope(GrappleRope* rope) = 0;
};

class LeastCarriedItemParts final : public CarriedItemParts {
 public:
  Instance* PlayerOwner(Instance&) override { return nullptr; }
  bool WaterLevelAround(Instance&, float*) override { return false; }
  uint32_t ControllerFlags(Instance&) override { return 0; }
  bool StateControlBool(Instance&, int32_t) override { return false; }
  void Detach(Instance&) override {}
  void PlayLooped(Instance&, uint8_t) override {}
  GrappleItemState* GrappleState(Instance&) override { return nullptr; }
  GrappleRope* CreateGrappleRope(Instance&) override { return nullptr; }
  void FreeGrappleRope(GrappleRope*) override {}
};

ServiceSlot<CarriedItemParts>& CarriedItemPartsSlot();

/// True when the item's player owner stands in a water volume whose level is above the item.
bool IsBelowOwnersWaterLevel(Instance& item);

}  // namespace zyn
