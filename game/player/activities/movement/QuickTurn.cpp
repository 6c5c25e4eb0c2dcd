/*
 * Works out how far the camera still has to turn, in degrees, and hands it to the animation graph
 * as variables and events. Enter stores the camera's starting yaw, clears the sent flag and runs
 * the first update itself. Each update then aims at the combat target if there is one, or else
 * counts down a half turn from the stored yaw. The sign of the published yaw follows entry 479:
 * positive when it is set, negative when not. Exit clears the shared work fields and the published
 * values.
 */
#include "game/player/activities/movement/QuickTurn.h"

#include <cmath>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/camera/PlayerCameraReads.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace quick_turn {

using namespace activity;

constexpr int16_t kSideEntry = 479;
/// Just below a half turn: the turn always goes the chosen way.
constexpr float kHalfTurn = 179.9f;
constexpr float kFullTurn = 360.0f;
constexpr uint8_t kCombatTurnBit = 1u << 5;
constexpr const char* kYaw = "quickturn_yawangle";
constexpr const char* kPitch = "quickturn_pitchangle";
constexpr const char* kInTurn = "qt_inTurn";
const Vector3 kUp = {0.0f, 0.0f, 1.0f, 0.0f};

// The combat object's target: the quick turn aims at it.
Instance* TargetOf(const Player& player) { return player.combat != nullptr ? player.combat->CombatTarget() : nullptr; }

// Drops the vertical part and normalises the rest; a vector pointing straight up or down leaves
// nothing to normalise and comes back near zero.
Vector3 Flatten(const Vector3& v) {
  Vector3 flat = AddScaled(v, kUp, -Dot3(v, kUp));
  flat.w = 0.0f;
  return flat.IsNormalizable() ? NormalOrZero(flat) : flat;
}

// The Euler angles (degrees) of the rotation taking one direction to another.
Euler RotationAngles(const Vector3& from, const Vector3& to) {
  Quaternion q;
  q.FromTwoVectors(from, to);
  Euler e;
  e.FromQuaternion(q);
  return {e.x * kDegreesPerRadian, e.y * kDegreesPerRadian, e.z * kDegreesPerRadian, e.order};
}

// With a target: the yaw and pitch that bring the camera's view onto it.
void AimAtTarget(Instance& owner, const PlayerCameraState& camera, const Instance& target, bool side, float* yaw,
                 float* pitch) {
  // The camera sits off her position, so aiming from her would miss. Its offset is first swung
  // around her by the rotation that faces her to the target, and the view is then aimed from that
  // turned place.
  const Vector3 o = owner.position;
  const Vector3 l = Sub(camera.position, o);
  const Vector3 a = target.position;
  const Vector3 g = Flatten(camera.viewDirection);
  Vector3 p = NormalOrZero(Sub(a, o));
  p = AddScaled(p, kUp, -Dot3(p, kUp));
  Quaternion q1;
  q1.FromTwoVectors(g, p);
  const Vector3 turnedCamera = AddScaled(o, QuaternionRotate(q1, l), 1.0f);
  const Vector3 w = NormalOrZero(Sub(a, turnedCamera));
  const Vector3 h = Flatten(w);
  *yaw = RotationAngles(g, h).z;
  *pitch = RotationAngles(h, w).x;
  // A yaw against the chosen side is replaced by nearly a half turn that way: with the side set,
  // -30 becomes 179.9.
  if (side && *yaw < 0.0f) *yaw = kHalfTurn;
  if (!side && *yaw > 0.0f) *yaw = -kHalfTurn;
}

// Without a target, once under way: the yaw left as the camera turns, across its wrap.
float RemainingYaw(float start, float now, bool side) {
  float v = 0.0f;
  if (side) {
    // Yaw jumps from 180 to -180, so a sign change counts as crossing the wrap: from 170 to -170
    // gives -170 + 360 - 170 = 20 degrees turned.
    v = start >= 0.0f && now < 0.0f ? now + kFullTurn - start : now - start;
  } else {
    v = start <= 0.0f && now > 0.0f ? start + kFullTurn - now : start - now;
  }
  // With 20 degrees turned, 20 - 179.9 = -159.9, published as 159.9 for the set side and -159.9
  // for the other.
  const float remaining = std::fabs(v) - kHalfTurn;
  return side ? -remaining : remaining;
}

}  // namespace quick_turn


void QuickTurn_Enter(StateControl* ctx) {
  using namespace quick_turn;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  ActivityWorkArea& work = ctx->work.activity;
  // Must be cleared before the update below, which would otherwise take the turn for one already
  // under way and not send its start event.
  work.quickTurnSent = 0;
  PlayerCameraState camera;
  if (GetPlayerCameraReads().Read(owner, &camera)) {
    work.quickTurnStartYaw = camera.yaw * kDegreesPerRadian;
    GetPlayerCameraReads().SetQuickTurnOptions(owner, false);
  }
  if (player->combat != nullptr) player->combat->turnByte &= static_cast<uint8_t>(~kCombatTurnBit);
  SetOwnerFloat(owner, kYaw, 0.0f);
  SetOwnerFloat(owner, kPitch, 0.0f);
  QuickTurn_Update(ctx);
}

void QuickTurn_Update(StateControl* ctx) {
  using namespace quick_turn;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  ActivityWorkArea& work = ctx->work.activity;
  PlayerCameraState camera;
  if (GetPlayerCameraReads().Read(owner, &camera)) {
    bool side = false;
    // Stays false when the entry supplies no value, which picks the negative direction.
    player->GetStateControlBool(kSideEntry, &side, Player::kMergedController);
    if (const Instance* target = TargetOf(*player)) {
      float yaw = 0.0f, pitch = 0.0f;
      AimAtTarget(owner, camera, *target, side, &yaw, &pitch);
      SetOwnerFloat(owner, kYaw, yaw);
      SetOwnerFloat(owner, kPitch, pitch);
      SendToOwner(owner, "quickturn_180_onTarget");
      // The start event goes out once per turn, while the on-target event above repeats with every
      // update that has a target.
      if (work.quickTurnSent == 0) {
        SendToOwner(owner, "quickturn_180");
        work.quickTurnSent = 1;
      }
    } else if (work.quickTurnSent != 0) {
      // Only the yaw is renewed here; the pitch keeps its last published value, also when a target
      // was lost midway.
      SetOwnerFloat(owner, kYaw, RemainingYaw(work.quickTurnStartYaw, camera.yaw * kDegreesPerRadian, side));
    } else {
      SetOwnerFloat(owner, kYaw, side ? kHalfTurn : -kHalfTurn);
      SetOwnerFloat(owner, kPitch, 0.0f);
      SendToOwner(owner, "quickturn_180");
      work.quickTurnSent = 1;
    }
  }
  SetOwnerBool(owner, kInTurn, true);
}

void QuickTurn_Exit(StateControl* ctx) {
  using namespace quick_turn;
  if (PlayerOf(ctx) == nullptr) return;
  Instance& owner = *ctx->owner;
  GetPlayerCameraReads().SetQuickTurnOptions(owner, true);
  ctx->work.activity.quickTurnStartYaw = 0.0f;
  ctx->work.activity.quickTurnWord = 0;
  SetOwnerBool(owner, kInTurn, false);
  SetOwnerFloat(owner, kYaw, 0.0f);
  SetOwnerFloat(owner, kPitch, 0.0f);
  SendToOwner(owner, "quickturn_end");
}

}  // namespace zyn
