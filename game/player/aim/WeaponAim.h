#pragma once
// The aim record of the player's combat object: it keeps the timed lock of the weapon's aim
// on a target, the scripted look-at request, and answers the aim's requests, validity,
// progress and distance falloff. The combat chain calls Update once per frame as its last
// step; the lock starts (sensed, held, keep) run from the request Update finds.
//
//   zyn::WeaponAim aim(instance);
//   aim.BindCombat(&combat.combatByte, &combat.combatFlags);   // the owner's bits
//   aim.Update();                                              // each frame
//   if (aim.IsLockHolding()) ...                               // the aim camera
//
// What the aim reads of the world goes through AimWorld. Main thread only.

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"
#include "engine/core/refcount/WeakRef.h"
#include "game/player/aim/AimClass.h"
#include "game/player/aim/AimResult.h"
#include "game/player/aim/LookAtRequest.h"

namespace zyn {

class Instance;
class RCObject;
struct AimHitFacts;
struct AimWeapon;

class WeaponAim {
 public:
  /// Lock states.
  static constexpr int32_t kLockIdle = 0;
  static constexpr int32_t kLockSensed = 1;
  static constexpr int32_t kLockHeld = 2;
  /// Requests GetRequest answers and Update handles.
  static constexpr int32_t kRequestNone = 0;
  static constexpr int32_t kRequestSensed = 1;
  static constexpr int32_t kRequestHeld = 2;
  static constexpr int32_t kRequestKeep = 3;
  static constexpr int32_t kRequestCancel = 4;
  static constexpr int32_t kRequestWait = 5;
  /// Bits of the combat object's combat byte the aim reads and writes.
  static constexpr uint8_t kCombatLockRequested = 1u << 5;  ///< cleared whenever a lock starts or ends
  static constexpr uint8_t kCombatHeldAllowed = 1u << 6;    ///< a held lock may stay
  /// Bit of the combat flags: the aim-target mode (the classification passes its inverse).
  static constexpr uint32_t kCombatAimTargetMode = 1u << 11;
  /// A settling lock ends after this many frame units.
  static constexpr float kSettleLimit = 3.0f;
  /// The lead time of a negative range and the extra hold of a held lock without one.
  static constexpr float kUnboundedSeconds = 100000.0f;
  /// A lock duration below 0 takes the object data's default.
  static constexpr float kDefaultDuration = -1.0f;

  /// Clears handles, timings and flags and resets the lock, for the player's instance (null:
  /// a bare record).
  explicit WeaponAim(Instance* owner = nullptr);
  /// Releases the two weak references.
  ~WeaponAim();
  WeaponAim(const WeaponAim&) = delete;
  WeaponAim& operator=(const WeaponAim&) = delete;

  /// Points the aim at its owner's combat byte and combat flags (the record's own until then).
  void BindCombat(uint8_t* combatByte, const uint32_t* combatFlags);
  uint8_t& CombatByte() { return *combatByte_; }
  uint32_t CombatFlags() const { return *combatFlags_; }

  // The per-frame update and the lock starts.
  /// Advances the counters, handles this frame's request and steps the lock; the request.
  int32_t Update();
  /// Starts a sensed lock (state 1) on her senses' first locked entry; false when none starts.
  bool StartSensedLock(float range, bool keep);
  /// Starts a held lock (state 2) on the second target handle, held `extraSeconds` past the
  /// duration (kUnboundedSeconds below 0). Always true.
  bool StartHeldLock(float extraSeconds);
  /// Starts a keep lock (state 1) on the third target handle; false unless the loadout keeps
  /// locks (or `skip`).
  bool StartKeepLock(float seconds, bool skip);

  // The aim query and its classification.
  /// Runs the aim query element (-1: the object data's) along her camera's view, from her
  /// weapon's aim origin when she has one, over `range` when it is above 0 and below the
  /// aim's own; null without a camera or for an invalid element.
  const AimResult* QueryAim(int32_t element, float range);
  /// Whether a shot at the result would reach the hit: a second query over the hit distance
  /// must not end on a blocking surface.
  bool IsShotClear(const AimWeapon& weapon, const AimHitFacts& hit, const AimResult* result);
  /// Classifies what the query element's aim hits.
  AimClass* Classify(AimClass* out, int32_t element);
  /// Classify, then narrowed to what the reticle shows.
  AimClass* ClassifyForReticle(AimClass* out, int32_t element);

  // The record operations.
  /// Releases the lock's reference; lock state, request wait, settle time, target handle and
  /// target-set byte to 0; the lock duration to kDefaultDuration.
  void Reset();
  /// Clears the combat byte's lock-requested bit, then Reset.
  void Cancel();
  /// Locks on a sense entry (null: none): its weak reference, and its instance's handle.
  void SetTarget(RCObject* entry);
  /// Whether the lock's target may still be aimed at.
  bool HasValidTarget();
  /// The lock request of this frame (kRequest...).
  int32_t GetRequest();
  /// Elapsed over duration of the lock, at most 1.0 (1.0 for a zero duration).
  float GetLockProgress() const;
  /// The scale of an aim result by its distance (1.0 unless she is a player with falloff).
  float GetDistanceFalloff(const AimResult& result);
  /// The lead time a lock on the target keeps past its duration, for a range (seconds).
  float GetLeadTime(Instance* target, float range, bool raw = false);
  /// False once the lock is inactive and its elapsed time reached its end; else
  /// HasValidTarget. Read by the aim camera.
  bool IsLockHolding();
  /// The point she aims at on the lock's target; zero when the target is gone.
  Vector3 GetTargetPoint();

  // The scripted look-at.
  /// Stores the request; on a new instance, tells her when an earlier one was live and shows
  /// the look prompt (unless suppressed, when `shown`). False for the same instance.
  bool SetScriptedLookAt(Instance* target, const char* text, bool suppressed, bool second, float value,
                         bool shown);
  /// Cancels a lock on the looked-at instance and clears the request; true (and the prompt
  /// ends) when one was stored.
  bool ClearScriptedLookAt();
  /// Clears the target reference, handle and target-set byte; makes the engine's weak
  /// reference table when it does not exist yet.
  void InitTarget();
  /// Releases both weak references (the keep-lock one first).
  void ReleaseReferences();

  Instance* owner = nullptr;
  WeakRefProxy* lockReference = nullptr;   ///< the sense entry locked on, null for none
  InstanceHandle target{0, 0};             ///< the locked target
  InstanceHandle secondTarget{0, 0};       ///< a held lock's target
  InstanceHandle thirdTarget{0, 0};        ///< a keep lock's target
  uint8_t targetSet = 0;                   ///< the target was set by handle, not by reference
  WeakRefProxy* keepReference = nullptr;   ///< the keep-lock reference
  uint32_t keepEndMs = 0;                  ///< its end (game clock)
  uint32_t elapsedMs = 0;
  uint32_t durationMs = 0;
  uint32_t secondElapsedMs = 0;
  uint32_t endMs = 0;                      ///< the release time
  int32_t lockState = kLockIdle;
  uint8_t active = 0;                      ///< set by every lock start, cleared on settling
  uint8_t started = 0;                     ///< set by a lock start until the next update
  uint8_t held = 0;                        ///< a held lock was started
  uint8_t flagByte = 0;
  float lockDuration = kDefaultDuration;   ///< seconds
  uint32_t requestWaitEndMs = 0;
  float settleTime = 0.0f;                 ///< frame units inside the inner cone
  uint8_t firstUpdate = 0;
  LookAtRequest lookAt;

 private:
  /// Keeps the lock duration across Cancel.
  void CancelKeepingDuration();
  /// The lock duration in ms (the object data's default below 0).
  uint32_t DurationMs();
  /// The lock's counters from 0, ending `extraSeconds` after its duration.
  void StartTimings(float extraSeconds);
  /// The settle step: three frame units end the lock.
  void Settle();

  uint8_t ownCombatByte_ = 0;
  uint32_t ownCombatFlags_ = 0;
  uint8_t* combatByte_ = &ownCombatByte_;
  const uint32_t* combatFlags_ = &ownCombatFlags_;
};

}  // namespace zyn
