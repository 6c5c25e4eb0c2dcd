/*
 * Turns the player's head, spine, body and camera toward a heading. The two twists ease an angle
 * kept in the state control's work area toward a limited target on each update, pass it to the
 * twist rig and release the rig on leaving. The reaction heading, stored before its state is
 * entered, is what the aim twist follows when its source entry selects it. The scripted look-at
 * brackets its stay with an activity flag and an event, and can leave two words in a table that
 * outlives the state. Turning to an enemy is done in one step.
 */
#include "game/player/activities/movement/FacingActivities.h"

#include <cmath>

#include "engine/core/containers/HashTable.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/services/camera/PlayerLookWorld.h"
#include "game/player/services/camera/PlayerTwistRig.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace facing_activities {

using namespace activity;

constexpr int16_t kEntryHeadLimit = 18, kEntryHeadGain = 19, kEntryHeadRate = 20;
constexpr int16_t kEntryAimLimit = 21, kEntryAimGain = 22, kEntryAimRate = 23, kEntryAimSource = 24;
constexpr int32_t kSourceStick = 203, kSourceReaction = 204;
// In radians, about 0.57 degrees: a smaller aim twist counts as none.
constexpr float kTwistOff = 0.01f;
// Radians: the first pair is about -70 and 70.3 degrees, the second -90 and 90.
constexpr AimTwistLimits kAimTwistLimits = {-1.2210487f, 1.2271847f, -1.5707964f, 1.5707964f};
constexpr float kSpineBlendMs = 300.0f;
const Vector3 kVertical = {0.0f, 0.0f, 1.0f, 0.0f};

// The share of the remaining angle to cover in this update. Holding it within 0..1 means a long
// frame lands on the target instead of passing it; a missing rate entry reads as 0 and freezes the
// angle.
float Blend(const StateControl* ctx, int16_t rateEntry) {
  const float b = FrameStep() * ReadFloat(ctx, rateEntry, 0.0f);
  return b < 0.0f ? 0.0f : (b > 1.0f ? 1.0f : b);
}

// The twist target: the angle times the gain within the limit (degrees), 0 unless both hold.
float TwistTarget(const StateControl* ctx, int16_t limitEntry, int16_t gainEntry, float angle) {
  const float limit = ReadFloat(ctx, limitEntry, 0.0f);
  const float gain = ReadFloat(ctx, gainEntry, 0.0f);
  if (!(limit > 0.0f && gain > 0.0f)) return 0.0f;
  const float l = limit * kRadiansPerDegree;
  // The angle is wrapped before the gain, so the gain scales the short way round. With limit 30,
  // gain 0.5 and an angle of 90 degrees, t is 0.785 and the limit cuts it to 0.524 radians.
  const float t = WrapAnglePi(angle) * gain;
  return t < -l ? -l : (t > l ? l : t);
}

Quaternion AboutVertical(float heading) { return Quaternion::FromAxisAngle(kVertical, heading); }

// The scripted look-at.
constexpr uint8_t kLookAtActivityBit = 1u << 6;
constexpr const char* kLookAtEvent = "PlayerLookAt_State_LookAtScriptedInstance";
constexpr int32_t kLookAtCameraStack = 2;
constexpr float kLookAngleRadiansPerDegree = 0.01745329238474369f;
constexpr uint32_t kLookAtInnerBuckets = 12;

// The kept look-at values: by the owner's handle, then by state control.
struct LookAtWords {
  uint32_t words[2];
};
using LookAtInnerTable = HashTable<const StateControl*, LookAtWords>;
using LookAtTable = HashTable<uint64_t, LookAtInnerTable*>;

LookAtTable& KeptLookAtWords() {
  // Made on first use and never destroyed, so no exit order can free it under a late reader.
  static LookAtTable* table = new LookAtTable();
  return *table;
}

// The slot fills the high half and the unique id the low: slot 3 with id 7 gives 0x300000007.
uint64_t LookAtKey(InstanceHandle handle) { return (uint64_t{handle.slotIndex} << 32) | handle.uniqueId; }

Instance* Resolve(InstanceHandle handle) {
  return handle.IsSet() ? FindInstance(handle.slotIndex, handle.uniqueId) : nullptr;
}

PlayerLookAtRecord* LookAtOf(const StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  return player != nullptr && player->combat != nullptr ? &player->combat->lookAtRecord : nullptr;
}

// A null id sends the event without a payload, which is how leaving the look-at is told from
// entering it.
void SendLookAtEvent(Instance& owner, const uint64_t* introId) {
  if (EventManager* events = GetEventManager())
    events->SendByName(kLookAtEvent, &owner, introId != nullptr ? sizeof *introId : 0, introId, 0);
}

// The turn toward the nearest enemy.
constexpr uint32_t kEnemyTurnSource = 6;

// The instance credited with her last damage when it is an NPC, else the nearest listed
// individual she can see; null for none.
Instance* NearestVisibleEnemy(Instance& owner) {
  PlayerLookWorld& world = GetPlayerLookWorld();
  Instance* credited = world.LastDamageCredit(owner);
  // The credited NPC wins outright, with no test of distance or sight.
  if (credited != nullptr && (credited->flags & Instance::kNpcFlag) != 0) return credited;
  Instance* nearest = nullptr;
  float nearestSquared = 0.0f;
  const uint32_t count = world.IndividualCount(owner);
  for (uint32_t i = 0; i < count; ++i) {
    Instance* individual = world.Individual(owner, i);
    if (individual == nullptr || (individual->flags & Instance::kNpcFlag) == 0) continue;
    if (!world.CanSee(owner, *individual)) continue;
    const float squared = Sub(individual->position, owner.position).LengthSquared();
    // Squared distances order the same as real ones and spare the root. The strict comparison
    // keeps the earlier of two equally near individuals.
    if (nearest == nullptr || squared < nearestSquared) {
      nearest = individual;
      nearestSquared = squared;
    }
  }
  return nearest;
}

}  // namespace facing_activities

using namespace facing_activities;

void HeadTwist_Enter(StateControl* ctx) { ctx->work.twist.head = 0.0f; }

void HeadTwist_Update(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  const float target = TwistTarget(ctx, kEntryHeadLimit, kEntryHeadGain, player->stickHeadingOffset);
  float& angle = ctx->work.twist.head;
  // Covers a share of what is left, so the step shrinks near the target: from 0 toward 0.4 with a
  // blend of 0.25, the angle goes 0.1, then 0.175.
  angle += (target - angle) * Blend(ctx, kEntryHeadRate);
  GetPlayerTwistRig().SetHeadAngle(*ctx->owner, angle);
}

void HeadTwist_Exit(StateControl* ctx) {
  ctx->work.twist.head = 0.0f;
  if (ctx->owner != nullptr && PlayerOf(ctx) != nullptr) GetPlayerTwistRig().SetHeadAngle(*ctx->owner, 0.0f);
}

void AimTwist_Enter(StateControl* ctx) {
  ctx->work.twist.aim = 0.0f;
  if (PlayerOf(ctx) != nullptr) GetPlayerTwistRig().SetSpineControllers(*ctx->owner, true, 0.0f);
}

void AimTwist_Update(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  const float rotation = owner.rotation.z;
  float a = player->stickHeadingOffset;
  // Without the source entry the stick is followed.
  if (ReadInt(ctx, kEntryAimSource, kSourceStick) == kSourceReaction) {
    Euler e;
    e.FromQuaternion(player->twist.reactionOrientation);
    // The stored orientation is a world heading; taking off her own rotation makes it relative to
    // her body, as the stick offset is. TwistTarget wraps the difference.
    a = e.z - rotation;
  }
  const float target = TwistTarget(ctx, kEntryAimLimit, kEntryAimGain, a);
  float& twist = ctx->work.twist.aim;
  // Wrapping the difference picks the shorter way across the half turn: from 3.0 to -3.0 it is
  // 0.283, not -6.0.
  twist = WrapAnglePi(twist + WrapAnglePi(target - twist) * Blend(ctx, kEntryAimRate));
  PlayerTwist& state = player->twist;
  if (std::fabs(twist) > kTwistOff) {
    // The world heading is taken only when the twist becomes active; later updates leave it alone
    // and move just the target.
    if (state.active == 0) state.heading = WrapAnglePi(rotation + twist);
    state.active = 1;
    state.target = WrapAnglePi(rotation + target);
  } else {
    state.active = 0;
    // Zeroed before the rig call below, so the rig gets exactly 0 and no small remainder.
    twist = 0.0f;
    state.target = rotation;
  }
  GetPlayerTwistRig().ApplyAimTwist(owner, twist, kAimTwistLimits);
}

void AimTwist_Exit(StateControl* ctx) {
  ctx->work.twist.aim = 0.0f;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  // The kept heading goes back to her body's, so no twisted heading stays behind once the state
  // ends. The spine controllers are released over 300 ms, though they were switched on with a
  // blend of 0.
  player->twist.heading = ctx->owner->rotation.z;
  player->twist.active = 0;
  GetPlayerTwistRig().SetSpineControllers(*ctx->owner, false, kSpineBlendMs);
}

// Picks the heading in order of preference: toward the combat target, else where the stick points,
// else where she already faces. It must run before an aim twist that reads the reaction
// orientation.
void ReactionOrientation_PreEnter(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  Instance* target = player->combat != nullptr ? player->combat->CombatTarget() : nullptr;
  float heading = 0.0f;
  if (target != nullptr) {
    Vector3 d = Sub(target->position, owner.position);
    d.z = 0.0f;
    // A target straight above or below has no level direction, so her current rotation serves
    // instead.
    heading = d.HasLengthXY() ? HeadingOf(d) : owner.rotation.z;
  } else if (ReadControl(owner, kControlStickMagnitude).value > 0.0f) {
    heading = player->stickHeading;
  } else {
    heading = HeadingOf(ForwardOf(owner));
  }
  player->twist.reactionOrientation = AboutVertical(heading);
  player->twist.reactionReference = owner.position;
}

void ScriptedLookAt_Enter(StateControl* ctx) {
  PlayerLookAtRecord* look = LookAtOf(ctx);
  if (look == nullptr) return;
  Instance* target = Resolve(look->target);
  // An unset or stale target leaves everything as it was: no timer reset, no flag, no event and no
  // kept words.
  if (target == nullptr) return;
  look->timer = 0.0f;
  SetCombatActivityFlags(*PlayerOf(ctx), kLookAtActivityBit, true);
  const uint64_t introId = target->uniqueId;
  SendLookAtEvent(*ctx->owner, &introId);
  if ((look->flags & PlayerLookAtRecord::kKeepValues) == 0) return;
  // A reference into the table, so the inner table made on the next line is stored in place.
  // Entering again with the same state control overwrites its words, and leaving the state does
  // not remove them.
  LookAtInnerTable*& inner = KeptLookAtWords().FindOrInsert(LookAtKey(ctx->owner->handle));
  if (inner == nullptr) inner = new LookAtInnerTable(kLookAtInnerBuckets);
  inner->FindOrInsert(ctx) = {{look->words[0], look->words[1]}};
}

void ScriptedLookAt_Update(StateControl* ctx) {
  PlayerLookAtRecord* look = LookAtOf(ctx);
  if (look == nullptr) return;
  Instance& owner = *ctx->owner;
  PlayerLookWorld& world = GetPlayerLookWorld();
  // Both the timer and the camera drive stand still while another camera stack level is active, so
  // the timer counts only time spent at this level.
  if (world.ActiveStackLevel(owner) != kLookAtCameraStack) return;
  look->timer += FrameStep();
  if ((look->flags & PlayerLookAtRecord::kDriveCamera) == 0) return;
  world.SetBlendedAngle(owner, look->angle * kLookAngleRadiansPerDegree, 0.0f, 0);
  world.SetBlendedVector(owner, look->point, 0.0f, 0);
}

void ScriptedLookAt_Exit(StateControl* ctx) {
  PlayerLookAtRecord* look = LookAtOf(ctx);
  if (look == nullptr) return;
  look->timer = 0.0f;
  SetCombatActivityFlags(*PlayerOf(ctx), kLookAtActivityBit, false);
  SendLookAtEvent(*ctx->owner, nullptr);
}

bool FindScriptedLookAtWords(InstanceHandle owner, const StateControl* ctx, uint32_t out[2]) {
  // Looks up without inserting, so asking about an unknown owner adds no empty entry.
  LookAtInnerTable* const* inner = KeptLookAtWords().FindValue(LookAtKey(owner));
  if (inner == nullptr || *inner == nullptr) return false;
  const LookAtWords* words = (*inner)->FindValue(ctx);
  if (words == nullptr) return false;
  out[0] = words->words[0];
  out[1] = words->words[1];
  return true;
}

void ClearScriptedLookAtWords() {
  LookAtTable& table = KeptLookAtWords();
  // The outer table holds plain pointers and the inner tables belong to it, so they are deleted
  // before Clear drops the last reference to them.
  for (LookAtTable::Node& node : table) delete node.value;
  table.Clear();
}

void FaceNearestEnemy_PreEnter(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  Instance* enemy = NearestVisibleEnemy(owner);
  if (enemy == nullptr) return;
  Vector3 d = Sub(enemy->position, owner.position);
  // An enemy at her very position gives no direction, so body and camera both stay put.
  if (!d.IsNormalizable()) return;
  d.NormalizeOrZero();
  Vector3 level = d;
  level.z = 0.0f;
  level.NormalizeXYOrZero();

  // Her body: the turn that takes her world facing onto the level direction.
  const Quaternion rotation = owner.GetRotationQuaternion();
  // Her model faces along local -y; this is that axis in world space, so the turn built from it is
  // a world rotation to be combined with her present one.
  const Vector3 facing = NormalOrZero(QuaternionRotate(rotation, {0.0f, -1.0f, 0.0f, 0.0f}));
  Quaternion turn;
  turn.FromTwoVectors(facing, level);
  Quaternion turned;
  QuaternionMultiply(&turned, turn, rotation);
  Matrix m;
  m.FromQuaternion(turned);
  Euler angles;
  MatrixToEulerXYZr(&angles, m);
  // RotateBy takes a change of angles, so her current ones are subtracted from the turned ones.
  const Euler delta = {angles.x - owner.rotation.x, angles.y - owner.rotation.y, angles.z - owner.rotation.z,
                       owner.rotation.order};
  player->RotateBy(delta, kEnemyTurnSource);

  // Her camera looks along d at once.
  const float pitch = d.z != 0.0f ? std::atan2(-d.z, std::sqrt(d.x * d.x + d.y * d.y)) : 0.0f;
  const float yaw = d.x != 0.0f || d.y != 0.0f ? std::atan2(d.x, -d.y) : 0.0f;
  PlayerLookWorld& world = GetPlayerLookWorld();
  world.SetYaw(owner, yaw, 0.0f);
  world.SetPitch(owner, pitch, 0.0f);
}

}  // namespace zyn
