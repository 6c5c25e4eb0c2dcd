#pragma once
// What a trait gain asks of the code above the player: the switch that suppresses profile and
// save writes, the profile's unlock marks, the item's effect on the player (which lets the
// combination awards progress), the HUD's notice of a new trait and the purchase telemetry.
// The least form records, applies and shows nothing, and never suppresses.
//
//   zyn::TraitGainServices& gains = zyn::GetTraitGainServices();
//   if (!gains.ProfileWritesSuppressed()) gains.MarkItemUnlocked(*instance, item);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class PlayerTraitSet;

/// The fields of the "PlayerPurchaseTrait" telemetry event.
struct TraitPurchaseReport {
  uint32_t purchaseOrder;        ///< traits gained so far, this one counted
  uint32_t purchaseOrderByType;  ///< traits of its class so far; 0 for a class past 6
  uint32_t trait;
  int32_t type;      ///< the item's class
  int32_t category;  ///< the item's kind
  const char* name;  ///< its name text, null when it has none
};

class TraitGainServices {
 public:
  virtual ~TraitGainServices() = default;
  /// True while the game suppresses profile and save writes.
  virtual bool ProfileWritesSuppressed() = 0;
  /// Marks an item unlocked in the player's profile (the profile saves the mark once).
  virtual void MarkItemUnlocked(Instance& player, uint32_t item) = 0;
  /// Applies a gained item's effect to the player.
  virtual void ApplyItemEffect(uint32_t item, Instance& player, PlayerTraitSet& traits) = 0;
  /// Tells the HUD of the player's new trait.
  virtual void ShowNewTrait(Instance& player, uint32_t item) = 0;
  /// Sends the "PlayerPurchaseTrait" event for the player's instance.
  virtual void SendPurchaseMetric(Instance& player, const TraitPurchaseReport& report) = 0;
};

class LeastTraitGainServices final : public TraitGainServices {
 public:
  bool ProfileWritesSuppressed() override { return false; }
  void MarkItemUnlocked(Instance&, uint32_t) override {}
  void ApplyItemEffect(uint32_t, Instance&, PlayerTraitSet&) override {}
  void ShowNewTrait(Instance&, uint32_t) override {}
  void SendPurchaseMetric(Instance&, const TraitPurchaseReport&) override {}
};

ServiceSlot<TraitGainServices>& TraitGainServicesSlot();
inline TraitGainServices& GetTraitGainServices() { return TraitGainServicesSlot().Get(); }

}  // namespace zyn
