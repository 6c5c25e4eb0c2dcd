#pragma once
// The ledge settings the player's tuning keeps per markup kind, as the ledge handlers read
// them: four reaches in world units. The player record holds no ledge settings block yet, so
// the least source answers the same named reaches for every markup; tests put in their own.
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
};

/// Every kind reaches kDefaultReach units.
class LeastPlayerLedgeSettings final : public PlayerLedgeSettings {
 public:
  static constexpr int16_t kDefaultReach = 30;
  LedgeReaches Reaches(const Player&, const Markup&) override {
    return {kDefaultReach, kDefaultReach, kDefaultReach, kDefaultReach};
  }
};

ServiceSlot<PlayerLedgeSettings>& PlayerLedgeSettingsSlot();
inline PlayerLedgeSettings& GetPlayerLedgeSettings() { return PlayerLedgeSettingsSlot().Get(); }

}  // namespace zyn
