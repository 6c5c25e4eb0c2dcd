#pragma once
// The campsite screen of a player's HUD as level logic fills it: the instances of its four
// campsite slots, the travel slot with whether travel is blocked, the three preview
// instances, and whether the player is at a campsite. The HUD is not built yet: the least
// campsite in force until it is gives no player a HUD record, so nothing is filled or shown.
//
//   zyn::HudCampsite& hud = zyn::GetHudCampsite();
//   if (zyn::HudCampsiteSlots* slots = hud.FindSlots(playerId)) { slots->travel = ...; }

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// The campsite part of a player's HUD record (intro ids; 0 for none).
struct HudCampsiteSlots {
  static constexpr uint32_t kCampsiteSlots = 4;
  static constexpr uint32_t kPreviewSlots = 3;
  uint32_t campsite[kCampsiteSlots] = {};
  uint32_t travel = 0;
  uint8_t travelBlocked = 0;
  uint32_t preview[kPreviewSlots] = {};
  uint8_t atCampsite = 0;
};

class HudCampsite {
 public:
  virtual ~HudCampsite() = default;
  /// The campsite slots of the player's HUD record (by intro id); null without a record.
  virtual HudCampsiteSlots* FindSlots(uint32_t player) = 0;
  /// Refreshes the campsite preview (its object is requested).
  virtual void RefreshPreview(uint32_t player) = 0;
  /// The instance the HUD gives for the player's campsite, prepared; 0 for none.
  virtual uint32_t PrepareCampsiteInstance(uint32_t player) = 0;
  /// Resets the campsite screen's state with the current camp.
  virtual void ResetScreen(uint32_t player) = 0;
};

/// No player has a HUD record.
class LeastHudCampsite final : public HudCampsite {
 public:
  HudCampsiteSlots* FindSlots(uint32_t) override { return nullptr; }
  void RefreshPreview(uint32_t) override {}
  uint32_t PrepareCampsiteInstance(uint32_t) override { return 0; }
  void ResetScreen(uint32_t) override {}
};

/// The campsite screen in force (the least one until the HUD installs its own).
ServiceSlot<HudCampsite>& HudCampsiteSlot();
/// HudCampsiteSlot().Get(); never null.
HudCampsite& GetHudCampsite();

}  // namespace zyn
