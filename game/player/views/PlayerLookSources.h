#pragma once
// What the look frame and the cover tests read of the player's combat side: her cover
// posture and the direction to her nearest threat. Her combat object answers it
// (game/player/combat/PlayerCombatLookSources.h); tests replace it.
//
//   if (!zyn::GetPlayerLookSources().IsInCover(player)) return true;   // exposed

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Player;

class PlayerLookSources {
 public:
  virtual ~PlayerLookSources() = default;
  /// True while she is in crouch cover or in standing exploration cover.
  virtual bool IsInCover(const Player& player) = 0;
  /// The direction from her to her nearest threat into `out`; false (out untouched) when
  /// she has none.
  virtual bool GetNearestThreatDirection(const Player& player, Vector3* out) = 0;
};

ServiceSlot<PlayerLookSources>& PlayerLookSourcesSlot();
inline PlayerLookSources& GetPlayerLookSources() { return PlayerLookSourcesSlot().Get(); }

}  // namespace zyn
