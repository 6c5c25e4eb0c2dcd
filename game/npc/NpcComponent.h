#pragma once
// The brain of one non-player character: the component every NPC instance carries, made at
// its birth from the object's NPC definition (NpcData) and kept in NpcComponentArray. It holds
// the NPC's targets, timers, request slots, item handles, spawn group and alliance, and its
// life flags; the frame update (UpdateAllNpcs) runs it, instance messages reach it through
// HandleMessage, and it dies (Die), shuts down (ShutDown) and switches active (SetActive) once.
//
//   NpcComponent* npc = CreateNpcComponent(slot, ownerId, data);   // birth; null when refused
//   if (Instance* target = npc->GetTarget()) ...
//   npc->ArmAttackDelay(1.5f);
//   npc->Die(0);                                                    // decides from its health
//
// Records keep handles, never instance pointers: every getter resolves its handle on each
// call and a stale one reads as null. Steps that later NPC subsystems own (state control,
// senses, threat, locomotion, items) are reached through NpcSteps (NpcSteps.h), squads
// through NpcSquads (squads/NpcSquads.h).

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/navigation/NavigationQueries.h"
#include "game/npc/NpcData.h"
#include "game/npc/body/NpcAnimEventListener.h"
#include "game/npc/body/NpcMeleeHits.h"
#include "game/npc/commands/NpcCommandState.h"
#include "game/npc/commands/NpcLevelOrders.h"
#include "game/npc/commands/StatusTicket.h"
#include "game/npc/controller/NpcKeyedValues.h"
#include "game/npc/interact/NpcUsedObjects.h"
#include "game/npc/locomotion/NpcLocomotion.h"
#include "game/npc/markers/NpcMarkerRefs.h"
#include "game/npc/senses/SenseSystem.h"
#include "game/npc/statecontrol/NpcStateFlags.h"
#include "game/npc/targeting/NpcUseRequest.h"
#include "game/npc/threat/DamageTable.h"
#include "game/npc/actions/NpcAttackBookkeeping.h"
#include "game/npc/threat/NpcAttackers.h"
#include "game/npc/threat/NpcAwareness.h"
#include "game/npc/threat/NpcCombatFlags.h"
#include "game/npc/threat/NpcHit.h"
#include "game/npc/threat/NpcSightingState.h"
#include "game/npc/threat/NpcSpeedWatch.h"
#include "game/npc/threat/NpcStimulusMarks.h"
#include "game/npc/threat/NpcThreat.h"

namespace zyn {
class Instance;
class ProxyComponent;
class WeaponComponent;
struct WeaponShotParams;
struct InteractionRecord;
struct DamageSummary;
struct BattleStimulus;
struct StateControlCondition;
struct CoverPoint;
struct MeleeAttack;
struct OffensiveContactPayload;
}  // namespace zyn

class GoapAgent;
struct WorldState;
class NpcEventListener;
class NpcStateControl;
struct MuzzleMarker;
struct NpcInteractionOffer;
struct NpcInteractionEntry;

/// What a command of scripts and level logic asks (IssueCommand): a move's goal and its two
/// flags and floats, a turn's point, a follow's mode and instance, a state request's value.
struct NpcCommandData {
  static constexpr uint32_t kMoveFirstFlag = 0x1;
  static constexpr uint32_t kMoveSecondFlag = 0x2;
  zyn::Vector3 point = {};
  uint32_t flags = 0;
  float first = 0.0f;
  float second = 0.0f;
  int32_t value = 0;  ///< a follow's mode word, a state request's value
  zyn::InstanceHandle instance = {0, 0};
};

/// One of the four request slots, which also serves as the status ticket scripts and level
/// logic read (status 0 running, 1 completed, 2 aborted, 3 failed, 4 in progress, 5 invalid).
struct NpcRequestSlot {
  static constexpr int32_t kRunning = 0;
  static constexpr int32_t kFailed = 3;
  static constexpr int32_t kCompleted = 1;
  static constexpr int32_t kAborted = 2;
  static constexpr int32_t kInProgress = 4;
  static constexpr int32_t kInvalid = 5;
  static constexpr int32_t kPendingPhase = 4;  ///< the phase of a request with an id

  uint32_t ticketNumber = 0;
  NpcRequestSlot* link = nullptr;  ///< the record that carries the status (itself while active)
  int32_t status = kInvalid;
  const char* statusText = nullptr;
  int32_t phase = 0;
  int32_t requestId = 0;
  float startTime = 0.0f;  ///< game milliseconds when the slot was taken
  NpcCommandData data;     ///< a command's request, as IssueCommand copied it

  /// Sets the linked record's status and text (nothing when detached).
  void Report(int32_t newStatus, const char* text);
  /// Linked and not yet completed or aborted.
  bool IsRunning() const { return link != nullptr && link->status != kCompleted && link->status != kAborted; }
};

/// The status texts of finished requests and commands.
inline constexpr const char* kNpcCompletedText = "Completed";
inline constexpr const char* kNpcForciblyAbortedText = "Forcibly aborted";

/// What the NPC last measured of an instance it looked at, in the frame it measured it.
struct TargetInfoCache {
  zyn::InstanceHandle handle = {0, 0};
  uint32_t time = 0;  ///< game milliseconds of the frame it was filled
  float distance = 0.0f;
  float facingAngle = 0.0f;
};

/// How far the NPC's shots stray (degrees): each shot takes a random angle between the two
/// bounds (none while either is 0), raised by `vertical` units at the widest; with
/// `movingTargetBias` a fast target is missed behind its motion rather than ahead of it.
struct NpcScatter {
  float smallestDegrees = 0.0f;
  float largestDegrees = 0.0f;
  float vertical = 0.0f;
  bool movingTargetBias = false;
};

/// One entry of the target list the target scoring keeps.
struct NpcTargetListEntry {
  zyn::InstanceHandle handle = {0, 0};
  uint8_t flags = 0;
};

/// One of the two move orders (the movement commands fill them).
struct NpcMoveRequest {
  static constexpr int32_t kActive = 1;
  static constexpr int32_t kSuperseded = 3;
  static constexpr int32_t kSuspended = 4;
  zyn::Vector3 goal = {};
  zyn::Vector3 facing = {};
  float speed = 0.0f;
  float tolerance = 0.0f;
  int32_t state = 0;
  int32_t moverRequestId = 0;
  bool run = false;
  bool walkAllowed = true;
  bool hasFacing = false;
};

/// A cover point as the NPC refers to it: its unit and its index in the unit's cover table.
struct NpcCoverRef {
  int16_t unitId = -1;
  int16_t index = -1;
  bool IsSet() const { return unitId >= 0 || index >= 0; }
  bool operator==(const NpcCoverRef&) const = default;
};

/// The heard stimulus an NPC chose to investigate (a runtime answer).
struct NpcStimulusChoice {
  float distanceSq = 0.0f;     ///< from the NPC to the stimulus
  zyn::Vector3 point = {};     ///< the navigable spot to walk to
  int32_t kind = 0;            ///< the stimulus kind
  uint32_t lastTime = 0;       ///< game milliseconds of its last update
  zyn::InstanceHandle source = {0, 0};
  bool reacted = false;        ///< the NPC reacts to its kind
};

/// An instance related to an NPC, as the NPC's relation kinds name it (a runtime record).
struct NpcRelationLink {
  zyn::Instance* related = nullptr;  ///< null: no relation of that kind
  zyn::Instance* npc = nullptr;
  int32_t kind = 0;
  bool IsSet() const { return related != nullptr; }
};

/// A slot as the host sends it: the slot, its weapon id and the item's replicated object
/// (0: none).
struct NpcEquipRequest {
  uint32_t slot = 0;
  int32_t weaponId = 0;
  uint32_t netHandle = 0;
};

/// The last damage the NPC took.
struct NpcLastDamage {
  zyn::InstanceHandle damager = {0, 0};
  uint32_t time = 0;  ///< 0: none
  int32_t kind = 0;
  float amount = 0.0f;
  bool melee = false;
  bool handled = false;
};

class NpcComponent final : public zyn::ISavableComponent {
 public:
  static constexpr uint32_t kRequestSlots = 4;
  static constexpr uint32_t kItemSlots = 3;
  static constexpr uint32_t kTargetListEntries = 4;
  /// Reasons of Die.
  static constexpr int32_t kDieFromHealth = 0;
  static constexpr int32_t kDieKilled = 1;
  static constexpr int32_t kDieSilently = 2;
  /// Mover states.
  static constexpr int32_t kMoverStarted = 2;
  static constexpr int32_t kMoverDeactivated = 4;
  /// The in-air change time of an NPC whose airborne state has no change pending.
  static constexpr uint32_t kNoInAirChange = 0x7FFFFFFF;
  /// Values of assaultRequest.
  static constexpr int32_t kAssaultAsDecided = 0;
  static constexpr int32_t kAssaultStart = 1;
  static constexpr int32_t kAssaultNever = 2;

  NpcComponent();
  /// Sends the destroyed status and releases what the component owns.
  ~NpcComponent() override;

  // --- Life (creation in NpcComponentArray.h) ---
  /// The initialisation at birth: `npcData` has been checked against its section.
  void Init(const NpcData* npcData, zyn::Instance* owner);
  /// Dies once: reason 0 decides from the health component (killed when health is 0 or
  /// less, else silently), 1 killed, 2 removed silently.
  void Die(int32_t reason);
  /// Shuts down once: assault ends, memories clear, items are put away, the squad is left.
  void ShutDown(bool silent);
  /// Switches thinking on (after a 250 ms pause) or off; off kills an NPC flagged to be
  /// removed when inactive (or already dead) and queues its instance for removal.
  void SetActive(bool on);
  /// Answers an instance message, then hands every message to the state control's filter.
  void HandleMessage(uint32_t messageId, const void* data);
  /// Sends the bow-draw message (no data) to the weapon in item slot 0. The weapon answers its
  /// holder with the same message; that echo is not sent back, which would never end.
  void ForwardBowDraw();
  /// The answer to a change of the instance's animation goal: no NPC step follows it, so it
  /// does nothing; the listener stands as birth makes it.
  void IgnoreAnimGoalChange() {}
  /// One frame of the NPC (UpdateAllNpcs runs it; nothing else does).
  void Update(float dt);
  /// The NPC's step once physics has written the bodies back: an active, thinking NPC on a
  /// ledge holds on to it (body/NpcLedgeFollow.cpp; the frame's second NPC pass runs it).
  void UpdateAfterPhysics();
  /// The target choice: a valid forced target wins; else the senses' choice; a lost target is
  /// kept for the definition's memory time.
  zyn::Instance* SelectTarget(bool noObjects);
  /// The hostile instance the NPC remembers seeing that scores best, unless the held target
  /// is among them and not worse by more than the definition's hysteresis; null for none.
  zyn::Instance* ChooseSensedTarget();
  /// A sensed candidate's score, lower is better: its squared distance from the NPC.
  float SensedTargetScore(const zyn::Instance& candidate) const;
  /// Switches high alert (nothing when unchanged, dead, or the definition gives no time).
  void SetHighAlert(bool on);
  /// The suppression check when due (a shooter suppresses the NPC; suppression ends once no
  /// shooter threatens for the definition's time), then the assault-mode step.
  void UpdateSuppressionAndAssault(uint32_t now);
  /// Suppression by `shooter` begins now.
  void BeginSuppression(zyn::Instance* shooter);
  /// Turns to assault unless already assaulting: when forced, when the definition always
  /// assaults, or when the battle conductor admits the NPC as an assaulter; a turn raises
  /// "evActionBecomingAssault". Whether the NPC assaults.
  bool BeginAssault();
  /// Unless assault is forced: leaves assault (the conductor drops the assaulter), and a
  /// positive `seconds` allows no new start for that long.
  void EndAssault(float seconds);
  /// Incapacitation, where the definition allows it: the mover stands still for the
  /// definition's time by difficulty and the NPC notification of kind 7 goes out;
  /// EndIncapacitation (by the watcher of `incapacitatedUntil`) restores the mover's values
  /// and sends kind 8.
  void SetIncapacitated();
  void EndIncapacitation();
  /// Broadcasts the hit-player notification that names the player's alliance relation to the
  /// NPC's (by the player record's alliance).
  void NotifyHitPlayer(const zyn::Instance& player) const;
  /// Sends the NPC notification of kind 17, then queues the parent and the instance for removal.
  void Remove();
  /// Hands its seize record, its attack target and that target's position (zero without one)
  /// to the melee seize to apply; the pending seize is answered and the record's first word
  /// kept.
  void ApplySeize();
  /// The damage reaction, once per hit: the damager is remembered, a hit stimulus or the
  /// melee reaction time, the damaged status, the armour check and a heavy hit's drop.
  void ReactToDamage(uint32_t now);
  /// The cover check: while armed for the cover point the NPC holds, it stops on fire, a lost
  /// or unusable point, its time, or a target too near or too far aside; a NPC strayed from
  /// the point reacts. Guard mode may resume after it.
  void UpdateCoverCheck(uint32_t now);
  /// The thinking section's own-field steps, in the order the update runs them: the proximity
  /// timer (the near flag drops when it runs out), the steering offset (cleared when its time
  /// is up), the command tickets (a running move completes on arrival, a request-id command is
  /// aborted while the order state says so) and the timed records (inactive once run out).
  void UpdateProximityTimer(float dt);
  void UpdateSteering(float dt);
  void UpdateCommandTickets();
  /// Marks the NPC near for `seconds`.
  void ArmProximityTimer(float seconds);
  /// Steers the NPC aside by `offset` for `seconds`.
  void SetSteeringOffset(const zyn::Vector3& offset, float seconds);
  /// Aborts the running commands: id 0 all of them, else the request-id commands of that id.
  void AbortCommands(int32_t id);
  /// Command kinds of IssueCommand.
  static constexpr int32_t kFollowCommand = 2;
  static constexpr int32_t kTurnCommand = 3;
  static constexpr int32_t kFollowMode = 2;  ///< the only follow mode a command starts
  /// Starts a command of scripts and level logic on the ticket of its kind, only while the
  /// state control runs a state that accepts requests: a move (kind 1) goes to the goal, a
  /// follow (2, mode 2) follows the instance, a turn (3) turns toward the point unless a turn
  /// runs, a state request (4) asks the state control for the value. Anything else, or a
  /// refusal, fails the ticket. The caller gets a copy of the ticket, which reads the status
  /// the NPC later gives it.
  NpcRequestSlot IssueCommand(int32_t kind, const NpcCommandData& data);
  /// A script's request: the command of the same kind (IssueCommand), answered as the ticket a
  /// script keeps, with a copy of the request's data; a refused request's ticket follows
  /// nothing and reads its failure.
  StatusTicket StartRequest(int32_t kind, const NpcCommandData& command, std::span<const uint8_t> data);
  /// Whether the state control is ready and its state takes requests (property 259).
  bool AcceptsCommands() const;
  /// Whether the state control is ready and its bool property `entry` is true.
  bool StatePropertyTrue(int16_t entry) const;
  /// The instance variables the NPC's animation reads, written every thinking frame: angles
  /// and distance to its look point and chosen target, the squad's gathering, the slope of
  /// the graph along its move and its desired speed.
  void UpdateAnimationVariables();
  /// The target the animation faces: the target while `targetBeforeAttackTarget`, else the
  /// attack target, else the target.
  zyn::Instance* ChosenTarget() const;
  /// Where the NPC looks: the look-at point when asked to use it, the target, the investigated
  /// point, the current patrol point, else 500 ahead.
  zyn::Vector3 LookPoint();
  /// Allies ahead that stand at their goals block the NPC ("npc_ally_blocking_me", and
  /// "npc_sideways_velocity" to step around them), and the mover is re-anchored when asked.
  void UpdateAllyBlocking(uint32_t now);

  // --- Handles (each the resolved instance, or null) ---
  zyn::Instance* GetInstance() const { return instance; }
  zyn::Instance* GetTarget() const;
  /// Makes the instance (or null) the target: keeps its reachability, replicates it and, on a
  /// change, raises "NpcOnNewTarget" and the target-changed status (pending before the first
  /// update). Setting the current target again only updates the reachability bookkeeping. On a
  /// network client nothing changes unless `force`, and a forced target is not replicated.
  void SetTarget(zyn::Instance* target, bool force = false);
  /// Announces the current target: "NpcOnNewTarget" while `announceTarget`, the NPC
  /// notification of kind 9 while `notifyTarget` (a client's replication calls it).
  void OnTargetChanged();
  /// The sense memory's report of a new or upgraded perception: a hostile seen puts the NPC in
  /// combat, may make it its target, shouts to its friends and raises the sighting events.
  void OnSensed(zyn::Instance* sensed, int32_t kind, bool informed, bool firstPerception);
  /// The instance the NPC should engage now (`candidate`, else its squad's or its own target),
  /// or null; without `force` only inside the reaction window.
  zyn::Instance* GetEngageTarget(zyn::Instance* candidate, bool force);
  void SetCombatActive(bool on);
  /// Sends the target events recorded before the first update.
  void SendPendingTargetEvents();
  /// The sound cues for the player target's watched state properties.
  void PlayTargetStateCues(const zyn::Instance& player);
  zyn::Instance* GetAttackTarget() const;
  /// Stores what the NPC attacks or throws at (null: nothing), replicated from the host; on a
  /// network client only with `force`, and then not replicated.
  void SetAttackTarget(zyn::Instance* target, bool force = false);
  zyn::Instance* GetItemInstance(uint32_t slot) const;
  /// Puts `item` (null empties it) in item slot `slot` (0-2; others hold nothing) and tells
  /// the replicated object its slots changed.
  void SetItemSlot(uint32_t slot, zyn::Instance* item);
  /// Empties every item slot holding `item`.
  void ClearItemSlot(const zyn::Instance& item);
  /// Puts away the item of every slot and empties the slots: `silent` (the NPC leaves the
  /// world) removes them with it, otherwise they are dropped where they are.
  void PutAwayAllItems(bool silent);
  /// The replicated-object handle of the item in a slot, 0 when it does not resolve.
  uint32_t ItemNetHandle(uint32_t slot) const;
  /// The first flag byte of the inventory definition of the item in a slot (0 without one).
  uint8_t ItemFlag(uint32_t slot = 0) const;
  /// The flag word of the item definition of the weapon in item slot 0;
  /// kNoWeaponDefinitionFlags without a weapon or a definition.
  int32_t GetWeaponDefinitionFlags() const;
  static constexpr int32_t kNoWeaponDefinitionFlags = -1;
  /// The value of the keyed entry `key` of the NPC's goal-driven AI; nothing for a key it does
  /// not hold.
  void SetKeyedValue(int32_t key, int32_t value) { keyedValues.Set(key, value); }

  // --- Items and weapons (body/NpcWeaponSelection.cpp, NpcHeldItems.cpp, NpcWeaponSlots.cpp) ---
  /// Makes the weapon id current on the three item slots' members (the primary id resets
  /// each and marks it primary, any other id selects their alternative slot list), stores it
  /// as the current weapon id and tells the replicated object.
  void SelectWeapon(int32_t weaponId);
  /// A client's copy of the host's slot: the id is stored; an item that resolves and differs
  /// from the slot's is attached at the id's attach point and stored, no item empties the
  /// slot. False when the named object does not resolve or the id has no attach point.
  bool EquipFromNetwork(const NpcEquipRequest& request);
  /// Hands the item the NPC picks up the segment of `bone` ("evObjectPickup"); an inventory
  /// member learns its new holder and the current weapon, anything else hangs on the NPC at
  /// that segment. With `enableCollision` its group-1 primitives are switched on again.
  void AttachItem(zyn::Instance& item, int32_t bone, bool enableCollision);
  /// Lets go of the held instance (null: nothing) and, for a composite, of each section from
  /// the last to the first: members lose their holder (back to the previous one when the NPC
  /// hands items over), weapons are destroyed or thrown at the two speeds, other objects are
  /// dropped ("evObjectDrop"); their group-1 primitives are switched on again.
  void ReleaseItems(zyn::Instance* held, bool destroy, float speedX, float speedY);
  /// Births the object of the resource attached to the NPC; the first section usable as a
  /// held item, else the birthed instance. Null while the NPC or its parent is dying, while it
  /// is inactive, or when the resource names no object.
  zyn::Instance* SpawnHeldObject(uint32_t resourceId);
  /// Whether the NPC's weapon is of no use: never for an NPC weaponless by design; without a
  /// weapon in slot 0, for a stand-in whose weapon is gone, or with the clip of the weapon
  /// that fires (the stand-in's own one) empty (unlimited ammunition never empties).
  bool IsWeaponUnusable() const;
  /// Slot 0 holds an item of the rope-arrow category whose weapon has rope arrows ("Ammo",
  /// "ArrowRope") in its ammunition slot 3.
  bool HasRopeArrow() const;
  /// One shot of the weapon in slot 0 at the target (null: where it aims), its three speed
  /// values the weapon's value at full charge; false without a weapon.
  bool FireWeaponOnce(const zyn::Instance* target);
  /// A state's shot of the held weapon at the target: the fire timer starts over (0), then
  /// FireWeapon with the weapon in slot 0; false without one.
  bool FireHeldWeapon(const zyn::Instance* target);

  // --- Shots (actions/ranged/) ---
  /// Where a shot of `weapon` at `shot.target` really goes: the look-at point, or the target's
  /// aim point led by its motion, turned by scatter and the miss angle within the facing
  /// cone and kept off friends; fills the request's aim point, speeds and flags. True when
  /// the shot is usable (in range with a line of fire); a shot without a target is filled
  /// towards nothing and false.
  bool ComputeShot(zyn::Instance* weapon, zyn::WeaponShotParams& shot);
  /// The NPC's trigger (network master only): fires the weapon at the forced next target, the
  /// given one, its attack target or its target, removes the projectile of an unusable shot
  /// and keeps the last one fired.
  void FireWeapon(zyn::Instance* weapon, const zyn::Instance* target);
  /// A line of fire that may go over an obstacle in a lob: the straight line to 100 above
  /// `aimPoint`, or, blocked short of 95 % of a line longer than 200, the two halves of an arc
  /// raised by a third of its length. `outPoint` (optional) gets the end of the last line tested.
  bool TestArcFireLine(const zyn::Vector3* explicitStart, zyn::Instance* target, const zyn::Vector3& aimPoint,
                       zyn::Vector3* outPoint, const MuzzleMarker* muzzleMarker, bool fromHead);
  /// Whether a shot that stopped at `endPoint` still lands near `targetPoint` (from `start`,
  /// null: the NPC's position): never beyond 45 degrees of the facing; else it reached
  /// `fraction` of the way, or without one 80 % of a near target's way or within 300 of a far one.
  bool IsShotNearTarget(const zyn::Vector3& targetPoint, const zyn::Vector3& endPoint, const zyn::Vector3* start,
                        float fraction) const;
  /// Chooses the firing stance (`mode`: kStanceClear, kStanceWhileAiming or kStanceWhileWaiting,
  /// FiringStance.h): none unless stances are on, there is an attack target within 0.8 of the
  /// facing tolerance and no cover rules them out; stored in "npc_ranged_attack_direction" and
  /// handed to the replicated object on its master copy.
  int32_t ChooseFiringStance(int32_t mode);
  /// This shot's scatter (degrees): a random angle between the scatter bounds, 0 while either
  /// is 0 or the NPC has no target.
  float GetScatterAngle() const;
  NpcScatter scatter;
  float missAngle = 0.0f;  ///< degrees a shot misses by, on the side behind the target's motion; 0: none
  /// A grenade throw is under way (its line is tested with a lob).
  bool grenadeThrowUnderWay = false;
  // The ranged attack's marks on the NPC (actions/ranged/).
  bool firing = false;        ///< a burst is requested or under way
  bool mobileFiring = false;  ///< ... fired on the move (without it, the NPC may not act on the move)
  bool unrestrictedAttacks = false;  ///< its attacks need no battle-conductor permission
  float aimError = 0.0f;      ///< the next burst's aim error, which the weapon reads as it fires
  uint32_t rangedReengageTime = 0;  ///< game milliseconds: no new burst starts before it
  bool rangedAttacking = false;     ///< the attacking state (SetAttacking)
  int32_t rangedAttackKind = -1;    ///< its attack kind; -1 while not attacking
  bool flankMove = false;  ///< the move to its next attack position flanks
  /// The flank point a reposition found beside its target's view, and until when (game
  /// milliseconds) the next ranged attack may take it; 0: none.
  zyn::Vector3 flankPoint = {};
  uint32_t flankPointExpiry = 0;
  /// Whether a flank point is kept and still valid.
  bool HasFlankPoint() const;
  /// Another NPC carries it (SetBeingCarried): its proxy stays off the near list meanwhile.
  bool beingCarried = false;
  /// Starts or ends being carried: the proxy's near mark and mask bit 0 follow, and a start
  /// plays the kind's carried request.
  void SetBeingCarried(bool carried);
  /// Whether the NPC is ready to use an object now: its state control lets it act, at a
  /// shooting-position cover point it does not keep that position, and while it uses an
  /// object that object's use place is open, enabled and past its wait.
  bool MayInteract();
  /// Whether `carrier` may pick this NPC up: alive, not busy, and their interaction sets are
  /// the carriable and the carrying one.
  bool IsCarriableBy(const NpcComponent* carrier) const;
  /// The object near the NPC that its toss would take a throwable from: among what its senses
  /// remember (swept first), a source that may be taken within its toss search range, the
  /// nearest, or within its near range the one most in front. Null when its planner has no
  /// ranged attack (or it is switched off) or none is found (actions/ranged/ThrowableSource.cpp).
  zyn::Instance* FindThrowableSource();
  /// The cosine of the horizontal angle between the NPC's facing and the direction to the
  /// instance; 1 when either is degenerate.
  float GetFacingCosine(const zyn::Instance& instance) const;
  /// The point the NPC's navigation reaches nearest to `point` within `radius`; the point
  /// itself when none is found.
  zyn::Vector3 FindNearestReachablePoint(const zyn::Vector3& point, float radius) const;
  /// The squared distance from `point` to that nearest point (radius 50).
  float DistanceToNavMeshSquared(const zyn::Vector3& point) const;
  /// Set by the pickup animation at its grab and the throw animation at its release; the toss consumes them.
  bool pickupAttachDue = false;
  bool throwReleaseDue = false;
  int8_t grenadeOverride = -1;  ///< 0 or 1 replaces its kind's grenade permission; -1: the kind's
  /// Switches the attacking state; nothing when it already is `on`. On keeps `kind`; off clears
  /// the kind, the attack target (not on a network client) and the firing marks. Both publish
  /// "npc_attacking" and "npc_incombat".
  void SetAttacking(bool on, int32_t kind, zyn::Instance* target);
  uint32_t fireTimer = 0;  ///< the NPC's fire timer word (game milliseconds)
  /// Equips the weapon of `weaponId` (below 0: the slot's own id) in the slot, network master
  /// only; the slot's old item is holstered into slot 2 or put away. False when nothing was
  /// equipped.
  bool EquipWeapon(uint32_t slot, int32_t weaponId, bool keep);
  /// Stores the slot's weapon id (holstering the main weapon where the NPC holsters) and with
  /// `equipNow` equips it; network master only.
  void SetSlotWeapon(uint32_t slot, int32_t weaponId, bool equipNow, bool keep);
  /// The main weapon swap of entry 203: the holstering of a non-zero id, then weapon id 2 in
  /// slot 0, equipped.
  void SwapMainWeapon();
  /// Removes the item (and its pieces) with `remove`, else drops it into the world at the
  /// drop speed.
  void PutAwayItem(zyn::Instance& item, bool remove, float dropSpeed);
  /// The item in the slot the weapon id names (0-2); null for any other id or an empty slot.
  zyn::Instance* ItemOfSlotId(int32_t slotId) const;
  /// Whether this station changes the NPC's items: offline, or the master of its object.
  bool MastersItems() const;
  /// The drop speed of a replaced item: state property 296, -1 (released where it is) without.
  float ItemDropSpeed() const;
  /// Item slots and what the weapon-id table keeps.
  static constexpr uint32_t kMainSlot = 0, kSecondSlot = 1, kHolsterSlot = 2;
  static constexpr uint32_t kCurrentWeaponEntry = 4, kDefaultWeaponEntry = 5;
  /// The weapon id a swap makes the main one; the drop speed of an item released where it is.
  static constexpr int32_t kSwappedWeaponId = 2;
  static constexpr float kReleasedWhereItIs = -1.0f;
  // Items let go of and weapons switched by cinematics (body/NpcItemDrops.cpp); each changes
  // items only where this station masters them (MastersItems).
  /// Releases the item of the slot (0-2; any other holds none) at the two speeds and empties it.
  void DropItem(uint32_t slot, float speedX, float speedY);
  /// Lets go of the item of every slot where it is and empties the slots.
  void DropAllItems();
  /// Destroys the item of every slot and empties the slots.
  void DestroyAllItems();
  /// On: switches to the definition's alternate weapon (nothing when its id is 0), first
  /// remembering the current one unless `keepWeapon` keeps the one remembered before.
  void UseAlternateWeapon(bool on);
  /// On: back to the remembered weapon; the definition's default weapon is remembered again.
  void UsePrimaryWeapon(bool on);
  bool keepWeapon = false;       ///< an alternate weapon leaves the remembered one as it is
  bool weaponChosen = false;     ///< a weapon was chosen for it before it first showed
  bool alternateWeapon = false;  ///< the alternate weapon is in use
  bool throwInFlight = false;    ///< a ballistic throw of the NPC is under way
  bool itemChanged = false;  ///< a network equip changed a slot
  bool handOverToPreviousOwner = false;  ///< released members go back to their previous holder
  uint32_t itemReleaseBase = 0;  ///< items replaced this long after it are removed, not dropped
  /// Entry `row` of the target list; null when the row is not below the count.
  zyn::Instance* GetTargetListInstance(uint32_t row) const;
  zyn::Instance* GetForcedFleeTarget() const;
  /// The target imposed from outside (level logic's forced combat target), which wins the
  /// target choice while it resolves; also known as GetForcedCombatTarget.
  zyn::Instance* GetForcedTarget() const;
  zyn::Instance* GetFocusObject() const;
  zyn::Instance* GetSquadInstance() const;
  zyn::Instance* GetForcedNextAttackTarget() const;
  /// The last-attacker handle when it resolves, else null.
  const zyn::InstanceHandle* GetLastAttackerHandle() const;
  zyn::Instance* GetDesignatedObject() const;
  zyn::Instance* GetInvestigatedInstance() const;
  zyn::Instance* GetStimulusFriend() const;

  // --- Positions ---
  zyn::Vector3 GetForward() const;
  float DistanceSquaredTo(const zyn::Vector3& point) const;
  float DistanceTo(const zyn::Vector3& point) const;
  zyn::Vector3 GetStoredPointA() const { return storedPointA; }
  zyn::Vector3 GetStoredPointB() const { return storedPointB; }
  zyn::Vector3 GetStoredPointC() const { return storedPointC; }

  // --- Stores ---
  void SetForcedNextAttackTarget(zyn::Instance* target);
  void SetForcedFleeTarget(zyn::Instance* target);
  /// Stores the forced target (null clears it); also known as SetForcedCombatTarget.
  void SetForcedTarget(zyn::Instance* target);
  /// Stores the look-at instance and two 16-bit values (b first, then a).
  void SetLookAtTarget(zyn::Instance* target, int16_t a, int16_t b);
  /// Nothing while shut down or when `ignore`; else the attacker, the amount, now, the kind
  /// and whether the NPC is being seized.
  void SetLastAttacker(float amount, zyn::Instance* attacker, int32_t kind, bool ignore);
  /// The first word of the record, and the record flag.
  void StoreRecordId(const void* record, bool flag);
  /// A hit the damage reaction answers next frame.
  void NoteDamage(zyn::Instance* damager, float amount, int32_t kind, bool melee);

  // --- Timers ---
  float SecondsSinceCreation() const;
  float SecondsSinceMark() const;
  float SecondsSinceShotAt() const;
  void ArmAttackDelay(float seconds);
  void ArmAimEvadeDelay(float seconds);
  void ArmAimEvadeChecks();
  void SetTossAim(const zyn::Vector3& point);
  zyn::Vector3 GetTossAim() const { return tossAim; }
  void ArmRandomPause();
  void ArmDataInterval();
  void SetMarked(bool flag);
  uint32_t AssaultElapsedMs() const;
  uint32_t MsSinceAssault() const;
  bool AssaultCalmFor(float seconds) const;

  // --- Request slots ---
  /// Takes the first slot (invalidating the ticket linked to it) for a request of `phase`.
  NpcRequestSlot* BeginRequest(int32_t phase);
  /// Aborts linked slots: id 0 all of them, else those pending with that id.
  void AbortRequests(int32_t id);
  /// Completes every linked pending slot.
  void CompleteRequests();
  /// Gives pending slots of the id the status (nothing for status 5 or id 0); with `all`
  /// false stops after the first; the number changed.
  uint32_t FinishRequest(int32_t id, int32_t status, bool all);
  /// The status of the first pending slot with the id; 5 when none carries it.
  int32_t GetRequestStatus(int32_t id) const;
  /// A command ticket's status, where running counts as completed while the locomotion marks
  /// the NPC's command finished: a request submitted then has not started.
  int32_t CommandStatus(const NpcRequestSlot& ticket) const;
  NpcRequestSlot& RequestSlot(uint32_t i) { return requests[i]; }

  // --- Relations ---
  /// Whether the instance's alliance is hostile (friendly) to this NPC's.
  bool IsHostileTo(const zyn::Instance* other) const;
  bool IsFriendlyTo(const zyn::Instance* other) const;
  /// Broadcasts the hit-NPC notification that names the other NPC's relation to this one.
  void NotifyHitNpc(const NpcComponent& other) const;

  // --- Target scoring and aiming (targeting/) ---
  /// How attractive `other` is as a target, lower is better; the largest finite float for
  /// one that is no target (a non-hostile without an attack priority marker).
  float ThreatScore(zyn::Instance* other);
  /// Whether the NPC may attack `other` with the attack kind: a player's state control
  /// forbids by property, another target's attack priority marker allows by its flags.
  bool CanAttackWith(zyn::Instance* other, int32_t attackKind);
  /// Whether `other` is within the definition's attack range (the squad's cap, the extra
  /// range just after a shot), or offers the NPC an interaction entry.
  bool InAttackRange(zyn::Instance* other);
  /// Whether the NPC's health lets it take on `candidate` (never while its squad walks waypoints).
  bool HealthAllows(const zyn::Instance* candidate);
  /// Where to aim at `other`: the segment of aim part `part` (0 when negative) of its attack
  /// priority marker, else its aim point; and the forward direction there.
  zyn::Vector3 AimPoint(zyn::Instance* other, int32_t part);
  zyn::Vector3 AimDirection(zyn::Instance* other, int32_t part);
  /// The point and direction to aim at `other`: the only local player's view when she is
  /// the target, else its position and AimDirection(other, -1).
  void AimAt(zyn::Instance* other, zyn::Vector3* outPoint, zyn::Vector3* outDirection);
  /// AimPoint(other, -1) run ahead along the velocity of a target moving faster than 25 a second.
  zyn::Vector3 LeadPoint(zyn::Instance* other);
  /// `range` grown by the horizontal speed of an `other` moving faster than 25 a second
  /// within 45 degrees of towards `point`.
  float ApproachRange(const zyn::Vector3& point, zyn::Instance* other, float range);
  /// Whether the NPC may fire from `mount` at `other` (null: the squad's target, else its
  /// own; none: yes): beyond the minimum range (negative: the definition's), within its
  /// attack range, the mount's yaw limit and the definition's pitch limit.
  bool CanFireFrom(zyn::Instance* mount, zyn::Instance* other, float minRange);
  /// The data block of `other`'s interaction entry: ids 2 (20 first) and 20, 12, 21, 22;
  /// null for another id or without the entry.
  const NpcInteractionEntry* InteractionData(zyn::Instance* other, uint32_t id) const;
  /// How often the NPC may use the entry of that id.
  int32_t UseLimit(const NpcInteractionEntry* entry, uint32_t id) const;
  /// Counts and stamps the NPC's shot: for a while its attack range reaches further.
  void NoteShotFired();
  /// Whether the NPC may go on using `other`'s entry of that id: a place flagged so not while
  /// mode bit 1 is set, a limited place not past its limit without a current target.
  bool CanKeepUsing(zyn::Instance* other, uint32_t id) const;
  /// Writes a request to use `other`'s entry of that id: refused without the entry, while the
  /// request test fails, and for a squad member beyond its use range (unless forced, the entry
  /// is used from any range or has more than one user).
  bool MakeUseRequest(NpcUseRequest* out, zyn::Instance* other, uint32_t id, bool force) const;
  /// The same for the designated object once its uses reach the definition's limit.
  bool MakeUseRequestForObject(NpcUseRequest* out) const;
  /// The same for the target, unless mode bits 2 or 3 are set.
  bool MakeUseRequestForTarget(NpcUseRequest* out) const;
  /// A walk along the NPC's waypoint set from its current point, with its speed value and loop
  /// bit: only for an NPC with a mover whose definition and sync record allow it, whose set
  /// resolves, whose point's mode is below 2 (WaypointModeBelow2), whose squad does not engage
  /// and whose request passes (PassesRequestTest), while it follows the set. A set that bars
  /// mode one is dropped (ClearWaypointSet) for an NPC in mode one.
  bool MakeFollowWaypointsRequest(NpcFollowWaypointsRequest* out);
  /// True unless the request flag is set and the request record is missing or of an old round.
  bool PassesRequestTest() const;
  /// Bits of modeByte.
  static constexpr uint8_t kModeBit1 = 0x02;
  static constexpr uint8_t kModeBits2And3 = 0x0C;
  uint8_t modeByte = 0;
  bool requestFlag = false;
  std::optional<NpcRequestRecord> requestRecord;

  // --- Stimuli (threat/NpcStimuli.cpp) ---
  /// One NPC's answer to a stimulus the battle conductor passes on: whether it cares (by kind
  /// and the alliances of source and subject), whether it notices it, and what it remembers
  /// (a heard entry with a reaction delay), or the few times some kinds stamp. Kind 10 becomes
  /// 14 near an NPC on high alert, for the listeners after it too.
  void OnStimulus(zyn::BattleStimulus& stimulus);

  // --- Contact and aim awareness (threat/NpcContacts.cpp, NpcAimEvade.cpp, NpcShieldWatch.cpp) ---
  /// The characters the proxy touches: the player-ahead and NPC-ahead flags, a hostile player
  /// remembered as seen; true when the proxy may push the NPC out of its contacts.
  bool EvaluateProxyContacts(const zyn::ProxyComponent& proxy);
  /// One ballistic step of the instance with its flight record's velocity and acceleration.
  void StepFreeMotion();
  /// The first player in the sense memory whose aim lies on the NPC within the definition's
  /// distances and angle: the angle (degrees) from the facing to the aim point and the aimed
  /// hit primitive; false for none.
  bool FindAimingPlayer(float* outAngle, int32_t* outHitPrimitive);
  /// Every 125 ms while the state asks for it: noticing an aiming player, the reaction time,
  /// the dodge ("NpcAimEvade") and the cooldown.
  void UpdateAimEvade();
  /// The cooldown and the reaction time from the definition's random ranges; the grace.
  void StartAimEvadeCooldown();
  void StartAimEvadeReaction();
  void StartAimEvadeGrace(float seconds);
  /// The shield watch: `lookForShield` notices a live shield in item slot 1; a present shield
  /// whose "shield_destroyed" is true is destroyed, and the NPC re-plans.
  void UpdateShield(bool lookForShield);
  NpcAwareness awareness;
  bool shieldPresent = false;
  bool shieldBroken = false;

  // --- Senses (senses/) ---
  /// Whether its sense memory, its expired entries dropped first, holds an entry of any kind
  /// about `other` recorded within 1000 of where `other` stands now.
  bool SensesInstanceNearby(const zyn::Instance& other);
  /// Whether a friendly character stands near the line from the NPC (its muzzle, or
  /// `explicitStart`) to the target; `outPoint` (optional) gets that character's tested point.
  bool FindFriendlyInLineOfFire(zyn::Instance* target, const MuzzleMarker* muzzleMarker, float predictSeconds,
                                zyn::Vector3* outPoint, bool includeSpeedBoosted, float radius, float maxDistance,
                                const zyn::Vector3* explicitStart) const;
  /// The rating of a spot to shoot at the target from: -1 unusable, 0 no clear shot, 1 a near
  /// miss in assault mode, 2 the target in clear sight.
  int32_t EvaluateFiringSpot(const zyn::Vector3& candidate, zyn::Instance* target);
  /// Whether the NPC notices something at a point: within its awareness radius, or (with
  /// `useSenses`) by its sight definitions, a source's point tested in its place.
  bool CanSense(const zyn::Vector3& point, float extraAwareness, float extraRange, zyn::Instance* source, bool useSenses,
                int32_t stimulusKind);
  /// True for stimulus kind 2 and every kind of the definition's reaction list.
  bool ReactsToStimulus(int32_t kind) const;
  /// The heard stimulus most worth investigating (expired entries dropped and every sense
  /// swept first): stimulus kind 2 before all, reacted kinds before the rest and kind 5 before
  /// the other unreacted ones, nearer first within the investigation radius; none already
  /// investigated, not yet begun (one beginning within 0.75 s raises the controller's reaction
  /// delay), from a hostile source seen now, or, unreacted, where an investigating ally
  /// already looks. False for none.
  bool PickStimulusToInvestigate(NpcStimulusChoice* out);
  /// An investigating ally near by: "npc_friend_investigating_nearby" holds for 10 s from the
  /// last notice (nothing while in combat); the frame update lets it go after that
  /// (tactics/InvestigationWatch.cpp).
  void NoteAllyInvestigating();
  void ExpireAllyInvestigationNotice(uint32_t now);
  /// Brings the sense memory up to date for a goal check: drops the expired entries and, while
  /// the senses may sweep and sensing is on, sweeps every sense (the registered lists when the
  /// senses say so, else the nearby instances).
  void RefreshSenseMemory();
  /// Whether a point lies in fire. Subsystem 15's: fire is not tracked by place yet, so no
  /// point is (its neutral answer).
  bool IsPointInFire(const zyn::Vector3& point) const;
  /// How much of a threat `target` (null: the NPC's target) is: 0 none, 1 a threat; 2 and 3
  /// the same when the kind's flank ratings are on. A suppressed NPC rates its suppressor 1;
  /// an attack point's target is rated by the NPC's own target choice. With `farCounts` a
  /// target beyond the reposition distance is a threat too. `outTarget` (optional) gets the
  /// instance rated instead of `target` when there was one and it rated non-zero.
  int32_t RateTargetThreat(zyn::Instance* target, bool farCounts, zyn::Instance** outTarget);
  /// Whether the NPC wants to flank its target: its kind flanks, it is not assaulting, the
  /// target lies in the flank band, a draw by the chance across the band passes and the
  /// conductor allows the flank attack kind while the last flank's permission has run out.
  bool WantsToFlank(zyn::Instance* target);
  uint32_t flankPermissionTime = 0;  ///< game milliseconds until which a flank needs no permission; 0: none
  /// The threat rating rates an attack point's target itself instead of the NPC's own choice.
  bool rateKind21Directly = false;
  uint32_t threatRollTime = 0;  ///< game milliseconds of the next roll on a target looking away
  /// Records the instance as seen for `seconds` (below 0: ten days); nothing for null.
  void RememberInstance(zyn::Instance* instance, float seconds);
  /// The health component's callback for the NPC's instance: a hit of damage type 1 arms the
  /// hit reaction for the definition's time, and the attacker (the hit's source, else the
  /// source's owner) is charged the amount in the damage table and noted among the recent
  /// attackers. Nothing without an NPC or a damaging instance.
  static void OnDamage(zyn::Instance* instance, const zyn::DamageSummary& damage);
  /// True unless some armour piece of the list (count below 0 or no list: the definition's,
  /// and then the answer is also written to "npc_armordestroyed") is on the instance and
  /// still intact.
  bool CheckArmour(int32_t count, const NpcArmourPiece* list);
  /// The count that makes CheckArmour take the definition's list.
  static constexpr int32_t kOwnArmourList = -1;
  /// What the NPC focuses on and where: while following (or refusing to follow) its squad, the
  /// squad's (else its own) target when shared within the definition's focus range or, with
  /// `allowSenses`, when it qualifies and its sight line is clear; else, with `allowSenses`, the
  /// nearest hostile seen within the sense focus range; else what panics it, at the threat's
  /// last position; else, at or below its low health, its last attacker. False for none.
  bool GetFocus(zyn::Instance** outInstance, zyn::Vector3* outPosition, bool allowSenses);
  /// GetFocus's first two steps.
  zyn::Instance* FocusOnTarget(bool allowSenses);
  zyn::Instance* NearestSensedHostile();
  /// Lets go of the carried object (nothing without one): the carry link ends; an object that
  /// hangs from the NPC is detached and freed of its hold, told so (each piece of a composite
  /// one) and "ObjectDroppedByNpc" is raised on it; its drop bookkeeping runs in every case.
  void DropCarriedObject();
  /// Once: draws the three variation ids (draw 0 the group's default, draw i its id i - 1),
  /// then, where this station masters the NPC, equips the weapons of its variation set.
  void EquipInitialItems();
  /// EquipInitialItems' first step alone: the three variation ids, drawn once.
  void DrawVariations();
  /// The weapons of its variation set, where this station masters the NPC; a weapon whose item
  /// is still loading leaves the equip pending, and the update runs it again.
  void EquipInitialWeapons();
  bool initialWeaponsPending = false;
  /// The nearest object its senses hold (after a sweep while sensing is enabled) that offers
  /// it an interaction of `kind` it can take now: room for the users the kind asks, its slot
  /// free unless the object is its attack target, a turret's target band, its own acceptance
  /// of a follow object, a free pickup, the record's conditions on `wanted` and its variable
  /// (null: none) matching, and the NPC within the record's use distances. Null for none.
  zyn::Instance* FindUsableObject(int32_t kind, int32_t wanted, const char* variable);
  /// The first record the object offers its class (a squad member's fallback classes after).
  bool FindOffer(const zyn::Instance& object, NpcInteractionOffer* out) const;
  /// Whether its senses take notice of the object for what it offers: a free record, unless it
  /// is an attackable object of an alliance not hostile to the NPC's.
  bool NoticesOffer(const zyn::Instance& object) const;
  /// Whether the target is hostile or the squad's, within the turret record's band of it.
  bool TargetFitsTurret(const zyn::Instance& object, const NpcInteractionOffer& offer) const;
  /// Whether the NPC may go unnoticed: hidden from the players for the definition's time, or
  /// (after the longer hidden time, with its own distance) far enough from the camera.
  bool IsDespawnable() const;
  /// Whether the friend is hidden from this NPC near the point: beyond 550 or 75 degrees of
  /// its facing, or behind a blocked sight line (true without a friend).
  bool IsFriendHidden(zyn::Instance* friendInstance, const zyn::Vector3& point);
  /// Whether the instance (an NPC) is in contact with another NPC of the spawn group (0: any):
  /// close to it, seen by it or remembered by it.
  static bool IsObservedByGroup(zyn::Instance* instance, int32_t spawnGroup);
  /// The cached distance and facing angle of the instance, measured again unless this frame's.
  TargetInfoCache GetTargetInfo(zyn::Instance& other);
  /// Measures the instance into a cache entry (an entry of the forced target or of a player is
  /// never given up; when all are, the measure is returned uncached).
  TargetInfoCache RefreshTargetInfo(zyn::Instance& other);
  /// The first call only: sets the raised flags and sends the NPC notification of kind 2.
  void RaiseOnce(bool flag);
  /// Queues the NPC's parent (when it has one) and then its instance for removal.
  void RemoveInstance();
  /// Bit 0 (`second` false) or bit 2 of the first target-list entry's flags; false when empty.
  bool GetTargetListFlags(bool second) const;
  bool IsBusyOrBlocked() const { return busy || blocked; }

  // --- Body, appearance and difficulty ---
  /// The spawn set-up: the placement record's group, assignments, variant and alliance, or
  /// without a record the definition's variants dealt in turn.
  void ApplySpawnRecord(const NpcPlacementOverride* record);
  float GetWalkSpeed() const;
  float GetRunSpeed() const;
  /// The in-fire check when due.
  void CheckInFireWhenDue(uint32_t now) {
    if (now >= nextInFireCheck) CheckInFire(now);
  }
  /// Whether the midpoint of walk and run speed is at least `currentSpeed`.
  bool IsMovingSlow(float currentSpeed) const;
  /// Sets the focus object (when the definition allows one), its flag and time.
  void SetFocusObject(zyn::Instance* object);
  /// The guard point from a toward b: false when |b - a| lies outside the definition's guard
  /// distances; else out = a + (b - a) / |b - a| x the guard offset.
  bool GuardPoint(const zyn::Vector3& a, const zyn::Vector3& b, zyn::Vector3* out) const;
  /// The instance's motion per 30 Hz frame since the last frame (`frameStep` in such frames),
  /// limited by the definition; false (out unchanged) while the frame has no step.
  bool EstimateVelocity(float frameStep, zyn::Vector3* out);
  /// Asks for the airborne state to become `on` once the clock reaches `checkTime`.
  void RequestAirborne(bool on, uint32_t checkTime);
  /// From the check time on, the airborne state follows the request: taking off marks the
  /// instance airborne and remembers where the fall began; landing clears the mark, hurts
  /// when the state control asks for fall damage, stops the vertical motion and tells the
  /// instance it touched down.
  void UpdateAirborne(uint32_t now);
  /// The damage of the drop since the fall began, handed to the health component (nothing
  /// below the definition's least height or when it truncates to 0).
  void ApplyFallDamage();

  // --- Falls, launches and flight (body/NpcInAir.cpp, NpcBallisticLaunch.cpp, NpcFlight.cpp) ---
  /// Asks to be in the air (`on`) from `now`: entering waits the definition's in-air delay
  /// unless "npc_do_immediate_inair_state_change" is true or the mover drives the NPC; leaving
  /// takes effect at once. `reason` names the caller for diagnostics.
  void SetInAir(uint32_t now, bool on, const char* reason);
  /// The ground test of a frame: probe A's height above the ground puts a falling or standing
  /// NPC with no ground under it into the air and lands it near the ground; rising (outside a
  /// traversal) puts it into the air unless state property 294 holds.
  void CheckInAir(uint32_t now);
  /// The in-air part of the navigation-area step: with a mover the ground test, else the NPC
  /// leaves the air; then the applied state follows the request.
  void TrackInAir(uint32_t now);
  /// Property 280's launch: the ballistic record takes the jump velocity of the traversal under
  /// way (markup, ledge or helper), else the launch velocity, and the definition's gravity.
  void LaunchBallistic();
  /// The launch of motion or a knock, per tick: while in the air the body's motion with at least
  /// the definition's horizontal speed; else the last hit's knock (straight up at the
  /// definition's speed when it has no direction); limited to the definition's speeds.
  zyn::Vector3 GetLaunchVelocity() const;
  /// Two-dimensional flight is on and "npc_canfly2d" is true.
  bool IsFlying2D() const;
  /// A free flyer always, else "npc_canfly2d".
  bool CanFly2D() const;
  /// Whether to fly to `point`, and into `outLand` whether it lands there.
  bool ShouldFlyTo(const zyn::Vector3& point, uint8_t* outLand);
  /// Whether a player looks at the NPC (within 40 degrees of the point 100 above it), as the
  /// stations agree; offline or on the host also the in-view and out-of-view timers, each
  /// stopping the other once it has run for the definition's seconds.
  void UpdatePlayerView();
  /// Sets the sense-cone override of one awareness slot (0 calm, 1 alert, 2 combat), or of
  /// all three for a negative slot, then applies the cones.
  void SetSenseConeSet(uint32_t id, int32_t slot);
  /// Gives the first vision sense the override of the NPC's awareness, or the definition's
  /// default where the override is 0 (nothing when both are 0).
  void ApplySenseCones();
  /// Whether a player may finish the NPC: 2 available to one of them, 1 when a player near
  /// enough is eligible but not ready, else 0.
  int32_t FinisherAvailability();
  /// The finisher icon over the NPC follows its availability: a change sends the event of the
  /// new value ("display_finisher_icon_stop", "display_finisher_icon_npc_ready" or
  /// "display_finisher_icon_ready"), a change from none sending "display_finisher_icon_start"
  /// first. Also known as UpdateFinisherIcons.
  void UpdateFinisherIcon();
  /// Starts the cooldown of the definition's channel on `target` once the NPC's own timer has
  /// run out (nothing without a channel).
  void StartOwnCooldown(zyn::Instance* target);
  /// The proxy's level of detail by the squared distance to the NPC's player view: a colliding
  /// proxy beyond its far distance loses the near bit and gets mask bit 7; one that does not
  /// collide, inside its near distance, gets the near bit and loses mask bit 7. Nothing without
  /// a proxy. Also known as UpdateProxyLod.
  void UpdateProxyDistance();
  /// Stores the near bit as `on` and sets proxy mask bit `bit` to its inverse.
  void SetProxyMaskBit(bool on, uint32_t bit);
  /// Plays entry `index` of the NPC's voice table while its voice is on (-1: none).
  void PlayVoiceEntry(int32_t index);
  /// The maximum attack range the firing tests use: the placement's override when it is not
  /// negative; else the definition's base range, or with its range mode the alternative range
  /// (when `alternative` and positive) or the mode's range.
  float RangeValue(bool alternative) const;
  /// The signed yaw (radians) from `facing` at the NPC's position to `point`.
  float YawToPoint(const zyn::Vector3& facing, const zyn::Vector3& point) const;
  /// Sends the NPC toward `point` in squad slot `slot`: the goal moves (and is marked
  /// changed) only when the point lies beyond the AI controller's goal range of it.
  void SetGoalPoint(const zyn::Vector3& point, int32_t slot, bool keep);

  // --- Locomotion settings and reachability (locomotion/NpcLocomotionSettings.cpp) ---
  // Each setter that changes the settings record hands the whole record to the mover.
  /// Fills `settings` from a movement tuning record: its values, its option bits 1 to 10, the
  /// NPC's plan layer and the masks from their truth bytes (the alternative block and link
  /// sets while the NPC's alternative flags are set).
  void ApplyMovementTuning(const NpcMovementTuning& tuning, zyn::NavMoverSettings* settings) const;
  /// Makes `style` current; its values above 0 overwrite their settings fields.
  void SetMovementStyle(const NpcMovementStyle* style);
  /// The turn rate: x when positive, else the stored override (with `useStored`), else the
  /// style's or the definition's default; nothing without settings or when unchanged.
  void SetTurnRate(bool useStored, float x);
  /// Radians per second, in flight or on the ground, from the definition, the settings or the
  /// default.
  float GetTurnRate() const;
  /// Stores the override (negative: the definition's default) and applies it when it differs.
  void SetPathSharingPenalty(float x);
  /// The definition's squad path penalty, or, `asLeader` for the squad's leader, the squad
  /// settings' leader penalty when that is not negative.
  void ApplySquadPathPenalty(bool asLeader);
  void SetPlanLayer(int32_t layer);
  /// The product of the four speed factors (times the slow-walk multiplier while walking
  /// slowly), capped at the definition's maximum, to the mover.
  void ApplySpeedScale();
  void SetSpeedFactor1(float x);
  /// The squad's share of its speed (the second speed factor); a change moves the mover.
  void SetSquadSpeedMultiplier(float x);
  void SetSpeedFactor3(float x);
  /// Stores and re-applies even when unchanged.
  void SetSpeedFactor4(float x);
  void SetSlowWalk(bool flag);
  void StopMoving();
  void SetAvoidance(bool flag);
  /// The block, allowed-flags and (unless `keepLinkMask`) link masks of `filter`: the settings',
  /// else those of the definition's crouch, combat or normal tuning as the NPC moves.
  void FillAreaFilter(bfx::AreaFilter* filter, bool keepLinkMask) const;
  bool IsBelowSpeedLimit() const;
  /// Whether the target cannot be reached over the navigation on foot: not connected, a
  /// straight walk impossible (`straightOnly`), standing too high above its area or too far
  /// aside from it. False without a mover or a target.
  bool IsTargetUnreachable(zyn::Instance* target, float extraRadius, bool straightOnly) const;
  /// A flight volume lies within 200 of the point (into `outVolume` when given).
  bool CanFlyNear(const zyn::Vector3& point, zyn::NavVolume* outVolume) const;
  /// From a's volume, a volume reachable from it lies strictly within 200 of b.
  bool CanFlyBetween(const zyn::Vector3& a, const zyn::Vector3& b) const;
  /// The first word, then the next 14 words into values 10 to 23 (counting from 1).
  static void CopyFlightTuning(zyn::NavFlightSettings* dst, const NpcFlightTuning& src);
  /// Hands the settings record to the mover (nothing without either).
  void PushMoverSettings();

  // --- State control (statecontrol/NpcTransitionRequest.cpp) ---
  /// Makes the NPC's state control anew (the old one stopped and freed) and starts it.
  void StartStateControl();
  /// Stops and frees the state control.
  void ReleaseStateControl();
  /// Asks the state control for the transition that tests `id`; true when a state change
  /// followed. Refused while the controller is not ready or its state does not accept requests
  /// (property 259), and after an accepted request in the same frame.
  bool RequestTransition(int32_t id);
  /// When the definition asks for it, short-lived navigation blockers at the NPC and at
  /// `point`, the two ends of a link it traverses (body/NpcLinkTraversals.cpp).
  void BlockTraversalEnds(const zyn::Vector3& point);
  /// The message that runs the state control's test of a requested transition.
  static constexpr uint32_t kTransitionRequestMessage = 0x2394C6DB;
  static constexpr uint32_t kNoAcceptedFrame = 0xFFFFFFFF;

  // --- Movement, cover and squad commands (commands/) ---
  /// The highest-scoring movement profile whose conditions hold (the current one scoring 10
  /// more; a later equal score wins unless the earlier is current); -1 when none.
  int32_t ChooseMovementProfile(bool forceRun);
  /// Chooses and, when a new one wins, applies its overrides to the mover tuning; -1 without
  /// profiles or when none holds.
  int32_t ApplyMovementProfile(bool forceRun);
  /// Walk (true) or run; the speed boost forces walking, `speedOverride` decides unless kept.
  void SetSpeedMode(bool walk, bool keepOverride);
  /// Orders the mover to `goal` (a negative param1 takes the definition's, param2 0).
  void MoveTo(const zyn::Vector3& goal, bool flag1, bool flag2, float param1, float param2, const zyn::Vector3* facing);
  /// The move order of the NPC's code: dropped when it repeats the active one, kept suspended
  /// while the mover is not running.
  void Goto(const zyn::Vector3& goal, bool flag1, bool flag2, float param1, float param2, const zyn::Vector3* facing);
  /// Issues the suspended order; false when none is suspended.
  bool ResumeMove();
  /// Lets the NPC move (resuming its order; true) or not (suspending it; false).
  bool SetMoveAllowed(bool on);
  /// Runs or pauses the mover; the previous running state.
  bool SetMoverEnabled(bool on);
  /// The mover faces along its movement (on) or turns freely: stores `value`, and on a change
  /// stops facing a point and re-applies the speed mode. On a network client only clears
  /// "npc_usingorientedmovement" when `clearVariable`.
  void SetOrientedMovement(bool on, bool clearVariable, uint8_t value);
  /// The mover faces `point` (kept when it already faces one within 0.1 squared), which the
  /// locomotion keeps as its facing target. On a network client only sets
  /// "npc_usingorientedmovement" when `setVariable`.
  void FaceTowards(const zyn::Vector3& point, bool setVariable);
  /// The mover keeps together with the squad's members (null: with none).
  void FlockMoverWith(const zyn::Instance* squad);
  /// The number of the mover's latest goto (0 without a mover).
  int32_t MoverRequestId() const;
  /// The mover's tuning into `out` (its speed and turn rate, the rest as last pushed); false
  /// without a mover.
  bool ReadMoverTuning(NpcMoverTuning* out) const;
  /// Hands the tuning's speed and turn rate to the mover.
  void PushMoverTuning(const NpcMoverTuning& tuning);
  /// Starts a turn toward the point unless already facing it within `slack` + 1.5 degrees
  /// (then true).
  bool TurnToward(const zyn::Vector3& point, float speedScale, float slack, float turnRate, uint32_t flags);
  /// Starts rotation kind 5 toward the point.
  void TurnTo(const zyn::Vector3& point, float a, float b, float turnRate, float d);
  /// Turns the NPC (rotation kind 5) to face the way an instance with `orientation` faces, from
  /// `body`'s position; a rate of 0 or below is the default turn rate. True once it faces so
  /// (actions/ActionFollowWaypoints.cpp).
  bool TurnToOrientation(const zyn::Euler& orientation, zyn::Instance& body, float dt, float rate, int32_t mode);
  /// The default turn rate in radians per second.
  float DefaultTurnRate() const;
  /// Reserves and takes the cover point; false when it does not exist or is refused.
  bool EnterCover(const NpcCoverRef& ref);
  /// Lets go of the cover point held (blocking it 2 s when `penalise`).
  void LeaveCover(bool penalise);
  /// Whether the cover held is still valid (within reach and, for a directional point, faced).
  bool CheckCover(bool useDistance);
  /// Joins the squad (null: leaves it): the squad it was in lets it go, the new one adds it.
  void JoinSquad(zyn::Instance* squad);
  /// Leaves its squad (the squad removes it) and stops following: the follow bits clear and
  /// its mover flocks with none.
  void LeaveSquadFollow();
  /// Asks the squad to be followed (or not); the resulting follow state.
  bool FollowSquad(bool on);
  /// Follows the squad while within 600 of it; beyond, stops following when `force`.
  void UpdateSquadFollow(bool force);
  /// An action of its own takes the NPC off following its squad: the squad lets it stand aside
  /// (then `squadFollowRefused` marks it to follow again later), its mover flocks with none.
  /// Nothing without a squad.
  void PauseSquadFollow();
  NpcCommandState commands;
  /// What level logic switched on the NPC (the action-graph NPC nodes).
  NpcLevelOrders levelOrders;

  // --- The squad formation (actions/NpcSquadPlace.cpp) ---
  /// Orders the NPC to its squad slot (to stand where it is when within its squad component's
  /// radius of it). With `reselect`, in the close approach and farther than 100 from the slot,
  /// a free slot clearly nearer, or about as near and clearly more ahead, is taken instead.
  /// The slot-moved mark is cleared.
  void MoveToSquadSlot(bool reselect);
  /// Whether the NPC's live target lies within the squad's reach (400 without a squad) of
  /// `distSq` (compared squared) while the NPC faces more than 105 degrees away from it.
  bool IsTurnedAwayFromTarget(float distSq);
  /// Whether the NPC need not move for its squad: without one, near enough its slot by the
  /// tolerance of the moment, or standing where it faces its foe better than the slot would;
  /// one standing in place farther than 750 from its slot stops following.
  bool IsInSquadPlace();

  // --- Move speed, pre-move slide and goal variables (actions/NpcMoveSpeed.cpp, NpcPreMoveSlide.cpp) ---
  /// The request id of the pre-move slide's animation command.
  static constexpr int32_t kSlideCommandId = 432;
  /// Every movement step: walk or run, and the speed factor the mover gets (a slow-down ramp
  /// near the destination, sprint bursts far from it, the post-attack boost, the hurry
  /// factor), handed to the mover only when it changes. `distSq` is the squared distance to
  /// the destination, negative for none (counting as far); `blocked` forbids sprint changes.
  void UpdateMoveSpeed(float distSq, float speedFactor, bool blocked, bool forceRun, bool noDistanceRun, bool slowDown,
                       float approachScale, float slowOuter, float slowInner, float approachBoost);
  /// Slides the NPC back to where its mover stands before a walk begins (re-synchronising the
  /// mover first on the `first` call), playing the slide command; true once it stands there
  /// (or without a mover).
  bool PreMoveSlide(float dt, bool first);
  /// The boost test of the approach: more than 1 s since the boost stamp and not blocked.
  bool BoostTestHolds(uint32_t now) const;
  /// The may-not-move test of the movement actions (subsystem 15's): the toss attack holds the
  /// moves, or the state control is not ready to take them; the actions then only wait.
  bool MayNotMove() const;
  /// The path-shape query (subsystem 15's): whether a route from the mover's area and the
  /// instance's position to `to` in `toArea` is at most `ratio` times the straight distance;
  /// the strict variant also keeps to at most 10 walks at 1.05.
  bool HasShortPath(const bfx::AreaHandle& toArea, const zyn::Vector3& to, float ratio, bool strict);
  /// Whether the mover (the flight mover while there is one) has reached the goal of its move
  /// order; false without either.
  bool IsMoveFinished() const;
  // The post-attack boost, the hurry and the sprint timer the move speed reads (subsystem 15
  // sets the boost and the hurry).
  uint32_t postAttackBoostStart = 0;
  uint32_t postAttackBoostMs = 0;  ///< 0: no boost
  float postAttackBoostFactor = 1.0f;
  uint32_t boostStamp = 0;
  bool boostBlocked = false;
  uint32_t hurryUntil = 0;  ///< game milliseconds
  uint32_t sprintTimer = 0;  ///< game milliseconds at which the sprint or the pause ends
  bool slideCommandDue = true;  ///< the slide command is yet to be started (the slide bit)

  // --- Flight operations (actions/NpcFlightOperations.cpp) ---
  /// Every frame (and with 0 when flight resumes): the flight animation by the pitch (with
  /// 4.5 to 5 degrees of hysteresis) and the bank into turns, minus twice the yaw change per
  /// frame time, within 2.5 to 45 degrees, reached at 90 degrees a second.
  void UpdateBanking(float dt);
  /// A free flyer's take-off point: the closest point of the flight volume at its position,
  /// with `checkMesh` within 150 of navigable ground.
  bool FindTakeOffPoint(zyn::Vector3* out, bool checkMesh);
  /// A flyer's landing spot: 500 ahead of the closest point of its navigation area, or, with
  /// `checkMesh` and that spot off the mesh, the closest point itself (when that is on it).
  bool FindLandingSpot(zyn::Vector3* out, bool checkMesh);
  /// Airborne or not. On: the flight mover is made at the instance (its settings from the
  /// definition's flyer tuning at the first take-off) or resumed, and while it exists the NPC
  /// is `flying`, its ground mover frozen and its move orders flown. Off: the flight mover
  /// goes. `flying` afterwards.
  bool SetFlying(bool on);
  /// At the start of a move: a flying NPC's ground mover stays stopped and its flight resumes;
  /// the flight animation is chosen again.
  void ResumeFlight();
  bool flyerPaused = false;  ///< the flight mover is paused
  float lastYaw = 0.0f;      ///< the yaw at the last banking update
  float flightBank = 0.0f;   ///< the roll added to a flyer's orientation

  // --- Cover entry (body/NpcCoverEntry.cpp) ---
  /// The cover point it holds (null unless it reserved one that resolves).
  zyn::CoverPoint* GetCurrentCoverPoint() const;
  /// The NPC is no longer at cover: a stay in cover ends now ("npc_at_cover" false always).
  void ClearAtCover();
  /// The NPC takes the cover point it walked to ("npc_at_cover" true).
  void OccupyCover();
  /// The NPC is settled in its cover: `inCover` from now.
  void SettleInCover();
  /// The cover actions' steps (tactics/NpcCoverSteps.cpp). At the cover: the reserved point
  /// is occupied (the host tells the replicated object), a gone one forgotten; "npc_at_cover"
  /// says whether it existed.
  void CoverApproached();
  /// In the cover: `inCover` and "npc_at_cover" from now, the squad told when it is the squad's
  /// designated point; without a point the cover is forgotten.
  void CoverEntered();
  /// Whether the point protects the NPC from `threat` (null: the squad's target, else its
  /// own; none: yes): the threat keeps `leastDistance` (negative: the kind's default), grown
  /// while it comes at the point, stays within the NPC's attack range, inside the point's
  /// arc and within the kind's pitch limit of the point.
  bool CoverProtects(const zyn::CoverPoint& point, zyn::Instance* threat, float leastDistance);

  // --- Melee strike resolution (body/NpcMeleeContact.cpp) ---
  /// A contact of the NPC's attack volume with another instance's hurt volume becomes a hit of
  /// its current attack when the blow may land; true when it landed.
  bool ResolveMeleeContact(const zyn::OffensiveContactPayload* contact);
  /// The melee hit test: the victim lies within `reach` horizontally and `heightReach` in
  /// height (either not checked at 0 or below).
  bool HitTest(const zyn::Instance* victim, float reach, float heightReach) const;
  /// The bookkeeping of a landed blow: its victim, damage kind and knockback strength.
  void RecordHitDealt(const zyn::Instance& victim, int32_t damageKind, float knockback, int32_t amount);

  // --- State-control queries (statecontrol/NpcStateQueries.cpp) ---
  /// Hands an action request to the state control: the transition request of `id` (the
  /// data's transitions test it through condition 31).
  bool TriggerAction(int32_t id) { return RequestTransition(id); }
  /// Held by script (and not released), without a ready controller, or in a state that takes
  /// no requests (property 259).
  bool IsControlLocked() const;
  /// The controller is ready and its state takes no requests.
  bool IsStateBusy() const;
  /// False outside single play and while disabled; true while entry 272 or 268 is set, else
  /// while the vulnerability timer runs.
  bool IsVulnerable() const;
  /// Channels of the animated component a motion slot writes.
  static constexpr int32_t kMotionRotationChannel = 2, kMotionTranslationChannel = 3;
  /// Whether a motion slot of `kind` may write `channel` of the animated component.
  bool MayWriteMotion(int32_t kind, int32_t channel) const;
  /// The NPC's answers to instance queries 221-224 and 229 (others 0); `vector` receives the
  /// scratch vector of 229.
  int32_t AnswerQuery(int32_t queryId, zyn::Vector3* vector) const;
  /// Condition kinds of the NPC's own: 20 the 30 Hz frames since `stampMs` against the
  /// record's operand by the comparison its second flag word names, 21 the record on the state control; both false
  /// without a controller. `handled` is false for other kinds (the generic condition's).
  bool EvaluateCondition(int32_t kind, const zyn::StateControlCondition& record, uint32_t stampMs, bool* handled) const;
  /// The battle conductor's cooldown on the attack target (else the target) after an attack
  /// of `mode` (1 and 2 only when the definition allows them).
  void StartTargetCooldown(int32_t mode);
  /// Marks, modes and timers the state handlers keep.
  NpcStateFlags stateFlags;

  // --- Motion corrections and body synchronisation (locomotion/NpcCorrections.cpp, NpcBodySync.cpp) ---
  // The instance's transform is written only through these, under the correction log's
  // permission rule; on a network client none of them changes it.
  /// True while the animation moves the body and the mover only asks (root motion).
  bool RootMotionOn() const;
  /// Moves the instance as `source`; true when applied (and on a client, where nothing moves).
  bool CorrectPosition(const zyn::Vector3& position, uint32_t source, const char* label);
  /// Turns the instance to the rotation, given as a quaternion, a matrix or Euler angles.
  void CorrectRotation(const zyn::Quaternion& rotation, uint32_t source, const char* label);
  void CorrectRotationFromMatrix(const zyn::Matrix& matrix, uint32_t source, const char* label);
  void CorrectEulerRotation(const zyn::Euler& angles, uint32_t source, const char* label);
  /// Turns the heading by `angle` radians as `source`; true when applied.
  bool AddYaw(float angle, uint32_t source);
  /// The frame's synchronisation of the instance with its mover (the instance update runs it):
  /// the mover's position and orientation, or under root motion the motion it asks for; the
  /// ground follow and the surface orientation where they apply.
  void SyncInstanceWithMover();
  /// Under root motion, whether the body may turn on its own along the path: the definition
  /// allows it and the mover is under way, with no turn in place, pending link or traversal.
  bool FreeTurningAllowed() const;
  /// Free turning: the body turns toward the path's next corner at the NPC's turn rate for
  /// `seconds` once it faces more than 1.5 degrees away.
  void TurnAlongPath(float seconds);
  /// Under root motion, the body takes the mover's pitch (and roll) on its heading.
  void OrientToSurface();
  /// The motion the mover asks of the animation, as the animation reads it.
  void SetClientMotion(const zyn::Vector3& velocity, float turnRateDegrees);
  /// Keeps the body on the ground below it (the definition's ground probe), at most the
  /// definition's speed a second, while the ground follow is on or `force`; a drop beyond
  /// 1.25 fall thresholds is left to the falling.
  void UpdateGroundFollow(float dt, bool force, bool refreshProbe);
  /// The mover state the state control sets (entry 260): 0 the move allowed; 1 allowed with the
  /// mover held; 2 the mover drives the body (a suspended move order goes on); 3 all held; 4
  /// held and the mover stopped. Stored in every case.
  void SetMoverState(int32_t mode);
  /// Keeps the body on the navigation mesh: a move since the last frame that crossed a mesh edge
  /// is slid along the edge (the recent edges' mean direction), while the state asks for it.
  void ClampToPlannerMesh(float dt);
  /// While the NPC thinks: the push its proxy takes moves the body (the proxy source).
  void ProxyUpdate();
  /// After a frame stage that moves bodies outside the correction log (the animation update:
  /// source 0; the physics write-back: source 16), books each NPC's motion as that source's
  /// change or takes it back where the source may not drive the body; nothing on a network
  /// client. `label` names the stage and is not used (locomotion/NpcStageMotion.cpp).
  static void AttributeStageMotion(uint32_t source, const char* label);
  /// After physics: the planner-mesh clamp; the mover is placed at the instance when asked; under root motion it is
  /// told the motion the body actually made (none in a frame without ticks).
  void PostMotionUpdate(float dt);

  // --- Locomotion step and turning (locomotion/NpcLocomotionStep.cpp, NpcTurning.cpp) ---
  /// The locomotion's main step, every frame (`dt` seconds): the body's motion from the mover
  /// or the instance, published to the animation (blend directions, speeds, acceleration, turn
  /// rates), the mover fed, and a turn in place the mover asks for started.
  void UpdateLocomotion(float dt);
  /// The head's yaw and pitch toward the look target (its kept segment, else its position),
  /// held to the definition's limits, with the seconds since the yaw last changed by more than
  /// the definition's major change; reset once when the target goes.
  void UpdateHeadTracking();
  /// The estimate of the next path corner's turn for anticipating animations: its angle and
  /// the frames until it at `speedPerFrame` (100 without a corner), and the frames since the
  /// last turn began. Only with the definition's upcoming-turn switch and a mover.
  void UpdateUpcomingTurn(float speedPerFrame);
  /// The motion step of the main step: fills the locomotion's body motion and velocity, and
  /// reacts to the mover's link traversal, turn in place or jump link ahead.
  void UpdateMotion(float dt);
  /// Places the mover at the instance's world matrix.
  void HandWorldMatrixToMover();
  /// The turn's angle (radians) as the animation reads it; on a client only when forced. A new
  /// turn starts its clock and its initial angle.
  void SetTurnAngle(float angle, bool force, bool newTurn);
  /// Asks the state control for a turn in place by `angle` radians (the mover's, or the NPC's own).
  void StartTurnInPlace(float angle, bool fromMover);
  /// True while a turn in place runs.
  bool IsTurning() const;
  /// Turns toward the point by at most `rate` x `dt` radians, or by a turn in place when it lies
  /// beyond the tuning's threshold; true when facing it within `tolerance` or when this step
  /// completes the turn.
  bool TurnTowards(uint32_t source, const zyn::Vector3& point, float dt, float rate, float tolerance);
  /// Turns the mover's desired direction (and the body, by the rate-limited source) toward the
  /// point; a negative rate is the mover's turn rate.
  void ContinueTurn(const zyn::Vector3& point, float dt, float rate);
  /// TurnTowards for one frame unless a turn in place runs (nothing on a client).
  void TurnTowardsIfIdle(uint32_t source, const zyn::Vector3& point, float rate);
  /// Turns the body by `angle` radians about the vertical and places the mover at it again.
  void ApplyTurnAroundUp(uint32_t source, float angle);
  /// Turns the heading toward `direction` by at most `maxStep` radians about `up` (null: the
  /// vertical) and makes it the mover's desired direction; the angle turned (0 on a client or
  /// for a direction without a horizontal part).
  float TurnTowardsDirection(const zyn::Vector3& direction, float maxStep, const zyn::Vector3* up, uint32_t source);
  float TurnTowardsPoint(const zyn::Vector3& point, float maxStep, const zyn::Vector3* up, uint32_t source);

  // --- Mover synchronisation and path probes (locomotion/NpcMoverSync.cpp, NpcPathProbes.cpp) ---
  /// The mover from the definition's normal movement tuning at the instance, warped onto it;
  /// none (and no settings) when the definition gives the NPC no mover. True with a mover.
  bool CreateMover();
  /// Teleports the mover to the instance with its frame, the velocity (or the desired one) and
  /// the area there; the NPC is off the mesh without an area or more than 300 from it.
  void WarpMover(const zyn::Vector3* velocity);
  /// Warps the mover when the instance has drifted more than 75 from where they last met and
  /// the navigation neither lets the mover through to it nor connects their areas.
  void CheckMoverDrift();
  /// Moves the mover by a per-frame vector (unless it traverses), facing the instance's way.
  void PushMover(const zyn::Vector3& v);
  void SetMoverFrame(const zyn::Matrix& m);
  /// Moves the mover to the point (on a network client only when forced); a live master copy
  /// then has its replicated object fully updated.
  void SetMoverPosition(const zyn::Vector3& point, bool force);
  /// Records the instance's position; a running mover (unless held or pinned) is moved there
  /// facing the instance's way; without one, an NPC taking frame velocities takes
  /// `frameVelocity` / 30 as its desired velocity and warps its mover onto the instance.
  void SyncMoverToInstance(const zyn::Vector3& frameVelocity);
  /// Advances the strafe controller and hands the mover its lateral offset: the distance aside,
  /// square to the velocity on the horizontal, while the mover runs faster than half its
  /// reference speed; zero while strafing is suppressed or the mover is slower. Nothing
  /// without a controller or a mover.
  void ApplyStrafe(float seconds);
  void ReleaseMover();
  /// The point projected by the mover into `out`; true within 100 of it.
  bool ProjectPoint(const zyn::Vector3& point, zyn::Vector3* out) const;
  bool IsNearNavigation() const;
  bool MoverIsFree() const;
  bool CheckArrived();
  /// 0 while not stuck (or not yet for `seconds`); 1 without a mover; 2 blocked, 3 too slow,
  /// 4 not moving; 5 and 6 as the motion code says.
  int32_t CheckStuck(float seconds);
  /// Whether a route from `from` to `to` keeps to at most `maxWalk` walks and `maxLinks` links,
  /// `lengthFactor` times the straight distance (not positive: any) and clear of the danger
  /// sphere (none without a position or with a radius of 0).
  bool CanReach(const zyn::Vector3& from, const zyn::Vector3& to, int32_t maxWalk, const zyn::Vector3* danger,
                float lengthFactor, int32_t maxLinks, float dangerRadius);
  bool CanReachFrom(const bfx::AreaHandle& fromArea, const zyn::Vector3& from, const zyn::Vector3& to);
  bool CanReachPoint(const zyn::Vector3& from, const zyn::Vector3& to);
  /// Whether a route between the two points keeps to `filter`, its length limited to
  /// `lengthFactor` times their straight distance (not positive: the filter's own limit): between
  /// the two areas when both are valid, from the start area to the mover's nearest navigable
  /// point towards `to` when only the start's is, else between the mover's projections on the
  /// NPC's layer. `outPath` (optional) receives the route.
  bool PathProbe(const bfx::AreaHandle& fromArea, const zyn::Vector3& from, const bfx::AreaHandle& toArea,
                 const zyn::Vector3& to, NpcPathFilter filter, zyn::NavRoute* outPath, float lengthFactor);
  /// PathProbe with at most 10 walks and a route at most 5 % longer than the straight line.
  bool CanWalkBetween(const bfx::AreaHandle& fromArea, const zyn::Vector3& from, const bfx::AreaHandle& toArea,
                      const zyn::Vector3& to);
  /// The point on the navigation: a flier's flight volume point; else, while the mover's area
  /// connects to `area`, its nearest point there, pushed away from walls until a circle of
  /// `clearance` fits (up to three tries); else the clear point without a mover. The request's
  /// height when within `maxDz` of it.
  zyn::Vector3 ProjectToNavigation(const bfx::AreaHandle& area, const zyn::Vector3& point, float maxDz,
                                   float clearance);
  /// ProjectToNavigation onto the area at the point on the NPC's layer.
  zyn::Vector3 ProjectPointOnLayer(const zyn::Vector3& point, float maxDz, float clearance);
  /// Squared distance from the point to its projection (into `out`), within 50 in height.
  float ProjectionDistanceSq(const bfx::AreaHandle& area, const zyn::Vector3& point, zyn::Vector3* out, float clearance);
  float ProjectionDistanceSq(const zyn::Vector3& point, zyn::Vector3* out, float clearance);
  /// Squared distance from the NPC to the point's projection on its layer.
  float DistanceSqToProjection(const zyn::Vector3& point, zyn::Vector3* out);
  /// The facing angle, facing cosine and pitch from the NPC's instance (the pitch from 100 up).
  float GetFacingAngleTo(const zyn::Vector3& point) const;
  /// The aim angle from 100 above the NPC to the point: the signed facing angle, or with
  /// `vertical` the elevation.
  float GetAimAngleTo(const zyn::Vector3& point, bool vertical) const;
  float FacingCosineTo(const zyn::Instance& other) const;
  float PitchTo(const zyn::Vector3& point, bool towardsPoint) const;
  /// Whether `other` moves at least the definition's approach speed with its motion pointing
  /// at the NPC within the definition's angle (any direction when that is not positive).
  bool IsApproachedBy(zyn::Instance& other) const;
  /// The point projected and pushed out of walls until a circle of `radius` fits (up to three
  /// tries), keeping the point's height when within `heightTolerance` of it.
  void FindClearPoint(zyn::Vector3* out, const zyn::Vector3& point, float heightTolerance, float radius);
  /// The NPC's position moved 1.5 approach distances towards the target.
  void ApproachPoint(const zyn::Vector3& target, zyn::Vector3* out) const;
  /// The area filter of the NPC's planner questions.
  bfx::AreaFilter QueryFilter() const;
  /// The layer of its planner questions: the settings', else its own.
  uint32_t QueryLayer() const;

  // --- Assault, taking fire and guard mode (assault/) ---
  /// Whether the NPC may turn to assault `target`: allowed by its definition and not barred by
  /// its state, on screen long enough, using no object and heading for no cover, with no friend
  /// in its line of fire or crowding the target, the target near the navigation and, with
  /// `checkOthers`, no nearer friend that could assault it instead. A dead or shut-down NPC
  /// drops a forced request and never assaults.
  bool CanAssault(zyn::Instance* target, bool checkOthers);
  /// Whether `shooter` (a player by her weapon's last shot, an NPC by its own) is firing at the
  /// NPC within the definition's angle; writes "npc_fired_upon" and raises "evNpcTakingFire"
  /// for a player's recent shot aimed within 3 degrees of it.
  bool CheckTakingFire(zyn::Instance* shooter);
  /// Guards the cover point `coverRef` names (null: the one it holds, or one the definition
  /// lets it search for) within the limits (not positive: none; `seconds` 0 or less: no time
  /// limit), the per-frame cover check enforcing them.
  void EnterGuardMode(const NpcCoverRef* coverRef, float maxDistance, float maxAngle, float seconds);
  /// Ends guard mode: no point guarded, the cover check disarmed, no guard resuming after it.
  void StopGuarding();
  /// Guard mode holds the NPC (the cover check guards its point).
  bool IsGuarding() const { return coverCheckActive; }
  /// The cover point guard mode guards; unset when none.
  NpcCoverRef GuardedPoint() const { return coverRefs[kCheckedCover]; }
  /// With its definition's danger flag, leaves two danger zones of its danger block: where the
  /// NPC stands, and at `position` with the second zone's kind (both turned as the NPC is).
  void LeaveDangerZones(const zyn::Vector3& position);
  /// The shots the NPC fired (`NoteShotFired` counts them; `lastShotTime` says when the last was).
  int32_t shotCount = 0;
  /// Two states of other steps that bar assault: a hold on the NPC's place, and a bar the
  /// steps that own it set.
  bool holdPosition = false;
  bool assaultBarred = false;

  // --- Object interactions (interact/) ---
  // The entry of an object is found by the NPC's class and an interaction id (0: the first the
  // class may take) in the object's interact component; an object without one answers through
  // its family (NpcFamilyInteractions). Null objects give the neutral answers.
  /// The interaction entry, or null.
  const zyn::InteractionRecord* FindInteraction(zyn::Instance* object, int32_t id) const;
  /// The entry's flag byte; true (1) for a null object or one without the entry.
  uint8_t InteractionFlag(zyn::Instance* object, int32_t id) const;
  /// Whether the NPC's instance is among the entry's users (HoldsInteraction says the same).
  bool IsInteractionUser(zyn::Instance* object, int32_t id) const;
  bool HoldsInteraction(zyn::Instance* object, int32_t id) const { return IsInteractionUser(object, id); }
  /// Occupied user slots of the entry's first four (only those marked active, when asked).
  uint32_t InteractionUserCount(zyn::Instance* object, int32_t id, bool onlyActive) const;
  /// The slot of the NPC's own used-object entry for the object when it has chosen one, else
  /// the NPC's place among the entry's users; -1 when absent.
  int32_t InteractionSlotOf(zyn::Instance* object, int32_t id) const;
  /// Enabled, its cooldown passed and a user slot free (the key's slot not another's).
  bool CanUseInteraction(zyn::Instance* object, int32_t id, int32_t slotKey) const;
  /// Reserve: takes a user slot with the key (checking CanUseInteraction first unless already
  /// a user); false when refused. Release (`reserve` false): the NPC's interaction is no longer
  /// busy and it leaves the entry's users; false.
  bool ReserveInteraction(bool reserve, zyn::Instance* object, int32_t id, int32_t slotKey);
  /// The slot of `keys` (the slots' segment keys, `count` of them) the NPC holds, else the free
  /// one nearest to it within `range`; -1 for none. `out` (optional) gets that slot's place,
  /// the point 300 ahead of it and its index.
  struct InteractionSlotPlace {
    zyn::Vector3 position = {};
    zyn::Vector3 ahead = {};
    int32_t slot = -1;
  };
  int32_t NearestInteractionSlot(zyn::Instance* object, int32_t id, float range, uint32_t count, const int32_t* keys,
                                 InteractionSlotPlace* out) const;
  /// Codes of NotifyInteraction.
  static constexpr int32_t kInteractionHeld = 25;
  static constexpr int32_t kInteractionAborted = 27;
  static constexpr int32_t kInteractionCompleted = 28;
  /// The object tells of `other`'s interaction: "ObjTrans_<code>" with its handle; an aborted
  /// or completed one also times the NPC's rope projectile out (ForceProjectileTimeout).
  void NotifyInteraction(zyn::Instance* object, zyn::Instance* other, int32_t code) const;
  /// Sends "projectileForcedTimeout" to the live projectile when it resolves and its data
  /// answers a hit with a rope in any of its three responses; nothing otherwise.
  void ForceProjectileTimeout() const;
  /// The object's first entry for the NPC may not be used again for `seconds`.
  void SetInteractionCooldown(zyn::Instance* object, float seconds) const;
  /// The object's interact component names the NPC as its user (`user`), or names none again
  /// when it still names this NPC (another user that took over keeps its name); nothing for an
  /// object without one.
  void NameInteractUser(zyn::Instance* object, bool user) const;
  /// Puts the object in the used-object list (see interact/NpcUsedObjectList.cpp); false when
  /// its interaction is missing or can be neither reserved nor taken.
  bool AddUsedObject(zyn::Instance* object, int32_t id, bool primary, bool reserve, int32_t slot, int32_t limit,
                     bool keepBusy, bool inFront);
  /// The object's place in the list (entries whose objects are gone are dropped on the way);
  /// -1 when absent.
  int32_t UsedObjectIndex(const zyn::Instance* object);
  /// Counts one use: true when the list is empty or the object null, or when its limit (not
  /// negative) is reached; false for an object not in the list.
  bool CountUse(const zyn::Instance* object);
  /// Lets go of the object: a reservation is released; with `keep` the entry stays unreserved
  /// and not in use, else it leaves the list.
  void RemoveUsedObject(zyn::Instance* object, bool keep);
  /// An entry in use is released once its use ends (release pending); others at once.
  void ReleaseUsedObjectLater(zyn::Instance* object);
  /// The instance of the first used-object entry, or null.
  zyn::Instance* FirstUsedObject() const;
  NpcUsedObjectList usedObjects;

  // --- What the AI controller and its plan give the NPC (controller/NpcPlanServices.cpp) ---
  /// The agent of the AI controller of the NPC's instance, or null.
  GoapAgent* GetGoapAgent() const;
  /// The mover warped onto the instance, the instance's rotation kept as the reference one,
  /// every request aborted, and a running plan told to make way for a new one.
  void ResetToInstance();
  /// Switches the agent's goals that have a native test off (on), ending the plan as not
  /// reached; nothing when already so.
  void SetNativeGoalsMasked(bool masked);
  /// Ends the plan as not reached when one of its steps is an action of native class 18.
  void AbortPlanWithClass18();
  /// What the NPC tells its planner of its situation: the facts its domain asks of it, the
  /// object it means to use, and its target chosen again unless a live forced target its squad's rules accept holds
  /// (controller/NpcWorldStateFacts.cpp).
  void FillWorldState(WorldState& state);
  /// Whether the instance is a target the NPC may take as a squad member would (NpcSquads).
  bool IsValidSquadTarget(zyn::Instance& candidate);
  /// Ambush mode: switched on, the NPC drops its waypoint set and replans ("AmbushMode started").
  void SetAmbushMode(bool on);
  zyn::Euler referenceRotation = {0, 0, 0, zyn::kEulerOrderDefault};
  bool ambushMode = false;
  bool nativeGoalsMasked = false;
  bool fleeing = false;  ///< a flee action runs
  /// The speed the state control and the speed setting take when their own is not positive
  /// (the definition's override speed while fleeing or leaving); 0: none.
  float overrideSpeed = 0.0f;

  // --- The flee (actions/NpcFleeDestination.cpp) ---
  /// Where the NPC flees from `threatPoint`: with a live `subject` a searched flee point, or
  /// its cover when the definition flees an unreachable target to cover; else a point 2 x the
  /// flee distance away along a run that leads from the threat and wanders over the state
  /// control's running time, projected onto the navigation (a short far run pulled back 200,
  /// a short near one turned aside).
  zyn::Vector3 FindFleeDestination(zyn::Instance* subject, const zyn::Vector3& threatPoint);
  /// Ends the speed boost: the definition's speeds back in the mover's tuning, status kind 8.
  void EndSpeedBoost();

  // --- Notes the actions keep on the NPC (controller/NpcActionNotes.cpp) ---
  /// Stamps `speedWatch.seenFastAt` while the watch is set and the watched target (the attack
  /// target with `watchAttackTarget`, falling back to the target) moves faster than its speed.
  void NoteTargetSpeed();
  /// Adds trunc(amount x factor) to the damage table for the hit's attacker: its second
  /// instance, else its first; nothing without either.
  void NoteDamage(const NpcHit& hit);
  NpcSpeedWatch speedWatch;
  bool guarded = false;  ///< an ally's guard stands by this NPC

  // --- Calls for help, recent hits and the dense probe (conduct/) ---
  /// The alarm about `subject`: with a positive alarm radius, a stimulus of kind 2 from the NPC
  /// about the subject goes to the NPCs within it through the battle conductor, and now becomes
  /// the NPC's last call; false (nothing done) without a radius.
  bool CallForHelp(zyn::Instance* subject);
  /// The entry of its recent landed hits whose victim is `instance`, or null.
  const NpcMeleeHits::Victim* FindRecentHit(const zyn::Instance* instance) const;
  /// Whether the idle animation's probe state changed this frame: from the layered player's
  /// probe layer, its current track and the two turn nodes' tracks, held for the definition's
  /// frames and only while the measured turn rate stays within its limit; also writes the turn
  /// direction variable. False without the player, the layer or a current track.
  bool UpdateProbeBlocked();
  /// Whether the locomotion turns more than the tuning lets it without a turn in place.
  bool IsTurnBeyondLimit() const;
  /// Alive, and its threat state (while its threat record is on) has its senses active.
  bool IsSensing() const { return !dead && threat.SensesActive(); }
  /// Leaves the world: the despawned status, then its parent (when it has one) and its
  /// instance queued for removal.
  void Despawn();
  uint32_t lastCallForHelpTime = 0;  ///< game milliseconds; 0: never
  bool probeBlocked = false;
  uint32_t probeTime = 0;  ///< game milliseconds of the last probe change
  uint32_t idleEndedTime = 0;  ///< game milliseconds: when an idle action last ended
  bool keepIdleTime = false;  ///< the next idle ending keeps `idleEndedTime` (then clears)

  // --- Level markers (markers/NpcMarkerServices.cpp) ---
  zyn::UnitMarkerRef GetWaypointSet() const { return markers.waypointSet; }
  /// The usable object the NPC uses, only while it uses it; null otherwise.
  zyn::UsableObject* GetUsedObject() const;
  zyn::UsableObject* GetUsableObjectB() const;
  zyn::UsableObject* GetUsableObjectC() const;
  /// The held reference while held, else none; clearing names none and drops the flag, the
  /// reset also the flag next to it.
  zyn::UnitMarkerRef GetHeldUsable() const;
  void ClearHeldUsable();
  void ResetHeldUsable();
  /// The point after `index` (-1: the current one) of `set` (null: the NPC's): a pending
  /// index other than it as it stands, else the next, wrapping to 0 in a looping set; -1
  /// past the end of a once set (the pending index cleared), in other modes and for a set
  /// without points. The result becomes the pending index.
  int32_t NextWaypointIndex(int32_t index, const zyn::WaypointSet* set);
  /// Whether the current point lets the NPC run: false without a set, true unchecked, else
  /// when the point's mode (its set's for -1) is 1 or below. Without a set of its own, and
  /// unless `ownSetOnly`, the set and point its squad walks.
  bool WaypointAllowsRun(bool checkMode, bool ownSetOnly) const;
  /// The current point becomes `index`, no point pending.
  void SetWaypointIndex(int32_t index);
  /// Whether its current waypoint point (without one, its squad's) is of a low level (1 or
  /// below); false without a point.
  bool IsAtLowLevelPoint() const;
  void ClearWaypointSet();
  /// A spawner's order word (population/NpcStateOrders.cpp): for a non-zero word, one forced
  /// ground-follow step, then a state request carrying the word (its ticket is not kept).
  void IssueStateOrder(uint32_t word);
  /// Once only: sets `despawnRequested`, keeps `waitUnseen` and tells listeners (status kind 2);
  /// the NPC is removed once it stops thinking.
  void RequestDespawn(bool waitUnseen);
  /// Gives the NPC the waypoint set (none when `set` does not resolve) from point `index` (a
  /// negative one: the set's point nearest the NPC), walked with `speed` (0: the set's own, or
  /// 2), looping and followed as asked. Following a set other than the last one, or (without
  /// a last one) from a point of mode below 2, asks for a replan ("New WaypointSet").
  void SetWaypointSet(zyn::UnitMarkerRef set, float speed, int32_t index, bool loop, bool follow);
  /// Kinds of RelatedInstance.
  static constexpr int32_t kRelatedUsedObject = 3;
  static constexpr int32_t kRelatedNavAttachment = 10;
  static constexpr int32_t kRelatedUseObject = 11;
  static constexpr int32_t kRelatedWaypoint = 12;
  /// The instance related to the NPC as `kind` says: its first used-object entry's; the one its
  /// navigation rides or links through; the usable object's it uses (on a client, by the
  /// replicated use reference when there is one); the one its current waypoint names. Null
  /// for other kinds and when there is none.
  zyn::Instance* RelatedInstance(int32_t kind) const;
  /// The link between the NPC and its related instance of `kind`; empty when there is none.
  NpcRelationLink RelatedInstanceRelation(int32_t kind) const;

  /// The NPC's senses and sense memory.
  SenSys::SenseSystem senses;
  NpcThreat threat;
  NpcStimulusMarks stimulusMarks;
  NpcSightingState sighting;
  NpcAttackers attackers;
  NpcCombatFlags combatFlags;
  static constexpr uint32_t kTargetInfoEntries = 4;
  TargetInfoCache targetInfo[kTargetInfoEntries];

  // Links.
  const NpcData* npcData = nullptr;
  zyn::Instance* instance = nullptr;
  const NpcPlacementOverride* placement = nullptr;  ///< checked at birth; null: none

  // Targets.
  zyn::InstanceHandle target = {0, 0};
  zyn::InstanceHandle attackTarget = {0, 0};
  zyn::InstanceHandle forcedTarget = {0, 0};
  zyn::InstanceHandle forcedFleeTarget = {0, 0};
  zyn::InstanceHandle forcedNextAttackTarget = {0, 0};
  /// A hostile the NPC knows of without having heard it, which an investigation may fall back
  /// on; set by level logic. None: {0, 0}.
  zyn::InstanceHandle knownHostile = {0, 0};
  zyn::InstanceHandle focusObject = {0, 0};
  zyn::InstanceHandle investigated = {0, 0};
  zyn::InstanceHandle stimulusFriend = {0, 0};
  zyn::InstanceHandle designatedObject = {0, 0};
  int32_t designatedObjectUses = 0;
  zyn::InstanceHandle lookAtTarget = {0, 0};
  uint32_t senseConeOverrides[3] = {0, 0, 0};  ///< calm, alert, combat; 0: the default
  int16_t lookAtValues[2] = {0, 0};
  zyn::InstanceHandle squadHandle = {0, 0};
  uint32_t spawnTag = 0;  ///< its spawner's tag: a squad that asks for its own tag takes only its NPCs
  zyn::InstanceHandle itemHandles[kItemSlots] = {};
  /// The keyed values of its goal-driven AI, which scripts change (SetKeyedValue).
  NpcKeyedValues keyedValues;
  zyn::InstanceHandle liveProjectile = {0, 0};  ///< the projectile it last fired that still flies or hangs
  NpcTargetListEntry targetList[kTargetListEntries] = {};
  uint32_t targetListCount = 0;
  zyn::InstanceHandle lastAttacker = {0, 0};
  float lastAttackAmount = 0.0f;
  uint32_t lastAttackTime = 0;
  int32_t lastAttackKind = 0;
  bool lastAttackSeized = false;
  NpcLastDamage lastDamage;
  DamageTable damage;  ///< who hurt it and how much, ageing at the definition's rate

  // Identity.
  int32_t spawnGroupId = -1;
  int32_t alliance = 0;
  int32_t navLayer = 0;
  float rangeSetting = 0.0f;
  float lowHealthThreshold = 0.0f;
  int32_t weaponIds[6] = {0, 1, 0, 0, 0, 0};
  uint32_t storedRecordId = 0;
  bool recordFlag = false;

  // Points.
  zyn::Vector3 storedPointA = {};
  zyn::Vector3 storedPointB = {};  ///< the investigated point
  zyn::Vector3 storedPointC = {};
  zyn::Vector3 tossAim = {};
  zyn::Vector3 spawnPosition = {};
  zyn::Vector3 goalPoint = {};
  int32_t goalSlot = -1;
  zyn::Vector3 homePosition = {};
  zyn::Vector3 previousPosition = {};  ///< for the motion estimate
  zyn::Vector3 fallStart = {};  ///< where the NPC left the ground
  float spawnHeading = -1.0f;

  // Timers (game milliseconds).
  uint32_t spawnTime = 0;
  uint32_t markTime = 0;
  uint32_t shotAtTime = 0;
  uint32_t lastShotTime = 0;  ///< when the NPC last fired; 0: never
  uint32_t attackDelayUntil = 0;
  uint32_t aimEvadeUntil = 0;
  uint32_t aimEvadeChecks[2] = {0, 0};
  uint32_t tossAimValidUntil = 0;
  uint32_t randomPauseUntil = 0;
  uint32_t dataIntervalUntil = 0;
  uint32_t assaultBegin = 0;
  uint32_t assaultEnd = 0;
  uint32_t nextThinkTime = 0;
  uint32_t nextTargetSelectTime = 0;
  uint32_t highAlertUntil = 0;
  uint32_t lastTargetTime = 0;
  uint32_t focusTime = 0;
  uint32_t airborneCheckTime = 0;
  uint32_t inViewSince = 0;  ///< while inViewTiming
  uint32_t outOfViewSince = 0;  ///< while outOfViewTiming
  uint32_t frameCount = 0;
  float lastFrameTime = 0.0f;

  NpcRequestSlot requests[kRequestSlots];
  // What the NPC looks at.
  zyn::Vector3 lookAtPoint = {};
  bool useLookAtPoint = false;
  bool investigating = false;  ///< looking into storedPointB
  bool followingWaypoints = false;
  bool targetBeforeAttackTarget = false;
  /// The next turret shot is a secondary one (once); what sets it is level logic's.
  bool turretSecondaryPending = false;
  bool combatTargetAcquired = false;  ///< as last written to its variable
  /// The running commands of scripts and level logic; a ticket's phase is its kind.
  static constexpr uint32_t kCommandTickets = 4;
  static constexpr int32_t kMoveCommand = 1;
  static constexpr int32_t kRequestIdCommand = NpcRequestSlot::kPendingPhase;
  static constexpr int32_t kOrdersAborted = 1;  ///< the order state that aborts request-id commands
  NpcRequestSlot commandTickets[kCommandTickets];
  int32_t orderState = 0;
  /// What the NPC follows through the kind-20 interaction it offers: the object its planner is
  /// told it means to use (controller/NpcWorldStateFacts.cpp), or what a follow command names
  /// until the next planning; none: {0, 0}.
  zyn::InstanceHandle followHandle = {0, 0};
  /// The follow keeps close to what it follows: the use the NPC was at stayed chosen.
  bool followInstanceClose = false;
  uint32_t lastInCoverRange = 0;  ///< game milliseconds: when a target last came within hold-cover range
  uint32_t lastInvestigationEnd = 0;  ///< game milliseconds: when its last investigation ended; 0: never
  /// The instance the NPC supports, and the count of its support that must reach the
  /// definition's interaction limit before the support goal holds.
  zyn::InstanceHandle supportHandle = {0, 0};
  int32_t supportCount = 0;
  /// An NPC at an object it uses first may still seek cover to fire from (the ranged-cover
  /// goal); set by the steps that start such a use.
  bool rangedCoverWhileUsing = false;
  /// The priority of the first interaction of the object it means to use (`followHandle`); 0
  /// without one.
  int32_t usableObjectPriority = 0;
  zyn::Vector3 steeringOffset = {};
  float steeringSeconds = 0.0f;  ///< how long the steering offset still holds
  float proximitySeconds = 0.0f;  ///< how long the NPC still counts as near
  bool near = false;
  NpcMoveRequest moveRequests[2];
  /// Sense shape lists of the three awareness slots from the placement record; null: the
  /// definition's default.
  const NpcSenseShapeList* senseProfileIds[3] = {nullptr, nullptr, nullptr};

  // State control.
  std::unique_ptr<NpcStateControl> stateControl;
  int32_t requestedTransition = 0;  ///< the id the last transition request asked for
  uint32_t transitionAcceptedFrame = kNoAcceptedFrame;  ///< frame of the last accepted request
  uint32_t transitionRequestsAccepted = 0;
  uint32_t transitionRequestsRefused = 0;

  // Movement.
  NpcLocomotion locomotion;
  zyn::Vector3 desiredFacing = {};  ///< where the explosive facing states turn the NPC
  NpcMarkerRefs markers;
  int32_t moverState = 0;  ///< kMoverStarted after birth, kMoverDeactivated when switched off
  bool hasMover = false;
  bool moverRunning = false;
  bool moveAllowed = false;
  bool reanchorMover = false;  ///< the mover is to be placed on the graph again
  uint32_t reanchorTime = 0;
  /// The toss attack's hold on the NPC's moves: set while it holds them, the release set once
  /// it lets them go again (both its own to set and clear).
  bool tossMoveHold = false;
  bool tossMoveRelease = false;
  /// The instance a go-to last walked to (handle words) and the pair of indices beside it.
  zyn::InstanceHandle moveSubject = {0, 0};
  int16_t moveSubjectIndices[2] = {-1, -1};
  float huntValue = 0.0f;  ///< what a hunting ground's species gives the animals it spawns

  // Life and state flags.
  bool active = true;
  bool dead = false;
  bool despawnRequested = false;
  /// The exit point level logic gave it to leave by (BattleConductor::DespawnNpcs); -1: none.
  int16_t assignedExitUnit = -1;
  int16_t assignedExitIndex = -1;
  bool despawnWaits = false;  ///< RequestDespawn's flag: leave only once the NPC may be despawned (unseen)
  bool removeWhenInactive = false;
  bool dieRequested = false;
  bool shutDown = false;
  bool started = false;
  bool revealed = false;
  bool highAlert = false;
  bool noTargetMemory = false;
  bool reevaluateTarget = true;
  bool assaultMode = false;
  bool markHold = false;
  bool raised = false;
  /// The word the NPC's script object hands with its control event (read by its behaviour).
  uint32_t scriptControlWord = 0;
  bool squadRepositioned = false;  ///< its squad finished a flanking repositioning
  bool raisedMode = false;
  bool busy = false;
  bool blocked = false;
  bool marked = false;
  bool focus = false;
  bool holdTarget = false;  ///< the target stays the focus without being seen
  zyn::InstanceHandle carriedObject = {0, 0};  ///< the object in its hands; none: {0, 0}
  bool carriesAttached = false;  ///< the carried object hangs from the NPC by a hold
  float carryValue = 0.0f;  ///< the carried object's carry value ("npc_heldobject"); 0 once it is let go
  uint16_t variationIds[3] = {0, 0, 0};
  bool initialItemsEquipped = false;
  bool attackActionActive = false;  ///< an attack action runs (it also picks the alternative weapon set)
  NpcAttackBookkeeping attack;
  bool sensingEnabled = true;
  bool voiceEnabled = true;
  bool copiedDataFlag = false;  ///< the definition's flag word bit 5
  bool airborneRequested = false;  ///< the requested in-air state
  bool airborne = false;           ///< the in-air state in force
  bool flight2D = false;  ///< two-dimensional flight: at `flightElevation` above its ground path
  float flightElevation = 0.0f;  ///< world z of two-dimensional flight
  /// The flight animation: none, held by an attack, level, climbing, descending.
  static constexpr int32_t kFlightAnimNone = 0, kFlightAnimHeld = 1, kFlightAnimLevel = 2, kFlightAnimClimbing = 3,
                           kFlightAnimDescending = 4;
  int32_t flightAnimState = kFlightAnimNone;
  bool inView = false;
  bool keepGoal = false;
  bool goalChanged = false;
  bool inViewTiming = false;
  bool outOfViewTiming = false;
  // Suppression and assault.
  zyn::InstanceHandle shooterHandle = {0, 0};  ///< who fired upon the NPC (until firedUponUntil)
  zyn::InstanceHandle suppressorHandle = {0, 0};
  uint32_t firedUponUntil = 0;
  uint32_t nextSuppressionCheck = 0;
  uint32_t suppressionStart = 0;
  uint32_t assaultAllowedFrom = 0;  ///< the cooldown after assault mode ended
  int32_t assaultRequest = kAssaultAsDecided;
  bool suppressed = false;
  bool inCover = false;
  uint32_t leftCoverTime = 0;  ///< game milliseconds: when it last stopped being at cover
  uint32_t coverEnteredTime = 0;  ///< game milliseconds: when it last settled in cover
  /// The attack its blows land with now (null: none); what it did with them.
  const zyn::MeleeAttack* currentMeleeAttack = nullptr;
  NpcMeleeHits meleeHits;
  /// Hears the NPC's animation graph and is the listener its animation tells of its states.
  NpcAnimEventListener animEvents;

  // Cover, and the check that keeps the NPC in the point it reserved.
  static constexpr uint32_t kReservedCover = 0;
  static constexpr uint32_t kApproachedCover = 1;
  static constexpr uint32_t kLastCover = 2;
  static constexpr uint32_t kCheckedCover = 3;
  NpcCoverRef coverRefs[4];
  /// What level logic and the squad set for the stay in cover: the point it is assigned, that
  /// it stays in cover (the kind may make it forget the assigned point then), that it holds
  /// cover past its stay; and whether others may take cover behind it. None by default.
  NpcCoverRef assignedCover;
  bool stayInCover = false;
  bool holdCover = false;
  bool offersCover = false;
  float coverCheckMaxDistance = -1.0f;  ///< not positive: none
  float coverCheckMaxAngle = -1.0f;  ///< degrees; not positive: none
  uint32_t coverCheckUntil = 0;  ///< 0: no limit
  bool coverCheckActive = false;
  bool coverCheckArmed = false;
  bool guardAfterCoverCheck = false;  ///< guard mode resumes once the cover check is over

  bool armourFlag = false;  ///< no armour piece intact (as last checked)
  bool proxyNear = false;  ///< the proxy is in its near level of detail
  bool soundCuesEnabled = true;
  uint32_t meleeReactionUntil = 0;
  uint32_t lastHitReactionTime = 0;  ///< until when a plain hit's reaction holds
  uint32_t ownCooldownUntil = 0;
  int32_t finisherIcon = 0;  ///< the availability the icon last showed
  bool shieldDestroyed = false;
  bool inFire = false;
  /// Owned listeners made at birth, on the instance: its animation-goal changes and its bow draws.
  std::unique_ptr<NpcEventListener> animGoalListener;
  std::unique_ptr<NpcEventListener> bowDrawListener;
  bool forwardingBowDraw = false;  ///< a bow draw is on its way to the weapon
  uint32_t nextInFireCheck = 0;

 private:
  /// The in-fire check: follows the test (cleared for a fire-immune NPC), raising
  /// "evNpcInFire" when it turns true; next due in 330 ms.
  void CheckInFire(uint32_t now);
  /// Whether the state's aim-evasion request is dropped (disabled, out of combat, boosted, no
  /// mover, or a rule of the definition's options).
  bool AimEvadeRefused();
  /// The dodge: by the state's chance, sideways away from the aim where the navigation is clear.
  void DecideAimEvadeDodge(float angle, int32_t hitPrimitive);
  /// Death's stimulus, drop and kill statistics.
  void BroadcastDeathStimulus(zyn::Instance* killer);
  void DropAtDeath();
  void CountKill(zyn::Instance* killer);
  /// The birth steps of the mover, the senses and the items.
  void InitMovement();
  void InitSenses();
  void InitItems();
};

/// PostMotionUpdate, and ProxyUpdate, of every NPC in the array's order.
void UpdateAllNpcPostMotion(float dt);
void UpdateAllNpcProxies();

/// True without a layer (0 or below) or when a navigable point of the layer lies within 100.
bool NavigablePointNear(const zyn::Vector3& point, int32_t layer);
/// Whether the route keeps to the filter.
bool PassesPathFilter(const zyn::NavRoute& route, const NpcPathFilter& filter);

/// Whether the instance or its parent is queued for removal.
bool QueuedForRemoval(const zyn::Instance& instance);
/// Sends NpcStatusEvent of `kind` about the NPC, with a second instance (or none).
void SendNpcStatus(zyn::Instance* npc, int32_t kind, const zyn::Instance* second);
/// Sends the NPC notification (id kNpcNotificationEventId) of `kind` about the NPC, with a
/// second instance (or none).
void SendNpcNotification(zyn::Instance* npc, int32_t kind, const zyn::Instance* second);
/// Sets the instance's boolean variable `name` (nothing for no instance).
void SetNpcBoolVariable(const zyn::Instance* instance, const char* name, bool value);

/// The NPC component of an instance that carries the NPC flag (0x800), else null (null-safe).
NpcComponent* GetInstanceNpcComponent(const zyn::Instance* instance);
/// The weapon a character holds: a player character's equipped item (with `flaggedOnly`, her
/// flagged equipped item), an NPC's item of slot 0 (with `flaggedOnly`, only when its item
/// definition's flag byte is set); null without one or when the item is no weapon.
zyn::WeaponComponent* HeldWeapon(const zyn::Instance* instance, bool flaggedOnly);
/// The callback a ballistic throw calls when it ends: the throwing NPC (named by handle; one
/// gone by then is skipped) has no throw in flight any more.
void OnThrowFinished(const zyn::InstanceHandle& thrower);
/// The alliance of any instance: an NPC's own, a player character's, else its team
/// component's (written from its object data), else none (0).
int32_t AllianceOf(const zyn::Instance* instance);
/// `base` plus the easy or the hard addition by the game difficulty (0 easy, 2 hard).
float NpcByDifficulty(float base, float easy, float hard);
