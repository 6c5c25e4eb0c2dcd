#pragma once
// The climb margins of the attach tuning a markup kind has for the player: how far below a
// vertical climb's higher end and above its lower end the climb counts as ended. The player
// record holds no attach tuning block yet, so the least source answers no margin (the climb
// ends at the markup's own ends); tests put in their own.
//
//   const zyn::ClimbMargins m = zyn::GetPlayerClimbMargins().Margins(*player, *markup);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Player;
struct Markup;

/// The two 16-bit margins, in world units.
struct ClimbMargins {
  int16_t top;
  int16_t bottom;
};

class PlayerClimbMargins {
 public:
  virtual ~PlayerClimbMargins() = default;
  /// The margins of the markup's kind for the player.
  virtual ClimbMargins Margins(const Player& player, const Markup& markup) = 0;
};

/// No margin at either end.
class LeastPlayerClimbMargins final : public PlayerClimbMargins {
 public:
  ClimbMargins Margins(const Player&, const Markup&) override { return {0, 0}; }
};

ServiceSlot<PlayerClimbMargins>& PlayerClimbMarginsSlot();
/// The margins in force; never null.
inline PlayerClimbMargins& GetPlayerClimbMargins() { return PlayerClimbMarginsSlot().Get(); }

}  // namespace zyn
