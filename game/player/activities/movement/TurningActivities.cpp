/*
 * Chooses the direction the player should face from her movement, a jump link, a target, the
 * camera, a slope, a wall or cover, and records it in player->facing, either here or through the
 * PlayerTurn routines. An Enter handler labels the activity with SetUp and then usually takes the
 * first turn itself, so facing is set on the frame of entry; Update repeats the turn. Handlers
 * that write facing directly mostly ask CanTurn first, some through Gate, which also applies the
 * turn rate. The Turn_ByMode handlers read a mode number from the state control on each call and
 * pass control to a row of kModes. The heading filter and turnInProgress outlive a single call,
 * which is why entering and re-entering treat them differently.
 */
#include "game/player/activities/movement/TurningActivities.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/movement/PlayerSlope.h"
#include "game/player/activities/movement/PlayerTurn.h"
#include "game/player/services/camera/PlayerCameraReads.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace turning_activities {

using namespace activity;
using namespace PlayerTurn;

// Gate then rate: false when the turn may not go on.
bool Gate(StateControl* ctx) {
  // CanTurn does more than answer, since it also uses up the gate bypass (see Turn_180_Enter), so
  // a handler should ask it once per step. The rate is applied only when the turn goes on.
  if (!CanTurn(ctx)) return false;
  ApplyTurnRate(ctx);
  return true;
}

// Turn_TargetDirIfTarget asks this afresh in Enter, Update and Exit, so its branch follows the
// target held at that moment and not the one it was entered with.
bool HasMeleeTarget(const Player& player) { return PlayerTurn::MeleeTargetOf(player) != nullptr; }

void ClearTargetFacingBit(Player& player) { SetCombatActivityFlags(player, kTargetFacingBit, false); }

// "Turn_DesiredDir" with a smoothing flag, and its re-entry.
void DesiredDirEnter(StateControl* ctx, bool flag) {
  // Entering resets the heading filter before the first turn, so headings filtered for an earlier
  // activity don't carry over into this one. The gate is not asked here, unlike on re-entry.
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  SetUp(ctx, "Turn_DesiredDir");
  ResetHeadingFilter(ctx);
  player->locomotion.turnInProgress = 0;
  TurnToDesiredDirection(ctx, flag);
}
void DesiredDirContinue(StateControl* ctx, bool flag) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  // Cleared before the gate is asked, so a refused re-entry still ends the turn in progress. The
  // heading filter is kept, because the activity is going on and not starting anew.
  player->locomotion.turnInProgress = 0;
  if (!CanTurn(ctx)) return;
  SetUp(ctx, "Turn_DesiredDir (re-entry)");
  TurnToDesiredDirection(ctx, flag);
}

void ParallelCoverOrDesiredEnter(StateControl* ctx) {
  SetUp(ctx, "Turn_ParallelCoverOrDesiredDir");
  TurnParallelToCoverOrDesired(ctx);
}
void ParallelCoverOrDesiredContinue(StateControl* ctx) {
  // Asking the gate before SetUp means a refused re-entry leaves the current set-up as it was.
  if (!CanTurn(ctx)) return;
  SetUp(ctx, "Turn_ParallelCoverOrDesiredDir (re-entry)");
  TurnParallelToCoverOrDesired(ctx);
}

void TowardCoverEnter(StateControl* ctx) {
  SetUp(ctx, "Turn_TowardCover");
  FaceCoverWall(ctx);
}
void ParallelCoverEnter(StateControl* ctx) {
  SetUp(ctx, "Turn_ParallelCover");
  FaceAlongCover(ctx);
}
void ParallelCoverContinue(StateControl* ctx) {
  if (!CanTurn(ctx)) return;
  SetUp(ctx, "Turn_ParallelCoverOrDesiredDir (re-entry)");
  FaceAlongCover(ctx);
}

// The mode table holds handlers that take only the state control, so these wrappers fix the extra
// argument: the smoothing flag for the desired direction, and 1 for the melee target.
void DesiredDirUpdate(StateControl* ctx) { TurnToDesiredDirection(ctx, false); }
void SmoothedDesiredDirEnter(StateControl* ctx) { DesiredDirEnter(ctx, true); }
void SmoothedDesiredDirContinue(StateControl* ctx) { DesiredDirContinue(ctx, true); }
void SmoothedDesiredDirUpdate(StateControl* ctx) { TurnToDesiredDirection(ctx, true); }
void MeleeTargetUpdate(StateControl* ctx) { TurnToTargetDirection(ctx, 1); }

// The yaw offset (degrees) as the replicated player's 16-bit field holds it: whole degrees,
// the fraction dropped.
int16_t YawOffsetField(float degrees) {
  // The clamp must come before the cast, because converting a float outside the range of int16_t
  // is undefined. 40000 becomes 32767, and -45.7 becomes -45, as the cast drops the fraction
  // toward zero.
  constexpr float kLowest = -32768.0f, kHighest = 32767.0f;
  return static_cast<int16_t>(ClampFloat(degrees, kLowest, kHighest));
}

// Entry 323's spin directions: negative, positive, or by the side her last damage came from.
constexpr int32_t kSpinNegative = 1, kSpinPositive = 2, kSpinFromDamage = 3;

// The spin rate signed by where her last damage came from: the heading to its source (degrees
// from her heading) against the hit angle the record kept; without a source the two agree.
float SpinAwayFromDamage(const Instance& owner, const DamageInfo& damage, float rate) {
  // Only the sign is decided here; the size of the rate is kept and its incoming sign ignored.
  // With a kept hit angle of 30 and a source now at 10 degrees, the difference is -20 and a rate
  // of 90 becomes -90. A difference of zero, which is also the result without a source, gives the
  // positive spin.
  const float base = damage.hitAngles[0];
  float angle = base;
  if (const Instance* source = GetInstance(damage.source)) {
    angle = AngleDifference(owner.rotation.z, HeadingBetween(owner.position, source->position)) * kDegreesPerRadian;
  }
  return angle - base < 0.0f ? -std::fabs(rate) : std::fabs(rate);
}

// The turn modes of entry 353 for entry 123: Enter, Continue, Update.
struct TurnMode {
  // A null handler means the mode does nothing in that phase, so the dispatchers test the pointer
  // before calling it.
  StateHandler enter, resume, update;
};
// The row's position is the mode number read from the entry, so a row inserted or moved changes
// the meaning of existing data, and the exit constants below must stay in step. Mode 9 runs its
// Enter again on Continue, and mode 14 does all its work on Enter.
const TurnMode kModes[] = {
    {&Turn_Relative_Enter, nullptr, &Turn_Relative_Update},                          // 0
    {&Turn_DesiredDir_Enter, &Turn_DesiredDir_Continue, &DesiredDirUpdate},          // 1
    {&Turn_MoveDir_Enter, nullptr, &Turn_MoveDir_Update},                            // 2
    {&Turn_JumpDir_Enter, nullptr, &Turn_JumpDir_Update},                            // 3
    {&Turn_TargetDir_Enter, nullptr, &Turn_TargetDir_Update},                        // 4
    {&Turn_MeleeTargetDir_Enter, nullptr, &MeleeTargetUpdate},                       // 5
    {&Turn_CameraDir_Enter, nullptr, &Turn_CameraDir_Update},                        // 6
    {&Turn_TargetMarkup_Enter, nullptr, &Turn_TargetMarkup_Update},                  // 7
    {&AttachedMarkup_Normal_Enter, nullptr, &AttachedMarkup_Normal_Update},          // 8
    {&AttachedMarkup_Ortho_Enter, &AttachedMarkup_Ortho_Enter, &AttachedMarkup_Ortho_Update},  // 9
    {&AttachedMarkup_Parallel_Enter, nullptr, &AttachedMarkup_Parallel_Update},      // 10
    {&Turn_Downhill_Enter, nullptr, &Turn_Downhill_Update},                          // 11
    {&Turn_FaceWall_Enter, nullptr, &Turn_FaceWall_Update},                          // 12
    {&Turn_TargetDirIfTarget_Enter, nullptr, &Turn_TargetDirIfTarget_Update},        // 13
    {&Turn_180_Enter, nullptr, nullptr},                                             // 14
    {&TowardCoverEnter, nullptr, &FaceCoverWall},                                    // 15
    {&SmoothedDesiredDirEnter, &SmoothedDesiredDirContinue, &SmoothedDesiredDirUpdate},  // 16
    {&ParallelCoverOrDesiredEnter, &ParallelCoverOrDesiredContinue, &TurnParallelToCoverOrDesired},  // 17
    {&ParallelCoverEnter, &ParallelCoverContinue, &FaceAlongCover},                  // 18
};
// Taken from the table, so the bound in ModeOf follows when rows are added: 19 rows allow modes 0
// to 18.
constexpr int32_t kModeCount = static_cast<int32_t>(sizeof(kModes) / sizeof(kModes[0]));

// Gives null for an entry that can't be read and for a number outside the table, in which case the
// dispatchers do nothing. The entry is read on each call, so a value that changes during the
// activity takes effect at the next phase.
const TurnMode* ModeOf(const StateControl* ctx) {
  int32_t mode = -1;
  if (!ctx->Entry(Entry::kTurnMode).ReadInt(&mode, ctx) || mode < 0 || mode >= kModeCount) return nullptr;
  return &kModes[mode];
}

// The exit snaps of entry 123's modes.
constexpr int32_t kExitSnap = 3, kExitTargetA = 4, kExitTargetB = 5, kExitIfTarget = 13;

}  // namespace turning_activities


void Turn_Relative_Enter(StateControl* ctx) {
  using namespace turning_activities;
  SetUp(ctx, "Turn_Relative");
  Turn_Relative_Update(ctx);
}

void Turn_Relative_Update(StateControl* ctx) {
  using namespace turning_activities;
  Player* player = PlayerOf(ctx);
  if (player == nullptr || !CanTurn(ctx)) return;
  // Copied before Clear() further down, because the spin has to be recorded again afterwards.
  Vector3 spin = player->facing.spin;
  // Stays true while the spin goes back with its own sign and turns false once a direction has
  // been imposed. Direction 1 with a spin.z of 2 records -2 and false; an unreadable or other
  // direction records 2 and true.
  bool flag = true;
  int32_t direction = 0;
  if (ctx->Entry(Entry::kSpinDirection).ReadInt(&direction, ctx)) {
    if (direction == kSpinNegative) {
      // Taking the absolute value first keeps the result steady: repeated updates give the same
      // sign, where a plain negation would flip it each time.
      spin.z = -std::fabs(spin.z);
      flag = false;
    } else if (direction == kSpinPositive) {
      spin.z = std::fabs(spin.z);
      flag = false;
    } else if (direction == kSpinFromDamage) {
      // Without a health component there is no damage record to judge by, so the spin keeps its
      // sign and the flag stays true.
      if (const HealthComponent* health = FindHealthComponent(ctx->owner)) {
        spin.z = SpinAwayFromDamage(*ctx->owner, health->lastDamage, spin.z);
        flag = false;
      }
    }
  }
  player->facing.Clear();
  player->facing.SetSpinRecord(spin, flag);
}

void Turn_DesiredDir_Enter(StateControl* ctx) {
  using namespace turning_activities;
  DesiredDirEnter(ctx, false);
}
void Turn_DesiredDir_Continue(StateControl* ctx) {
  using namespace turning_activities;
  // The gate comes first, so a refused re-entry changes nothing else here. Unlike
  // DesiredDirContinue, this handler doesn't clear turnInProgress itself.
  if (!CanTurn(ctx)) return;
  SetUp(ctx, "Turn_DesiredDir (re-entry)");
  TurnToDesiredDirection(ctx, false);
}
void Turn_DesiredDir_Update(StateControl* ctx) {
  using namespace turning_activities;
  TurnToDesiredDirection(ctx, false);
}

void Turn_DesiredDirOrNone_Enter(StateControl* ctx) {
  using namespace turning_activities;
  SetUp(ctx, "Turn_DesiredDirOrNoneIfStickIdle");
  // Reset on entry only; Continue below leaves the filter alone so that a re-entry carries on from
  // the headings already gathered.
  ResetHeadingFilter(ctx);
  TurnDesiredOrHoldIfStickIdle(ctx);
}
void Turn_DesiredDirOrNone_Continue(StateControl* ctx) {
  using namespace turning_activities;
  if (!CanTurn(ctx)) return;
  SetUp(ctx, "Turn_DesiredDirOrNoneIfStickIdle (re-entry)");
  TurnDesiredOrHoldIfStickIdle(ctx);
}
void Turn_DesiredDirOrNone_Update(StateControl* ctx) {
  using namespace turning_activities;
  TurnDesiredOrHoldIfStickIdle(ctx);
}

void Turn_MoveDir_Enter(StateControl* ctx) {
  using namespace turning_activities;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  SetUp(ctx, "Turn_MoveDir");
  // Starts from her present heading, because the update may return without choosing a direction
  // when the gate is closed or she isn't moving. Facing would otherwise keep what the previous
  // activity left.
  player->facing.FaceHeading(ctx->owner->rotation.z);
  Turn_MoveDir_Update(ctx);
}

void Turn_MoveDir_Update(StateControl* ctx) {
  using namespace turning_activities;
  Player* player = PlayerOf(ctx);
  if (player == nullptr || !Gate(ctx)) return;
  const Instance& owner = *ctx->owner;
  // The direction is sought in steps: the body's velocity, then the distance covered since the
  // previous position, then her own forward.
  Vector3 m = player->forceTable.GetBodyVelocity(PlayerForceTable::kFrameWorld);
  // Velocity without a horizontal part gives no heading, so the actual displacement replaces it,
  // even when the velocity has a vertical part.
  if (std::fabs(m.x) < kNearZeroLane && std::fabs(m.y) < kNearZeroLane) m = Sub(owner.position, owner.previousPosition);
  // No displacement either: the facing chosen earlier stands.
  if (m.IsNearZero()) return;
  // Movement straight up or down remains. A displacement of (0, 0, 0.2) passes the test above but
  // has no heading, so her forward is used.
  if (std::fabs(m.x) < kNearZeroLane && std::fabs(m.y) < kNearZeroLane) m = ForwardOf(owner);
  const Vector3 facing = NormalOrZero(m);
  // Her forward can itself be vertical; a direction with no horizontal length can't define a
  // heading, so her up vector is passed along to settle the orientation.
  if (facing.HasLengthXY()) {
    player->facing.FaceDirection(facing);
  } else {
    player->facing.FaceDirectionWithUp(facing, UpOf(owner));
  }
}

void Turn_JumpDir_Enter(StateControl* ctx) {
  using namespace turning_activities;
  SetUp(ctx, "Turn_JumpDir");
  Turn_JumpDir_Update(ctx);
}
void Turn_JumpDir_Update(StateControl* ctx) {
  using namespace turning_activities;
  Player* player = PlayerOf(ctx);
  // The null test must stand first, as the gate has side effects and should not run for an owner
  // that is no player.
  if (player == nullptr || !Gate(ctx)) return;
  player->facing.FaceHeading(player->locomotion.grabLink.heading);
}
void Turn_JumpDir_Exit(StateControl* ctx) {
  using namespace turning_activities;
  SnapHeadingToLink(ctx);
}

void Turn_TargetDir_Enter(StateControl* ctx) {
  using namespace turning_activities;
  SetUp(ctx, "Turn_TargetDir");
  TurnToTargetDirection(ctx, 0);
}
// Offline and on the master copy the turn is decided here, and her yaw offset goes out while
// entry 656 asks; a remote copy takes the turn from its master and the offset it replicates.
void Turn_TargetDir_Update(StateControl* ctx) {
  using namespace turning_activities;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  // Any control kind other than remote decides the turn locally. The remote branch below makes no
  // turn of its own and only takes over the yaw offset.
  if (player->controlKind != Player::kControlRemote) {
    TurnToTargetDirection(ctx, 0);
    if (ReadBool(ctx, Entry::kSendYawOffset, false)) {
      // Read after the turn, so an offset that the turn changes goes out on the same frame.
      GetPlayerNetwork().SendYawOffset(owner, YawOffsetField(OwnerFloat(owner, kYawOffsetVariable)));
    }
    return;
  }
  int16_t offset = 0;
  // The variable is written only when a changed offset is taken; otherwise it keeps its last
  // value. Since the field carries whole degrees, -45.7 on the sending side arrives as -45.
  if (GetPlayerNetwork().TakeChangedYawOffset(owner, &offset)) {
    SetOwnerFloat(owner, kYawOffsetVariable, static_cast<float>(offset));
  }
}
void Turn_TargetDir_Exit(StateControl* ctx) {
  using namespace turning_activities;
  if (Player* player = PlayerOf(ctx)) ClearTargetFacingBit(*player);
}

void Turn_MeleeTargetDir_Enter(StateControl* ctx) {
  using namespace turning_activities;
  SetUp(ctx, "Turn_TargetDir");
  // The argument 1 is what sets this apart from Turn_TargetDir, which passes 0. The gate is not
  // asked in this handler.
  TurnToTargetDirection(ctx, 1);
}
void Turn_MeleeTargetDir_Update(StateControl* ctx) {
  using namespace turning_activities;
  TurnToTargetDirection(ctx, 1);
}

void Turn_CameraDir_Enter(StateControl* ctx) {
  using namespace turning_activities;
  SetUp(ctx, "Turn_CameraDir");
  Turn_CameraDir_Update(ctx);
}
void Turn_CameraDir_Update(StateControl* ctx) {
  using namespace turning_activities;
  Player* player = PlayerOf(ctx);
  if (player == nullptr || !Gate(ctx)) return;
  PlayerCameraState camera;
  // When the camera can't be read, the earlier facing stands, although the gate has already been
  // asked and the turn rate applied.
  if (!GetPlayerCameraReads().Read(*ctx->owner, &camera)) return;
  Vector3 d = camera.viewDirection;
  // A view straight up or down is left as it is, because flattening it would leave a zero vector.
  // Otherwise the height is dropped and the length restored: (0.6, 0, -0.8) becomes (0.6, 0, 0)
  // and then (1, 0, 0).
  if (ReadInt(ctx, Entry::kFlattenCamera, 0) == 1 && d.HasLengthXY()) {
    d.z = 0.0f;
    d = NormalOrZero(d);
  }
  player->facing.FaceDirection(d);
}

void Turn_TargetMarkup_Enter(StateControl* ctx) {
  using namespace turning_activities;
  SetUp(ctx, "Turn_TargetMarkup");
  FaceLinkPoint(ctx);
}
void Turn_TargetMarkup_Update(StateControl* ctx) {
  using namespace turning_activities;
  FaceLinkPoint(ctx);
}

void Turn_Downhill_Enter(StateControl* ctx) {
  using namespace turning_activities;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  SetUp(ctx, "Turn_Downhill");
  Turn_Downhill_Update(ctx);
  const Vector3 v = player->GetWorldVelocity();
  // Comes after the downhill facing so that it wins: when she already moves at a speed of 1 or
  // more, she enters facing along her movement. Below that the downhill direction stands. This
  // step doesn't depend on the gate, and later updates return to the downhill direction.
  if (v.Length() >= 1.0f) player->facing.FaceHeading(HeadingOf(NormalOrZero(v)));
}
void Turn_Downhill_Update(StateControl* ctx) {
  using namespace turning_activities;
  Player* player = PlayerOf(ctx);
  // Asks CanTurn directly and not Gate, so no turn rate is applied here.
  if (player == nullptr || !CanTurn(ctx)) return;
  player->facing.FaceDirection(PlayerSlope::DownhillDirection(ctx));
}

void Turn_FaceWall_Enter(StateControl* ctx) {
  using namespace turning_activities;
  SetUp(ctx, "Turn_FaceWall");
  FaceWallNormal(ctx);
}
void Turn_FaceWall_Update(StateControl* ctx) {
  using namespace turning_activities;
  FaceWallNormal(ctx);
}

void Turn_TargetDirIfTarget_Enter(StateControl* ctx) {
  using namespace turning_activities;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  SetUp(ctx, "Turn_TargetDirIfTarget");
  if (HasMeleeTarget(*player)) {
    TurnToTargetDirection(ctx, 0);
  } else {
    TurnDesiredOrHoldIfStickIdle(ctx);
  }
}
void Turn_TargetDirIfTarget_Update(StateControl* ctx) {
  using namespace turning_activities;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  if (HasMeleeTarget(*player)) {
    // Goes through the full update and not straight to TurnToTargetDirection, so that the yaw
    // offset is sent or taken over here as well.
    Turn_TargetDir_Update(ctx);
  } else {
    TurnDesiredOrHoldIfStickIdle(ctx);
  }
}
void Turn_TargetDirIfTarget_Exit(StateControl* ctx) {
  using namespace turning_activities;
  Player* player = PlayerOf(ctx);
  if (player != nullptr && HasMeleeTarget(*player)) ClearTargetFacingBit(*player);
}

void Turn_180_Enter(StateControl* ctx) {
  using namespace turning_activities;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  SetUp(ctx, "Turn_180");
  // Her forward is the local negative Y axis. Without rotation it is (0, -1, 0), and its negation
  // makes her face (0, 1, 0).
  const Vector3 forward = QuaternionRotate(ctx->owner->GetRotationQuaternion(), {0.0f, -1.0f, 0.0f, 0.0f});
  // Set once, on entry. Repeating it each frame would take the opposite of a heading that is
  // already turning, and she would never settle.
  player->facing.FaceDirection(Negate(forward));
  // The result is ignored on purpose: the half turn is already recorded, whether or not the gate
  // is open.
  CanTurn(ctx);  // consumes the gate bypass
}

void Turn_ByMode_Enter(StateControl* ctx) {
  using namespace turning_activities;
  if (const TurnMode* mode = ModeOf(ctx); mode != nullptr && mode->enter != nullptr) mode->enter(ctx);
}
void Turn_ByMode_Continue(StateControl* ctx) {
  using namespace turning_activities;
  if (const TurnMode* mode = ModeOf(ctx); mode != nullptr && mode->resume != nullptr) mode->resume(ctx);
}
void Turn_ByMode_Update(StateControl* ctx) {
  using namespace turning_activities;
  if (const TurnMode* mode = ModeOf(ctx); mode != nullptr && mode->update != nullptr) mode->update(ctx);
}
void Turn_ByMode_Exit(StateControl* ctx) {
  using namespace turning_activities;
  int32_t mode = -1;
  // The table has no exit column, so the number is read directly and compared. Modes 4 and 5 share
  // one exit, and a mode not named below, including one outside the table, needs no work on
  // leaving.
  if (!ctx->Entry(Entry::kTurnMode).ReadInt(&mode, ctx)) return;
  if (mode == kExitSnap) {
    SnapHeadingToLink(ctx);
  } else if (mode == kExitTargetA || mode == kExitTargetB) {
    Turn_TargetDir_Exit(ctx);
  } else if (mode == kExitIfTarget) {
    Turn_TargetDirIfTarget_Exit(ctx);
  }
}

}  // namespace zyn
