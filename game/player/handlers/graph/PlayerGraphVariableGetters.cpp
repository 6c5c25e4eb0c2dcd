/*
 * Resolves the player's facing, movement, sense-target, rotation and rope-tug variables to floats
 * or vectors for the animation graph. A symbol is matched against static name tables: facing names
 * lead to a case number, and movement names to a group and part through FindMoveName. The group
 * selects a world vector in MoveGroupWorldVector, which ToOwnerFrame can then express along the
 * owner's axes. Most reads just compute, but reading the facing goal's angle may also write the
 * player's network record, so it has an effect beyond its result.
 */
#include "game/player/handlers/graph/PlayerGraphVariableGetters.h"

#include <algorithm>
#include <cstring>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/graph/PlayerGraphNames.h"
#include "game/player/senses/PlayerSenses.h"
#include "game/player/services/reads/PlayerGraphSync.h"
#include "game/player/statecontrol/PlayerAnimationVariables.h"

namespace zyn {

namespace var_getters {

constexpr float kGraphDegreesPerRadian = 57.295776f;
/// The replicated facing byte: b stands for b / 127 x 180 degrees.
constexpr float kFacingByteUnits = 127.0f;
constexpr float kHalfTurnDegrees = 180.0f;
/// The sense-target distance without a target.
constexpr float kNoSenseTargetDistance = 100000000.0f;
/// The senses of the melee and the ranged sense-target names.
constexpr int32_t kMeleeSense = 1, kRangedSense = 0;
/// A markup of the ledge kind, whose rotation faces away from its normal.
constexpr uint32_t kLedgeMarkupFlag = 0x40000000u;

const PlayerVariableContext* ContextOf(void* data) { return static_cast<const PlayerVariableContext*>(data); }

Player* PlayerOfContext(void* data) {
  const PlayerVariableContext* context = ContextOf(data);
  return context != nullptr ? Player::Of(context->instance) : nullptr;
}

const float* WriteFloats(float* out, const void* value, size_t bytes) {
  std::memcpy(out, value, bytes);
  return out;
}

// Starts from identity so that a null owner leaves world axes, against which the dot products
// below still make sense.
Matrix OwnerMatrix(const Instance* owner) {
  Matrix m;
  m.SetIdentity();
  if (owner != nullptr) owner->GetWorldMatrix(m);
  return m;
}

// Uses the first three columns only, so translation plays no part. For unit rows the result is the
// cosine of the angle between the two axes.
float RowDot(const Matrix& a, int32_t ra, const Matrix& b, int32_t rb) {
  return a.m[ra][0] * b.m[rb][0] + a.m[ra][1] * b.m[rb][1] + a.m[ra][2] * b.m[rb][2];
}

/// The facing goal's live matrix while a request stands, else the one it stored.
Matrix FacingGoalMatrix(Player& player) {
  return player.facing.mode != PlayerFacing::kNone ? player.facing.GetTargetOrientation(*player.instance)
                                                   : player.facing.stored;
}

/// The facing goal's angle in radians: a follower of her network object reads its byte; its
/// master writes the byte (in degrees, under `key`).
float FacingGoalRadians(Player& player, uint16_t key) {
  const float radians = player.graphInputs.facingGoalAngle;
  bool follower = false;
  PlayerNetGraphRecord* net = GetPlayerGraphSync().NetRecord(*player.instance, &follower);
  if (net == nullptr) return radians;
  // Undoes the master's scaling below and ends in radians, so callers need not know which side
  // produced the angle: a byte of 63 becomes about 89.3 degrees.
  if (follower) return static_cast<float>(net->facingAngle) / kFacingByteUnits * kHalfTurnDegrees * kRadiansPerDegree;
  const float byte = radians * kGraphDegreesPerRadian / kHalfTurnDegrees * kFacingByteUnits;
  // The cast drops the fraction, so 90 degrees (63.5) is sent as 63, and one step is about 1.4
  // degrees. Clamping comes before the narrowing to eight bits, so 200 degrees (141) is sent as
  // 127 instead of wrapping to a negative angle.
  net->facingAngle = static_cast<int8_t>(std::clamp(static_cast<int32_t>(byte), -127, 127));
  net->facingKey = key;
  return radians;
}

// The positions are the case numbers in GetFacingValue, and position 0 also supplies the key
// written to the network record, so names cannot be reordered on their own.
const GraphNames& FacingNames() {
  static GraphNames names({"player_facinggoal_angle", "player_facinggoal_circular", "player_facinggoal_axis_forward",
                           "player_facinggoal_axis_right", "player_facinggoal_axis_up", "player_facingspeed_angle",
                           "player_facingspeed_circular", "player_facinggoal_lastbigangle",
                           "player_facinggoal_timesincelastbigangle", "player_facinggoal_anglesincebeginningofturn"});
  return names;
}

/// The movement names, [group][part], interned once.
struct MoveNames {
  Symbol symbols[PlayerVars::kMoveGroupCount][PlayerVars::kMovePartCount];

  // Builds the names as stem plus ending, so a group's row must stay in step with the cases of
  // MoveGroupWorldVector. Group 6 ends as "player_moveaccel_controlled_speed", group 7 as
  // "player_moveaccel_automatic_amount".
  MoveNames() {
    static constexpr const char* kStems[PlayerVars::kMoveGroupCount] = {
        "player_movegoal_controlled", "player_movegoal_automatic",  "player_movegoal_ride",
        "player_movegoal_unexpected", "player_moveactual_total",    "player_movegoal_jumplanding",
        "player_moveaccel_controlled", "player_moveaccel_automatic", "player_moveaccel_ride",
        "player_moveaccel_unexpected", "player_moveaccel_total"};
    // The goal groups and the controlled acceleration end in "speed", the other accelerations
    // in "amount".
    static constexpr int32_t kFirstAmountGroup = 7;
    static constexpr const char* kEndings[PlayerVars::kMovePartCount - 1] = {"_forward", "_right", "_up", "_vector", "_angle"};
    // The longest name, "player_moveaccel_unexpected_forward", takes 35 characters. A stem long
    // enough to overflow would be cut short, and the shortened name would be interned without any
    // error.
    char name[64];
    for (int32_t g = 0; g < PlayerVars::kMoveGroupCount; ++g) {
      for (int32_t p = 0; p < PlayerVars::kMovePartCount; ++p) {
        const char* ending = p < PlayerVars::kMoveSpeed ? kEndings[p] : (g >= kFirstAmountGroup ? "_amount" : "_speed");
        std::strncpy(name, kStems[g], sizeof(name) - 1);
        name[sizeof(name) - 1] = '\0';
        std::strncat(name, ending, sizeof(name) - std::strlen(name) - 1);
        Symbol::FromName(symbols[g][p], name, true);
      }
    }
  }
};

// `last` is included, so equal bounds read a single slot.
Vector3 SumSlots(const PlayerForceTable& forces, uint32_t first, uint32_t last) {
  Vector3 sum = {};
  for (uint32_t slot = first; slot <= last; ++slot) sum += forces.GetForce(slot, PlayerForceTable::kFrameWorld);
  return sum;
}

}  // namespace var_getters

namespace PlayerVars {

// Scans the table linearly and writes `group` and `part` only on a match; callers must not rely on
// them after false.
bool FindMoveName(uint16_t symbol, int32_t* group, int32_t* part) {
  static var_getters::MoveNames names;
  // Zero is the Id of a symbol that has not been set, so it must not be compared with the table.
  if (symbol == 0) return false;
  for (int32_t g = 0; g < kMoveGroupCount; ++g) {
    for (int32_t p = 0; p < kMovePartCount; ++p) {
      if (names.symbols[g][p].Id() != symbol) continue;
      *group = g;
      *part = p;
      return true;
    }
  }
  return false;
}

// Vectors come back in world axes whatever their source: stored goals, this frame's motion or the
// force table. An unknown group gives a zero vector.
Vector3 MoveGroupWorldVector(const Player& player, int32_t group) {
  const PlayerGraphInputs& in = player.graphInputs;
  const PlayerForceTable& forces = player.forceTable;
  switch (group) {
    // The group number doubles as the index into goalVectors, so these four groups must keep the
    // order of that array.
    case 0: case 1: case 2: case 3: return in.goalVectors[group];
    case 4: {
      Vector3 total = {};
      for (const Vector3& moved : player.motion.translationBySource) total += moved;
      const float frameStep = activity::FrameStep();
      // Dividing by the step turns a frame's displacement into a speed: 0.1 moved in a step of
      // 0.05 gives 2. Without a positive step the divisor is 1, which returns the displacement
      // itself and avoids a division by zero.
      const float step = frameStep > 0.0f ? frameStep : 1.0f;
      return {total.x / step, total.y / step, total.z / step, 0.0f};
    }
    case 5: return in.jumpLandingGoal;
    case 6: return forces.GetForce(PlayerForceTable::kMovementSlot, PlayerForceTable::kFrameWorld);
    case 7: return activity::AddScaled(var_getters::SumSlots(forces, 3, 3), var_getters::SumSlots(forces, 0, 0), 1.0f);
    case 8: return in.rideAcceleration;
    case 9: return activity::AddScaled(var_getters::SumSlots(forces, 4, 4), var_getters::SumSlots(forces, 1, 1), 1.0f);
    // Pairs slots 4 and 1, as the automatic group above pairs 3 and 0. The total below adds up the
    // table's slots and does not add rideAcceleration separately.
    case 10: return var_getters::SumSlots(forces, 0, PlayerForceTable::kSlotCount - 1);
    default: return {};
  }
}

// Projects onto the owner's rows, giving x to her right, y forward and z up. Translation is left
// out, so this suits directions, speeds and accelerations but not positions. If her forward row is
// (-1, 0, 0), a world vector of (-2, 0, 0) becomes y = 2.
Vector3 ToOwnerFrame(const Instance& owner, const Vector3& v) {
  const Matrix m = var_getters::OwnerMatrix(&owner);
  const Vector3 rows[3] = {{m.m[0][0], m.m[0][1], m.m[0][2], 0.0f},
                           {m.m[1][0], m.m[1][1], m.m[1][2], 0.0f},
                           {m.m[2][0], m.m[2][1], m.m[2][2], 0.0f}};
  return {Dot3(v, rows[0]), Dot3(v, rows[1]), Dot3(v, rows[2]), 0.0f};
}

float GetFacingValue(void* data) {
  Player* player = var_getters::PlayerOfContext(data);
  if (player == nullptr) return 0.0f;
  const PlayerGraphInputs& in = player->graphInputs;
  switch (var_getters::FacingNames().IndexOf(var_getters::ContextOf(data)->symbol)) {
    case 0: return var_getters::FacingGoalRadians(*player, var_getters::FacingNames().SymbolOf(0)) * var_getters::kGraphDegreesPerRadian;
    // Expresses the angle as a fraction of a half turn, so 90 degrees reads 0.5. It passes the
    // same key as the case above, so the record's key does not depend on which of the two names
    // was read.
    case 1: return var_getters::FacingGoalRadians(*player, var_getters::FacingNames().SymbolOf(0)) / kPi;
    // This case and the next two measure the goal's forward row against the owner's forward, right
    // and up rows. A goal straight ahead reads 1 here and 0 for the others.
    case 2: return var_getters::RowDot(var_getters::FacingGoalMatrix(*player), 1, var_getters::OwnerMatrix(player->instance), 1);
    case 3: return var_getters::RowDot(var_getters::FacingGoalMatrix(*player), 1, var_getters::OwnerMatrix(player->instance), 0);
    // The sign is flipped relative to the forward and right cases: a goal tilted toward the
    // owner's up row reads negative.
    case 4: return -var_getters::RowDot(var_getters::FacingGoalMatrix(*player), 1, var_getters::OwnerMatrix(player->instance), 2);
    case 5: return in.facingSpeed.z * var_getters::kGraphDegreesPerRadian;
    case 6: return in.facingSpeed.z / kPi;
    case 7: return in.facingLastBigAngle * var_getters::kGraphDegreesPerRadian;
    case 8: return in.facingTimeSinceBigAngle;
    case 9: return in.facingAngleSinceTurnBegan * var_getters::kGraphDegreesPerRadian;
    default: return 0.0f;
  }
}

const float* GetFacingAxisVector(float* out, void* data) {
  Player* player = var_getters::PlayerOfContext(data);
  if (player == nullptr) return out;
  const Matrix goal = var_getters::FacingGoalMatrix(*player);
  const Matrix owner = var_getters::OwnerMatrix(player->instance);
  // Compares rows of the same number, so matching orientations give (1, 1, 1) and a goal turned a
  // quarter about the up axis gives (0, 0, 1).
  const Vector3 axis = {var_getters::RowDot(owner, 0, goal, 0), var_getters::RowDot(owner, 1, goal, 1), var_getters::RowDot(owner, 2, goal, 2), 0.0f};
  return var_getters::WriteFloats(out, &axis, sizeof(axis));
}

// The matched part is ignored, so any name of a group gives that group's whole vector. Unlike the
// rotation getters, this one writes zeros when the player or the name is missing.
const float* GetMoveWorldVector(float* out, void* data) {
  const Player* player = var_getters::PlayerOfContext(data);
  int32_t group = -1, part = 0;
  Vector3 world = {};
  if (player != nullptr && FindMoveName(var_getters::ContextOf(data)->symbol, &group, &part)) world = MoveGroupWorldVector(*player, group);
  return var_getters::WriteFloats(out, &world, sizeof(world));
}

const float* GetMoveVector(float* out, void* data) {
  const Player* player = var_getters::PlayerOfContext(data);
  int32_t group = -1, part = 0;
  Vector3 local = {};
  if (player != nullptr && FindMoveName(var_getters::ContextOf(data)->symbol, &group, &part)) {
    // Rotating into the owner's frame is the one step that differs from GetMoveWorldVector; a miss
    // leaves the zeros set above.
    local = ToOwnerFrame(*player->instance, MoveGroupWorldVector(*player, group));
  }
  return var_getters::WriteFloats(out, &local, sizeof(local));
}

float GetSenseTargetValue(void* data) {
  static GraphNames names({"player_meleesensetarget_heightdiff", "player_meleesensetarget_distance",
                           "player_meleesensetarget_elevationangle", "player_rangedsensetarget_heightdiff",
                           "player_rangedsensetarget_distance", "player_rangedsensetarget_elevationangle"});
  static constexpr int32_t kValuesPerSense = 3;
  Player* player = var_getters::PlayerOfContext(data);
  const int32_t index = player != nullptr ? names.IndexOf(var_getters::ContextOf(data)->symbol) : -1;
  if (index < 0) return 0.0f;
  // The names come in threes per sense, in the order height, distance, elevation. Index 4 is thus
  // value 1 of the ranged sense, its distance.
  const int32_t value = index % kValuesPerSense;
  Instance* target = nullptr;
  if (player->senses != nullptr) target = player->senses->GetSenseTarget(index < kValuesPerSense ? var_getters::kMeleeSense : var_getters::kRangedSense);
  // No target must not look like one at zero range, so the distance becomes very large while
  // height and elevation stay neutral.
  if (target == nullptr) return value == 1 ? var_getters::kNoSenseTargetDistance : 0.0f;
  Vector3 from, to;
  // Measures between focus positions rather than instance origins, so results can differ from
  // those based on `position`.
  player->instance->GetFocusPosition(from);
  target->GetFocusPosition(to);
  switch (value) {
    case 0: return to.z - from.z;
    case 1: return activity::Sub(to, from).Length();
    default: return WrapAnglePi(PitchBetween(to, from)) * var_getters::kGraphDegreesPerRadian;
  }
}

const float* GetRotation(float* out, void* data) {
  static GraphNames names({"player_actual_quat_worldspace", "markup_jumptarget_rot", "markup_attachedmarkup_rot"});
  const Player* player = var_getters::PlayerOfContext(data);
  if (player == nullptr) return out;
  // Identity is what gets written for the attached-markup name when nothing is attached; an
  // unknown name returns before the write and leaves `out` alone.
  Quaternion q = {0.0f, 0.0f, 0.0f, 1.0f};
  switch (names.IndexOf(var_getters::ContextOf(data)->symbol)) {
    case 0: q = player->instance->GetRotationQuaternion(); break;
    case 1: q = player->graphInputs.jumpTargetRotation; break;
    case 2:
      if (const Markup* attached = player->GetTarget()) {
        const Vector3& normal = player->locomotion.attachNormal;
        // For a ledge the heading is taken against the surface normal: a normal of (0, 1, 0) uses
        // the heading of (0, -1, 0). Other markup uses the stored facing offset. Either way only
        // the angle about the vertical axis is kept.
        const float angle = (attached->flags & var_getters::kLedgeMarkupFlag) != 0 ? HeadingOf({-normal.x, -normal.y, -normal.z, 0.0f})
                                                                       : player->locomotion.facingOffset;
        q.FromEuler({0.0f, 0.0f, angle, kEulerOrderDefault});
      }
      break;
    default: return out;
  }
  return var_getters::WriteFloats(out, &q, sizeof(q));
}

float GetRopeTugElevation(void* data) {
  const Player* player = var_getters::PlayerOfContext(data);
  // Without a player the handle is unset, which leads to a null instance and the 0 below, so the
  // player is not dereferenced in that case.
  const InstanceHandle tug = player != nullptr ? player->graphInputs.ropeTug : InstanceHandle{0, 0};
  // A set handle may still resolve to no instance, hence the test on the result and not just on
  // the handle.
  const Instance* pulled = tug.IsSet() ? GetInstance(tug) : nullptr;
  if (pulled == nullptr) return 0.0f;
  return WrapAnglePi(PitchBetween(player->instance->position, pulled->position)) * var_getters::kGraphDegreesPerRadian;
}

}  // namespace PlayerVars

}  // namespace zyn
