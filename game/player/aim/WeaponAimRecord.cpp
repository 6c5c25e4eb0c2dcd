// The weapon aim's record operations: reset, target, validity, request, progress, falloff,
// lead time and the scripted look-at.
#include "engine/core/refcount/RCObject.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/aim/AimWorld.h"
#include "game/player/aim/WeaponAim.h"

namespace zyn {

namespace weapon_aim_record {

constexpr uint8_t kFirstUpdate = 1u << 0;
constexpr uint8_t kLowFlagBits = 0x0F;

}  // namespace weapon_aim_record



// InitTarget comes first so that the weak reference table exists before any lock start acquires a
// reference. Reset then puts the lock fields in the same state that a cancelled lock has.
WeaponAim::WeaponAim(Instance* owner_) : owner(owner_) {
  flagByte = static_cast<uint8_t>(flagByte & ~weapon_aim_record::kLowFlagBits);
  InitTarget();
  Reset();
  firstUpdate = weapon_aim_record::kFirstUpdate;
}

WeaponAim::~WeaponAim() { ReleaseReferences(); }

void WeaponAim::InitTarget() {
  WeakRef::Release(lockReference);
  target = {0, 0};
  targetSet = 0;
  if (!WeakRefTable::Exists()) WeakRefTable::Create(WeakRefTable::kDefaultCount);
}

// The pointers are kept, not the values, so the owner's storage must outlive the binding. Null
// goes back to the record's own storage, which is why the accessors can dereference without a
// test.
void WeaponAim::BindCombat(uint8_t* combatByte, const uint32_t* combatFlags) {
  combatByte_ = combatByte != nullptr ? combatByte : &ownCombatByte_;
  combatFlags_ = combatFlags != nullptr ? combatFlags : &ownCombatFlags_;
}

void WeaponAim::ReleaseReferences() {
  WeakRef::Release(keepReference);
  WeakRef::Release(lockReference);
}

// The counters, the active byte and the keep-lock reference are left alone. IsLockHolding still
// turns false afterwards, because the cleared handle and target-set byte make HasValidTarget fail.
void WeaponAim::Reset() {
  WeakRef::Release(lockReference);
  lockState = kLockIdle;
  requestWaitEndMs = 0;
  settleTime = 0.0f;
  target = {0, 0};
  targetSet = 0;
  lockDuration = kDefaultDuration;
}

// The bit has to go as well as the lock: while it is set, GetRequest keeps asking for a lock, and
// the next Update would start another one.
void WeaponAim::Cancel() {
  CombatByte() = static_cast<uint8_t>(CombatByte() & ~kCombatLockRequested);
  Reset();
}

// The lock starts use this to drop the old lock. A plain Cancel would put the duration back to its
// default before StartTimings reads it, losing a value set for the coming lock.
void WeaponAim::CancelKeepingDuration() {
  const float kept = lockDuration;
  Cancel();
  lockDuration = kept;
}

void WeaponAim::SetTarget(RCObject* entry) {
  targetSet = 0;
  // The old reference is released before the pointer is overwritten; otherwise nothing would be
  // left to release it by.
  WeakRef::Release(lockReference);
  lockReference = WeakRef::Acquire(entry);
  Instance* instance = entry != nullptr ? GetAimWorld().EntryInstance(*entry) : nullptr;
  target = HandleOf(instance);
}

bool WeaponAim::HasValidTarget() {
  // A target set by handle is judged by its handle alone, with no look at the instance or the
  // sense entry.
  if (targetSet != 0) return target.IsSet();
  if (!target.IsSet()) return false;
  AimWorld& world = GetAimWorld();
  Instance* instance = world.Resolve(target);
  if (instance == nullptr || !world.IsAimTarget(*instance)) return false;
  RCObject* entry = WeakRef::Resolve(lockReference);
  // Held and keep locks have no sense entry and are valid on the instance alone. An entry that no
  // longer resolves is treated the same way; only an entry that is still there can veto through
  // its flag.
  if (entry == nullptr) return true;
  return world.EntryFlagged(*entry);
}

// The order sets the priority. The requested bit is looked at before the lock state, so it can
// restart a running lock, while the held bit and the aim button count only when the lock is idle.
int32_t WeaponAim::GetRequest() {
  AimWorld& world = GetAimWorld();
  const uint32_t now = world.NowMs();
  const uint8_t combat = CombatByte();
  if ((combat & kCombatLockRequested) != 0) {
    // The wait covers keep and sensed locks alike: with an end of 5000, a clock of 4800 waits and
    // 5000 goes on.
    if (now < requestWaitEndMs) return kRequestWait;
    if (WeakRef::Resolve(keepReference) != nullptr && now < keepEndMs) return kRequestKeep;
    return kRequestSensed;
  }
  if (lockState != kLockIdle) return kRequestNone;
  if ((combat & kCombatHeldAllowed) != 0) return kRequestHeld;
  if (owner != nullptr && world.AimButtonHeld(*owner)) return kRequestSensed;
  return kRequestNone;
}

float WeaponAim::GetLockProgress() const {
  // A zero duration has nothing left to run: the lock is complete rather than 0 / 0.
  if (durationMs == 0) return 1.0f;
  // 150 ms of a 600 ms lock gives 0.25. The elapsed time keeps counting past the duration, so 900
  // of 600 has to be capped to 1.0.
  const float progress = static_cast<float>(elapsedMs) / static_cast<float>(durationMs);
  return progress > 1.0f ? 1.0f : progress;
}

float WeaponAim::GetDistanceFalloff(const AimResult& result) {
  if (owner == nullptr || (owner->flags & Instance::kPlayerFlag) == 0) return 1.0f;
  const AimTuning& tuning = GetAimWorld().Tuning(*owner);
  if (tuning.falloffSwitch == 0) return 1.0f;
  const float n = tuning.falloffNear;
  const float m = tuning.falloffMinimum;
  const float a = n * n;
  const float b = tuning.falloffFactor * n;
  // This keeps the divisor b - a above zero for the last line, and skips a minimum of 1 or more,
  // which leaves nothing to scale down.
  if (a >= b || 1.0f - m <= 0.0f) return 1.0f;
  Vector3 span = result.endPoint;
  span.SubAssign(result.origin);
  const float d = span.LengthSquared();
  if (d < a) return 1.0f;
  if (d >= b) return m;
  return m + (1.0f - m) * (1.0f - (d - a) / (b - a));
}

// The order of the tests matters: a missing target gives 0 even for a negative range, and a
// negative range is unbounded whatever the target says. Otherwise an override replaces the range,
// or the factor scales it: 3 seconds at 0.5 gives 1.5.
float WeaponAim::GetLeadTime(Instance* leadTarget, float range, bool raw) {
  if (leadTarget == nullptr) return 0.0f;
  if (range < 0.0f) return kUnboundedSeconds;
  const AimSensible sensible = GetAimWorld().Sensible(*leadTarget);
  if (raw || !sensible.present) return range;
  if (sensible.overrides) return sensible.overrideValue;
  return range * (sensible.hasData ? sensible.leadFactor : 1.0f);
}

bool WeaponAim::IsLockHolding() {
  // An active lock ignores the clock. Once Settle clears the active byte, the hold lasts until
  // endMs, which includes the lead time.
  if (active == 0 && elapsedMs >= endMs) return false;
  return HasValidTarget();
}

Vector3 WeaponAim::GetTargetPoint() {
  AimWorld& world = GetAimWorld();
  Instance* instance = world.Resolve(target);
  Vector3 point = {};
  if (instance == nullptr || owner == nullptr) return point;
  // Zeroed again on failure, so that a partly written point does not reach the caller.
  if (!world.TargetPoint(*owner, *instance, &point)) point = {};
  return point;
}

bool WeaponAim::SetScriptedLookAt(Instance* lookTarget, const char* text, bool suppressed, bool second,
                                  float value, bool shown) {
  AimWorld& world = GetAimWorld();
  // Resolved before Set replaces the stored handle; afterwards the earlier instance could no
  // longer be found.
  Instance* earlier = world.Resolve(lookAt.handle);
  if (!lookAt.Set(lookTarget, text, suppressed, second, value)) return false;
  if (owner != nullptr) {
    if (earlier != nullptr) world.SendEvent(*owner, "PlayerLookAt_Aim_LookAtScriptedInstanceChanged");
    if (!suppressed && shown) world.SendEvent(*owner, "action_prompt_look");
  }
  return true;
}

bool WeaponAim::ClearScriptedLookAt() {
  AimWorld& world = GetAimWorld();
  // Has to run before the look-at handle is cleared below, since it compares the instances behind
  // both handles.
  if (world.Resolve(target) == world.Resolve(lookAt.handle)) Cancel();
  // Remembered before the handle is wiped, because it decides both the result and whether the
  // prompt's end is sent.
  const bool stored = lookAt.handle.IsSet();
  lookAt.flags = static_cast<uint8_t>(lookAt.flags & ~LookAtRequest::kClearedBits);
  lookAt.value = 0.0f;
  lookAt.handle = {0, 0};
  if (!stored) return false;
  if (owner != nullptr) world.SendEvent(*owner, "action_prompt_look_end");
  return true;
}

}  // namespace zyn
