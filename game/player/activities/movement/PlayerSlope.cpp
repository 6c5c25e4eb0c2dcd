/*
 * Answers which way is down and which way is up for the player, and lifts her when the ground
 * reaches above her base. The two direction queries look at the target markup first, then at the
 * ground normals kept in the locomotion record, and end in a fixed fallback, so they return a
 * usable vector even without ground. LiftClear_TwoProbe casts its own rays instead and moves the
 * owner directly.
 */
#include "game/player/activities/movement/PlayerSlope.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/motion/PlayerMotionState.h"
#include "game/player/services/world/PlayerLocomotionWorld.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace player_slope {

// Normals within about 1.1 degrees of vertical count as level.
constexpr float kLevelNormalZ = 0.9998f;
constexpr uint32_t kLiftMask = 0xFFFFFFFFu;
const Vector3 kUp = {0.0f, 0.0f, 1.0f, 0.0f};

// Whole 30 Hz frames from a stamp to now on the game clock.
uint32_t WholeFramesSince(uint32_t stamp) {
  // The fraction is dropped: 99 ms gives 2 frames and 100 ms gives 3, so a contact holds the
  // support normal for just under 100 ms.
  return static_cast<uint32_t>(static_cast<float>(GetShellNeighbour().GameClockMs() - stamp) * 30.0f / 1000.0f);
}

// The deeper probe's lift along the owner's up axis; 0 without a hit above her base.
float ProbeLift(Instance& owner, const Player& player) {
  const float length = activity::TuningFloat(player, PlayerRecordField::kLiftClearLength);
  const float half = activity::TuningFloat(player, PlayerRecordField::kLiftClearHalfWidth);
  const Vector3 up = activity::UpOf(owner);
  const Vector3 side = activity::RightOf(owner);
  float deepest = 0.0f;
  for (float sign : {1.0f, -1.0f}) {
    const Vector3 base = activity::AddScaled(owner.position, side, sign * half);
    const Vector3 from = activity::AddScaled(base, up, length);
    const Vector3 to = activity::AddScaled(base, up, -length);
    Vector3 hit;
    if (!GetPlayerLocomotionWorld().CastRay(owner, from, to, kLiftMask, &hit)) continue;
    // Depth is measured from the probe's base, so ground below it is negative and ignored. Hits
    // 0.2 and 0.05 above the base give a lift of 0.2.
    const float depth = Dot3(activity::Sub(hit, base), up);
    if (depth > deepest) deepest = depth;
  }
  return deepest;
}

}  // namespace player_slope

Vector3 PlayerSlope::DownhillDirection(const StateControl* ctx) {
  const Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return {};
  const Markup* target = activity::TargetMarkup(*player);
  if (target != nullptr && (target->flags & kAttachDirectionFlags) != 0) return player->attachDirection;
  Vector3 n = player->locomotion.groundNormals[0];
  if (std::fabs(n.x) < kNearZeroLane && std::fabs(n.y) < kNearZeroLane) n = player->locomotion.groundNormals[1];
  if (n.IsNearZero() || n.z > player_slope::kLevelNormalZ) return DirectionFromHeading(ctx->owner->rotation.z);
  // The first cross product is horizontal and runs across the slope; the second turns it down the
  // fall line. A normal of (0.6, 0, 0.8) gives (0, 0.6, 0), then (0.48, 0, -0.36), and (0.8, 0,
  // -0.6) as a unit vector.
  return activity::NormalOrZero(Cross(Cross(player_slope::kUp, n), n));
}

Vector3 PlayerSlope::GroundNormal(const StateControl* ctx) {
  const Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return player_slope::kUp;
  const Markup* target = activity::TargetMarkup(*player);
  if (target != nullptr && (target->flags & kSurfaceUpFlag) != 0) {
    const Vector3& n = player->locomotion.attachNormal;
    // This keeps the part of world up that lies in the target's surface: a wall normal of (1, 0,
    // 0) gives (0, 0, 1).
    return Cross(n, Cross(player_slope::kUp, n));
  }
  if (player_slope::WholeFramesSince(ctx->slideContactTime) < kSupportHoldFrames ||
      player_slope::WholeFramesSince(ctx->gravityContactTime) < kSupportHoldFrames) {
    return player->locomotion.groundNormals[0];
  }
  return player_slope::kUp;
}

void StoreFacingDirection(StateControl* ctx) { ctx->work.activity.storedForward = activity::ForwardOf(*ctx->owner); }

void LiftClear_TwoProbe(Instance* owner) {
  Player* player = Player::Of(owner);
  if (player == nullptr) return;
  const float lift = player_slope::ProbeLift(*owner, *player);
  // The scale decides only whether to lift, not how far. With scale 4 a lift of 0.2 gives 0.8 and
  // is skipped, while 0.3 gives 1.2 and moves her by 0.3.
  if (lift * activity::TuningFloat(*player, PlayerRecordField::kLiftClearScale) <= 1.0f) return;
  const Vector3 move = activity::Scale(activity::UpOf(*owner), lift);
  player->AddSourceVector(move, kSourceGroundSnap);
  player->MoveBy(move, kSourceGroundSnap);
}

}  // namespace zyn
