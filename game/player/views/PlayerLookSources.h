#pragma once
// What the look frame and the cover tests read of the player's combat side, which lives in
// parts built beside this one: her cover posture and the direction to her nearest threat.
// The least answers are "not in cover" (every source is exposed) and "no threat" (the look
// falls back to the head's direction); the combat side installs its real answers.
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

class LeastPlayerLookSources final : public PlayerLookSources {
 public:
  bool IsInCover(const Player&) override { return false; }
  bool GetNearestThreatDirection(const Player&, Vector3*) override { return false; }
};

ServiceSlot<PlayerLookSources>& PlayerLookSourcesSlot();
inline PlayerLookSources& GetPlayerLookSources() { return PlayerLookSourcesSlot().Get(); }

}  // namespace zyn
