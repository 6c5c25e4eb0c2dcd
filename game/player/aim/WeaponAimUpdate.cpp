// The weapon aim's per-frame update and its three lock starts: the lock runs for its
// duration while the aim stays near the target, then settles.
#include <cmath>

#include "engine/core/refcount/RCObject.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/aim/AimUnits.h"
#include "game/player/aim/AimWorld.h"
#include "game/player/aim/WeaponAim.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace weapon_aim_update {

/// The clock word under which the aim counts unscaled time.
constexpr uint32_t kClockUnscaled = 2;

// The value starts as the fallback, so a control that ReadControl does not write keeps the
// caller's default.
bool ReadControlOr(AimWorld& world, Instance& player, AimControl property, bool fallback) {
  bool value = fallback;
  world.ReadControl(player, property, &value);
  return value;
}

}  // namespace weapon_aim_update

uint32_t WeaponAim::DurationMs() {
  float seconds = lockDuration;
  if (seconds < 0.0f && owner != nullptr) seconds = GetAimWorld().Tuning(*owner).defaultLockDuration;
  // The value passes through int32_t because converting a negative float directly to an unsigned
  // type is undefined. Fractions of a millisecond are cut off.
  return static_cast<uint32_t>(static_cast<int32_t>(seconds * aim_units::kMsPerSecond));
}

// With a duration of 0.5 s and 2 extra seconds, durationMs is 500 and endMs is 2500. Even
// kUnboundedSeconds becomes 100,000,000 ms, which still fits the signed conversion.
void WeaponAim::StartTimings(float extraSeconds) {
  elapsedMs = 0;
  secondElapsedMs = 0;
  durationMs = DurationMs();
  endMs = durationMs + static_cast<uint32_t>(static_cast<int32_t>(extraSeconds * aim_units::kMsPerSecond));
}

// Time is counted first, then the request may start a lock, and only then is the lock tested, so a
// lock started here faces the target and cone tests in the same call. The returned request tells
// what was asked for, not whether a lock survived.
int32_t WeaponAim::Update() {
  started = 0;
  if (owner == nullptr) return kRequestNone;
  AimWorld& world = GetAimWorld();
  Instance& player = *owner;
  const bool unscaled = world.ClockWord(player) == weapon_aim_update::kClockUnscaled;
  const float step = unscaled ? world.UnscaledFrameTime() : world.FrameStep();
  // Both counters take the frame step in whole milliseconds.
  const float stepMs = step * aim_units::kMsPerSecond / aim_units::kFramesPerSecond;
  // Both counters cut the step to whole milliseconds in the same way: a step of 33.3 ms adds 33.
  elapsedMs += static_cast<uint32_t>(static_cast<int32_t>(stepMs));
  secondElapsedMs += static_cast<uint32_t>(static_cast<int32_t>(stepMs));

  const int32_t request = GetRequest();
  // Suppression returns before any lock start, and also before the cancel and cone tests, so a
  // lock already running is left as it is for this frame. Held requests still go through.
  if (world.AimSuppressed() && (request == kRequestSensed || request == kRequestKeep)) return request;

  const bool keep = weapon_aim_update::ReadControlOr(world, player, AimControl::kKeepAim, false) ||
                    weapon_aim_update::ReadControlOr(world, player, AimControl::kKeepAimSecond, false);
  const float range = world.TargetRange(player);
  switch (request) {
    case kRequestSensed: StartSensedLock(range, keep); break;
    case kRequestHeld: StartHeldLock(range); break;
    case kRequestKeep: StartKeepLock(range, keep); break;
    case kRequestCancel: Cancel(); break;
    default: break;
  }

  // The control defaults to true, so an unset control does not cancel. A cancel leaves the state
  // idle, and the next line then returns.
  if (!weapon_aim_update::ReadControlOr(world, player, AimControl::kHoldAim, true) || !world.AimHoldAllowed()) Cancel();
  if (lockState == kLockIdle) return request;
  if (!HasValidTarget()) {
    Cancel();
    return request;
  }

  // An elapsed time equal to the duration still counts as running.
  const bool running = durationMs >= elapsedMs;
  // A held lock has no cone test and does not settle. Besides the checks above, it ends when the
  // combat byte no longer allows it.
  if (lockState == kLockHeld) {
    if ((CombatByte() & kCombatHeldAllowed) == 0) Cancel();
    return request;
  }
  if (lockState != kLockSensed) return request;
  // Once the duration is over, the lock settles wherever she aims; the cones matter only while it
  // runs.
  if (!running) {
    Settle();
    return request;
  }

  AimView view;
  Vector3 direction = GetTargetPoint();
  const bool hasView = world.View(player, &view);
  direction.SubAssign(view.position);
  // A target point on the view's own position has no direction to compare, so the lock cannot be
  // tested and is dropped.
  if (!hasView || !direction.IsNormalizable()) {
    Cancel();
    return request;
  }
  direction.NormalizeOrZero();
  const AimTuning& tuning = world.Tuning(player);
  const float dot = Dot3(direction, view.forward);
  // The comparisons are between cosines, where a larger value means a smaller angle. With cones of
  // 5 and 20 degrees the limits are about 0.996 and 0.940: a dot of 0.98 keeps the lock but
  // restarts settling, and 0.93 cancels it.
  const float outer = Cos(tuning.outerConeDegrees * aim_units::kDegreesToRadians);
  const float inner = Cos(tuning.innerConeDegrees * aim_units::kDegreesToRadians);
  if (dot >= inner) {
    Settle();
  } else if (dot > outer) {
    settleTime = 0.0f;
  } else {
    Cancel();
  }
  return request;
}

// Ends the lock softly. Unlike Cancel it leaves the target and its reference in place, so
// IsLockHolding can stay true through the lead time. The time adds up over calls, and Update
// zeroes it when the aim slips out of the inner cone.
void WeaponAim::Settle() {
  settleTime += GetAimWorld().UnscaledFrameTime();
  if (settleTime < kSettleLimit) return;
  lockState = kLockIdle;
  lockDuration = kDefaultDuration;
  active = 0;
  settleTime = 0.0f;
}

bool WeaponAim::StartSensedLock(float range, bool keep) {
  if (owner == nullptr) return false;
  AimWorld& world = GetAimWorld();
  Instance& player = *owner;
  // This refusal comes before the cancel and leaves a running lock untouched. Failures further
  // down happen after it, so the old lock is gone by then.
  if (!keep && !world.WeaponReady(player)) return false;
  CancelKeepingDuration();
  RCObject* entry = world.FindSensedTarget(player);
  Instance* sensed = entry != nullptr ? world.EntryInstance(*entry) : nullptr;
  // A keep request skips the classification and the target's right to refuse.
  if (!keep && sensed != nullptr) {
    AimClass situation;
    Classify(&situation, (CombatFlags() & kCombatAimTargetMode) == 0 ? 1 : 0);
    if (world.SensibleRefusesLock(player, *sensed, (situation.flags & AimClass::kNotFriendly) != 0)) return false;
  }
  const float lead = GetLeadTime(sensed, range);
  SetTarget(entry);
  // The state is set only after the target proves valid, so a failed start leaves the lock idle.
  if (!HasValidTarget()) return false;
  lockState = kLockSensed;
  started = 1;
  active = 1;
  StartTimings(lead);
  return true;
}

bool WeaponAim::StartHeldLock(float extraSeconds) {
  CancelKeepingDuration();
  AimWorld& world = GetAimWorld();
  Instance* resolved = world.Resolve(secondTarget);
  held = 1;
  // The target comes from a handle, so the sense entry is let go; HasValidTarget then judges the
  // instance alone.
  WeakRef::Release(lockReference);
  target = HandleOf(resolved);
  if (HasValidTarget()) {
    lockState = kLockHeld;
    active = 1;
    started = 1;
  }
  const float extra = extraSeconds < 0.0f ? kUnboundedSeconds : extraSeconds;
  // When the second target is gone the timings still restart, but without extra time, so endMs
  // equals durationMs.
  StartTimings(resolved != nullptr ? extra : 0.0f);
  return true;
}

bool WeaponAim::StartKeepLock(float seconds, bool skip) {
  AimWorld& world = GetAimWorld();
  if (!skip && (owner == nullptr || !world.LoadoutKeepsLock(*owner))) return false;
  CancelKeepingDuration();
  Instance* kept = world.Resolve(thirdTarget);
  const float extra = GetLeadTime(kept, seconds);
  WeakRef::Release(lockReference);
  target = HandleOf(kept);
  // The third target is used up by this start, so a later keep lock needs a new handle. The second
  // target, by contrast, stays set for further held locks.
  thirdTarget = {0, 0};
  if (HasValidTarget()) {
    lockState = kLockSensed;
    active = 1;
    started = 1;
  }
  StartTimings(extra);
  return true;
}

}  // namespace zyn
