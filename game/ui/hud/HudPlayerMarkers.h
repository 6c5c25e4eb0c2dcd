#pragma once
// The marker states of the players' world indicators (revive, death, carry, queen ...), which
// the multiplayer HUD keeps, and their voice clip: a player's indicator asks for its first
// state when it is made, and the game rules and the player code set the states after; voice
// chat flashes a talking player's clip. Until the multiplayer HUD is installed the least one
// changes no state, so every marker stays in state 0, and flashes nothing.
//
//   zyn::GetHudPlayerMarkers().SetPlayerMarkerState(hudPlayerId, control->uniqueId, 0, true);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class HudPlayerMarkers {
 public:
  virtual ~HudPlayerMarkers() = default;
  /// The marker state of the indicator that the HUD player's record keeps for the control
  /// (forced: set even when it is the current state).
  virtual void SetPlayerMarkerState(uint32_t playerInstanceId, uint32_t controlInstanceId, int32_t state,
                                    bool force) = 0;
  /// The voice clip of the control's indicator on the HUD player's HUD plays: its player talks.
  virtual void FlashVoiceIndicator(uint32_t playerInstanceId, uint32_t controlInstanceId) = 0;
};

class LeastHudPlayerMarkers final : public HudPlayerMarkers {
 public:
  void SetPlayerMarkerState(uint32_t, uint32_t, int32_t, bool) override {}
  void FlashVoiceIndicator(uint32_t, uint32_t) override {}
};

ServiceSlot<HudPlayerMarkers>& HudPlayerMarkersSlot();
inline HudPlayerMarkers& GetHudPlayerMarkers() { return HudPlayerMarkersSlot().Get(); }

}  // namespace zyn
