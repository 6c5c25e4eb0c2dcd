#pragma once
// What the player's weapon aim, adrenaline meter and combat reactions read of the world
// around them: the clocks, the player's state control and control input, her camera view,
// her weapon, her sense entries and the targets they name, the NPCs that threaten her, and
// the events she is sent. The combat object, the senses, the weapon and the NPC layer
// install the real answers; until they do the least world answers from what is built: the
// shell's game clock and frame steps, her camera's view through the player camera service,
// her state control's values, her record's height, her inventory's current item type and the
// instances' velocities; it knows no weapon, senses, NPCs or effects, and sends events
// through the engine's event manager.
//
//   zyn::AimWorld& world = zyn::GetAimWorld();
//   zyn::AimView view;
//   if (world.View(*player, &view)) dot = zyn::Dot3(toTarget, view.forward);

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class RCObject;
struct AimResult;
struct CurvePoint;

/// The player's object-data values of the weapon aim (seconds, degrees, units). The record
/// places none of them yet, so they come through the world with these defaults.
struct AimTuning {
  float aimRange = 5000.0f;            ///< the aim query's range without a weapon
  float defaultLockDuration = 0.5f;    ///< seconds, for a lock duration below 0
  float innerConeDegrees = 5.0f;       ///< a sensed lock settles inside this cone
  float outerConeDegrees = 30.0f;      ///< and is dropped outside this one
  uint8_t falloffSwitch = 0;           ///< online scale of aim results by distance
  float falloffNear = 0.0f;            ///< n: full scale within it
  float falloffFactor = 0.0f;          ///< k: minimum scale from k x n (squared) on
  float falloffMinimum = 1.0f;         ///< m: the smallest scale
  uint16_t aimElement = 0;             ///< the aim query element of her object family
  int16_t shotElement = 0;             ///< the element of the shot-clear test's second query
};

/// Her current weapon as the aim query reads it.
struct AimWeapon {
  Vector3 origin = {};            ///< its aim origin (origin query, flag 0)
  Vector3 secondOrigin = {};      ///< its second origin (flag 1)
  bool hasProjectile = false;     ///< it has a projectile record
  int32_t projectileKind = 0;     ///< kind 2 gives the aim its range
  float projectileRange = 0.0f;
  float projectileReach = 0.0f;   ///< how far its special shots carry
  uint8_t aimFromOrigin = 0;      ///< a first query from the second origin bends the aim
  bool shootable = false;         ///< the selected loadout entry's shootable byte
  bool special = false;           ///< the selected loadout entry's special byte
  bool passThrough = false;       ///< the selected loadout entry's pass-through byte
  bool hasLoadout = false;        ///< an entry is selected
};

/// What the aim classification learns of the thing an aim result hit.
struct AimHitFacts {
  bool live = false;              ///< the hit instance (kind 2) is live
  bool character = false;         ///< it is a character
  bool partOfOther = false;       ///< a non-character part whose owner record names an owner
  bool friendly = false;          ///< its alliance (or its owner's) is friendly to hers
  bool hasPrimitive = false;      ///< a primitive was found (on the part, or by the owner ray)
  int32_t primitiveKind = -1;     ///< low 7 bits of its kind
  int32_t group = -1;             ///< its collision group
  int32_t surface = -1;           ///< the surface id its data gives (kinds 1, 5, 10, 13)
  bool specialSurface = false;    ///< kind-1 hit: flag 0x1000 or a held capability; else its data's byte
  bool notHittable = false;       ///< a dead non-character, or an instance flagged 0x4000
  bool targetPointPass = false;   ///< its target-point data has byte 10 set
};

/// A loadout entry of her current weapon as the automatic switching reads it.
struct AimLoadoutEntry {
  bool special = false;          ///< its special byte
  bool timeLimited = false;      ///< its time-limit byte
  float timeSeconds = 0.0f;      ///< how long a time-limited entry lasts
  uint32_t selectedMs = 0;       ///< the selection stamp of the weapon that holds it
  bool handHeld = false;         ///< the hand input is held for it
};

/// A target point of a bow candidate for her alliance: its two bone positions (equal for a
/// sphere or a fixed point), its radius and the distance within which it is not taken.
struct BowTargetShape {
  Vector3 a = {};
  Vector3 b = {};
  float radius = 0.0f;
  bool sphere = false;
  float minimumDistance = 0.0f;
};

/// The surface record at the end of an aim result's hit-record chain.
struct AimSurfaceFacts {
  bool reached = false;           ///< false: the chain ends before a surface record
  int32_t kind = 0;
  int32_t index = -1;             ///< -1: the record has no index
  uint32_t firstEntryFlags = 0;   ///< the flag word of its first entry
};

/// The camera block the aim compares with: the second matrix block while its blend value is
/// above 0, else the first.
struct AimView {
  Vector3 position = {};
  Vector3 forward = {0.0f, 1.0f, 0.0f, 0.0f};
};

/// The state-control properties the aim and the meter read.
enum class AimControl : uint32_t {
  kKeepAim,        ///< the keep-aim property
  kKeepAimSecond,  ///< the second keep-aim property
  kHoldAim,        ///< the hold-aim property (true without a value)
  kMeterHold,      ///< entry 477 of the main controller: the meter waits while it is false
};

/// The tuning of a player's sensible target (its SensibleComponent).
struct AimSensible {
  bool present = false;         ///< the target has a SensibleComponent
  bool hasData = false;         ///< and it has a data record
  bool overrides = false;       ///< its override flag
  float overrideValue = 0.0f;
  float leadFactor = 1.0f;
  // The aim-assist weight of its data: by angle (degrees), and by distance when asked.
  float angleRange[2] = {0.0f, 180.0f};
  const CurvePoint* angleCurve = nullptr;
  int32_t angleCurveCount = 0;
  float distanceRange[2] = {0.0f, 1.0f};
  const CurvePoint* distanceCurve = nullptr;
  int32_t distanceCurveCount = 0;
  uint8_t useDistance = 0;
  float weight = 0.0f;          ///< the angle's share when the distance is used
};

/// An NPC's attack as a reactive dodge reads it.
struct NpcAttack {
  float maxAngleDegrees = 0.0f;
  float minRange = 0.0f;
  float maxRange = 0.0f;
  float dodgeValue = 0.0f;
  float windowSeconds = 0.0f;
};

/// An NPC's data record as the incoming-attack warning reads it.
struct NpcWarning {
  /// Bits of flags.
  static constexpr uint32_t kSkipAllianceTest = 0x200;
  static constexpr uint32_t kWarningEnabled = 0x400;
  uint32_t flags = 0;
  const char* eventName = nullptr;  ///< null: no warning
  float maxAngleDegrees = 0.0f;
  uint32_t cooldownMs = 0;
  bool hostileToPlayer = false;     ///< its alliance counts the player's as hostile
};

class AimWorld {
 public:
  virtual ~AimWorld() = default;

  // Clocks.
  /// The game clock in milliseconds.
  virtual uint32_t NowMs() = 0;
  /// The game timer's scaled frame step (thirtieths of a second).
  virtual float FrameStep() = 0;
  /// The unscaled frame time (thirtieths of a second).
  virtual float UnscaledFrameTime() = 0;
  /// True when no multiplayer network layer is active.
  virtual bool IsOffline() = 0;
  /// The global flag that suppresses sensed aim locks.
  virtual bool AimSuppressed() = 0;
  /// The multiplayer rules' aim-hold test (true offline).
  virtual bool AimHoldAllowed() = 0;

  // The player.
  /// A state-control property of her main controller; false (out untouched) without a value.
  virtual bool ReadControl(Instance& player, AimControl property, bool* out) = 0;
  /// Bit 2 of her control input's button word: she asks for a sensed lock.
  virtual bool AimButtonHeld(Instance& player) = 0;
  /// Either of her control input's two aim bits.
  virtual bool AimInputHeld(Instance& player) = 0;
  /// Her combat timer (positive while she has just fought).
  virtual float CombatTimer(Instance& player) = 0;
  /// An integer state-control property of her main controller; false without a value.
  virtual bool ReadControlInt(Instance& player, int16_t entry, int32_t* out) = 0;
  /// The item type of her inventory's current slot; -1 for an empty slot.
  virtual int32_t CurrentItemType(Instance& player) = 0;
  /// Her clock word (2: the aim counts unscaled time).
  virtual uint32_t ClockWord(Instance& player) = 0;
  /// Her camera's aim block; false without a camera component.
  virtual bool View(Instance& player, AimView* out) = 0;
  /// 0.7 of her object data's height.
  virtual float ChestHeight(Instance& player) = 0;
  /// The replicated aim point of her network player; false without one.
  virtual bool ReplicatedAimPoint(Instance& player, Vector3* out) = 0;
  /// The direction of her active target markup of type 1 or 9 at her segment; false otherwise.
  virtual bool TargetMarkupDirection(Instance& player, Vector3* out) = 0;
  /// The game render's default camera distance.
  virtual float DefaultCameraDistance() = 0;
  /// The part she aims at: the kind-5 target point nearest the line from `start` to `end` on
  /// her current (or fallback) target; false when none.
  virtual bool NearestAimedPart(Instance& player, const Vector3& start, const Vector3& end, InstanceHandle* part,
                                int32_t* index) = 0;
  /// Her object data's aim values.
  virtual const AimTuning& Tuning(Instance& player) = 0;

  // Her weapon.
  /// Her current inventory weapon entry exists and is ready.
  virtual bool WeaponReady(Instance& player) = 0;
  /// The selected loadout entry of her equipped weapon keeps its lock (byte 41 of the entry).
  virtual bool LoadoutKeepsLock(Instance& player) = 0;
  /// The range of her equipped weapon (GetTargetRange); 0 without one.
  virtual float TargetRange(Instance& player) = 0;
  /// She holds the trait her character data names for clear shots.
  virtual bool HasShotTrait(Instance& player) = 0;
  /// The HUD's target-mark test for an instance at a distance.
  virtual bool TargetMark(Instance& player, InstanceHandle target, float distance) = 0;
  /// Her current weapon; false without one.
  virtual bool CurrentWeapon(Instance& player, AimWeapon* out) = 0;
  /// The selected loadout entry of her current weapon; false without weapon or entry.
  virtual bool SelectedLoadout(Instance& player, AimLoadoutEntry* out) = 0;
  /// The entry a timed loadout runs out by: the selected one, or the one its weapon's link
  /// names (of the linked weapon when there is one); false without weapon or entry.
  virtual bool TimedLoadout(Instance& player, AimLoadoutEntry* out) = 0;
  /// Her current weapon's first (or second) default loadout; -1 without one.
  virtual int32_t DefaultLoadout(Instance& player, bool first) = 0;
  /// Whether a loadout's requirement bytes meet a requirement with the special (or normal)
  /// byte set.
  virtual bool LoadoutMeets(Instance& player, int32_t loadout, bool special) = 0;
  /// The first loadout that meets such a requirement; -1 for none.
  virtual int32_t FindLoadout(Instance& player, bool special) = 0;
  /// Her current weapon selects a loadout.
  virtual void SelectLoadout(Instance& player, int32_t loadout) = 0;

  // Her object family's aim query element.
  /// The element index names an element of her family record.
  virtual bool ElementValid(Instance& player, int32_t element) = 0;
  /// The element's own check passes.
  virtual bool ElementCheck(Instance& player, int32_t element) = 0;
  /// Runs the element along a ray (refreshed, forced or not) and answers its state record;
  /// null for an invalid element.
  virtual const AimResult* RunElement(Instance& player, int32_t element, const Vector3& start,
                                      const Vector3& direction, float length, bool forced) = 0;
  /// What the result hit.
  virtual AimHitFacts DescribeHit(Instance& player, const AimResult& result) = 0;
  /// The surface record the result's hit-record chain ends in.
  virtual AimSurfaceFacts DescribeSurface(const AimResult& result) = 0;

  // Targets.
  /// The instance of a live handle; null for an empty or stale one.
  virtual Instance* Resolve(InstanceHandle handle) = 0;
  /// The camera's aim-target test: refused for a flagged, corpse (0x4000) or excluded target.
  virtual bool IsAimTarget(Instance& target) = 0;
  /// The point she aims at on a target (its target point raised by its height, the focus
  /// point of its sense entry, or its position); false when none can be found.
  virtual bool TargetPoint(Instance& player, Instance& target, Vector3* out) = 0;
  /// Her target's SensibleComponent tuning.
  virtual AimSensible Sensible(Instance& target) = 0;
  /// The sensible entry of the target for her alliance refuses a lock: its block byte when the
  /// classification found no friend, or its minimum distance beyond the horizontal distance.
  virtual bool SensibleRefusesLock(Instance& player, Instance& target, bool notFriendly) = 0;

  // Her senses.
  /// The first entry of her senses with the lock flag (second variant); null for none.
  virtual RCObject* FindSensedTarget(Instance& player) = 0;
  /// The instance a sense entry names; null when it names none.
  virtual Instance* EntryInstance(RCObject& entry) = 0;
  /// Bit 0 of a sense entry's flag byte.
  virtual bool EntryFlagged(RCObject& entry) = 0;

  // The bow's candidates.
  /// The multiplayer rules allow aim assist (bow-aim validation online).
  virtual bool AimAssistAllowed() = 0;
  /// The multiplayer rules skip friendly candidates.
  virtual bool FriendlyTargetsExcluded() = 0;
  /// The candidate's alliance is friendly to hers.
  virtual bool IsFriendly(Instance& player, Instance& candidate) = 0;
  /// The point lies in front of her camera (within the margin behind its plane).
  virtual bool InFrontOfCamera(Instance& player, const Vector3& point, float margin) = 0;
  /// The candidate's focus point.
  virtual Vector3 FocusPoint(Instance& candidate) = 0;
  /// The target point its target component gives for her alliance; false without one.
  virtual bool BowTarget(Instance& player, Instance& candidate, BowTargetShape* out) = 0;

  // The NPCs around her.
  /// The battle conductor's individuals (no filter).
  virtual uint32_t IndividualCount() = 0;
  /// The hostile character of her combat status row; null when the row holds none.
  virtual Instance* HostileAtRow(Instance& player, uint32_t row) = 0;
  /// An NPC's current attack; false when it has no NPC component, no attack, or its
  /// exclusion bit is set (`excluded` tells which).
  virtual bool CurrentAttack(Instance& npc, NpcAttack* out, bool* excluded) = 0;
  /// An NPC's warning data; false without an NPC component or data record.
  virtual bool Warning(Instance& npc, Instance& player, NpcWarning* out) = 0;
  /// The instance's velocity (units per frame step times the step).
  virtual Vector3 Velocity(Instance& instance) = 0;

  // Events.
  /// Sends a named event to an instance.
  virtual void SendEvent(Instance& instance, const char* name) = 0;
  /// Broadcasts a named event with an instance as its data.
  virtual void BroadcastEvent(const char* name, Instance* data) = 0;
  /// The instance takes part in physics (its body is active).
  virtual bool IsPhysicallyActive(Instance& instance) = 0;
  /// Hands a named event to her first state-control controller.
  virtual void SendStateEvent(Instance& player, const char* name) = 0;
  /// Stops every effect (of all kinds) the instance plays.
  virtual void StopAllEffects(Instance& instance) = 0;
  /// Detaches the instance from its parent.
  virtual void DetachFromParent(Instance& instance) = 0;
  /// Kills the instance (it leaves at the next removal pass).
  virtual void KillInstance(Instance& instance) = 0;
};

/// The least world: the shell's clock, her camera view, her state control and record; no
/// weapon, senses or NPCs; events go through the engine's event manager.
class LeastAimWorld : public AimWorld {
 public:
  uint32_t NowMs() override;
  float FrameStep() override;
  float UnscaledFrameTime() override;
  bool IsOffline() override { return true; }
  bool AimSuppressed() override { return false; }
  bool AimHoldAllowed() override { return true; }
  bool ReadControl(Instance& player, AimControl property, bool* out) override;
  bool AimButtonHeld(Instance&) override { return false; }
  bool AimInputHeld(Instance&) override { return false; }
  float CombatTimer(Instance&) override { return 0.0f; }
  bool ReadControlInt(Instance& player, int16_t entry, int32_t* out) override;
  int32_t CurrentItemType(Instance& player) override;
  uint32_t ClockWord(Instance&) override { return 0; }
  bool View(Instance& player, AimView* out) override;
  float ChestHeight(Instance& player) override;
  bool ReplicatedAimPoint(Instance&, Vector3*) override { return false; }
  bool TargetMarkupDirection(Instance&, Vector3*) override { return false; }
  float DefaultCameraDistance() override { return 0.0f; }
  bool NearestAimedPart(Instance&, const Vector3&, const Vector3&, InstanceHandle*, int32_t*) override { return false; }
  const AimTuning& Tuning(Instance&) override { return tuning_; }
  bool WeaponReady(Instance&) override { return false; }
  bool LoadoutKeepsLock(Instance&) override { return false; }
  float TargetRange(Instance&) override { return 0.0f; }
  bool HasShotTrait(Instance&) override { return false; }
  bool TargetMark(Instance&, InstanceHandle, float) override { return false; }
  bool CurrentWeapon(Instance&, AimWeapon*) override { return false; }
  bool SelectedLoadout(Instance&, AimLoadoutEntry*) override { return false; }
  bool TimedLoadout(Instance&, AimLoadoutEntry*) override { return false; }
  int32_t DefaultLoadout(Instance&, bool) override { return -1; }
  bool LoadoutMeets(Instance&, int32_t, bool) override { return false; }
  int32_t FindLoadout(Instance&, bool) override { return -1; }
  void SelectLoadout(Instance&, int32_t) override {}
  bool ElementValid(Instance&, int32_t) override { return false; }
  bool ElementCheck(Instance&, int32_t) override { return false; }
  const AimResult* RunElement(Instance&, int32_t, const Vector3&, const Vector3&, float, bool) override {
    return nullptr;
  }
  AimHitFacts DescribeHit(Instance&, const AimResult&) override { return {}; }
  AimSurfaceFacts DescribeSurface(const AimResult&) override { return {}; }
  Instance* Resolve(InstanceHandle handle) override;
  bool IsAimTarget(Instance& target) override;
  bool TargetPoint(Instance&, Instance& target, Vector3* out) override;
  AimSensible Sensible(Instance&) override { return {}; }
  bool SensibleRefusesLock(Instance&, Instance&, bool) override { return false; }
  RCObject* FindSensedTarget(Instance&) override { return nullptr; }
  Instance* EntryInstance(RCObject&) override { return nullptr; }
  bool EntryFlagged(RCObject&) override { return false; }
  bool AimAssistAllowed() override { return false; }
  bool FriendlyTargetsExcluded() override { return false; }
  bool IsFriendly(Instance&, Instance&) override { return false; }
  bool InFrontOfCamera(Instance&, const Vector3&, float) override { return false; }
  Vector3 FocusPoint(Instance& candidate) override;
  bool BowTarget(Instance&, Instance&, BowTargetShape*) override { return false; }
  uint32_t IndividualCount() override { return 0; }
  Instance* HostileAtRow(Instance&, uint32_t) override { return nullptr; }
  bool CurrentAttack(Instance&, NpcAttack*, bool*) override { return false; }
  bool Warning(Instance&, Instance&, NpcWarning*) override { return false; }
  Vector3 Velocity(Instance& instance) override;
  void SendEvent(Instance& instance, const char* name) override;
  void SendStateEvent(Instance&, const char*) override {}
  void BroadcastEvent(const char* name, Instance* data) override;
  bool IsPhysicallyActive(Instance&) override { return false; }
  void StopAllEffects(Instance&) override {}
  void DetachFromParent(Instance& instance) override;
  void KillInstance(Instance& instance) override;

 private:
  AimTuning tuning_;
};

ServiceSlot<AimWorld>& AimWorldSlot();
inline AimWorld& GetAimWorld() { return AimWorldSlot().Get(); }

}  // namespace zyn
