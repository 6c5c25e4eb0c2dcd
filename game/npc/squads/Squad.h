#pragma once
// A squad: up to 16 NPCs that move, surround a target and take turns attacking as one unit.
// The squad is the user data of a squad object (object family 44), whose object data holds its
// tuning block (SquadSettings) and whose placement may carry a squad data record (kind 1032).
// This file keeps the squad's runtime record, its members and leader, and the member queries;
// the family's callbacks that make and run squads are SquadFamily.h's.
//
//   Squad* squad = GetSquadOfInstance(squadObject);
//   if (squad != nullptr && squad->CanJoin(0, *npc.instance)) npc.JoinSquad(squadObject);
//   squad->ElectLeader();
//
// Every member access re-resolves the member's handle: a member whose instance is gone, is
// being removed, is no NPC or has no NPC component is skipped, never dereferenced.

#include <cstdint>

#include "bfx/runtime/handles/AreaHandle.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "game/npc/actions/NpcExitPoints.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/squads/SquadHoldPoint.h"
#include "game/npc/squads/SquadSettings.h"
#include "game/npc/threat/DamageTable.h"

namespace zyn {
class Instance;
struct CoverPoint;
struct ObjectSectionData;
}

class NpcComponent;
struct SquadDataRecord;
struct SquadUseList;

inline constexpr uint32_t kSquadFamily = 44;

/// The squad's bark kinds (Squad::Bark).
inline constexpr uint32_t kSquadBarkRout = 0;
inline constexpr uint32_t kSquadBarkEngagementGivenUp = 1;  ///< also an attack turn's end
inline constexpr uint32_t kSquadBarkNewTarget = 2;
inline constexpr uint32_t kSquadBarkManeuver = 3;
inline constexpr uint32_t kSquadBarkAttackGranted = 4;
inline constexpr uint32_t kSquadBarkMemberDefeated = 5;
inline constexpr uint32_t kSquadBarkCoverReserved = 6;
inline constexpr uint32_t kSquadBarkHoldPointTaken = 7;
inline constexpr uint32_t kSquadBarkMemberSpawned = 8;

/// One member of a squad.
struct SquadMember {
  /// Bits of `flags`.
  static constexpr uint8_t kLeader = 0x01;
  static constexpr uint8_t kAtLeader = 0x02;   ///< ordered to the leader's position
  static constexpr uint8_t kDetached = 0x04;   ///< not an active member (switched off by script)
  static constexpr uint8_t kAttacking = 0x08;
  /// Flags a member keeps when it is added again.
  static constexpr uint8_t kKeptOnAdd = kAtLeader;

  zyn::InstanceHandle handle = {0, 0};
  uint32_t lastAttackTime = 0;  ///< its attack on the squad's target was noted (also its interval stamp)
  uint32_t lastAttackEndAt = 0;
  uint32_t attackTime = 0;      ///< its last attack grant; it counts as attacking for a while after
  int32_t slot = -1;            ///< surround slot held, handed with its move order; -1 none
  uint8_t flags = 0;
  // The fifth and sixth flag bits mean one thing to the squad's surround and pacing and another
  // to its attack permission: each has a field of its own.
  bool usesUsableObject = false;  ///< uses the squad's usable object
  bool reservedCoverMark = false;
  bool attackCounted = false;     ///< its attack was counted for pacing
  bool outsideLimits = false;     ///< attacks outside the squad's limits
};

/// A slot of the squad's surround ring (SquadSurroundRing.cpp builds them).
struct SurroundSlot {
  static constexpr uint32_t kNavLayers = 7;
  zyn::Vector3 position = {};  ///< after a reachability test, the nearest navigable point
  int32_t holder = -1;         ///< index in `members` of the member assigned to it; -1 free
  bool blocked = true;         ///< no ground found under it, or not built yet
  bfx::AreaHandle layerArea[kNavLayers];   ///< per navigation layer, the area under it
  bool layerAreaValid[kNavLayers] = {};    ///< `layerArea` of that layer is filled
};

/// A member the squad spawned before it had an NPC component to join with.
struct SquadPendingSpawn {
  zyn::InstanceHandle spawned = {0, 0};
  zyn::InstanceHandle second = {0, 0};
  int32_t values[3] = {};
  const void* waypointSet = nullptr;
};

class Squad final : public zyn::InstanceUserData {
 public:
  static constexpr uint32_t kMaxMembers = 16;
  static constexpr uint32_t kMaxSlots = 48;
  static constexpr uint32_t kNavLayers = 7;
  static constexpr uint32_t kLeaderCheckMs = 500;
  /// Use-list entries without a squad data record.
  static constexpr uint8_t kDefaultUseListSize = 5;
  /// Engagement modes (`engagementMode`), which its movement follows as its approach.
  static constexpr uint8_t kModeClose = 0;  ///< an assault: the members on the surround ring
  static constexpr uint8_t kModeWait = 1;   ///< the flank, while it waits its turn
  static constexpr uint8_t kModeWide = 2;   ///< the orbit around the target

  /// A squad for the squad object, tuned by its checked settings, without a squad data record
  /// until one is attached. Draws its random start values and lists itself with the battle
  /// conductor (a full list leaves it out; it works all the same).
  Squad(zyn::Instance& owner, const SquadSettings& settings);
  /// The squad's end (SquadEnd.cpp): its live members go with it (DestroySquad has it let its
  /// target go and the conductor forget it first).
  ~Squad() override;
  Squad(const Squad&) = delete;
  Squad& operator=(const Squad&) = delete;

  /// Keeps the placement's checked squad data record: its mode, intro id, player rule, waypoint
  /// set (in the placement's unit `unitId`) and use list.
  void AttachData(const SquadDataRecord& record, uint16_t unitId);
  /// The per-frame step, `dt` in seconds: the threat table ages, the alert lapses, the target
  /// is tracked, the attack mode runs (else the calm point follows the squad object), members
  /// no longer live or without a mover are dropped, an empty squad removes its object once its
  /// empty lifetime has run out, a straggler is dropped, the squad object stands at its
  /// members' centre, the leader is re-elected, the squad moves on, its speeds vary and stale
  /// layer areas are released.
  void Update(float dt);

  /// Holds a squad-marker reservation, or its attack mode has started in engagement mode 0.
  bool IsBusy() const;
  const SquadSettings& Settings() const { return settings_; }
  const SquadDataRecord* Data() const { return data_; }

  // --- Members ---
  /// Index of the live member whose instance is `instance`, else -1.
  int32_t MemberIndex(const zyn::Instance* instance) const;
  SquadMember* MemberEntry(const zyn::Instance* instance);
  /// A member that is not detached.
  bool IsActiveMember(const zyn::Instance* instance) const;
  /// The NPC of a member; null for an index out of range or a member that is not live.
  NpcComponent* MemberNpcAt(int32_t index) const;
  NpcComponent* MemberNpc(const SquadMember& member) const;
  /// Adds the NPC (an existing member only has its detached bit set or cleared); false when
  /// the squad is full or the instance is no NPC with an NPC component.
  bool AddMember(zyn::Instance* npcInstance, bool detached);
  /// Whether an NPC of `kind` more may join now (see the joining rules in Squad.cpp).
  bool CanJoin(uint32_t kind, const zyn::Instance* npcInstance) const;
  /// Removes member `index`: the last member moves into its place, keeping its leader mark; a
  /// removed leader leaves none. The member's NPC leaves the squad.
  void RemoveMemberAt(int32_t index);
  /// Removes the first live member that is `instance`; false when none is.
  bool RemoveMember(const zyn::Instance* instance);
  /// Sends member `index` toward `point` in `slot`; with `followLeader` a member other than the
  /// leader goes to the live leader instead. Nothing for a member that is not live.
  void OrderMember(int32_t index, const zyn::Vector3& point, int32_t slot, bool followLeader);
  /// Orders the member to the point at `angle` (turned by a little randomly) and `radius`
  /// around the origin of `frame`.
  void OrderMemberAround(int32_t index, float angle, float step, const zyn::Matrix& frame, float radius);
  /// Gathers the members on a circle around `point` (or the reserved squad marker's), one
  /// place of the circle left empty at random; fewer than three, or a marker that places its
  /// members itself: the squad moves to the point instead (MoveTo).
  void Spread(const zyn::Vector3& point, bool ignoreReservation = false);
  /// Sets the mixed-kinds flag when two live members are of different NPC definitions.
  void UpdateMixedKinds();
  /// Marks the squad breaking up and gives each live member its one-time raise notice.
  void ReleaseMembers();
  /// With at least two members, the leader (else the active member nearest the squad object)
  /// plays the voice entry its NPC definition gives for bark `kind` (0 to 9); an entry of -1,
  /// or a kind past 9, stays silent.
  void Bark(uint32_t kind);

  // --- The leader ---
  zyn::Instance* LeaderInstance() const;
  bool IsLeader(const zyn::Instance* instance) const;
  /// Every 500 ms, when the settings elect leaders: the active member nearest the home point
  /// leads, unless a leader already stands no more than the margin farther away.
  void ElectLeader();

  // --- Where the members are ---
  /// Mean position of the live active members (all live members with `includeDetached`);
  /// when none counts, of the live detached ones; zero when none is live; `lastPoint` without
  /// members.
  zyn::Vector3 Centroid(bool includeDetached) const;
  /// Mean mover velocity of the live active members that have movers; zero when none has.
  zyn::Vector3 AverageVelocity() const;
  /// The member ahead along the members' mean motion (standing still: the first active live
  /// member); null without one.
  zyn::Instance* FrontMember() const;
  /// The first live active member's NPC, or (`nearest`) the one nearest the squad object.
  NpcComponent* NearestMemberNpc(bool nearest) const;
  /// Whether the member is attacking (or, `includeCounted`, had its attack counted).
  bool MemberAttackFlag(const zyn::Instance* instance, bool includeCounted) const;

  /// The next of its weighted choices: its spawn list's entries (the squad data record's list,
  /// else the object's choice list: ResetSpawnList) in turn, each as often as its
  /// weight (the rotating counter walks the total weight); the chosen entry's loaded object
  /// data, value and word. Without a list, its own object's data with 0 and 0. False when no
  /// object data was had (a list of zero weights never chooses).
  bool NextWeightedChoice(const zyn::ObjectSectionData** outObjectData, float* outValue, uint32_t* outWord);
  /// It holds a squad-marker reservation that has become active.
  bool IsReservationActive() const;
  /// Walking a waypoint set of a loaded unit (its mode 1, or a record that always walks).
  bool IsWalkingWaypoints() const;

  // --- The exit point its members leave by (SquadExitPoint.cpp) ---
  /// How long a shared exit point stays the squad's.
  static constexpr uint32_t kExitPointValidMs = 30000;
  /// Whether the squad holds an exit point that still resolves and whose 30 s have not run
  /// out; a lapsed or vanished one is dropped.
  bool HasExitPoint();
  /// Makes the point (when it resolves) the squad's from sub-point `subPoint`, for 30 s.
  void SetExitPoint(NpcExitRef point, int32_t subPoint);
  /// As HasExitPoint; then the point and its current sub-point for one member, the next
  /// member getting the next sub-point (wrapping over the point's sub-points).
  bool TakeExitPoint(NpcExitRef* outPoint, int32_t* outSubPoint);
  /// Its engage switch is on and it has fewer members than its engage limit.
  bool CanEngage() const;

  // --- The target and alerts ---
  zyn::Instance* Target() const;
  /// Stamps the alert (now for 0); with a positive alert duration keeps the source and drops
  /// the target.
  void Alert(const zyn::Instance* source, uint32_t time);
  /// The alert's hold lapses once the squad has a live target, or once its lapse time has passed.
  void LapseAlert();

  // --- Waypoints, use records and reservations (SquadWaypoints.cpp, SquadReservations.cpp) ---
  /// The next point the squad walks to: the reserved squad marker's position; else, walking,
  /// the next point of its set (false once a walk-once set ends); else, choosing, the point of
  /// its set that lies best ahead of its way from `lastPoint` to `homePoint`. Scripts hear of
  /// each point passed and of a route ended or wrapped.
  bool NextWaypointPoint(zyn::Vector3* out);
  /// A use record (and free spot) the NPC may use now, from the squad data's use list walked on
  /// from `useCycle`, else the squad's single use record; false when none fits or the list is
  /// empty. `outRecord` keeps the last record looked at; `outSpot` is null for a record without
  /// spots.
  bool FindUseRecord(zyn::UseRecord** outRecord, zyn::UseSpot** outSpot, const NpcComponent& npc);
  /// Gives up the held squad marker (hold point) for `reason`: its claim is cleared and, when
  /// the squad claimed it, it opens again after its re-use delay; a dynamic point given up as
  /// time up goes back to its owner. Nothing while none is held.
  void ReleaseReservation(uint8_t reason);
  /// The squad arrived at its squad marker (hold point): the reservation is active and the hold
  /// timers start. Nothing when the marker no longer resolves.
  void ActivateReservation();
  /// The NPC's member entry once the squad holds the usable object `ref` (taking it when
  /// free); null when the object is taken by another, missing or without uses.
  SquadMember* ClaimUsableObject(const zyn::Instance* npc, zyn::UnitMarkerRef ref);
  /// Lets the usable object go and clears every member's use of it.
  void ReleaseUsableObject();
  /// The NPC left its usable object `object` (null: none): the squad keeps its object while
  /// others still use it, unless `force`, or when `object` is another object.
  void MemberLeftCover(const zyn::Instance* npc, const zyn::UsableObject* object, bool force);
  /// Reserves the use record `ref` for 30 s, handing out spots from `value` (negative: none).
  void SetTimedReservation(zyn::UnitMarkerRef ref, int32_t value);
  /// Whether the timed reservation still holds (it lapses when run out or gone).
  bool HasTimedReservation();
  /// The timed reservation's record and the spot to use (-1 for none or a record without
  /// spots); the next call hands out the next spot.
  bool TakeTimedReservation(zyn::UnitMarkerRef* outRef, int32_t* outSpot);

  // --- Movement (SquadDestinations.cpp, SquadHoldPoints.cpp) ---
  /// Makes `point` the destination (`homePoint`) and sends the members: around a hold point in
  /// formation; for the requested destination by the engagement mode (2: to the orbit point
  /// around it, 1: to its flank, 0: an assault over the surround ring), through squad cover
  /// when the tuning reserves it; a target the squad may not engage is flanked.
  void MoveTo(const zyn::Vector3& point);
  /// Stores the point as the requested destination, marks it pending and moves there.
  void RequestDestination(const zyn::Vector3& point);
  /// A pending destination is dropped and the squad moves to its current waypoint.
  void ResumeRoute();
  /// Moves to the pending destination, else the hold point, else the current waypoint.
  void ReturnToRoute();
  /// Steps to the next waypoint (or the hold point while holding) and moves there; holding
  /// without having arrived, it arrives.
  void Advance();
  /// Assigns a waypoint set (none: the nearest within the tuned radius, unless the tuning
  /// forbids it) from `startNode` (negative: the nearest node) in `mode`.
  void SetWaypointSet(zyn::UnitMarkerRef set, int32_t mode, int32_t startNode);
  /// Re-reads the squad data record: its waypoint set from node 0, intro id and player rule.
  void ResetFromPlacement();
  /// 0 once the squad holds the point; 1 when it is the current one, 2 when it is unusable.
  int32_t TakeHoldPoint(const SquadHoldPoint& point);
  /// The best hold point to go to: a dynamic point first, else the best-scoring static one.
  bool FindHoldPoint(SquadHoldPoint* out);
  /// Looks for and takes a hold point, unless the one held still has time to stay and keep.
  void SeekHoldPoint();
  /// The hold-point step of a frame without a target.
  void UpdateHoldPoint(float dt);
  /// A member took `damageShare` of its health: a hurt squad may move to another hold point.
  void OnMemberDamaged(NpcComponent& npc, float damageShare);
  /// The held point, or null.
  zyn::SquadMarker* HoldPointMarker() const;
  /// Frees the cover point the squad object reserved, its holder and every member's
  /// reserved-cover mark.
  void ReleaseSquadCover();
  /// The squad's designated cover spot (the cover point the squad object reserved); null when
  /// none or its unit is not loaded.
  zyn::CoverPoint* GetDesignatedCover() const;
  /// `member` takes the designated spot `spot` when no other live NPC holds it: it becomes the
  /// holder and, as a member of the squad, gets its reserved-cover mark. False when `spot` is
  /// not the designated spot or another holds it.
  bool TakeDesignatedCover(NpcComponent& member, const zyn::CoverPoint& spot);
  /// `member` has left cover: when it holds the designated spot, the spot is free again and its
  /// reserved-cover mark cleared.
  void LeaveDesignatedCover(const NpcComponent& member);
  // --- Target choice and tracking (SquadTargeting.cpp) ---
  /// Sets (`lock`: and locks), keeps or (null) clears the target; the target now set.
  zyn::Instance* SetTarget(zyn::Instance* instance, bool lock);
  /// Whether `instance` is the target after the squad has considered taking it.
  bool ConsiderTarget(zyn::Instance* instance);
  /// Whether the squad may take `candidate` instead of its current target.
  bool CanSwitchTarget(zyn::Instance* candidate);
  /// The frame's tracking of the target: lost beyond the leash, the destination kept after
  /// it; the live target, or null.
  zyn::Instance* UpdateTarget(float dt);
  /// A live member senses the target nearby now (stamps `targetSeenAt`).
  bool IsTargetPerceived();
  /// An alert with a live source holds the squad back for the tuned alert duration, and for as
  /// long as the squad has arrived at the dynamic point registered for that source.
  bool IsAlertHold() const;
  /// Stopping at each point of a waypoint set that has a current point.
  bool IsOnHoldWaypoint() const;

  // --- Attack permission (SquadAttackPermission.cpp) ---
  /// Whether the member may attack `target` now; `commit` records the attack as started.
  /// `range` is the attack's own reach, `checkSpread` asks that enough members stand near the
  /// target first and `skipRange` waives the distance limit.
  bool RequestAttack(NpcComponent& npc, zyn::Instance* target, float range, bool checkSpread, bool commit,
                     bool skipRange);
  /// Whether the member stands where it may attack `target` from.
  bool CheckAttackPosition(NpcComponent& npc, zyn::Instance* target);
  /// Whether the member may begin its attack now; `startHoldOff` holds the next one back.
  bool CanStartAttack(NpcComponent& npc, zyn::Instance* target, bool startHoldOff);
  /// The member's attack ended (`kind` 4 with `stamp` in mode 0 sends the squad on anew).
  void OnAttackEnded(NpcComponent& npc, int32_t kind, bool stamp);

  // --- Members' ends (SquadMemberEnds.cpp) ---
  /// Switches the member on or off; false for a non-member or an instance being removed.
  bool SetMemberActive(zyn::Instance* instance, bool active);
  /// A member was defeated: it leaves, the loss is counted and may rout the squad.
  void OnMemberDefeated(NpcComponent& npc);
  /// Once a second: the active member farthest from the squad object beyond the straggler
  /// distance is dropped (or, as the tuning asks, removed from the world, and then only while
  /// it is present there).
  void DropStraggler(float dt);
  /// The frame's speeds (SquadSpeeds.cpp): each boost period the point member of a squad of
  /// three or more without a leader or mixed kinds moves faster by the boost factor; at each
  /// variation time every other active member gets the squad's factor varied by up to the tuned
  /// percentage.
  void VarySpeeds(float dt);

  // --- Reinforcements and merging (SquadReinforcements.cpp, SquadMerging.cpp) ---
  /// Most members a squad spawns from one restart of its spawn list.
  static constexpr int8_t kMostToSpawn = 16;
  /// Members a squad object without a squad data record spawns.
  static constexpr int8_t kToSpawnWithoutData = 5;
  /// Takes the squad data record's spawn list (else the object's choice list) and its count
  /// to spawn (the record's count, else the list's total weight, at most 16; 5 without a
  /// record); the cursors start over.
  void ResetSpawnList();
  /// The frame's spawning step: pending members are configured, then at most one member is
  /// spawned, from a spawner of the placement or on rings around the squad object.
  void SpawnPending();
  /// A spawned instance joins once it has an NPC component: the order word, the instance of
  /// the intro id and the waypoint set go to its NPC first. False without an NPC component.
  bool ConfigureSpawnedMember(zyn::Instance& instance, const zyn::Instance* spawnPoint, uint32_t orderWord,
                              uint32_t introIdToUse, int32_t markupIndex, zyn::UnitMarkerRef waypointSet);
  /// Hands the members to a nearby squad that accepts them and removes this squad object, or
  /// disbands a squad grown too small; true when the squad merged away.
  bool TryMerge();
  /// Marks the squad disbanded and asks every live member NPC to despawn.
  void RequestDespawn();
  /// Whether this squad takes `count` more members from a squad whose first member is
  /// `firstMember` (a merge).
  bool CanAcceptMembers(int32_t count, const zyn::Instance* firstMember) const;

  // --- Small queries (SquadQueries.cpp) ---
  /// The tuning's engage switch is on and the squad has fewer members than its limit.
  bool HasRoom() const;
  /// The "no attack limits" bit of the attack flags.
  bool SettingsFlag1() const;
  /// The front distance and the assault range; a negative value restores the tuned one.
  void SetDistances(float frontDistance, float assaultRange);
  /// The area under the squad object on navigation `layer` (looked up once, within 1000);
  /// `out` gets a counted copy (reset for a layer out of range).
  void GetLayerArea(bfx::AreaHandle* out, uint32_t layer);
  /// Releases layer areas whose area is gone.
  void CheckLayerAreas();

  /// Ages the squad's damage table by `dt` seconds.
  void AgeThreat(float dt) { threat.Age(dt); }

  /// The squad object's translation message: every kept point moves with it and the surround
  /// ring is built anew.
  void Translate(const zyn::Vector3& offset);

  // --- Engagement and attack pacing (SquadEngagement.cpp) ---
  /// Whether the squad is an active claimant of `target`'s engagement record, or promoted to
  /// one now; always in mode 2 when its settings say so; never for null or while on alert hold.
  bool CanEngage(zyn::Instance* target) const;
  /// Claims `target` (null: its own target) with the conductor: true when it engages now; while
  /// others wait too it yields to any nearer squad among the target's claimants.
  bool TryEngage(zyn::Instance* target);
  /// The engagement mode (0..3) the data record's mode byte and the settings give for `target`.
  uint8_t EngagementMode(zyn::Instance* target) const;
  /// The attack grant for a member: without `commit` whether fewer than the cap (and than 8)
  /// attack now; with `commit` the member attacks (the first one starts the attack mode, clearing
  /// the hold-off after a hit and the losses). The long form above ends with this grant.
  bool RequestAttack(NpcComponent& npc, zyn::Instance* target, bool commit);
  /// Counts the member's attack on the squad's target for pacing: sets the pause after it.
  void CountMemberAttack(NpcComponent& npc, zyn::Instance* target);
  /// Notes an attack on the squad's target in attack mode: refreshes its claim and stamps it.
  void NoteAttack(NpcComponent& npc, zyn::Instance* target);
  /// Ends the attack mode once its turn is over and a claimant waits, or without a target.
  void UpdateAttackMode();
  /// Leaves the target's engagement: the squad leaves every engagement record and drops its
  /// cooldown channels (with a live target), waits (mode 1), and may not attack again before
  /// the turn-end lock has run out.
  void Disengage();
  /// More than half the members can reach the target.
  bool MajorityCanReachTarget() const;
  /// The member stands near enough to its goal point.
  bool MemberAtGoal(const SquadMember& member) const;
  /// At least `fraction` of the live active members (at least one) stand at their goals.
  bool EnoughAtGoal(float fraction) const;
  /// The members' mean threat score of `instance` less the squad's grudge against it; the
  /// largest float when no member scores.
  float AverageThreat(zyn::Instance* instance) const;
  /// The most members that may attack at once (the difficulty's addition included).
  int32_t AttackerCap() const;
  /// Members granted an attack (or counted, or attacking outside the limits) less than 6 s ago.
  int32_t CountAttackers() const;

  // --- Orbit (SquadOrbit.cpp) ---
  /// Steps the orbit angle one update of a turn and draws a new radius; a turn of no updates
  /// does not move.
  void AdvanceOrbit();
  /// The orbit point around `center` (raised for a flier that can reach it).
  zyn::Vector3 OrbitPoint(const zyn::Vector3& center);
  /// The orbit point pulled in until the first member can stand on it.
  zyn::Vector3 OrbitPointOnMesh(const zyn::Vector3& center);
  /// Turns away from other squads orbiting alongside, keeps within a quarter turn of the
  /// target's front, and advances.
  void UpdateOrbit(zyn::Instance* target);
  /// A four-step flanking repositioning around `targetPoint` (`start`), or (not `start`)
  /// whether the squad should face the target from where it is.
  bool Reposition(const zyn::Vector3& targetPoint, bool start);
  /// Raises `point` by a random height in [lo, hi] when a flying member can reach it.
  bool AnyFlierCanReach(zyn::Vector3* point, float lo, float hi) const;

  // --- Surround ring (SquadSurroundRing.cpp) ---
  /// Sends the members around the target: the ring's slots, kept slots, the cheapest reachable
  /// free ones nearest members first, overflow behind occupied slots, the rest to `point`.
  void Surround(const zyn::Vector3& point);
  /// The area under ring slot `slot` on navigation layer `layer` (cached per slot).
  bfx::AreaHandle SlotArea(int32_t slot, uint32_t layer);

  // --- The runtime record ---
  zyn::Instance* owner;
  zyn::UnitMarkerRef waypointSet;
  uint32_t spawnTag = 0;  ///< compared with a joining NPC's own
  int32_t introId = -1;   ///< given to the members the squad spawns
  zyn::Vector3 storedPoint = {};  ///< a gathering point, while `storedPointValid`
  zyn::Vector3 requestedDestination = {};
  int32_t waypointIndex = -1;
  int32_t waypointMode = 2;  ///< 1: walking the set, stopping at every point
  float speedFactor = 1.0f;  ///< applied to every member's movement speed
  uint32_t nextSpeedVariation = 0;
  float stragglerTimer = 1.0f;
  float emptyLifetime;
  float boostTimer;
  zyn::InstanceHandle boostedMember = {0, 0};
  float memberSpeed;  ///< refreshed whenever a member joins
  float settings20;
  float surroundPhase = 0.0f;
  uint8_t useListSize;
  uint8_t useCycle = 0;
  uint8_t choiceCounter = 0;
  uint8_t lastChoice = 0xFF;
  const SquadUseList* useList = nullptr;
  zyn::UseRecord* useRecord = nullptr;  ///< the single use record the squad was spawned at
  zyn::InstanceHandle assignedInstance = {0, 0};
  int32_t pendingCount = 0;
  SquadPendingSpawn pendingSpawns[kMaxMembers] = {};
  int8_t toSpawn = 0;            ///< members still to spawn
  uint8_t spawnerCursor = 0;     ///< round-robin over the placement's spawners
  const uint8_t* spawnList = nullptr;  ///< the weighted list it spawns from; null: none
  bool spawning = false;         ///< a spawn of this frame is under way
  uint32_t nextMergeCheck = 0;   ///< game ms
  uint32_t nextLeaderCheck = 0;
  int32_t leader = -1;
  int32_t memberCount = 0;
  SquadMember members[kMaxMembers] = {};
  int32_t slotCount = 0;
  SurroundSlot slots[kMaxSlots] = {};
  bool storedPointValid = false;
  bool quietJoins = false;  ///< the squad script hears of no member joining
  zyn::InstanceHandle target = {0, 0};
  zyn::InstanceHandle alertSource = {0, 0};
  float useValues[4] = {};
  float orbitAngle = 0.0f;
  float orbitRadius = 0.0f;
  float surroundAngle = 0.0f;
  float surroundDistance = 0.0f;
  float ringRadiusMin;
  float ringRadiusMax;
  uint32_t attackResetTime = 0;
  uint32_t attackLockUntil = 0;
  uint32_t attackModeUntil = 0;  ///< also the engagement's end
  uint32_t firstActionTime = 0;  ///< no first attack or action before it
  uint32_t orbitHoldUntil = 0;
  uint32_t nextBarkTime = 0;
  uint32_t attackAllowedAt = 0;  ///< hold-off after a hit
  uint32_t moveLockUntil = 0;
  uint32_t targetSeenAt = 0;
  uint32_t alertTime = 0;
  uint32_t lastHitTime = 0;  ///< a member was last hurt
  // The flag bits the squad's surround, orbit and reservations use and those its target,
  // attack permission and hold points use: where one bit has two meanings, each has a field.
  bool orbitDecreasing = false;    ///< the orbit turns toward decreasing angles
  bool flankLeft = false;          ///< flanks on the left: the angle minus a quarter turn
  bool attacksSuspended = false;   ///< by script
  bool targetLocked = false;
  bool holdsMarkerReservation = false;  ///< holds a squad marker: its hold point
  bool reservationActive = false;       ///< arrived at its hold point
  bool sparesPlayers = false;      ///< never attacks player characters (its placement's)
  bool engaged = false;            ///< its attack mode is on
  bool movingIn = false;
  bool alerted = false;            ///< alerted, the squad holds idle: it seeks no hold points
  bool disbanded = false;          ///< its members were released: the squad is breaking up
  bool timedReservationActive = false;
  bool joiningLocked = false;
  bool emptyAndClosed = false;
  bool coverReserved = false;
  bool mixedKinds = false;
  bool sideBit;                    ///< bit 0 of the settings' side byte
  bool engagesOnSight;             ///< the same byte, read as the engage-on-sight switch
  bool maneuvering = false;
  bool wideFormation = false;
  uint8_t attacksThisRound = 0;
  uint8_t attackersThisRound = 0;
  uint8_t gapIndex = 0;
  uint8_t engagementMode = 1;  ///< also the approach mode the squad's movement follows
  uint8_t repositionCount = 0;
  int8_t orbitSteps = 0;
  uint8_t membersLost = 0;
  zyn::Vector3 homePoint;  ///< the destination handed to the members
  zyn::Vector3 lastPoint;
  zyn::Vector3 calmPoint;
  zyn::Vector3 shiftPoint;
  zyn::UnitMarkerRef useReservation;
  int32_t useReservationDynamicId = 0;
  zyn::UnitMarkerRef usableObject;
  uint32_t timedReservationUntil = 0;
  int32_t timedReservationValue = -1;
  zyn::UnitMarkerRef timedReservation;
  DamageTable threat;
  // Movement and hold points.
  bool destinationPending = false;
  bool advanceDue = false;
  float holdTime = 0.0f;          ///< seconds left to stay at the reached hold point
  float holdDuration = 0.0f;      ///< seconds left to keep the hold point at all
  float holdCheckTimer = 0.0f;
  float holdReachedTimer = 0.0f;
  uint32_t lastHoldSwitchAt = 0;  ///< moved to another point because a member was hurt
  zyn::UnitMarkerRef squadCover;  ///< the cover point the squad object reserved
  zyn::InstanceHandle designatedCoverHolder = {0, 0};  ///< the member in that cover point
  // Target tracking and attack permission.
  bool targetProtected = false;      ///< the target is in its protected state
  uint32_t nextSightCheck = 0;       ///< game ms
  uint32_t lastDestinationUpdate = 0;
  uint32_t nextDestinationUpdate = 0;
  uint32_t lastReachCheck = 0;       ///< the members' reach of the target was last checked
  uint32_t lastLossAt = 0;           ///< a member was last defeated
  bfx::AreaHandle layerAreas[kNavLayers];
  // The shared exit point.
  bool exitPointHeld = false;
  NpcExitRef exitPoint;
  int32_t exitSubPoint = -1;
  uint32_t exitPointUntil = 0;  ///< game ms

 private:
  bool IsLiveIndex(int32_t index) const { return MemberNpcAt(index) != nullptr; }
  /// Where the members gather when one joins.
  zyn::Vector3 GatheringPoint() const;
  void InitUseList();
  // Movement (SquadDestinations.cpp, SquadHoldPoints.cpp).
  /// The frame's hold-point step (without a target, as the squad data allows) and its advance
  /// along its route once enough members stand in place.
  void StepMovement(float dt);
  zyn::Vector3 FlankPosition(const zyn::Vector3& point) const;
  /// Gives up squad cover that no longer serves, looks for new cover far from the target, and
  /// sends `goal` to the cover held.
  void KeepSquadCover(zyn::Instance* target, zyn::Vector3* goal);
  zyn::Vector3 CurrentWaypointPosition() const;
  /// Lower is better; the squared distance from the squad object.
  float HoldPointScore(const zyn::SquadMarker& point) const;
  /// The usable registered point nearest `around` within the search radius and farther than the
  /// spacing from the held point (the squad object when none); its dynamic id, 0 for none.
  int32_t FindDynamicPoint(const zyn::Vector3& around, float spacingSquared, NpcComponent* reference) const;
  /// Another squad waiting on `target` alongside this one (within 3000, its engagement state and
  /// `side` bit the same) that lies within an eighth turn of it on that side, seen from the
  /// target.
  bool SquadAlongsideOnSide(zyn::Instance& target, bool Squad::*side) const;
  /// The angle of the flank, a quarter turn off the way from the target to the squad object to
  /// the flank's side (SquadTargeting.cpp).
  float FlankAngleFrom(const zyn::Vector3& targetPoint) const;
  // Readiness to follow the target (SquadReadiness.cpp).
  /// Whether enough members stand in place for the engagement mode to send the squad on; sets
  /// `forced` when the mode's own step asks for an update now.
  bool ReadyToFollow(zyn::Instance& target, bool* forced);
  /// The flank step: a squad flanking alongside on the same side makes this one change sides;
  /// the flank angle is planned anew.
  void ReplanFlank(zyn::Instance& target);
  /// The orbit step once ready: a repositioning goes on or starts when the squad should face the
  /// target from where it stands, else the orbit advances; whether it moved.
  bool SurroundStep(zyn::Instance& target, bool ready);
  /// Active members that are live.
  int32_t CountActiveMembers() const;
  /// Stores the squad's speed factor; a change is handed to every active member but the boosted one.
  void SetSpeedFactor(float factor);
  /// RequestAttack's answer, uncounted.
  bool AttackAllowed(NpcComponent& npc, zyn::Instance* target, float range, bool checkSpread, bool commit,
                     bool skipRange);
  // The squad's moves that its target asks for (SquadTargetMoves.cpp).
  /// Makes the target's `point` the requested destination and sends the members there.
  void MoveTowardTarget(const zyn::Vector3& point);
  /// Sends the members to the destination again.
  void ResendDestination();
  /// Sends the members back to where they gather without a target.
  void ReturnAfterTarget();

  SquadSettings settings_;
  const SquadDataRecord* data_ = nullptr;
  uint16_t dataUnit_ = 0;  ///< the unit of the squad data record's waypoint set
};

/// The squad of a squad object (family 44) through its first user-data record; null for any
/// other instance.
Squad* GetSquadOfInstance(const zyn::Instance* instance);
/// The same, the instance's family asked first (SquadQueries.cpp).
Squad* GetSquadIfSquadInstance(const zyn::Instance* instance);
/// Whether the NPC may take `candidate` as its target as a squad member would: a live hostile
/// (or what offers it a kind-21 interaction), in a squad its target or one it may switch to,
/// and, when the NPC's definition tunes a reach, one it can reach (SquadTargeting.cpp).
bool IsValidSquadMemberTarget(NpcComponent& npc, zyn::Instance& candidate);
