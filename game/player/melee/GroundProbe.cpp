// Entry 96 of the shared set: moving a character down onto the ground (or onto the height of
// an element of its object-family record) once on entry, once on exit, periodically, or
// gradually at a rate after a delay.

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceOrientation.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/melee/seize/SeizeAnchors.h"
#include "game/player/melee/seize/SeizeGround.h"
#include "game/player/melee/SharedSetActivities.h"
#include "game/player/services/objects/FamilyElements.h"
#include "game/player/services/objects/SharedSetNpcs.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace ground_probe {

constexpr int16_t kEntryMode = 685;
constexpr int16_t kEntryElement = 686;
constexpr int16_t kEntryRate = 687;
/// The player's float entry that reloads the periodic probe's countdown, and its default.
constexpr int16_t kEntryPeriod = 631;
constexpr float kDefaultPeriod = 30.0f;
/// Entry 685's enumerated modes.
constexpr uint16_t kEnumType = 30;
constexpr int32_t kModeOnEnter = 0;
constexpr int32_t kModePeriodic = 1;
constexpr int32_t kModeOnExit = 2;
/// Entry 686's element index type.
constexpr uint16_t kElementType = 77;
/// The game-flag bit a grounded non-NPC owner clears.
constexpr uint32_t kGameFlagBit1 = 0x2;
/// The NPC movement request mode of the gradual probe.
constexpr int32_t kMoveRequestMode = 11;
/// The player's motion source of the gradual probe.
constexpr uint32_t kMotionSource = 3;
constexpr float kFramesPerSecond = 30.0f;
constexpr const char* kReasonProbe = "move to ground (do probe)";
constexpr const char* kReasonRate = "move to ground (do probe at rate)";

enum class Mode { kNone, kOnEnter, kPeriodic, kOnExit, kGradual };

// One entry carries two meanings, told apart by its value type. A float or variable selects the
// gradual probe and is itself the delay that MoveToGroundAtRate waits for, while an enum value of
// type 30 names one of the three discrete modes. A missing entry, another type or an unlisted
// number gives kNone, which makes all three handlers do nothing.
Mode ModeOf(const StateControl* ctx) {
  const StateControlValue* value = ctx->Entry(kEntryMode).value;
  if (value == nullptr) return Mode::kNone;
  if (value->type == StateControlValue::kFloat || value->type == StateControlValue::kVariable) return Mode::kGradual;
  if (value->type != kEnumType) return Mode::kNone;
  switch (value->PayloadInt()) {
    case kModeOnEnter: return Mode::kOnEnter;
    case kModePeriodic: return Mode::kPeriodic;
    case kModeOnExit: return Mode::kOnExit;
    default: return Mode::kNone;
  }
}

/// The player's countdown reloaded from entry 631 of her first controller that holds it.
void ReloadCountdown(Instance* owner) {
  // Owners that are not players have no countdown, so nothing is stored for them.
  Player* player = MeleePlayerOf(owner);
  if (player == nullptr) return;
  float period = kDefaultPeriod;
  if (!player->GetStateControlFloat(kEntryPeriod, &period, Player::kMergedController)) period = kDefaultPeriod;
  player->groundProbeCountdown = period;
}

}  // namespace ground_probe

namespace gp = ground_probe;

// Fills `point` with the owner's own x and y and the height to move to; `point` may already be
// written when the result is false. An element's height is accepted even above the owner, while
// probed ground counts only when it lies below.
bool FindGroundTarget(StateControl* ctx, Vector3* point) {
  Instance* owner = ctx->owner;
  if (owner == nullptr) return false;
  *point = owner->position;
  const StateControlValue* element = ctx->Entry(gp::kEntryElement).value;
  if (element != nullptr && element->type == gp::kElementType && element->PayloadInt() >= 0) {
    FamilyElement found;
    // A named element that can't be found fails the whole search; it does not fall back to the
    // ground below.
    if (!GetFamilyElement(owner, element->PayloadInt(), &found)) return false;
    point->z = found.position.z;
    return true;
  }
  point->z = GroundHeightBelow(owner, nullptr);
  return owner->position.z > point->z;
}

void MoveToGround(StateControl* ctx) {
  Vector3 point;
  // The search comes first because it also rejects a null owner, which the height comparison would
  // dereference. An owner already at the target height is left untouched, hold and flag included.
  if (!FindGroundTarget(ctx, &point) || point.z == ctx->owner->position.z) return;
  Instance& owner = *ctx->owner;
  SetInstancePosition(owner, point);
  if (MeleeNpcOf(&owner) != nullptr) {
    GetSharedSetNpcs().ReleaseMovementHold(owner, GetShellNeighbour().GameClockMs(), gp::kReasonProbe);
  } else if (owner.gameFlags != nullptr) {
    owner.gameFlags->gameFlags &= ~gp::kGameFlagBit1;
  }
}

void MoveToGroundAtRate(StateControl* ctx) {
  // Entry 685 is the delay here: with 0.5 in it, nothing happens at a time in state of 0.4, and
  // the movement begins once 0.5 is reached.
  if (StateControlValue::ToFloat(ctx->Entry(gp::kEntryMode).value, ctx) > ctx->timeInState) return;
  Vector3 point;
  if (!FindGroundTarget(ctx, &point) || point.z == ctx->owner->position.z) return;
  Instance& owner = *ctx->owner;
  const float drop = owner.position.z - point.z;
  const float rate = activity::ReadFloat(ctx, gp::kEntryRate, 0.0f);
  // The rate is in units per second, scaled to this update. A rate of 60 with a frame step of 1
  // gives 2 units, so a drop of 5 is covered in steps of 2, 2 and 1. Without entry 687 the step is
  // 0 and the owner stays at its height until the exit.
  const float step = rate / gp::kFramesPerSecond * activity::FrameStep();
  // The full target is kept once the remaining drop is no larger than the step, so the owner never
  // sinks past it.
  if (step < drop) point.z = owner.position.z - step;
  // Each kind of owner moves by its own route: a player by a displacement under her motion source,
  // an NPC by a movement request, anything else by having its position set directly.
  if (Player* player = MeleePlayerOf(&owner)) {
    const Vector3 delta = activity::Sub(point, owner.position);
    player->AddSourceVector(delta, gp::kMotionSource);
    player->MoveBy(delta, gp::kMotionSource);
  } else if (MeleeNpcOf(&owner) != nullptr) {
    SharedSetNpcs& npcs = GetSharedSetNpcs();
    npcs.RequestMoveTo(owner, point, gp::kMoveRequestMode);
    npcs.ReleaseMovementHold(owner, GetShellNeighbour().GameClockMs(), gp::kReasonRate);
  } else {
    SetInstancePosition(owner, point);
  }
}

void MoveToGround_Enter(StateControl* ctx) {
  switch (gp::ModeOf(ctx)) {
    case gp::Mode::kOnEnter: MoveToGround(ctx); break;
    // Periodic mode only arms the countdown here; the probing itself is left to Update.
    case gp::Mode::kPeriodic: gp::ReloadCountdown(ctx->owner); break;
    // The delay is tested on entry too, so a delay of 0 takes its first step at once.
    case gp::Mode::kGradual: MoveToGroundAtRate(ctx); break;
    default: break;
  }
}

void MoveToGround_Update(StateControl* ctx) {
  switch (gp::ModeOf(ctx)) {
    case gp::Mode::kPeriodic: {
      const Player* player = MeleePlayerOf(ctx->owner);
      // Without a player there is no countdown to wait for, so such an owner is probed on each
      // update.
      if (player == nullptr || player->groundProbeCountdown <= 0.0f) {
        MoveToGround(ctx);
        gp::ReloadCountdown(ctx->owner);
      }
      break;
    }
    case gp::Mode::kGradual: MoveToGroundAtRate(ctx); break;
    default: break;
  }
}

void MoveToGround_Exit(StateControl* ctx) {
  const gp::Mode mode = gp::ModeOf(ctx);
  // Gradual mode ends with a full move, which covers whatever drop the steps have left, even if
  // the delay never ran out.
  if (mode == gp::Mode::kOnExit || mode == gp::Mode::kGradual) MoveToGround(ctx);
}

}  // namespace zyn
