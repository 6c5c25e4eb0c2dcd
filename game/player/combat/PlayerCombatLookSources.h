#pragma once
// The look frame's and cover tests' view of her combat side: her cover posture (PlayerCover)
// and the direction to the target her combat lock holds (her combat reactions). Installed as
// the look sources' default.
//
//   if (!zyn::GetPlayerLookSources().IsInCover(player)) return true;   // exposed

#include "game/player/views/PlayerLookSources.h"

namespace zyn {

class PlayerCombatLookSources final : public PlayerLookSources {
 public:
  /// Crouch cover or standing exploration cover.
  bool IsInCover(const Player& player) override;
  /// The unit direction to her combat lock's target; false without a combat object or a live target.
  bool GetNearestThreatDirection(const Player& player, Vector3* out) override;
};

}  // namespace zyn
