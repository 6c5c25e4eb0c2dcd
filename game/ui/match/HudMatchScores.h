#pragma once
// What the multiplayer HUD shows of a player's scoring: the score popups of points she earned
// (with their text, and the progression event they came from), her level when it changes, and
// the score list, redrawn when a score changed. The menu manager installs the real one at its
// set-up; until then the least one shows nothing.
//
//   zyn::GetHudMatchScores().ShowScorePopup(player.uniqueId, 50, text, zyn::HudMatchScores::kNoEvent, 0);
//   zyn::GetHudMatchScores().RefreshScores();

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class HudMatchScores {
 public:
  /// The event id of a popup that names no progression event.
  static constexpr int16_t kNoEvent = -1;

  virtual ~HudMatchScores() = default;
  /// A score popup on the HUD of the player whose marker id (her instance's unique id) is
  /// given: the points and their text, the progression event (kNoEvent for none) and the
  /// popup's kind (0 or 1).
  virtual void ShowScorePopup(uint32_t markerId, int32_t points, const char* text, int16_t eventId, uint8_t kind) = 0;
  /// The player's level has become `level`.
  virtual void SetPlayerLevel(uint32_t markerId, uint32_t level) = 0;
  /// Redraws the score list.
  virtual void RefreshScores() = 0;
};

class LeastHudMatchScores final : public HudMatchScores {
 public:
  void ShowScorePopup(uint32_t, int32_t, const char*, int16_t, uint8_t) override {}
  void SetPlayerLevel(uint32_t, uint32_t) override {}
  void RefreshScores() override {}
};

ServiceSlot<HudMatchScores>& HudMatchScoresSlot();
inline HudMatchScores& GetHudMatchScores() { return HudMatchScoresSlot().Get(); }

}  // namespace zyn
