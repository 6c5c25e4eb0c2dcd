#pragma once
// A weapon object's run-time state over its WeaponData: the carry state and holder, the
// loadouts (selected and per hand), the current ammunition slot and the shots loaded, jam and
// heat, the stat and trait factors, and the shown ammunition. Elements of WeaponComponentArray
// (WeaponComponentArray.h); everything runs on the main thread.
//
//   zyn::WeaponComponent* bow = zyn::CreateWeaponComponent(slot, id, data);   // birth: Init
//   bow->TakeIntoHand(&hero, zyn::kNoLoadout);                                // carried, state 2
//   bow->SelectLoadout(1, false);                                             // rope arrows
//   bow->Stow(true);                                                          // state 3
//
// Linked weapons (sections of the weapon's composite parent named by item links) are followed
// along a chain that never visits a weapon twice, so a data cycle ends.

#include <cstdint>
#include <span>

#include "engine/core/events/EventManager.h"
#include "engine/core/hash/NameHash.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/components/weapons/WeaponData.h"

namespace zyn {

class Instance;
class InventoryComponent;
class WeaponChain;
struct AmmunitionData;
struct LaunchTarget;
struct NetFireRecord;
struct TrajectoryPath;
struct WeaponLaunch;
struct ShotHit;
struct WeaponShotParams;
struct WeaponThreatParams;

/// Holder-side messages.
inline constexpr uint32_t kMsgWeaponRelease = 0x293EC205;
inline constexpr uint32_t kMsgWeaponTake = 0x2B0BCDCC;
inline constexpr uint32_t kMsgWeaponVelocity = 0x39819B68;
inline constexpr uint32_t kMsgWeaponBindHolder = 0xE216B993;
inline constexpr uint32_t kMsgWeaponAttachToOwner = 0x15EAA0C4;
inline constexpr uint32_t kMsgWeaponFirstHoldPair = 0x1D00C3DB;
inline constexpr uint32_t kMsgWeaponHolster = 0x5AF0A1CA;
inline constexpr uint32_t kMsgWeaponBowDraw = 0x60BFE4B4;
inline constexpr uint32_t kMsgWeaponFifthPair = 0x76AE14EF;
inline constexpr uint32_t kMsgWeaponThirdDraw = 0x7F3B1405;
inline constexpr uint32_t kMsgWeaponFree = 0x879BE9D7;
inline constexpr uint32_t kMsgWeaponSecondHoldPair = 0xCC0A738F;
inline constexpr uint32_t kMsgWeaponFourthDraw = 0xF69A2D7F;
inline constexpr uint32_t kMsgWeaponDraw = 0xF6ED0D0C;
/// Sent to a newly loaded projectile while the weapon is shown (data: the word 1).
inline constexpr uint32_t kMsgShowAttached = 0x3EC04619;

/// The take message's record: the loadout word at word 3, the holder at word 4.
struct WeaponTakeRequest {
  uint32_t reserved[3];
  int32_t loadoutWord;
  Instance* holder;
};

/// The attach-to-owner message's record: the bone at byte 12.
struct WeaponBoneRequest {
  uint32_t reserved[3];
  uint16_t bone;
};

/// Carry states (32-bit signed). 0 is a weapon that takes no holder-side message.
inline constexpr int32_t kWeaponStateFree = 1;       ///< loose in the world, released or thrown
inline constexpr int32_t kWeaponStateCarried = 2;    ///< in hand
inline constexpr int32_t kWeaponStateHolstered = 3;  ///< put away (stowed)

/// Carry flags (16 bits; the low byte is also the older "flags A" byte).
/// A weapon held aimed, and one that runs its per-frame aim step while so (both set by the
/// holder's aiming; UpdateWeaponComponents steps the weapons with both).
inline constexpr uint16_t kCarryAimed = 0x1;
inline constexpr uint16_t kCarryAimStep = 0x2;
/// The weapon's two impact effect lists: the one played at the weapon on each shot, and the
/// one played where the shot lands (its aim, or its projectile's contact).
inline constexpr uint32_t kWeaponImpactList = 0;
inline constexpr uint32_t kAimImpactList = 1;
inline constexpr uint16_t kCarryLoose = 0x4;           ///< set while free; also locks the ammunition key
inline constexpr uint16_t kCarrySecondHoldPair = 0x8;  ///< use the member's second hold animation pair
inline constexpr uint16_t kCarryFrameFlag = 0x10;      ///< cleared each frame
inline constexpr uint16_t kCarryInfiniteAmmo = 0x20;   ///< infinite ammunition (switched by the inventory)
inline constexpr uint16_t kCarryShowLoadedAmmo = 0x80;
inline constexpr uint16_t kCarryLoadNextProjectile = 0x100;
inline constexpr uint16_t kCarryKeepLoadedProjectile = 0x200;  ///< a dropped loaded projectile is not removed
inline constexpr uint16_t kCarryClearedWhenTaken = 0x400;
inline constexpr uint16_t kCarryDropRequested = 0x800;
inline constexpr uint16_t kCarryUpdated = 0x1000;  ///< updated at least once
/// Flags Init clears.
inline constexpr uint16_t kCarryInitCleared = 0x1 | 0x2 | 0x20 | 0x40 | 0x200 | 0x400 | 0x800 | 0x1000;

/// Bits of the shown-ammunition flags ("flags B").
inline constexpr uint8_t kShownAmmoRefresh = 0x01;
inline constexpr uint8_t kShownAmmoKept = 0x02;
inline constexpr uint8_t kWeaponOverheated = 0x20;

/// The name of ammunition that does not come from the inventory: "Ammo" with an empty name.
inline constexpr NameHash kPlainAmmoName("Ammo", "");

/// An answer of the loadout word accessors for none.
inline constexpr uint16_t kNoLoadoutWord = 0xFFFF;
/// Heat runs 0 to 100; within this of an end counts as the end.
inline constexpr float kWeaponHeatFull = 100.0f;
inline constexpr float kWeaponHeatEpsilon = 0.001f;
/// Heat cools and jams re-arm in steps of this many milliseconds.
inline constexpr uint32_t kWeaponHeatStepMs = 1000;
/// One degree in radians: the initial aim step.
inline constexpr float kWeaponAimStep = 0.017453292f;
/// Model segments of the weapon's two grips.
inline constexpr int32_t kWeaponGripSegments[2] = {100, 101};
/// Shot times reserved at construction.
inline constexpr uint32_t kWeaponShotTimeCapacity = 15;

/// Queries the weapon answers that its own shots read: the value curve now (the shot's spread),
/// the ammunition object id and the section index of the current ammunition.
inline constexpr uint32_t kWeaponQueryValueCurve = 54;
inline constexpr uint32_t kWeaponQueryAmmoObject = 56;
inline constexpr uint32_t kWeaponQueryAmmoSection = 57;

/// The weapon's embedded transform record (its answer to query 66): an offset that
/// kMsgAddOffset moves (a run-time record; its layout is this project's).
struct WeaponTransformRecord {
  Vector3 offset = {};
};

/// A row of a target list: the target, a group and sub-group of its collision primitives (group
/// kTargetMarkupGroup: a markup point keyed by the sub-group; either -1: the target's position)
/// and an offset in the markup point's frame.
struct TargetAimRow {
  InstanceHandle instance = {};
  int32_t group = -1;
  int32_t subGroup = -1;
  Vector3 offset = {};
};
inline constexpr int32_t kTargetMarkupGroup = -2;

/// A frame on an instance at one of its model segments, from which a hit attachment is made
/// (a run-time record).
struct AttachFrame {
  InstanceHandle instance = {};
  int32_t segment = -1;
  Vector3 position = {};
  Quaternion rotation = {0.0f, 0.0f, 0.0f, 1.0f};
};
/// A chosen aim point: of kind kAimCandidateWithTarget it names a target record (the target
/// frame's rotation is not read).
inline constexpr uint32_t kAimCandidateWithTarget = 2;
struct AimCandidate {
  uint32_t kind = 0;
  Vector3 position = {};
  Quaternion rotation = {0.0f, 0.0f, 0.0f, 1.0f};
  AttachFrame target = {};
};
/// Share of the way from a chosen aim point to its target record's position where the
/// candidate's attachment is placed.
inline constexpr float kCandidateAttachShare = 0.6f;

/// A holder animation pair: animation id (0xFFFF none) and its word.
struct WeaponAnimPair {
  uint16_t animation = kNoItemAnimation;
  uint16_t word = 0;
};

class WeaponComponent final : public ISavableComponent {
 public:
  WeaponComponent() = default;

  // ---- set-up, holders and messages ----

  /// Sets the component up from its data for its instance (state 1, hand loadouts -1, heat
  /// 0, loadout 0 selected, "low_ammo" published).
  void Init(const WeaponData* data, Instance* instance);
  /// Lets go of the holder (an NPC holder forgets the weapon) before removal.
  void Deinit();
  /// Stores the holder (null: none) and re-derives the hand loadouts.
  void SetHolder(Instance* holder);
  /// Takes the weapon into the holder's hand (state 2) with a loadout (kNoLoadout: keep);
  /// section weapons named by the loadout's attachment links follow into the same hand.
  void TakeIntoHand(Instance* holder, int32_t loadout);
  /// Lets go of the holder (state 1), with the linked section weapons.
  void ReleaseFromHolder();
  /// Takes the weapon out of its holder's hands: lets go of the holder and detaches the weapon
  /// instance from its parent.
  void Detach();
  /// The take message: binds to the holder, attaches to its bone or counts into its inventory.
  void AttachOnTake(Instance* holder, int32_t loadoutWord);
  /// Released with drop speed limits (below 0: none); the drop follows in the next update.
  void EnterFreeState(float maxLinearSpeed, float maxAngularSpeed);
  /// Hands the weapon to physics at its place (run by the update when a drop was requested).
  void Drop();
  /// The holder-side message handlers; true when the message was consumed (the others go on
  /// to the weapon message handler).
  bool HandleFreeMessage(uint32_t messageId, const void* data);
  bool HandleCarriedMessage(uint32_t messageId, const void* data);
  /// Routes a message by carry state; unconsumed ones go to the weapon message handler.
  void DispatchMessage(uint32_t messageId, const void* data);
  /// Holsters (true) or draws (false): to the linked weapon at attachment 3 when
  /// `linkedOnly`, else to this weapon.
  void SendHolsterMessage(bool holster, bool linkedOnly);
  /// Drawn again from the holster: its "OnWeaponDrawn" script event and transition 40, the
  /// fire times reset, in hand (state 2).
  void Unstow();
  /// The per-frame update: fire times, a requested projectile load or drop, heat.
  void Update();

  // ---- loadouts ----

  /// Makes a loadout index current (clamped into range); false without loadouts or for -1.
  bool SelectLoadoutEntry(int32_t index, bool forced);
  /// Makes the loadout stored for a hand current.
  bool SelectHandLoadout(int32_t hand, bool forced);
  /// The checked entry point: false for an index out of range or (unforced) an unusable one.
  bool SelectLoadout(int32_t index, bool forced);
  /// Stores a hand's loadout and the linked loadouts along the chain of linked weapons.
  void SetHandLoadout(int32_t hand, int32_t index);
  /// Both hands start again from their first usable loadout.
  void ResetHandLoadouts();
  /// For hand 1 and then hand 0: a hand without loadout, or whose loadout (clamped) belongs to
  /// the other hand, searches its next usable one; other stored values stay. Selects nothing
  /// (the inventory's slot lists keep their weapons' hands so).
  void RepairHandLoadouts();
  /// Steps a hand's loadout forward / backward to the next usable one; false when none.
  bool FindNextUsableForHand(int32_t hand, bool thirdCondition);
  bool FindPreviousUsableForHand(int32_t hand, bool thirdCondition);
  /// True when the loadout (index clamped) exists and may be used by the holder.
  bool IsLoadoutUsable(int32_t index, bool needAvailable, bool needThird) const;
  /// The selected loadout, or null.
  const WeaponLoadout* GetSelectedLoadout() const;
  /// The loadout at min(index, count - 1); null for a negative index or without loadouts.
  const WeaponLoadout* GetLoadoutClamped(int32_t index) const;
  /// The loadout's 16-bit words at +2 / +4 (second) and +6; kNoLoadoutWord out of range.
  uint16_t GetLoadoutWord(int32_t index, bool second) const;
  uint16_t GetLoadoutThirdWord(int32_t index) const;
  /// The override value while its loadout is selected, else the data's default value (truncated).
  int32_t GetLoadoutValue() const;
  /// The first loadout whose requirement bytes include every non-zero requested byte; -1.
  int32_t FindLoadoutByRequirements(const uint8_t requested[5]) const;
  /// Resets the four stat multipliers to 1.0, then applies the selected loadout's modifiers.
  void ApplyStatModifiers();
  /// Sets the holder's variables from the item's and the loadout's animation sets.
  void ApplyLoadoutAnimSets();
  /// Applies the trait modifier lists and the loadout's variable modifiers to a player holder.
  void ApplyTraitModifiers();
  /// Puts the weapon away (state 3); resets the hand loadouts unless the loadout keeps them.
  void Stow(bool applyAnimSets);
  /// The item link of the loadout for an ammunition kind, or null.
  const WeaponAmmoSlot* FindAmmoLink(const WeaponLoadout* loadout, int32_t ammoKind) const;
  /// The section weapon instance (out) and loadout index the loadout's link for the kind
  /// names; -1 and null when there is none.
  int32_t FindLinkedWeapon(Instance** out, const WeaponLoadout* loadout, int32_t ammoKind) const;
  /// The section instance the selected loadout's enabled link for the kind names (the loaded
  /// ammunition instance of a weapon that fires through it), or null.
  Instance* GetLinkedWeaponInstance(int32_t ammoKind) const;

  // ---- ammunition ----

  /// Searches the selected loadout's slots for a key, following shared slots into section
  /// weapons when asked; a weapon already searched on this chain is not searched again.
  bool FindAmmoSlot(int32_t key, const WeaponAmmoSlot** out, bool followShared);
  /// Selects the ammunition of a key (a forced call also when locked).
  void SelectAmmoKey(int32_t key, bool force);
  /// Sets the current ammunition kind (the slot of that key).
  void SetAmmunitionKind(int32_t kind, bool force) { SelectAmmoKey(kind, force); }
  /// Selects the ammunition type again for the selected loadout (not forced): the current
  /// ammunition's key while the loadout has a slot for it, else the loadout's first slot.
  void RefreshAmmoType();
  /// The loadout's ammunition kind: its override when present, else the data's default.
  int32_t GetLoadoutAmmoKind(const WeaponLoadout* loadout) const;
  /// The data's magazine capacity plus the capacity bonus.
  int32_t GetCapacity() const;
  /// Refills the loaded shots (full: all missing at once); see the ammunition counts.
  void Reload(bool full);

  // ---- jam and heat ----

  /// True when this shot jams (jamming enabled, the interval passed, the roll above the threshold).
  bool CheckJam();
  /// Clamps to [0, 100]; full heat sets the overheated flag.
  void SetHeat(float value);
  /// One cool-down step when due.
  void UpdateHeat();
  /// Heat enabled, overheated and not locked.
  bool IsOverheatBlocking() const;

  /// The holder instance, or null when the handle no longer resolves (the first handle; also
  /// known as ResolveOwnerInstance).
  Instance* GetHolder() const;
  /// The holder before the last drop (the second handle; also known as GetSecondInstance).
  Instance* GetPreviousHolder() const;
  /// The loaded projectile (the third handle; also known as GetOwnerInstance).
  Instance* GetLoadedProjectile() const;
  /// Proxy mode (the top bit of `modeFlags`): the weapon stands in for another, whose shots
  /// and ammunition count; StandInFor(null) makes it a weapon of its own again.
  static constexpr uint8_t kProxyMode = 0x80;
  void StandInFor(const Instance* weapon);
  bool IsProxy() const { return (modeFlags & kProxyMode) != 0; }
  /// The weapon a stand-in stands for, or null (also when that one is gone).
  WeaponComponent* ProxiedWeapon() const;
  /// The item definition of the weapon instance's inventory member, or null.
  const ItemDefinition* GetItemDefinition() const;
  /// The hold animation pair the carry flags choose from the item definition.
  WeaponAnimPair GetHoldAnimPair() const;

  // ---- fields, in the order of the record ----
  const WeaponData* data = nullptr;
  Instance* instance = nullptr;
  int32_t carryState = 0;
  WeaponAnimPair holdPair;
  int32_t gripSegments[2] = {-1, -1};
  InstanceHandle holder = {0, 0};
  InstanceHandle previousHolder = {0, 0};
  InstanceHandle loadedProjectile = {0, 0};
  InstanceHandle projectileTarget = {0, 0};
  InstanceHandle shownAmmo = {0, 0};
  Instance* lastSharedUser = nullptr;
  uint32_t lastAnimationWord = 0;
  int32_t clipSize = 0;     ///< rounds a full clip holds
  int32_t loadedShots = 0;  ///< shots in the clip
  bool unlimited = false;
  int32_t reloadValue = 0;  ///< secondary shots, refilled to data +28 x the multiplier
  uint32_t refillInterval = 0;
  uint32_t refillTime = 0;
  uint16_t carryFlags = 0;
  uint8_t shownFlags = 0;
  uint8_t modeFlags = 0;
  InstanceHandle proxiedWeapon = {0, 0};  ///< the weapon a stand-in stands for
  float statMultipliers[4] = {1.0f, 1.0f, 1.0f, 1.0f};  ///< the loadout factors
  float traitFactors[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  uint32_t limits[2] = {0, 0};  ///< copies of data +112 and +124
  float bloomScale = 1.0f;
  int32_t multiplier = 1;   ///< shot multiplier (reload factor)
  int32_t extraClip = 0;    ///< capacity bonus
  int32_t overrideValue = -1;
  int32_t overrideLoadout = 0;
  bool hitTestTrait = false;      ///< a held trait lets the target decide which parts a shot hits
  uint32_t traitTimeMs = 0;       ///< the time a held trait sets, with its word
  uint32_t traitTimeWord = 0;
  bool stickyTrait = false;       ///< a held trait switched the sticky-bomb mode on
  uint32_t stickyTraitWord = 0;   ///< cleared when it does
  bool heatLock = false;
  float dropSpeedLimits[2] = {-1.0f, -1.0f};
  uint32_t drawTime = 0;
  uint32_t drawCounter = 0;
  uint32_t eventTimes[2] = {0, 0};
  uint32_t nextJamCheck = 0;
  uint32_t lastFireTime = 0;
  uint32_t nextCoolDown = 0;
  float heat = 0.0f;
  const WeaponAmmoSlot* currentSlot = nullptr;
  uint32_t ammoObject = 0;
  int32_t ammoKey = 0;
  uint8_t slotShared = 0;
  uint32_t previousAmmoObject = 0;
  int16_t selectedLoadout = 0;
  int16_t handLoadouts[2] = {kNoLoadout, kNoLoadout};
  uint32_t selectionTime = 0;
  int32_t pendingSpawns = 0;
  float recoil[4] = {};
  uint32_t pressCounter = 0;  ///< presses of the fire control the holder's state counts
  float aimStep[2] = {kWeaponAimStep, kWeaponAimStep};
  uint32_t shotTimes[kWeaponShotTimeCapacity] = {};  ///< expiry times of recent shots (ms)
  uint32_t shotTimeCount = 0;
  bool singleReload = false;  ///< a partial reload adds one shot at a time
  bool announce = true;       ///< a selection sends its loadout event (off while taking silently)
  // The shot state.
  InstanceHandle lockOnTarget = {0, 0};
  InstanceHandle lastSpawnedProjectile = {0, 0};
  const WeaponLoadout* entryUsed = nullptr;  ///< the loadout of the last launch
  uint32_t lastFireRequestTime = 0;
  uint32_t shotCounter = 0;       ///< shots resolved (impact effects every n-th)
  uint32_t lastSpreadTime = 0;
  uint32_t burstStart = 0;        ///< 0: no burst
  float spreadOffsets[2] = {};    ///< yaw, pitch (radians)
  float spreadSteps[2] = {};      ///< their drift a shot within a burst
  Vector3 markerPoint = {};       ///< the weapon's world marker (where its last strike landed)
  float previewScroll = 0.0f;     ///< the trajectory preview's pattern phase, in [0, 1)
  WeaponTransformRecord transform;
  /// Set by a player's first hitscan shot whose aim test met something; a projectile's
  /// predicted hit then casts the narrow mask.
  uint8_t aimedAtSomething = 0;
  const WeaponThreatParams* pendingThreat = nullptr;
  const WeaponThreatParams* pendingSecondThreat = nullptr;
  // What the holder's animation keeps on a bow: whether the loaded arrow sits in her hand
  // rather than on the nock, the two aim values cleared when the arrow leaves for a paired
  // enemy, and the model segment the arrow goes back to.
  static constexpr uint8_t kArrowInHand = 0x02;
  uint8_t handFlags = 0;
  float aimValues[2] = {};
  int16_t nockSegment = 0;

  /// Drops expired fire times (keeping the order).
  void ExpireFireTimes();
  /// Clears the fire-time list, then one entry of now - fire interval.
  void ResetFireTimes();
  /// Puts the weapon back to its idle state once its user lets go of it: fire times reset, no
  /// burst or drift under way, and the selected loadout's ammunition slot read again.
  void ResetState();
  /// The section weapon the selected loadout's item link `link` names (active and linking), or
  /// null; link 3 is a mounted weapon's secondary weapon.
  WeaponComponent* AttachedWeapon(uint32_t link) const;
  /// Takes a spawned ammunition instance as the loaded projectile (on the weapon), or places
  /// and relaunches it for a spawn that was pending.
  void LoadProjectile(Instance* projectile);
  /// Queues the loaded projectile for removal (unless kept) and clears its handle.
  void DropLoadedProjectile();

  // ---- completed by the animation and projectile-loading code (WeaponLaterParts.cpp) ----
  /// Plays an animation pair on the weapon.
  void ApplyAnimSet(const WeaponAnimPair& pair);
  /// Loads the next projectile of the current ammunition.
  void LoadNextProjectile();

  // ---- aiming and launch (WeaponAim.cpp) ----

  /// Spread angle in whole degrees from the recent shots (the bloom curve over the fire times).
  uint32_t GetBloomAngle() const;
  /// Once the fire interval has passed since the last shot, the burst's drift ends: the next
  /// shot rolls a fresh spread.
  void ResetSpread();
  /// The target turned by the spread: a fresh roll, or (within a burst) the last offsets moved
  /// by their steps; the distance to the target stays. The target itself for an angle of 0 or
  /// a target at the origin.
  Vector3 ApplySpread(const Vector3& origin, const Vector3& target, float angleDegrees);
  /// The aim point assisted onto the holder's aim target and led by the target's velocity
  /// (only while the request's launch speed is above 0); the aim point itself when the holder is
  /// not a player mastered here or nothing is found.
  Vector3 PickAimTarget(const Vector3& origin, const Vector3& aim, const WeaponShotParams& request, float leadFactor);
  /// Aims the shot at a row of a target list (see TargetAimRow): the markup point plus the
  /// row's offset turned by its frame, else the centre of the first primitive of the current
  /// collision model with the group and sub-group placed by its segment, else the target's
  /// position; the shot's aim point is then set. Nothing for a row out of range or a target
  /// that no longer resolves.
  static void GetTargetAimPoint(WeaponShotParams& shot, std::span<const TargetAimRow> targets, uint32_t row);
  /// Makes the hit's frame an attachment point (a run-time marker) on the struck instance at
  /// the struck segment; the shot's target becomes that instance and its attachment id the
  /// point's id. False (the shot unchanged) without a live instance or when no point was made.
  static bool AttachHitFromContact(const AttachFrame& hit, WeaponShotParams& shot);
  /// For a chosen aim point of kind kAimCandidateWithTarget: an attachment point with the
  /// point's rotation, kCandidateAttachShare of the way from the point to its target record's
  /// position, on the record's instance at its segment; the shot takes the target and the id,
  /// and its candidate flag is cleared. False (the shot unchanged) otherwise.
  static bool AttachHitFromCandidate(const AimCandidate& point, WeaponShotParams& shot);
  /// Where shots start: the shown ammunition's position, else the weapon's own.
  Vector3 GetMuzzleTransform() const;
  /// Where its aim starts: the weapon knows no aim origin of its own, so where its shots start.
  Vector3 GetAimOrigin() const { return GetMuzzleTransform(); }
  /// Completes a request from the data: threat records, launch mode and its parameters.
  void PrepareShot(WeaponShotParams& request, const Vector3& origin);
  /// The launch velocity of a projectile for the request from `start` (modes straight and along
  /// the shooter's facing; the arc and ballistic modes fall back to straight). It needs no
  /// weapon: thrown gear launches through it too.
  static Vector3 ComputeLaunchVelocity(const WeaponShotParams& request, const Vector3& start, float speed);
  /// The value curve at x: the selected loadout's, else the weapon data's (+388); mode 1: the
  /// seconds since the weapon was drawn, mode 2: x, other modes its constant.
  float EvaluateCurve(float x) const;
  /// A launch's speed over the aimed distance: the value curve at the distance (mode 2), at the
  /// seconds since the weapon was drawn (mode 1) or its constant, truncated to a whole number.
  int32_t GetRangeFactor(float distance) const;
  /// Sends "threatenNpc" from a threat record (nothing for null) and forgets the pending one.
  void SendThreat(const WeaponThreatParams* record, const Vector3& position, float value);
  /// The vertical recoil kick of a shot: the pitch curve at the shot number times the second
  /// loadout factor and its trait factor.
  float GetRecoilValue(uint32_t shot) const;
  /// A horizontal recoil kick: the curve of the second yaw block when `secondBlock`, else of the
  /// block the data names, at the shot number, with a sign drawn from zyn::Random against the
  /// block's percentage, times the third loadout factor and its trait factor.
  float SampleRecoil(uint32_t shot, bool secondBlock) const;

  // ---- launch and trajectory preview (WeaponLaunch.cpp) ----

  /// Fills a launch toward the target from the muzzle and solves its trajectory; false (the
  /// launch holds its start only) without a holder, for an NPC holder without its NPC
  /// component, or without an aim point.
  bool FillLaunch(WeaponLaunch& launch, const LaunchTarget& target);
  /// Draws the path as the ammunition's preview: dashes over its steps up to where it lands,
  /// coloured from the near to the far colour and scrolled by game time. Nothing for
  /// ammunition other than projectiles or without preview segments. The segments drawn.
  uint32_t DrawTrajectoryPreview(const TrajectoryPath& path, const AmmunitionData& ammo);
  /// The preview of a launch toward the target (not for NPC holders), with the ammunition's
  /// fade or kDefaultPreviewFade. The segments drawn.
  uint32_t DrawAimTrajectory(const LaunchTarget& target);
  /// The per-frame aim step: the aim preview toward the request's target, without a request
  /// toward the holder's aim point; nothing without an ammunition object. The segments drawn.
  uint32_t FrameStep(const WeaponShotParams* request);

  // ---- firing (WeaponFire.cpp, WeaponShots.cpp) ----

  /// Runs one shot from the origin: heat, ammunition, depletion events, statistics, thrown
  /// weapons, the hitscan / pellet / projectile shots, fire times, events and replication.
  /// Replays the record's hits when given one. The spawned projectile, or null.
  Instance* Fire(const Vector3& origin, uint32_t seed, WeaponShotParams& request, NetFireRecord* record);
  /// The player's fire path: clip or unlimited ammunition, jam and heat, a new seed.
  Instance* UseRequest(WeaponShotParams& request);
  /// Completes a request from the weapon and fires with a new seed.
  Instance* FireFromRequest(WeaponShotParams& request, NetFireRecord* record);
  /// Fires at a point (a script's or action graph's shot).
  Instance* FireAtPoint(const Vector3& aim, float value);
  /// Fires the request as the caller filled it (shooter, values, aim), from the muzzle with
  /// a new seed (the fire node's shot).
  Instance* FireFilledRequest(WeaponShotParams& request);
  /// Replays a shot of another station at the record's target.
  Instance* FireAtTargetFromNetwork(NetFireRecord& record);
  /// An NPC holder's shot.
  Instance* NpcFire(const Vector3& aim, Instance* target, uint32_t seed, float value);
  /// Launches the loaded or a newly spawned ammunition object; null when none launched here.
  Instance* SpawnProjectile(WeaponShotParams& request, uint32_t objectId, int32_t sectionIndex, float speed);
  /// Resolves one traced shot (variant A: pass-through materials traced again, damage from the
  /// ammunition scaled); the struck instance, or null.
  Instance* TraceShot(WeaponShotParams& request, const Vector3& origin, const Vector3& aim, float damageScale,
                      ShotHit* hit);
  /// Resolves a hitscan ray (variant B: extended to the ammunition's range, damage scaled by
  /// the curve over the hit distance, the strike messages).
  Instance* TraceHitscan(WeaponShotParams& request, const Vector3& origin, const Vector3& aim, float damageScale,
                         ShotHit* hit);
  /// Where a projectile shot from the origin towards the aim would strike first (the wide ray,
  /// or the narrow one while aimedAtSomething is set; the shooter ignored): fills `hit` and
  /// answers the struck instance, or null.
  Instance* PredictProjectileHit(const WeaponShotParams& request, const Vector3& origin, const Vector3& aim,
                                 ShotHit* hit) const;
  /// One of the weapon's impact effect lists (kWeaponImpactList at the weapon, kAimImpactList
  /// at a shot's aim or a projectile's contact) at a point.
  void PlayImpactEffect(uint32_t list, const Vector3& point);
  /// The landing noise of a shot or projectile for the battle conductor.
  void EmitProjectileNoise(const Vector3& point, Instance* struck, Instance* projectile, bool checkEquipped);
  /// Offline shots: the aim target's game flags may celebrate the projectile.
  bool StartProjectileCelebration(Instance* target, WeaponShotParams& request, Instance& projectile);
  /// The ammunition object's shot record while it is loaded, else null.
  const AmmunitionData* GetAmmoObjectData() const;

  // ---- reloading (WeaponReload.cpp) ----

  /// Whether the clip can take more shots from the inventory (along the linked weapons of the
  /// ammunition link).
  bool CanReload(const InventoryComponent& inventory);
  /// Sets the inventory's counts of the selected loadout's ammunition from its inventory data.
  void FillFromInventory(InventoryComponent& inventory);
  /// On the host (no holder, or the holder's net master) a weapon with shots loaded asks its
  /// next update to load the next projectile.
  void ReloadOnHost();
  /// On the holder's net master: refills the clip (unlimited or clip-only ammunition to the
  /// data's count, inventory ammunition to min(count held, data count); both within the
  /// capacity).
  void TopUpClip();

  // ---- messages and queries (WeaponMessages.cpp) ----

  /// The weapon's answer to an instance query (0 for numbers it does not answer).
  uintptr_t Query(uint32_t queryId);

  // ---- the replicated weapon, the shown ammunition, the loadout slots' display, the
  // ---- weapon animations and the read-only queries ----

  /// Host only: creates and publishes the replicated weapon with the selected loadout and
  /// ammunition key; an id without its serial part is recorded as an error and stores 0.
  void CreateNetObject() override;
  /// Applies an ammunition key received through the replicated weapon; nothing while this
  /// station masters the holder (its own choice wins) or without loadouts.
  void ApplyNetAmmoKey(int32_t key);

  /// Removes the shown-ammunition instance (unless it is kept) and clears its handle.
  void RemoveShownAmmo();
  /// Marks the shown ammunition for a refresh when the weapon shows its loaded ammunition.
  void RequestShownAmmoRefresh();
  /// Shows the loaded ammunition (the shown instance refreshed by the next update) or hides it
  /// (the shown instance removed unless kept).
  void SetLoadedAmmoShown(bool shown);
  /// The loadout slots are the hand loadouts: stores the slot's loadout and follows the
  /// shared inventory slots of the current key along the linked weapons.
  void SetSlotLoadout(int32_t slot, int32_t index) { SetHandLoadout(slot, index); }
  /// On the last weapon of the slot's chain: the capacity with infinite ammunition or a slot
  /// of mode 1, else the loaded shots.
  int32_t GetSlotDisplayCount(int32_t slot) const;
  /// On the last weapon of the slot's chain: the holder's stock of its current ammunition (the
  /// inventory count of its key; the capacity for ammunition that does not run out; 0 without
  /// a loadout there or for ammunition outside the inventory).
  int32_t GetSlotStock(int32_t slot) const;
  /// On the last weapon of the slot's chain: the current key's inventory name when its link
  /// uses the inventory, else the name of "Ammo".
  uint32_t GetSlotAmmoName(int32_t slot) const;
  /// The selected loadout's icon / reticule name without its table prefix; null without a
  /// loadout or for a value outside the table.
  const char* GetAmmoIconName() const;
  const char* GetReticuleName() const;
  /// The localized name of the selected loadout, read on the last weapon of its chain of
  /// shared inventory slots; null when that loadout names none.
  const char* GetLoadoutDisplayName() const;
  /// Starts a new refill period of the secondary counter; false when the refill gives
  /// nothing or (unforced) the counter is full or empty.
  bool RefillSecondary(bool force);

  /// Plays an item-definition animation entry looped on channel 0 of the weapon and keeps its
  /// word; nothing without the layered player or for an entry without animation.
  void PlayWeaponAnimation(uint32_t entry);
  /// Plays an event entry (2, 3, 6 to 9) and resets the timing fields it owns.
  void PlayEventAnimation(uint32_t entry);
  /// The base animation entry (0, or 1 with kCarrySecondHoldPair); false without a definition.
  bool GetBaseAnimation(ItemAnimationEntry* out) const;
  /// A reload ended: object transition 40, the entry-3 event, state 2.
  void NotifyReloadFinished();
  /// Object transition 41 when a slot of the selected loadout carries the inventory name.
  void NotifyAmmoName(uint32_t inventoryName);
  /// Sends the bow-draw message to the weapon instance.
  void SendBowDrawAnim();

  /// The selected loadout's ammunition type (type byte 255 is type 0) / its byte +9; null / 0.
  const WeaponAmmoType* GetAmmoType() const;
  uint8_t GetAmmoTypeByte() const;
  /// 1 with infinite ammunition, without data, a valid loadout or slots; else the found slot's
  /// mode, 0 when the key has no slot.
  int32_t GetAmmoSlotMode(int32_t key);
  /// True when the current ammunition comes from the inventory (see the ammunition slots).
  bool UsesInventoryAmmo();
  /// The key's inventory name when the weapon and the slot use the inventory, else "Ammo".
  uint32_t GetAmmoName(int32_t key);
  uint32_t GetOwnAmmoName() { return GetAmmoName(ammoKey); }
  /// The key's own slot (shared slots not followed) exists and does not use the inventory.
  bool IsKeyWithoutInventory(int32_t key);
  /// The key's own slot exists, is shared and uses the inventory.
  bool IsKeySharedInventory(int32_t key);
  /// The section instance a shared inventory slot of the key names (null otherwise) / its weapon.
  Instance* GetAmmoSlotSectionInstance(int32_t key);
  WeaponComponent* GetAmmoSlotSectionWeapon(int32_t key);
  /// The first slot of the loadout that uses the inventory, has the key and is shared: its
  /// section instance in `out` and its section loadout; -1 and null when none.
  int32_t FindSharedSlotSection(Instance** out, int32_t loadout, int32_t key) const;
  /// The current ammunition object when it comes from the inventory, else 0.
  uint32_t GetCurrentInventoryAmmoObject();
  /// The holder's inventory count of the key when its slot uses the inventory, else 0.
  int32_t GetSlotAmmoCount(int32_t key);
  /// The loadout (index clamped) has a slot with the key at link `selector`.
  bool IsSlotAmmoKey(int32_t loadout, int32_t selector, int32_t key) const;
  /// The inventory count of the key of link `selector` of the loadout is not 0.
  bool SlotHasInventoryAmmo(int32_t loadout, int32_t selector);
  /// Over the loadouts whose two traits the holder has: a slot with the key (shared
  /// inventory slots followed into their section weapons when asked).
  bool HasAmmoKeyForTraits(int32_t key, bool followSections);
  /// Rounds link `selector` of the loadout gives: the section weapon's loaded shots, the
  /// capacity for a link outside the inventory, else the inventory count of its key.
  int32_t GetSlotCount(int32_t loadout, int32_t selector);
  /// The selected loadout's slot count; 0 without data or a valid selection.
  uint32_t GetSelectedSlotCount() const;
  /// True when the ammunition object is set and its loaded object data carries flag bit 26.
  bool IsAmmoObjectFlagged() const;
  /// 1 with infinite ammunition, else the slot's mode (0 without a slot).
  int32_t GetSlotRecordCount(const WeaponAmmoSlot* slot) const;
  /// The loaded shots the current ammunition allows (master of the holder only).
  void RefreshAmmoCount();
  /// The inventory the weapon counts into, or null.
  InventoryComponent* GetInventory() const;
  /// The item definition's values at +250, +248 and +252; 0 without a definition.
  int16_t GetAnimSetIndex() const;
  int16_t GetItemValueA() const;
  int16_t GetItemValueB() const;

  /// Hand-entry flag: the weapon fires the ammunition of the weapon linked for its current
  /// ammunition kind, and a linked-only holster goes to the weapon its hand's loadout links.
  uint32_t ammoLinkFlag = 0;

 private:
  /// The path of a launch toward the target: the muzzle, the aim direction times the range
  /// factor over the distance, the ammunition's fall and the speed limit; false without a
  /// holder, for an NPC holder (a launch: one without its NPC component) or without an aim.
  bool AimLaunch(const LaunchTarget& target, bool forPreview, TrajectoryPath& path) const;
  /// Infinite ammunition or a current slot of mode 1: counts answer the capacity.
  bool CountsAsFull() const;
  /// The secondary shots a refill gives: data +28 x the multiplier.
  int32_t FullReloadValue() const;
  /// The last weapon of a loadout slot's chain along shared inventory slots of the current
  /// key, with the loadout index reached on it (a slot outside 0/1 starts at the selected one).
  const WeaponComponent* SlotChainEnd(int32_t slot, int32_t* loadout) const;
  /// Infinite ammunition: the data's or the one the inventory switches on.
  bool HasInfiniteAmmo() const { return unlimited || (carryFlags & kCarryInfiniteAmmo) != 0; }
  void SelectAmmoKeyAlong(int32_t key, bool force, WeaponChain& chain);
  bool FindAmmoSlotAlong(int32_t key, const WeaponAmmoSlot** out, bool followShared, WeaponChain& chain);
  bool SelectLoadoutEntryAlong(int32_t index, bool forced, WeaponChain& chain);
  void TakeIntoHandAlong(Instance* holder, int32_t loadout, WeaponChain& chain);
  void ReleaseFromHolderAlong(WeaponChain& chain);
  bool StepUsableForHand(int32_t hand, bool thirdCondition, int32_t direction);
  void EnterState(int32_t state);
  void ApplyHoldPair();
  void ApplyHoldPairIfChanged();
  void ApplyDrawPair(uint32_t entry);
  void NotifyHolderOfSelection();
};

/// The instance's weapon component, or null.
WeaponComponent* FindWeaponComponent(const Instance* instance);

/// The instance's weapon, else that of the first section of its own composite that has one.
WeaponComponent* FindWeaponComponentInTree(const Instance* instance);

/// The damage scale of the instance's weapon times its trait factor for the current key;
/// 1.0 without a weapon.
float GetWeaponDamageFactor(const Instance* instance);

/// Dispatches a message to the instance's weapon (nothing without one).
void SendWeaponMessage(uint32_t slotIndex, uint32_t uniqueId, uint32_t messageId, const void* data);

}  // namespace zyn
