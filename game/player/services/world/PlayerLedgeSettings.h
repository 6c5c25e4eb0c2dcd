#pragma once
// The ledge settings the player's tuning keeps per markup kind, as the ledge handlers read
// them: four reaches in world units and the slope limit in degrees. The player record holds no
// ledge settings block yet, so the least source answers the same named reaches for every
// markup and a vertical slope limit (no slope exceeds it); tests put in their own.
//
//   const zyn::LedgeReaches r = zyn::GetPlayerLedgeSettings().Reaches(*player, *ledge);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Player;
struct Markup;

/// The four 16-bit reaches of a markup kind's ledge settings (bytes 168-174 of the block).
struct LedgeReaches {
  int16_t startEnd;  ///< how near the start of an open markup counts as its end
  int16_t farEnd;    ///< how near the far end counts as its end
  int16_t cornerA;
  int16_t cornerB;
};

class PlayerLedgeSettings {
 public:
  virtual ~PlayerLedgeSettings() = default;
  /// The reaches of the markup's kind for the player.
  virtual LedgeReaches Reaches(const Player& player, const Markup& markup) = 0;
  /// The slope limit of the markup's kind in degrees (the float at byte 128 of the block).
  virtual float SlopeLimitDegrees(const Player& player, const Markup& markup) = 0;
};

/// Every kind reaches kDefaultReach units.
class LeastPlayerLedgeSettings final : public PlayerLedgeSettings {
 public:
  static constexpr int16_t kDefaultReach = 30;
  static constexpr float kVerticalLimit = 90.0f;
  LedgeReaches Reaches(const Player&, const Markup&) override {
    return {kDefaultReach, kDefaultReach, kDefaultReach, kDefaultReach};
  }
  float SlopeLimitDegrees(const Player&, const Markup&) override { return kVerticalLimit; }
};

ServiceSlot<PlayerLedgeSettings>& PlayerLedgeSettingsSlot();
inline PlayerLedgeSettings& GetPlayerLedgeSettings() { return PlayerLedgeSettingsSlot().Get(); }

}  // namespace zyn
