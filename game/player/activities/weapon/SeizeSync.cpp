/*
 * Turns a player and the character she has seized as one body. Each update works out one limited
 * yaw from the stick and applies that same rotation to the player, to the anchor of the
 * synchronised animation and to the seized character. Using a single quaternion for the anchor and
 * the seized character is what keeps the pair aligned, so a change to one step has to be made in
 * the others.
 */
#include "game/player/activities/weapon/SeizeSync.h"

#include <cmath>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/melee/seize/SeizeSession.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/services/world/PushPullHooks.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace seize_sync {

constexpr int16_t kEntryStop = 229;
constexpr int16_t kEntrySteeringControl = 182;
constexpr int32_t kDefaultSteeringControl = 214;
/// Her turn is booked under motion source 0; the seized NPC's under source 3.
constexpr uint32_t kPlayerMotionSource = 0;
constexpr uint32_t kNpcMotionSource = kSeizeTurnSource;
constexpr Vector3 kModelForward{0.0f, -1.0f, 0.0f, 0.0f};

/// The yaw from her facing toward the stick direction; none past the largest accepted turn,
/// else held within the clamp.
float StickYaw(const Player& player, const Instance& owner, const Vector3& want) {
  // The model looks along -Y, so turning that axis by the owner's rotation gives her facing in the
  // world.
  const Vector3 facing = QuaternionRotate(owner.GetRotationQuaternion(), kModelForward);
  Quaternion turn;
  turn.FromTwoVectors(facing, want);
  Euler angles;
  angles.FromQuaternion(turn);
  const float largest = activity::TuningFloat(player, PlayerRecordField::kSeizeTurnLargest) * kRadiansPerDegree;
  const float clamp = activity::TuningFloat(player, PlayerRecordField::kSeizeTurnClamp) * kRadiansPerDegree;
  // Too large a turn is refused, not shortened. With a largest turn of 90 and a clamp of 5
  // degrees, 120 gives 0, 60 gives 5 and -3 stays -3.
  const float yaw = std::fabs(angles.z) > largest ? 0.0f : angles.z;
  return ClampFloat(yaw, -clamp, clamp);
}

/// The synchronised animation's anchor turned by q about the seized character.
void TurnAnchor(const Instance& owner, const Instance& seized, const Quaternion& q) {
  const VariableRef pos = VariableRef::MakeInstanceVariable(owner, "sync_anim_pos");
  const Vector4 old = pos.GetVector();
  const Vector3& s = seized.position;
  // Only the offset from the seized character is rotated, then added back to that position, so the
  // anchor circles the character at an unchanged distance.
  const Vector3 turned = QuaternionRotate(q, {old.x - s.x, old.y - s.y, old.z - s.z, 0.0f});
  pos.SetVector(s.x + turned.x, s.y + turned.y, s.z + turned.z);
  const VariableRef rot = VariableRef::MakeInstanceVariable(owner, "sync_anim_rot");
  const Vector4 r = rot.GetQuaternion();
  Quaternion next;
  QuaternionMultiply(&next, Quaternion{r.x, r.y, r.z, r.w}, q);
  rot.SetQuaternion(next.x, next.y, next.z, next.w);
}

}  // namespace seize_sync

void SeizeSync_Update(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr) return;
  Instance& owner = *ctx->owner;
  if (activity::ReadBool(ctx, seize_sync::kEntryStop, false)) return;
  // A stick at rest gives no direction to turn toward, so the pair holds still.
  if (ReadControl(owner, kControlStickMagnitude).value == 0.0f) return;
  if (ctx->timeInState < activity::TuningFloat(*player, PlayerRecordField::kSeizeSyncDelay)) return;
  PushPullHooks& hooks = GetPushPullHooks();
  Instance* seized = GetSeizePartner(&owner);
  if (seized == nullptr) return;

  const int32_t control = activity::ReadInt(ctx, seize_sync::kEntrySteeringControl, seize_sync::kDefaultSteeringControl);
  const float yaw = seize_sync::StickYaw(*player, owner, ReadControl(owner, control).direction);
  Quaternion q;
  q.FromEuler({0.0f, 0.0f, yaw, kEulerOrderDefault});
  player->RotateBy({0.0f, 0.0f, yaw, owner.rotation.order}, seize_sync::kPlayerMotionSource);
  seize_sync::TurnAnchor(owner, *seized, q);

  Quaternion seizedTurned;
  QuaternionMultiply(&seizedTurned, seized->GetRotationQuaternion(), q);
  Euler angles;
  // Only the yaw of the combined rotation is kept; pitch and roll are set to zero, which keeps the
  // character upright.
  angles.FromQuaternion(seizedTurned);
  // On a client the player and the anchor have already been turned above; just the character's
  // rotation is left out.
  if (!hooks.IsNetworkClient())
    hooks.SetNpcRotation(*seized, {0.0f, 0.0f, angles.z, kEulerOrderDefault}, seize_sync::kNpcMotionSource);
}

}  // namespace zyn
