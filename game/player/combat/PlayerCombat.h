#pragma once
// The player's combat object, owned by her and built with her: it picks her combat target from
// sense 0 every frame (keeping a lost one for a delay, and a forced one while its timer runs),
// locks her senses for attacks, selects her combat camera settings, keeps her combat status and
// steps its feed, and follows her melee target for the lunge.
//
//   player.combat->UpdateLocal();         // her frame's combat chain (a replica: UpdateRemote)
//
// Targets are held by instance handle: a handle that no longer resolves is a dead reference,
// dropped when met. Main thread only.

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "game/player/aim/AimTarget.h"
#include "game/player/aim/CombatReactions.h"
#include "game/player/aim/LoadoutSwitch.h"
#include "game/player/aim/WeaponAim.h"
#include "game/player/combat/CombatStatus.h"
#include "game/player/combat/CombatTargetRef.h"
#include "game/player/combat/PlayerLookAtRecord.h"
#include "game/player/combat/RecoilRecord.h"
#include "game/player/motion/VelocityRing.h"

namespace zyn {

class Instance;
struct MeleeAttack;
class Player;
struct DamageReaction;
struct SyncAnimMessage;
class StateControl;
class WeaponComponent;

/// A combat camera setting: its id, its enable word, the base value the camera takes in modes
/// up to 2, the four values chosen by the choice bits in higher modes, and the value the
/// player keeps as her camera value copy.
struct CombatCameraSetting {
  int32_t id;
  int32_t enabled;
  float baseValue;
  float values[4];
  float lastValue;
};
static_assert(sizeof(CombatCameraSetting) == 32);

/// The player's targeting fields that the combat target step reads and writes (her timers
/// count the lost-target, forced-target and lock timers and the first targeting-mode timer down).
struct PlayerTargeting {
  /// A targeting mode that no option changes.
  static constexpr uint8_t kFixedMode = 3;
  uint8_t mode = 0;
  float modeTimers[2] = {0.0f, 0.0f};
  float lostTargetTimer = -1.0f;
  float forcedTargetTimer = -1.0f;
  float meleeLockTimer = 0.0f;
  float lockTimer = 0.0f;
  InstanceHandle forcedTarget{0, 0};
  uint32_t forcedTargetWords[2] = {};
  uint32_t clockWord = 0;
  float cameraValueCopy = 1.0f;
  Vector3 meleeLungePoint = {};
  uint32_t lungeFollowUp[4] = {};

  /// Her timers' step: the forced-target, lost-target, lock and first targeting-mode timers
  /// count down by the frame time and stop at 0 (a timer at -1 does not run).
  void CountDown(float frameTime) {
    for (float* timer : {&forcedTargetTimer, &lostTargetTimer, &lockTimer, &modeTimers[0]}) {
      if (*timer > 0.0f) *timer = *timer > frameTime ? *timer - frameTime : 0.0f;
    }
  }
};

/// The last source she sensed, and the last one that was within her sense range, each with
/// the game time (ms) it was sensed; {0, 0}: none.
struct SensedSources {
  InstanceHandle last{0, 0};
  uint32_t lastMs = 0;
  InstanceHandle nearby{0, 0};
  uint32_t nearbyMs = 0;
};

class PlayerCombat {
 public:
  /// Bits of `flags`.
  static constexpr uint32_t kForcedTarget = 1u << 2;
  static constexpr uint32_t kSenseLockHeld = 0x40;
  static constexpr uint32_t kMeleeLock = 0x600;
  static constexpr uint32_t kRelockOnRelease = 0x400;
  static constexpr uint32_t kAimTargetMode = 0x800;
  static constexpr uint32_t kAimPoseBlender = 1u << 20;
  static constexpr uint32_t kFlag23 = 1u << 23;
  /// Bits of `combatByte`.
  static constexpr uint8_t kKeptByteBits = 0x3;
  /// Asks for her lunge position to be placed as her lunge starts (bit 1 is her lunge flag).
  static constexpr uint8_t kPlaceLungeAtStart = 0x1;
  static constexpr uint8_t kConstructedBit = 0x10;
  static constexpr uint8_t kSenseOneKept = 0x80;
  /// Bit of `cameraFlags` set after every camera request.
  static constexpr uint8_t kCameraRequested = 1u << 2;
  /// The senses it uses.
  static constexpr uint32_t kTargetSense = 0;
  static constexpr uint32_t kMeleeSense = 1;
  /// Entries of the target record's ring.
  static constexpr uint32_t kTargetRingSize = 15;
  /// The primitive kind of her hit primitives.
  static constexpr int32_t kHitPrimitiveKind = 9;
  /// The damage kind of a hit applied with notice.
  static constexpr uint32_t kNotifiedMeleeKind = 9;
  /// The aim query element of the aim-target step: the object data's.
  static constexpr int32_t kObjectDataAimElement = -1;
  /// How often (ms) the status feed recounts.
  static constexpr int32_t kFeedIntervalMs = 250;

  PlayerCombat(Player& player, Instance* instance);
  PlayerCombat(const PlayerCombat&) = delete;
  PlayerCombat& operator=(const PlayerCombat&) = delete;

  /// A local player's combat chain: the reactive dodge, the target, in the aim-target mode the
  /// loadout steps, the status feed, the melee target, then the weapon aim.
  void UpdateLocal();
  /// A replica's combat chain: her enemy flag, then her aim point.
  void UpdateRemote();
  /// Takes a synchronised animation ("evVN9PrototypeSyncAnim") on her first layer (nothing
  /// without one): a target time still ahead becomes the layer's motion target and the
  /// animated component's "animtarget_*" values; a passed one places and turns her at once.
  void TakeSyncAnimTarget(const SyncAnimMessage& message);
  /// The frame's combat-target step.
  void UpdateTarget();
  /// Makes an instance the combat target (null or no valid target: ClearCombatTarget). The
  /// same target again adds its velocity to the target record; a new one starts the record
  /// with a zero entry, and a live one it replaces becomes the previous target.
  void SetCombatTarget(Instance* target);
  /// Zeroes the target record and lets go of the previous and the current combat target.
  void ClearCombatTarget();
  /// The current combat target; null when none or dead.
  Instance* CombatTarget();
  /// The position of the given target, or with null of the current combat target (a dead one
  /// is let go); zero when none resolves.
  Vector3 GetTargetPosition(const InstanceHandle* target);
  /// The checked current target of a sense (0 her combat sense, 1 her melee sense); null for
  /// -1, none or a stale one.
  Instance* GetSenseTarget(int32_t index);
  /// Makes the attack her current one (null: none): sense 1 locks or unlocks, and the new
  /// attack has no lunge position until its lunge places one.
  void SetCurrentAttack(const MeleeAttack* attack);
  /// The melee sense follows the start (true) or end of an attack: sense 1 locks on its
  /// current target, or unlocks unless combat byte bit 7 keeps it and forgets its lock target.
  void FollowAttack(bool attacking);
  /// Locks sense 1 for an attack on `entry` (null: unlocks it) unless combat byte bit 7 keeps it.
  void LockSenseOne(Instance* entry);
  /// Clears the melee lock and the sense lock, and sense 0's lock.
  void ClearMeleeLock();
  /// Lets go of a held sense lock, relocking the sense when the melee lock asked for it.
  void ReleaseSenseLock();
  /// Looks the setting up in the object data's combat camera table and applies it; an unknown
  /// id restores the default state with value 1.0.
  void SelectCameraSetting(int32_t id, bool choiceA, bool choiceB);
  /// Applies a setting through her camera component (nothing without one, or when disabled).
  void ApplyCameraSetting(const CombatCameraSetting& setting, bool choiceA, bool choiceB);
  /// The status feed of her frame: every 250 ms the census and its published counts; every
  /// frame the desired status, its application and the weapon-arming decision.
  void UpdateStatusFeed();
  /// The closing melee-target step: sense 1's target, its angle, and the lunge point; a
  /// candidate target starts her current melee attack's lunge toward it.
  void UpdateMeleeTarget();
  /// Switches her collision primitives of kind 9 in a group on or off (applied by the next
  /// collide-component update); nothing without a collide component.
  void SetHitPrimitives(int32_t group, bool on);
  /// Applies an attack's hit to a victim: its damage (with `notify`, as a notified hit of kind
  /// 9), and without `notify` the attack's events. Nothing without an attack or a victim.
  void ApplyMeleeHit(const MeleeAttack* attack, Instance* victim, bool notify);
  /// Casts from her chest (her position raised by her chest height) along `offset`: the point
  /// hit, or the cast's end when nothing is hit.
  Vector3 CastFromChest(const Vector3& offset) const;
  /// The stick's turn fraction (0..1) and remapped magnitude her combat blends read.
  void SetStickBlend(float fraction, float magnitude) {
    stickFraction = fraction;
    stickMagnitude = magnitude;
  }

  // The current weapon and its mode flags (CurrentWeaponMode.cpp), for the condition producer
  // of entries 358 and 359.
  /// The weapon component she uses: the item in her hand's when it is a weapon, else her
  /// inventory's equipped weapon's; null without one.
  WeaponComponent* GetCurrentWeapon() const;
  /// False unless the owner's object data is the player's; else the current mode record's flag
  /// byte A, or with its trait gate set whether the weapon's holder has the record's trait.
  static bool CurrentWeaponModeFlagA(const StateControl* ctx);
  /// The same gate; then the current mode record's flag byte B.
  static bool CurrentWeaponModeFlagB(const StateControl* ctx);

  Player& player;
  Instance* instance = nullptr;
  uint8_t stateByte = 0;
  InstanceHandle combatTarget{0, 0};
  InstanceHandle previousTarget{0, 0};
  InstanceHandle senseLockTarget{0, 0};
  int32_t senseLockIndex = -1;
  InstanceHandle senseOneLockTarget{0, 0};
  int32_t cameraSettingId = 0;
  float cameraSettingValue = 1.0f;
  uint8_t cameraFlags = 0;
  /// The attack she is making, as her attack trees and attack activity choose it (null: none);
  /// her melee hit reaction reads it. Set through SetCurrentAttack.
  const MeleeAttack* currentAttack = nullptr;
  Vector3 targetPoints[2] = {};
  VelocityRing<kTargetRingSize> targetRecord;  ///< the combat target's velocities
  uint32_t flags = 0;  ///< her states set bits 0x8, 0x800 ... 0x800000 as well
  uint32_t combatWord = 0;
  uint32_t stateWord = 0;            ///< non-zero while a combat state holds her
  DamageInfo lastDamage;             ///< the last damage she took
  SensedSources sensed;              ///< what her near-source callback last told her
  /// The reaction record of her last damage in the damage-reaction table; null when the
  /// table has none for it.
  const DamageReaction* GetDamageReaction() const;
  int32_t setting = 0;               ///< the integer setting her states give
  uint32_t timedStamp = 0;           ///< game ms the timed record her states start ends
  InstanceHandle partner{0, 0};      ///< the combat partner; {0, 0}: none
  InstanceHandle grabTarget{0, 0};   ///< the instance she grabs; {0, 0}: none
  void SetGrabTarget(InstanceHandle target) { grabTarget = target; }
  /// Sets or clears bit 23 of the flag word.
  void SetFlag23(bool on) { flags = on ? flags | kFlag23 : flags & ~kFlag23; }
  CombatStatus status;
  uint8_t combatByte = 0;
  PlayerTargeting targeting;
  bool lastArmed = false;  ///< the last weapon-arming decision of the feed
  uint32_t feeds = 0;      ///< censuses the feed has taken
  WeaponAim aim;           ///< her weapon's aim lock, bound to the combat byte and flags
  CombatReactions reactions;
  LoadoutSwitch loadouts;
  AimTarget aimTarget;     ///< her aim point and what her aim hits
  float stickFraction = 0.0f;   ///< SetStickBlend's
  float stickMagnitude = 0.0f;
  PlayerLookAtRecord lookAtRecord;  ///< the look-at a script gave her (entry 340 runs it)
  RecoilRecord recoil;     ///< the camera recoil of her current burst
  // What her conditions on targets and combat read (game/player/handlers).
  InstanceHandle attacker{0, 0};             ///< the NPC that made her its attack target; {0, 0}: none
  CombatTargetRef* meleeTargetRef = nullptr;   ///< her melee target, null for none
  CombatTargetRef* secondTargetRef = nullptr;  ///< a second target, null for none
  uint16_t statusWord = 0;                   ///< tested by entry 468
  // What her activities mark on the combat object.
  uint8_t activityFlags = 0;  ///< bit 0 the target turn faces its target, 3 the combat stick, 5 armed, 6 the look-at
  uint8_t turnByte = 0;       ///< bit 5: the combat turn (the quick turn clears it)
  float armTime = 0.0f;       ///< the arm time a state's entry 491 gave as it armed her combat timers
  /// Sets or clears bits of activityFlags.
  void SetActivityFlags(uint8_t bits, bool on) {
    activityFlags = on ? static_cast<uint8_t>(activityFlags | bits) : static_cast<uint8_t>(activityFlags & ~bits);
  }
};

}  // namespace zyn
