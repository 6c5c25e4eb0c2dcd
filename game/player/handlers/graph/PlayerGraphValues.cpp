/*
 * Answers animation-graph reads about the player's stick, network camera, facing goal, flight,
 * cover and attach points, plus one melee question that applies to other characters too. A read
 * arrives as an untyped context, from which the getter resolves the owner and then, where it
 * serves several names, looks up the symbol's index in its own static table. That index selects
 * the case, so the order of a table's names and the case numbers must change together. Without a
 * player the scalar getters that need one return 0, while the vector and quaternion getters hand
 * back the caller's buffer unwritten.
 */
#include "game/player/handlers/graph/PlayerGraphValues.h"

#include <cstring>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/handlers/graph/PlayerGraphNames.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/services/reads/PlayerGraphWorld.h"
#include "game/player/statecontrol/PlayerAnimationVariables.h"
#include "game/player/statecontrol/StateControl.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

constexpr float kGraphDegreesPerRadian = 57.295776f;
constexpr float kYawOffsetUnits = 127.0f;
constexpr uint32_t kAirFramesPerSecond = 30;
constexpr uint32_t kAirMsPerSecond = 1000;
/// Entry 123: the jump's attach kind, whose false value means the jump waits for its target.
constexpr int16_t kJumpAttachKindEntry = 123;
constexpr uint32_t kAllBitsSet = 0xFFFFFFFFu;

const PlayerVariableContext* ContextOf(void* data) { return static_cast<const PlayerVariableContext*>(data); }

// A null context yields a null player, so a getter that has tested the player may use the context
// without testing it again.
Player* PlayerOfContext(void* data) {
  const PlayerVariableContext* context = ContextOf(data);
  return context != nullptr ? Player::Of(context->instance) : nullptr;
}

// Copies the whole Vector3, including its fourth component, so `out` needs room for more than x, y
// and z.
const float* WriteVector(float* out, const Vector3& v) {
  std::memcpy(out, &v, sizeof(v));
  return out;
}

}  // namespace

float ReturnZeroFloat(void*) { return 0.0f; }

namespace PlayerVars {

float GetAnalogStick(void* data) {
  static GraphNames names({"player_analogl_forward", "player_analogl_right"});
  const Player* player = PlayerOfContext(data);
  if (player == nullptr) return 0.0f;
  const float angle = player->stickHeadingOffset;
  const float amount = player->stickMagnitude;
  switch (names.IndexOf(ContextOf(data)->symbol)) {
    case 0: return amount * Cos(angle);
    // The minus sign makes a positive stick angle point left: a full push a quarter turn positive
    // gives forward 0 and right -1.
    case 1: return -amount * Sin(angle);
    default: return angle;
  }
}

// Units differ by name: the two pitches arrive in degrees and leave in radians, while the yaw
// change leaves in degrees.
float GetNetCameraValue(void* data) {
  static GraphNames names({"player_camera_worldpitch", "player_camera_yawoffset", "player_camera_inputyawrotation",
                           "player_aim_pitch"});
  const PlayerVariableContext* context = ContextOf(data);
  if (context == nullptr || context->instance == nullptr) return 0.0f;
  PlayerNetCameraBytes bytes;
  if (!GetPlayerGraphWorld().ReadNetCamera(*context->instance, &bytes)) return 0.0f;
  const Instance& owner = *context->instance;
  switch (names.IndexOf(context->symbol)) {
    case 0: return static_cast<float>(bytes.cameraWorldPitch) * kRadiansPerDegree;
    case 1: return static_cast<float>(bytes.cameraYawOffset) / kYawOffsetUnits;
    // The turn comes from the instance's own last two rotations, not from the network bytes.
    // Wrapping keeps a step across the half turn small: from 3.1 to -3.1 radians the raw
    // difference is -6.2, which wraps to about 0.083, or 4.8 degrees.
    case 2: return WrapAnglePi(owner.rotation.z - owner.previousRotation.z) * kGraphDegreesPerRadian;
    case 3: return static_cast<float>(bytes.aimPitch) * kRadiansPerDegree;
    default: return 0.0f;
  }
}

const float* GetFacingGoalWorldQuat(float* out, void* data) {
  Player* player = PlayerOfContext(data);
  if (player == nullptr) return out;
  PlayerFacing& goal = player->facing;
  // The stored matrix serves only while no facing request stands; otherwise the orientation is
  // worked out at the time of the read.
  const Matrix m = goal.mode != PlayerFacing::kNone ? goal.GetTargetOrientation(*player->instance) : goal.stored;
  Quaternion q;
  q.FromMatrix(m);
  std::memcpy(out, &q, sizeof(q));
  return out;
}

// Counts up to now while the flight is running, or up to the cut-off once one falls inside this
// flight. With start 1000, no pauses and now 2000, a cut-off of 500 is ignored and gives 30
// frames, while one of 1600 freezes the result at 18.
float GetTimeInAir(void* data) {
  const Player* player = PlayerOfContext(data);
  if (player == nullptr) return 0.0f;
  const PlayerGraphInputs& in = player->graphInputs;
  const uint32_t now = GetPlayerGraphWorld().PlayTimeMs();
  const uint32_t start = in.inAirStartMs;
  const uint32_t cutOff = in.inAirCutOffMs;
  if (start == 0) return 0.0f;
  const uint32_t sinceStart = now - start - in.inAirPauseMs;
  // A cut-off before the start (plus pauses) belongs to an earlier flight.
  if (sinceStart == 0 || sinceStart <= now - cutOff) {
    // Multiplying before the integer division keeps whole frames and drops the remainder: 33 ms
    // gives 0 and 34 ms gives 1.
    return static_cast<float>(sinceStart * kAirFramesPerSecond / kAirMsPerSecond);
  }
  // A zero cut-off normally passes the test above, as now - 0 is no less than the flight time.
  // Should one get here, 0 is returned rather than a span measured to a moment that was not
  // recorded.
  if (cutOff == 0) return 0.0f;
  const uint32_t untilCutOff = cutOff - start - in.inAirPauseMs;
  return static_cast<float>(untilCutOff * kAirFramesPerSecond / kAirMsPerSecond);
}

float GetFallHeightFromApex(void* data) {
  const Player* player = PlayerOfContext(data);
  return player != nullptr ? player->heightMarks[0] - player->instance->position.z : 0.0f;
}

uint32_t GetAttachTargetKind(void* data) {
  static GraphNames names({"player_markup_attachtargetledge", "player_markup_attachtargetbalancebeam",
                           "player_markup_attachtargetzipline"});
  // Runs parallel to the names above; a new name needs its class at the same position.
  static constexpr uint32_t kClasses[] = {kAttachClassLedge, kAttachClassBalanceBeam, kAttachClassZipline};
  const Player* player = PlayerOfContext(data);
  const int32_t index = player != nullptr ? names.IndexOf(ContextOf(data)->symbol) : -1;
  // The whole word is compared, not a bit: 0x40010000 matches neither the ledge nor the balance
  // beam. A non-negative index also implies that the player exists.
  return index >= 0 && player->graphInputs.attachTargetClass == kClasses[index] ? 1 : 0;
}

const float* GetPosition(float* out, void* data) {
  static GraphNames names({"player_actual_pos_worldspace", "markup_jumptarget_pos", "markup_attachedmarkup_pos"});
  const Player* player = PlayerOfContext(data);
  if (player == nullptr) return out;
  switch (names.IndexOf(ContextOf(data)->symbol)) {
    case 0: return WriteVector(out, player->instance->position);
    case 1: return WriteVector(out, player->graphInputs.jumpTargetPosition);
    case 2: return WriteVector(out, player->attachPoint);
    default: return out;
  }
}

uint32_t GetJumpTargetWaitsForAnimTarget(void* data) {
  static GraphNames names({"markup_jumptarget_waittoanimtarget"});
  const PlayerVariableContext* context = ContextOf(data);
  if (context == nullptr || context->control == nullptr || names.IndexOf(context->symbol) != 0) return 0;
  uint8_t value = 1;
  const StateControl& control = *context->control;
  // An entry that cannot be read as a bool gives 0, the same answer as one that reads true.
  return control.Entry(kJumpAttachKindEntry).ReadBool(&value, &control) && value == 0 ? 1 : 0;
}

float GetTimeSinceCover(void* data) {
  static GraphNames names({"player_cover_timesincecrouchcover", "player_cover_timesincewallcover"});
  const Player* player = PlayerOfContext(data);
  const int32_t index = player != nullptr ? names.IndexOf(ContextOf(data)->symbol) : -1;
  if (index < 0) return 0.0f;
  const int32_t stamp = index == 0 ? player->graphInputs.leftCrouchCoverMs : player->graphInputs.leftWallCoverMs;
  const auto now = static_cast<int32_t>(GetPlayerGraphWorld().TertiaryClockMs());
  // Subtracting as unsigned avoids signed overflow: now 0x80000010 and stamp 0x7FFFFFF0 give 32
  // ms. The cast back to signed lets a stamp ahead of the clock read as a small negative time.
  return static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(stamp)));
}

}  // namespace PlayerVars

namespace CharacterVars {

uint16_t DefenderMeleeCollisionSymbol() {
  static GraphNames names({"character_asdefender_isattackermeleecollisionon"});
  return names.SymbolOf(0);
}

// Works from the instance rather than a Player, so non-player characters can be asked too. The
// question is passed on as a variable read on the opponent.
uint32_t GetAttackerMeleeCollisionOn(void* data) {
  static Symbol attacker;
  const PlayerVariableContext* context = ContextOf(data);
  if (context == nullptr || context->symbol != DefenderMeleeCollisionSymbol()) return kAllBitsSet;
  Instance* opponent = GetMeleeTarget(context->instance);
  if (opponent == nullptr) return 0;
  // Interned on the first read that finds an opponent, then kept; an Id of 0 marks the symbol as
  // not yet set.
  if (attacker.Id() == 0) Symbol::FromName(attacker, "character_as_attacker_is_attacker_melee_collision_on", true);
  return VariableRef(*opponent, attacker).GetBool() ? 1 : 0;
}

}  // namespace CharacterVars

}  // namespace zyn
