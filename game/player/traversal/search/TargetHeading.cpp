/*
 * Picks a heading from the target kind on the player's candidate target and stores it back there
 * as well as returning it. The answer comes from the passed record, her instance's yaw or the
 * stick's control heading. One kind goes through a helper that weighs side steps, and kinds
 * without a case depend on whether controller 0 is ready.
 */
#include "game/player/traversal/search/TargetHeading.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/traversal/targets/TraversalTargetRecord.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace target_heading {

// A side step is taken when the stick lies within an eighth turn of it.
constexpr float kSideStepWindow = kPi * 0.25f;

// Type 21: away from the target's direction, or a quarter turn to the side the stick asks.
float AwayFromTarget(const Player& player) {
  const Vector3& d = player.candidateTarget.direction;
  const float c = HeadingOf({-d.x, -d.y, -d.z, 0.0f});
  if (player.stickMagnitude == 0.0f) return WrapAngleTwoPi(c + kPi);
  // The two sides lie half a turn apart, so their windows cannot overlap and the order of testing
  // does not matter. With c = 0 and a control heading of 1.2, the first side is about 1.571, the
  // gap 0.371 is under 0.785, and 1.571 is returned.
  for (const float side : {c + kHalfPi, c - kHalfPi}) {
    if (std::fabs(WrapAnglePi(player.controlHeading - side)) < kSideStepWindow) return WrapAngleTwoPi(side);
  }
  return WrapAngleTwoPi(c + kPi);
}

bool FirstControllerReady(const Player& player) {
  const StateControl* first = player.stateControl != nullptr ? player.stateControl->Controller(0) : nullptr;
  return first != nullptr && first->IsReady();
}

}  // namespace target_heading

// The record may be the player's own candidateTarget, so its heading must be read before the store
// at the end overwrites it.
float ComputeTargetHeading(Player& player, const TraversalTargetRecord& record) {
  using namespace target_heading;
  const float yaw = player.instance != nullptr ? player.instance->rotation.z : 0.0f;
  float heading;
  switch (player.candidateTarget.targetKind) {
    case 3:
    case 22:
    case 33:
    case 34:
    case 35:
    case 36:
    case 94: heading = record.heading; break;
    case 4:
    case 9:
    case 12: heading = WrapAngleTwoPi(yaw + kPi); break;
    case 7:
    case 14: heading = WrapAngleTwoPi(yaw + kHalfPi); break;
    case 8:
    case 15: heading = WrapAngleTwoPi(yaw - kHalfPi); break;
    case 10:
    case 46:
    case 47:
    case 48:
    case 93: heading = yaw; break;
    case 16:
      heading = player.stickMagnitude == 0.0f ? WrapAngleTwoPi(yaw + kPi) : WrapAngleTwoPi(player.controlHeading);
      break;
    case 21: heading = AwayFromTarget(player); break;
    case 6:
    case 32: heading = player.controlHeading; break;
    default: heading = FirstControllerReady(player) ? player.controlHeading : yaw; break;
  }
  player.candidateTarget.heading = heading;
  return heading;
}

}  // namespace zyn
