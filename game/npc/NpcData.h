#pragma once
// An NPC's definition as the object data holds it (the "NpcComponent" definition), and the
// placement record of kind 1046 that overrides parts of it for one placed NPC. Both are read in
// place: this header names every offset the NPC code reads, pointer words are Ptr32, and
// CheckNpcData / CheckNpcPlacementOverride hold each count and pointer against the section
// before a component is made from them (a refused record makes no component).
//
//   const char* why = nullptr;
//   if (!CheckNpcData(data, section, size, &why)) Log("... refused: %s", why);
//
// Words between the named ones belong to NPC steps not built yet and are not read. The tail
// from 0xDA4 on is this game's own choice (listed in the packer's register of chosen layouts).

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/math/Curves.h"
#include "engine/core/variables/VariableRecords.h"
#include "game/npc/NpcAttackBlocks.h"
#include "game/npc/threat/ThreatStateDef.h"

namespace zyn {
struct StateControlDefinition;
}
struct GoapSettings;

/// Name of the NPC definition's component (its key is ComponentKey of it).
inline constexpr const char* kNpcDataName = "NpcComponent";
/// Kind word of the placement record that overrides an NPC's definition.
inline constexpr uint32_t kNpcPlacementOverrideKind = 1046;

/// One sense shape, a vision cone: a point is inside when it lies within `range` of the eye
/// (horizontally for a slab), within half the field of view either side of its forward
/// direction, and between the lower and upper limits (angles; for a slab a height band of
/// tan(limit) times the range).
struct NpcSenseShape {
  float range;
  float fieldOfView;  ///< degrees, the full horizontal angle
  float upperAngle;   ///< degrees
  float lowerAngle;   ///< degrees
  uint8_t slab;
  uint8_t noSightNeeded;  ///< a point inside counts as sensed without a sight line
  uint8_t reserved[2];
};
static_assert(sizeof(NpcSenseShape) == 20);
static_assert(offsetof(NpcSenseShape, slab) == 16);
static_assert(offsetof(NpcSenseShape, noSightNeeded) == 17);

/// A list of sense shapes.
struct NpcSenseShapeList {
  uint32_t word;
  uint32_t count;
  zyn::Ptr32<const NpcSenseShape> shapes;
};
static_assert(sizeof(NpcSenseShapeList) == 12);

/// One of an NPC's variation groups: the id taken by draw 0, and the ids of draws 1 to count.
struct NpcVariationGroup {
  uint32_t defaultId;  ///< the low 16 bits are the id
  zyn::Ptr32<const uint16_t> ids;
  uint32_t count;
};
static_assert(sizeof(NpcVariationGroup) == 12);

/// One armour piece an NPC wears: its piece id on the health component and its kind.
struct NpcArmourPiece {
  int32_t pieceId;
  int32_t kind;
};
static_assert(sizeof(NpcArmourPiece) == 8);

/// The danger zones an NPC leaves behind (a stored layout, at 0xBBC): one where it stands and one
/// at the point it names, for the whole seconds given; the planner set-up's first word is its
/// kind, which the second zone's copy sets to kSecondZoneKind.
struct NpcDangerBlock {
  static constexpr uint8_t kLeavesZones = 0x1;  ///< of `flags`
  static constexpr int32_t kSecondZoneKind = 2;
  uint8_t flags;
  uint8_t unused[3];
  float radius;
  int32_t seconds;
  ThreatObstacleDescription obstacle;
};

/// When an NPC dodges a player who aims at it (a stored layout, at 0x498).
struct NpcAimEvadeTuning {
  static constexpr uint32_t kNotOnceShieldDestroyed = 0x1;
  static constexpr uint32_t kNotWhileAttacking = 0x2;
  static constexpr uint32_t kNotAtLowWaypoint = 0x4;
  static constexpr uint32_t kNotWhileArmoured = 0x8;
  /// `hitPrimitive` that accepts an aim at any primitive.
  static constexpr int32_t kAnyHitPrimitive = -1;
  uint32_t options;
  float angle;        ///< degrees: the player stands within this of the NPC's facing
  float maxDistance;  ///< the player is nearer than this ...
  float minDistance;  ///< ... and at least this far
  float reactMin, reactMax;  ///< seconds before the dodge
  float graceSeconds;        ///< an aim lost this long is still the same aim
  float cooldownMin, cooldownMax;  ///< seconds from the first sighting to the next
  int32_t hitPrimitive;      ///< the primitive the player must aim at, or kAnyHitPrimitive
  float room;                ///< how far the navigation must stay clear aside for the dodge
  zyn::Ptr32<const NpcArmourPiece> armour;  ///< no dodge while a piece of it is intact
  uint32_t armourCount;      ///< 0: the armour rule is off
};
static_assert(sizeof(NpcAimEvadeTuning) == 0x34 && offsetof(NpcAimEvadeTuning, room) == 0x28);

/// The muzzle offsets of one weapon attachment: the attachment's name and two ids, and its
/// offset vectors (16 bytes each: x, y, z and an unread word).
struct NpcMuzzleTable {
  zyn::Ptr32<const char> attachmentName;
  uint32_t ids[2];
  uint32_t offsetCount;
  zyn::Ptr32<const float> offsets;
};
static_assert(sizeof(NpcMuzzleTable) == 20);
/// Floats of one muzzle offset.
inline constexpr uint32_t kMuzzleOffsetFloats = 4;

/// An appearance variant: two masks, twelve colour bytes and a voice id.
struct NpcVariant {
  int32_t mask0;
  int32_t mask1;
  uint8_t colours[12];
  uint16_t voiceId;
  uint8_t unused[2];
};
static_assert(sizeof(NpcVariant) == 24);

/// A movement tuning record: the mover settings an NPC starts from (normal, combat, crouch).
/// Masks are 16 truth-value bytes each, byte i giving bit i.
struct NpcMovementTuning {
  static constexpr uint32_t kMaskBytes = 16;
  static constexpr uint32_t kOptionBits = 0x7FE;     ///< bits 1 to 10 of `flags`: the mover's options
  static constexpr uint32_t kExtraMasksAsBytes = 0x2000;  ///< bit 13: the extra masks are truth bytes
  float speeds[2];            ///< walk and run
  float turnRate;             ///< degrees per second
  float style[4];             ///< acceleration, deceleration, stopping distance, turn acceleration
  float radius;
  float pathSharingPenalty;
  uint32_t flags;
  uint32_t extraMaskWords[2];  ///< the extra masks as plain words (bit 13 clear)
  uint8_t blockMask[kMaskBytes];
  uint8_t altBlockMask[kMaskBytes];
  uint8_t linkMask[kMaskBytes];
  uint8_t altLinkMask[kMaskBytes];
  uint8_t allowedFlags[kMaskBytes];
  uint8_t extraMaskBytes[2][kMaskBytes];  ///< the extra masks as truth bytes (bit 13 set)
};
static_assert(sizeof(NpcMovementTuning) == 160);
static_assert(offsetof(NpcMovementTuning, flags) == 36);
static_assert(offsetof(NpcMovementTuning, blockMask) == 48);
static_assert(offsetof(NpcMovementTuning, allowedFlags) == 112);
static_assert(offsetof(NpcMovementTuning, extraMaskBytes) == 128);

/// Whether and for how long an NPC may be incapacitated: the allow flag (bit 0), the base
/// seconds and their easy and hard additions.
struct NpcIncapacitationSettings {
  static constexpr uint32_t kAllowed = 0x1;
  uint32_t flags;
  float baseSeconds;
  float easySeconds;
  float hardSeconds;
};
static_assert(sizeof(NpcIncapacitationSettings) == 16);

/// One of the ten squad bark entries: its first word is the voice-table entry the speaking
/// member plays for the bark's kind (-1: none); the other words are not read.
struct NpcSquadBark {
  static constexpr int32_t kNone = -1;
  int32_t voiceEntry;
  uint8_t unread[12];
};
static_assert(sizeof(NpcSquadBark) == 16);

/// The flight tuning a flying NPC hands to its flight settings: 15 words.
struct NpcFlightTuning {
  static constexpr uint32_t kValues = 15;
  uint32_t values[kValues];
};
static_assert(sizeof(NpcFlightTuning) == 60);

/// A free flyer's flight-mover tuning (definition offset 0x240): distances in world units,
/// speeds per second, angles in degrees; a value of 0 or below (a zero filter) keeps the
/// mover's default. The project's own layout of the record the definition keeps there.
struct NpcFlyerTuning {
  float maximumSpeed;
  float accelerationTime;  ///< seconds from rest to the maximum speed
  float minimumTurnRadius;
  float turnAcceleration;  ///< degrees per second squared
  float rollRate;          ///< degrees per second
  float arrivalRadius;
  float bodyRadius;
  uint32_t volumeFilter;   ///< the flight volumes it may enter; 0: every one
  uint32_t flags;          ///< zyn::NavFlyerSettings' flags (bit 0 hover, bit 1 no roll levelling)
  float hoverSpeedFraction;
  float hoverRadius;
  uint8_t reserved[0x14];
};
static_assert(sizeof(NpcFlyerTuning) == 0x40 && offsetof(NpcFlyerTuning, flags) == 0x20);

/// The speed mode's sources (definition offsets 0x0D0 to 0x153): per value the source when
/// running, walking and facing a point, as SetSpeedMode reads them.
struct NpcSpeedModeTuning {
  float turnRate;          ///< 0x0D0 the turn rate otherwise
  float runTurnRate;       ///< 0x0D4 running; not positive: turnRate
  float boostTurnRate;     ///< 0x0D8 during the speed boost; not positive: as otherwise
  float overrideSpeed;     ///< 0x0DC the override speed of a fleeing or leaving NPC
  float value0E0[2];       ///< 0x0E0 run, walk (the walk value only when 0 or more)
  float value0E8[2];       ///< 0x0E8 run, walk (the same)
  uint8_t unread1[0x4];
  float calmTurnRate;      ///< 0x0F4 TurnToward's default rate; not positive: the tuning's
  float alertTurnRate;     ///< 0x0F8 the same on high alert
  float value0FC[2];       ///< 0x0FC on high alert, otherwise when positive
  float value104[2];       ///< 0x104 the same
  float value10C[2];       ///< 0x10C the same
  uint8_t unread2[0x4];
  float value118[3];       ///< 0x118 run, facing, walk (walk when positive)
  float value124[3];       ///< 0x124 run, facing, walk (walk when positive)
  uint8_t unread3[0x18];
  float value148[3];       ///< 0x148 run, walk, facing (when positive)
};
static_assert(sizeof(NpcSpeedModeTuning) == 0x84);
static_assert(offsetof(NpcSpeedModeTuning, value0E0) == 0x10 && offsetof(NpcSpeedModeTuning, calmTurnRate) == 0x24);
static_assert(offsetof(NpcSpeedModeTuning, value0FC) == 0x2C && offsetof(NpcSpeedModeTuning, value10C) == 0x3C);
static_assert(offsetof(NpcSpeedModeTuning, value118) == 0x48 && offsetof(NpcSpeedModeTuning, value124) == 0x54);
static_assert(offsetof(NpcSpeedModeTuning, value148) == 0x78);

/// A condition of a movement profile on an instance variable read as a truth value.
struct NpcProfileVariableCondition {
  uint16_t symbol;
  uint8_t expected;
  uint8_t unused;
};
static_assert(sizeof(NpcProfileVariableCondition) == 4);

/// A movement profile: conditions on the NPC's state and distances and the mover tuning it
/// overrides while it wins (values above 0).
struct NpcMovementProfile {
  static constexpr uint32_t kConditions = 9;
  static constexpr uint32_t kOverrides = 7;
  /// Indices of `conditions` (each 0: must be false, 1: must be true, else not tested).
  enum : uint32_t { kRunning, kWalkMode, kHasTarget, kFirstFlag2, kFirstFlag6, kLeaving, kDespawning, kWounded, kIdleAction };
  /// Indices of `overrides`.
  enum : uint32_t { kDesiredSpeed, kProfileValue, kTurnRate, kValue0E0, kValue118, kValue124, kValue148 };
  uint32_t unread0;
  int32_t priority;
  uint8_t conditions[kConditions];
  uint8_t unread1[3];
  float goalDistance[2];    ///< minimum, maximum (a maximum applies above 0)
  float targetDistance[2];
  float threatDistance[2];
  float secondsSinceHurt[2];
  float secondsSinceThreat[2];
  uint32_t variableConditionCount;
  zyn::Ptr32<const NpcProfileVariableCondition> variableConditions;
  float overrides[kOverrides];
  uint8_t unread2[0x4];
};
static_assert(sizeof(NpcMovementProfile) == 100);
static_assert(offsetof(NpcMovementProfile, conditions) == 0x08 && offsetof(NpcMovementProfile, goalDistance) == 0x14);
static_assert(offsetof(NpcMovementProfile, variableConditionCount) == 0x3C && offsetof(NpcMovementProfile, overrides) == 0x44);

/// A cover pose (shared with the muzzle tables): the attachment name, two ids, the offsets.
struct NpcCoverPose {
  static constexpr uint32_t kUsable = 0x1;  ///< of `flags`
  zyn::Ptr32<const char> name;
  uint32_t poseType;
  uint32_t flags;
  uint32_t offsetCount;
  zyn::Ptr32<const float> offsets;  ///< `offsetCount` 16-byte vectors of four floats
};
static_assert(sizeof(NpcCoverPose) == 20);
/// Floats of one cover pose offset.
inline constexpr uint32_t kCoverPoseOffsetFloats = 4;

/// A firing stance entry: four offsets around the spot the NPC shoots from, each (x across the
/// line to the target, y along it, negative towards the target, z up).
struct NpcFiringStance {
  static constexpr uint32_t kUsable = 0x1;  ///< of `flags`
  static constexpr uint32_t kGroup = 0x2;   ///< of `flags`: the entry's group (0 or 1)
  static constexpr uint32_t kOffsets = 4;
  uint32_t flags;
  float offsets[kOffsets][3];
};
static_assert(sizeof(NpcFiringStance) == 52);

/// A band of target distances (both ends included) with the weights, in percent, of the four
/// stance offsets there; for an NPC in assault mode or not.
struct NpcStanceBand {
  static constexpr uint8_t kAssault = 0x1;  ///< of `flags`
  uint8_t flags;
  uint8_t padding[3];
  float minDistance;
  float maxDistance;
  int32_t weights[NpcFiringStance::kOffsets];
};
static_assert(sizeof(NpcStanceBand) == 28 && offsetof(NpcStanceBand, weights) == 12);

/// The reachability limits of a cover search: walks, links and the length factor.
struct NpcCoverPathParams {
  int32_t maxWalks;
  int32_t maxLinks;
  float lengthFactor;
};
static_assert(sizeof(NpcCoverPathParams) == 12);

/// The locomotion block of the definition: head tracking and the turn measures.
struct NpcLocomotionTuning {
  uint8_t headTracking;         ///< non-zero: the head follows its look target
  uint8_t unused0;
  uint16_t headSegment;         ///< the head's segment
  uint16_t secondSegment;
  uint8_t unused1[2];
  float maxHeadPitch;           ///< degrees
  float maxHeadYaw;             ///< degrees
  float majorYawChange;         ///< degrees
  float turnInPlaceThreshold;   ///< degrees beyond the tolerance that make a turn in place
  uint8_t upcomingTurns;        ///< non-zero: the next path corner's turn is estimated
  uint8_t unused2[3];
};
static_assert(sizeof(NpcLocomotionTuning) == 0x1C);

/// How the NPC's landed melee blows push and are heard (32 bytes).
struct NpcMeleeTuning {
  static constexpr uint32_t kDirectedKnockback = 0x1;  ///< of `flags`: its pushes turn with its heading
  static constexpr uint32_t kKnockbackImmune = 0x2;    ///< of `flags`: others' pushes are not turned at it
  uint32_t flags;
  /// The victim's facing relative to the NPC is held within these (degrees) for a turned push.
  float knockbackMinDegrees;
  float knockbackMaxDegrees;
  /// A turned push's strength and lift scale by these.
  float knockbackStrengthFactor;
  float knockbackLiftFactor;
  /// Other NPCs hear a blow on a hostile this far (not above 0: nobody).
  float noiseRadius;
  /// The impact effect where the attack's own rule has none for the surface.
  uint32_t defaultImpactEffect;
  uint8_t unused28[4];
};
static_assert(sizeof(NpcMeleeTuning) == 0x20);

/// A follow-up that chains out of a melee move (16 bytes).
struct NpcMeleeFollowUp {
  /// Of `flags`: not while the NPC is in a squad of two or more and faces within 120 degrees
  /// of its squad formation position.
  static constexpr uint32_t kNotFacingSquad = 0x1;
  uint32_t flags;
  int32_t request;  ///< action request; 0: unusable
  float minDistance;
  float maxDistance;
};
static_assert(sizeof(NpcMeleeFollowUp) == 16);

/// One move of an NPC kind's melee move table (60 bytes).
struct NpcMeleeMove {
  // Bits of `moveFlags`.
  static constexpr uint32_t kDisabled = 0x1;
  static constexpr uint32_t kCounter = 0x2;       ///< only against a target rushing in
  static constexpr uint32_t kCooldown = 0x4;      ///< the moves of the melee retry time (and of engaging alone)
  static constexpr uint32_t kFreshOnly = 0x8;     ///< only on a fresh sighting
  static constexpr uint32_t kNeverFresh = 0x10;   ///< never on a fresh sighting
  static constexpr uint32_t kFlying = 0x20;       ///< must equal the NPC's flying state
  static constexpr uint32_t kNoInteraction = 0x40;    ///< not against targets offering an attack interaction
  static constexpr uint32_t kInteractionOnly = 0x80;  ///< only against such targets
  uint32_t moveFlags;
  int32_t request;      ///< action request that plays the move; 0: never used
  int32_t leftRequest;  ///< used instead for a target at a negative angle; 0: none
  float minDistance;
  float maxDistance;
  float minFacing;  ///< degrees
  float maxFacing;
  float minElevation;  ///< degrees; tested while the facing is under 75 degrees
  float maxElevation;
  float minSideAngle;  ///< degrees; when positive, the least angle around from the target's front
  float maxSideAngle;  ///< when below 180, the most
  float rushReach;     ///< band-width factor against a rushing target (non-counter moves)
  uint8_t reserved30[4];
  uint32_t followUpCount;
  zyn::Ptr32<const NpcMeleeFollowUp> followUps;
};
static_assert(sizeof(NpcMeleeMove) == 60 && offsetof(NpcMeleeMove, followUpCount) == 0x34);

/// The melee tuning of an NPC kind (0x590 to 0x5F8 of its record).
struct NpcMeleeBlock {
  // Bits of `meleeFlags`.
  static constexpr uint32_t kApproachRuns = 0x1;
  static constexpr uint32_t kApproachStyleRuns = 0x2;
  static constexpr uint32_t kNeverTurn = 0x4;
  static constexpr uint32_t kFlyingMelee = 0x8;
  static constexpr uint32_t kIgnoreSlotRefusals = 0x10;
  static constexpr uint32_t kSlowApproach = 0x20;
  static constexpr uint32_t kNoTargetFacing = 0x40;
  static constexpr uint32_t kYieldToSeize = 0x80;
  uint32_t meleeFlags;
  int8_t meleeAttackType;
  uint8_t reserved595[3];
  float meleeMinHealth;
  float meleePointSearchRange;
  int32_t meleeComboLimit;
  int32_t meleeSquadComboLimit;
  float meleeRetryDelay;   ///< seconds
  float meleeLockoutExtra; ///< seconds
  float attackFailDelay;   ///< seconds; the retry delay of any failed attack start
  float flightStrikeHeightMin;
  float flightStrikeHeightMax;
  float meleeUnseenCost;
  float freshSightWindow;  ///< seconds
  float meleeSlotCooldown; ///< seconds
  float meleeApproachValue;
  float meleeApproachExtra[4];
  float meleeBudgetExtra;
  float preStrikeWindow;  ///< seconds
  int32_t preStrikeRequest;
  float meleeChaseLimit;
  uint8_t reserved5EC[4];
  uint32_t meleeMoveCount;
  zyn::Ptr32<const NpcMeleeMove> meleeMoves;
};
static_assert(sizeof(NpcMeleeBlock) == 0x68 && offsetof(NpcMeleeBlock, attackFailDelay) == 0x20);
static_assert(offsetof(NpcMeleeBlock, meleeMoves) == 0x64);

struct NpcData {
  template <typename T>
  using Ptr32 = zyn::Ptr32<T>;
  /// Bits of `flagWord`, `guardFlags`, `deathFlags`.
  static constexpr uint32_t kCopiedFlag = 0x20;
  static constexpr uint32_t kGuardSearchPoint = 0x1;
  static constexpr uint32_t kGuardAtStart = 0x2;
  static constexpr uint32_t kGuardAfterCoverCheck = 0x4;
  static constexpr uint32_t kCoverSquadRelease = 0x10;  ///< of `guardFlags`: taking cover stops following the squad
  static constexpr uint32_t kCoverRun = 0x8;            ///< of `guardFlags`: the NPC runs into cover
  static constexpr uint32_t kGuardsSquadmates = 0x20;   ///< of `guardFlags`: guards members at their objects
  static constexpr uint32_t kRangeMode = 0x2;  ///< of `flags`: the attack range by mode
  static constexpr uint32_t kDeathStimulusFlag = 0x2;
  static constexpr uint32_t kFocusAllowed = 0x1;
  static constexpr uint32_t kDeathDrop = 0x4;
  // Bit 11 of `flags` marks a creature: it ignores fire and carries no weapon by design.
  static constexpr uint32_t kFireImmune = 0x800;  ///< of `flags`
  static constexpr uint32_t kWeaponlessByDesign = kFireImmune;
  /// Bits of `flags` that shape the weapon slots: bit 3 keeps the current weapons, bit 4
  /// holsters the main weapon in slot 2 instead of dropping it, bit 6 lets the secondary
  /// weapon stand in for the main one.
  static constexpr uint32_t kKeepsWeapons = 0x8;
  static constexpr uint32_t kHolstersMainWeapon = 0x10;
  static constexpr uint32_t kSecondaryStandsIn = 0x40;
  /// The same bit as the attacks read it: they draw the NPC's melee weapon.
  static constexpr uint32_t kAttacksUseMeleeWeapon = kSecondaryStandsIn;
  static constexpr uint32_t kHasMoverTuning = 0x400;  ///< of `moverFlags`: the NPC walks with a mover
  static constexpr uint8_t kNeverFollowsWaypoints = 0x01;  ///< of `hitFlags`: asks to follow no waypoint set
  static constexpr uint8_t kBlocksTraversalEnds = 0x08;  ///< of `hitFlags`: link traversals block their ends
  static constexpr uint8_t kHeavyHitDrop = 0x10;  ///< of `hitFlags`
  static constexpr uint32_t kSuppressible = 0x1;  ///< of `suppressionFlags`
  static constexpr uint32_t kExemptShooters = 0x2;
  uint32_t flags;  ///< flag word (bit 0 also passed to the sense set-up)
  NpcLocomotionTuning locomotion;
  Ptr32<const NpcSenseShapeList> defaultSenseShapes;  ///< default sense shape list; null: none
  uint8_t unread1[0x8];
  float highAlertSeconds;  ///< how long high alert lasts without a hostile target; 0: never on
  float senseDurationSeconds;  ///< how long a sensing is remembered
  float targetMemorySeconds;  ///< how long a lost target is kept
  float visibleSeconds;  ///< on-screen threshold
  float hiddenSeconds;  ///< off-screen threshold
  uint32_t eyeMarker;  ///< the sense eye {8-bit kind, 8-bit, 16-bit index}
  float rangeSetting;  ///< default range setting
  uint8_t unread2[0x4];
  float aimHeight;  ///< where others aim at the NPC: this high above its position
  float moveParamWalk;  ///< a move order's first parameter when none is given, walking
  float moveParamRun;   ///< the same running
  uint32_t targetFlags;  ///< bit 1: re-evaluation is cleared after each choice
  uint8_t unread3[0xC];
  float damageDecayRate;  ///< added to each damage-memory value per second
  float targetHysteresis;  ///< score a new target must beat the current one by
  uint16_t groundProbe;  ///< the family element that probes the ground below the NPC
  uint16_t slopeProbes[2];  ///< the two that probe the slope ahead and behind
  uint8_t unread4[0x2];
  float inAirDelay;  ///< seconds before a request to be in the air takes effect
  float jumpGravity;  ///< vertical acceleration of jumps, per tick squared (below 0 pulls down)
  float fallThreshold;  ///< the drop beyond which the NPC falls rather than following the ground
  float landingHeight;  ///< at or below this above the ground a falling NPC has landed
  float launchMinHorizontal;  ///< launch from motion: the least horizontal speed, per second
  float launchMaxHorizontal;  ///< launch: the most horizontal speed, per second
  float launchMaxVertical;    ///< launch: the most vertical speed, per second
  float knockRiseDegrees;  ///< the least rise of a knock's direction
  uint8_t unread4b[0x8];
  float groundFollowSpeed;  ///< the most the ground follow moves it up or down, per second
  uint32_t moverFlags;  ///< bits 10 and 11: the mover-tuning flag and its veto
  float sprintSpeedReference;  ///< a sprint starts only while the NPC moves faster than 0.75 times this
  uint8_t unread5a[0x8];
  float confirmSpeedReference;  ///< an NPC faster than 1.25 times this confirms a sighting sooner
  uint8_t unread5c[0x14];
  float faceWhileMovingSpeed;  ///< the most speed at which it faces a target while moving; also the close start's
  NpcSpeedModeTuning speedMode;
  uint8_t unread5b[0x8];
  int32_t navLayer;  ///< navigation layer of the planner queries
  float squadPathPenalty;  ///< the path-sharing penalty applied for squad movement
  uint8_t unread6[0xCC];
  /// The dense-probe block of the idle NPC's animation: the layer of its layered animation
  /// player, the two turn nodes beside the layer's track, the frames (30 a second) a probe
  /// state holds at least, and the measured turn rate (degrees a second) above which it holds.
  int16_t probeLayer;
  uint16_t probeNodes[2];
  uint8_t unread6g[0x2];
  uint32_t probeFrames;
  int32_t probeTurnRateLimit;
  NpcFlyerTuning flyerTuning;  ///< 0x240 copied into a free flyer's settings at its first take-off
  float flyToCostWeight;  ///< distance-cost weight of flying; 0 or less: none
  uint8_t unread6f[0x4];
  int32_t takeOffCommand;  ///< state request of the take-off animation
  int32_t landingCommand;  ///< of the landing (and the fly-to arrival) animation
  int32_t levelFlightCommand;  ///< of level flight (also played when a take-off ends)
  int32_t climbCommand;  ///< of flight with the nose up
  int32_t diveCommand;  ///< of flight with the nose down
  int32_t movementProfileCount;
  Ptr32<const NpcMovementProfile> movementProfiles;
  /// How it walks waypoint sets.
  struct WaypointTuning {
    float threatDistance;   ///< a hostile target this near stops a threat-sensitive walk
    uint8_t reserved4[4];
    float nearArrival;      ///< the arrival radius of a near arrival (kind 1)
    float farArrival;       ///< of any other arrival kind
    float heightTolerance;  ///< above 0: arrival counts horizontally, at most this far above
  };
  WaypointTuning waypointTuning;
  /// The band the approach goal keeps the NPC in from its target.
  struct ApproachBand {
    static constexpr uint32_t kRun = 0x1;  ///< of `flags`: the approach runs
    uint32_t flags;
    float minimum;
    float maximum;
    float giveUpFactor;  ///< times the distance at the start: the give-up distance
    float widening;      ///< added while the target is protected
  };
  ApproachBand approachBand;
  /// How it investigates a disturbance. The pairs are by alert: low alert first, then high
  /// alert, whose value 0 (or not positive, for the times and the arrival) falls back on the
  /// low alert's.
  static constexpr uint32_t kInvestigates = 0x1;             ///< of `investigationFlags` (the goal's)
  static constexpr uint32_t kLookAroundAlwaysConcludes = 0x4;  ///< a finished look-around concludes
  static constexpr uint32_t kHostileSubjectEndsAtOnce = 0x8;   ///< ... and ends at once on a hostile subject
  uint32_t investigationFlags;        ///< 0x2CC
  uint8_t unread6i[0x4];
  float investigationRadius;          ///< 0x2D4 the reach of what it investigates
  uint8_t unread6j[0x4];
  float investigationBarSeconds;      ///< 0x2DC the same spot is not investigated again this long; not positive: at once
  float lookAroundSeconds[2];         ///< 0x2E0 the look-around time
  float approachLimitSeconds[2];      ///< 0x2E8 the approach's time limit; not positive (either): none
  float investigationArrival[2];      ///< 0x2F0 how near the spot counts as there
  float heardReachDistance;  ///< a heard point farther than this from the navigation is slow to react to
  int32_t investigationAnimation[2];  ///< 0x2FC the animation requirement's id
  int32_t lookAroundRequest[2];       ///< 0x304 the look-around action request
  int8_t investigationSlot[2];        ///< 0x30C the battle conductor's slot type; -1: none
  uint8_t unread6d[0x2];
  Ptr32<const int8_t> reactionKinds;  ///< the stimulus kinds it reacts to (besides kind 2)
  uint32_t reactionKindCount;
  static constexpr uint32_t kEngagesOnSight = 0x1;  ///< of `engageFlags`
  static constexpr uint32_t kEngagesOnlyOffNavigation = 0x2;  ///< of `engageFlags`: without a squad
  uint32_t engageFlags;
  float engageDistance;  ///< a sighted hostile farther than this is not engaged
  /// The short performances toward one subject: the call for help (its range is
  /// `engageDistance`, the word before), the taunt and the celebration.
  float alarmRadius;  ///< the call for help's alarm broadcast reach; 0 or less: none
  int32_t callPerformances;
  float callBarSeconds;  ///< the (call, subject) pair is barred this long afterwards
  int32_t callRequest;
  float tauntBandMin;
  float tauntBandMax;  ///< also the taunt's range
  int32_t tauntPerformances;
  float tauntBarSeconds;
  int32_t tauntRequest;
  static constexpr uint32_t kCelebrationEndsNear = 0x1;  ///< of `celebrationFlags`: ends nearer than the band
  static constexpr uint32_t kCelebrationNeedsHitFlag = 0x2;  ///< the recent hit must carry its flag
  uint32_t celebrationFlags;
  float celebrationBandMin;
  float celebrationBandMax;
  int32_t celebrationPerformances;
  float celebrationBarSeconds;
  uint8_t unread6h[0x4];
  float celebrationLeastHit;  ///< the least value of the recent hit on the subject
  int32_t celebrationRequest;
  static constexpr uint32_t kFocusTargetOnly = 0x4;  ///< of `focusOptions`: a target focuses only when shared
  // The same word carries the flee's options.
  static constexpr uint32_t kFleeDespawnsAtEnd = 0x1;  ///< of `focusOptions`: an escape ending nowhere new asks for despawn
  static constexpr uint32_t kFleeSearchesPoints = 0x2;  ///< of `focusOptions`: the flee searches flee points
  static constexpr uint32_t kFleeToCoverWhenUnreachable = 0x8;  ///< of `focusOptions`: cover from an unreachable target
  /// Of `focusOptions`, read by the ranged attack: an unreachable target is a threat to an NPC at a cover point.
  static constexpr uint32_t kUnreachableThreatAtCover = 0x8;
  /// Of `focusOptions`, read by the stay in cover: an NPC told to stay forgets its assigned point.
  static constexpr uint32_t kStayForgetsAssignedCover = 0x8;
  uint32_t focusOptions;
  float senseFocusRange;  ///< the nearest sensed hostile within it is a focus; not positive: none
  int32_t lowHealthA;  ///< first bound of the low-health threshold
  int32_t lowHealthB;  ///< second bound
  uint8_t unread7[0x4];
  float focusRange;  ///< a squad's shared target within it is a focus; also the flee distance R
  /// The flee (the flee distance is `focusRange`, its options are in `focusOptions`).
  struct FleeTuning {
    float despawnDistance;  ///< a threat farther than this asks for despawn; negative: never
    float timeLimit;        ///< seconds of escape before asking for despawn; 0 or less: none
    float pointMin;         ///< the flee-point search's distances from the NPC
    float pointMax;
    float replanLead;       ///< seconds: an early re-plan this near the destination; 0 or less: off
    float replanPeriod;     ///< seconds between re-plans; 0 or less: 5
  };
  FleeTuning flee;
  int32_t exitSearchLimit;  ///< exit-point candidates that may fail before a search gives up; 0: all
  uint8_t unread7c[0x0C];
  int32_t spawnGroupId;  ///< default spawn group; negative: none
  int32_t alliance;  ///< alliance number
  int32_t battleClassId;  ///< its class in the battle conductor's group table
  uint8_t unread8[0x4];
  static constexpr uint32_t kFleesTargetWhenBoosted = 0x2;  ///< of `boostFleeFlags`: the flee goal's subject
  static constexpr uint32_t kBoostFleeSearch = 0x4;  ///< of `boostFleeFlags`: boosted, search with the radii below
  uint32_t boostFleeFlags;
  uint8_t unread8b[0x4];
  float boostFleePointMin;  ///< the flee-point search's distances during a speed boost
  float boostFleePointMax;
  uint8_t unread8c[0xC];
  uint32_t deathFlags;  ///< bit 1: death stimulus flag; bit 2: death drop
  uint8_t unread9[0x14];
  float deathRadius;  ///< death stimulus radius; 0: none
  float deathStimulusValue;  ///< death stimulus value
  int32_t dropCount;  ///< the death drop: its count (handed on as a float), value and record
  float dropValue;
  uint8_t dropRecord[0x2C];
  int32_t interactionCountLimit;  ///< an object-use interaction in state 3 with this many users is full
  static constexpr uint32_t kIdleFacesTarget = 0x1;  ///< of `boostFlags`: an idle NPC keeps facing its target
  /// Of `boostFlags`: some plans wait for the speed boost, and idling ends under the relaxed goal.
  static constexpr uint32_t kBoostRequired = 0x4;
  uint32_t boostFlags;
  uint8_t unread10b[0xC];
  float idleFacingTolerance;  ///< degrees an idle NPC may face away from its target
  float sightingStimulusRadius;  ///< the reach of the shout that tells friends of a sighted enemy; 0: none
  float attackStimulusRadius;  ///< 0x440 the stimulus a ranged attacker sends as it aims; 0 or less: none
  float damageStimulusRadius;  ///< radius of the stimulus a hit sends; 0: none
  float moveStimulusRadius;  ///< of the stimulus a flanking or cover move sends; 0 or less: none
  uint8_t unread11[0x10];
  /// The state-control definitions (84-byte records) and their count; one is built.
  Ptr32<zyn::StateControlDefinition> stateControlDefinitions;
  int32_t stateControlCount;
  uint8_t unread11b[0x34];
  NpcAimEvadeTuning aimEvade;
  uint8_t steering;  ///< non-zero: the NPC steers (its record follows)
  uint8_t unread12[0xF];
  /// Bits of `hitFlags` the movement reads (the byte is also the movement flag byte).
  static constexpr uint8_t kStationary = 0x01;          ///< never walks
  static constexpr uint8_t kNeverFacesWhileMoving = 0x02;
  static constexpr uint8_t kSprintBursts = 0x04;        ///< short sprints at a distance
  uint8_t hitFlags;  ///< bit 0: never asks to follow waypoints; bit 4: a heavy hit drops as a death does
  uint8_t unread12b[0x3];
  float slideSpeed;  ///< of the pre-move slide, per unit of frame time
  float runDistance;  ///< farther than this from its destination the NPC runs
  float backAwayDistance;  ///< a retreat point lies 1.5 times this behind the NPC
  float coverApproachMinDistance;  ///< in cover, a target nearer than this is not approached
  float gotoCostWeight;  ///< distance-cost weight of going on foot; 0 or less: none
  float backAwayCostFactor;  ///< factor on that weight for a back-away move
  float attentionDistance;  ///< a target nearer than this is faced while moving
  float attentionDegrees;  ///< ... when it lies within this angle
  float closedCoverApproachDistance;  ///< within this of a closed cover the NPC runs in
  float closeStartDistance;  ///< a move starting this near its target starts close
  float squadSlotToleranceInCombat;  ///< a squad member this near its slot while its squad has a target stands in place
  float squadSlotTolerance;          ///< ... while the squad has none
  int8_t squadRank;  ///< in a squad of mixed kinds a member slows down behind lower ranks
  uint8_t unread12f[0x3];
  float sprintFactor;
  float sprintPauseMin;  ///< seconds between sprints
  float sprintPauseMax;
  float sprintMin;  ///< seconds a sprint lasts
  float sprintMax;
  float sprintOuterDistance;  ///< a sprint starts only beyond it; its factor ramps down inside it
  float sprintInnerDistance;  ///< inside it a sprint ends
  int32_t traversalBlockerSize;       ///< half size of the blockers a link traversal places at its ends
  float traversalBlockerSeconds;      ///< how long they stay
  ThreatObstacleDescription traversalBlocker;  ///< their planner set-up
  int32_t hitDropCount;  ///< the heavy hit's drop: count (handed on as a float), value and record
  float hitDropValue;
  uint8_t hitDropRecord[0x14];  ///< handed on by address; the fields after it are read on their own
  /// Byte 0x55C, inside the heavy hit's drop record: bit 0 leaves the NPC out of the battle
  /// conductor's filtered counts.
  static constexpr uint32_t kCountFlagsOffset = 0x55C;
  static constexpr uint8_t kLeftOutOfCounts = 0x1;
  bool LeftOutOfCounts() const {
    return (reinterpret_cast<const uint8_t*>(this)[kCountFlagsOffset] & kLeftOutOfCounts) != 0;
  }
  uint8_t unread12c[0x18];
  float approachedSpeed;    ///< IsApproachedBy: the least speed (per frame) of an approacher
  float approachedDegrees;  ///< the widest angle between its motion and the NPC; not positive: any
  float extraReachRadius;  ///< added to the reach test of a squad member; negative: none
  uint8_t unread12d[0x4];
  float attackerRefreshRatio;  ///< hit ratio that refreshes the attackers of its target
  float characterRadius;  ///< added when the NPC is tested against a line
  NpcMeleeBlock meleeAttack;
  NpcHeroicBlock heroicAttack;
  NpcChargeBlock chargeAttack;
  uint8_t unread13d[0x4];
  Ptr32<const NpcArmourPiece> armourPieces;
  uint32_t armourPieceCount;
  NpcFlyByBlock flyByAttack;
  NpcJumpBlock jumpAttack;
  NpcSeizeBlock seizeAttack;
  static constexpr uint32_t kAssaultsThroughFriends = 0x100000;  ///< of `flagWord`: no friendly-fire test before assault
  /// The ranged flags: bit 1 fire mode (clear: toss mode), bit 12 tests lines with a lob, bit 20
  /// ignores allies in the line, bit 24 uses firing stances, bit 29 draws the stance group.
  static constexpr uint32_t kRangedFireMode = 0x2;
  static constexpr uint32_t kRangedArcLines = 0x1000;
  static constexpr uint32_t kRangedFiringStances = 0x1000000;
  static constexpr uint32_t kRangedRandomStanceGroup = 0x20000000;
  uint32_t flagWord;  ///< 0x7F0 the ranged flags; bit 5 copied into the component
  uint32_t rangedFlags2;  ///< 0x7F4 the second ranged flag word (RangedTuning.h)
  float maxBackOff;      ///< largest shortfall below the nearest distance the NPC backs off from; negative: any
  int32_t burstsPerAttack;  ///< bursts after which a ranged attack succeeds (from cover: no limit)
  /// Bursts one NPC fires in its life (the ranged attack's `maxShotsPerNpc`); also the shots
  /// after which it no longer counts as a firing shooter; below 0: none.
  int32_t shooterShotLimit;
  float burstIntervalMin;    ///< 0x804 seconds between bursts
  float burstIntervalMax;
  float coverIntervalScale;  ///< factor on pause and aim time, except at an unmarked cover point
  float attackCooldown;      ///< seconds the planner avoids a ranged attack that fired
  float maxAimPitch;         ///< degrees from the NPC to its target's aim point
  int8_t attackKind;         ///< 0x818 the conductor's attack kind of the ranged attack
  uint8_t unread14a[0x3];
  float rangedMinHealth;     ///< health fraction below which no ranged attack is made; 0 or less: off
  int32_t idleRequest;       ///< 0x820 the waiting stance's action request
  float stopCheckDelayMin;   ///< seconds to the first stop-and-shoot test of a move
  float stopCheckDelayMax;
  float bodyRadius;  ///< the sphere of body-shaped sight sweeps; 0 or less: a plain ray
  float stopShootRange;     ///< 0x830 stop-and-shoot only against a target nearer; 0 or less: any
  float shortMoveDistance;  ///< 0x834 a move no longer than this is made facing the target
  float minRange;         ///< 0x838 fire mode: the nearest attack distance
  float maxRange;         ///< 0x83C fire mode: the farthest attack distance
  float maxRangeInCover;  ///< 0x840 fire mode: the farthest from cover; 0 or less: maxRange
  float approachRange;  ///< 0x844 a target beyond this and `maxRange` is not attacked
  float facingTolerance;        ///< 0x848 degrees either side of the facing a shot may leave by
  float targetFacingTolerance;  ///< 0x84C the same while the NPC faces its target before its attack target
  float coverSearchSideRadius;  ///< 0x850 the ranged approach's cover search
  float coverSearchRearRadius;
  float coverSearchSideFactor;
  float coverSearchRearFactor;
  float runRange;             ///< a move against a target within this is run
  float aimErrorMin;          ///< 0x864 a normal burst's aim error
  float aimErrorMax;
  float wildBurstChance;      ///< chance that a burst takes the wild range
  float wildAimErrorMin;
  float wildAimErrorMax;
  float easyAimErrorBonus;    ///< added to the largest error at difficulty 0 ...
  float hardAimErrorBonus;    ///< ... and at difficulty 2
  float firstBurstAimError;   ///< 0x880 the error at the start of the ramp
  float easyFirstBurstBonus;
  float hardFirstBurstBonus;
  int32_t aimRampBursts;      ///< bursts over which the error ramps down
  float movingTargetErrorMin;  ///< 0x890 added against a moving target; maximum 0 or less: off
  float movingTargetErrorMax;
  float offscreenAimError;    ///< degrees added far outside the player's view
  float offscreenAngle;       ///< degrees of view angle at which it applies in full
  float pressureAimScale;     ///< 0x8A0 factor while suppressed or assaulting
  float settledAimScale;      ///< factor against a settled target
  float characterModeScatter;  ///< 0x8A8 degrees added on a random side against a character in mode 2
  uint32_t headMarker;  ///< the sight start of head-marker tests {8-bit kind, 8-bit, 16-bit index}
  float burstIntervalSpread;  ///< 0x8B0 relative random spread of the pause between bursts
  float burstPause;           ///< seconds of the pause when a burst sequence ends at a blocked line
  float aimTimeMin;           ///< seconds of aim
  float aimTimeMax;
  float aimTimeSpread;
  float easyIntervalBonus;    ///< 0x8C4 seconds added to both bounds at difficulty 0 ...
  float hardIntervalBonus;    ///< ... and at difficulty 2
  float blockedAimPatience;   ///< seconds an aim at a blocked line is kept up
  float maxBurstTime;         ///< 0x8D0 seconds after which a burst is cut; negative: never
  int32_t minMagazineShots;   ///< rounds a magazine is topped up to before a burst (2 or more)
  float losPatienceAtCover;   ///< 0x8D8 seconds without a line at an unmarked cover point; negative: never
  float losPatience;          ///< the same elsewhere
  float assaultLosPatience;   ///< the same in assault mode (0.25 added)
  float recentFireWindow;     ///< 0x8E4 seconds in which a shot counts as recent; 0 or less: off
  float grenadeMaxUnseen;     ///< seconds since the target was sensed for a grenade
  float grenadeDelayMin;      ///< 0x8EC seconds to the first grenade decision
  float grenadeDelayMax;
  float settleTimeMin;        ///< 0x8F4 seconds still after which a target counts as settled
  float settleTimeMax;
  float targetMoveThreshold;  ///< 0x8FC distance the target must move to count as moved
  int8_t grenadeAttackKind;   ///< 0x900 the conductor's attack kind of a grenade; below 0: none
  uint8_t unread14c[0x3];
  float grenadeMinRange;      ///< negative: `minRange`
  float grenadeMaxRange;      ///< negative: `maxRange`
  float muzzleCorrection[3];  ///< added to a weapon marker's base offset
  float bodyOffset[3];        ///< the start of body-shaped sight tests, in the NPC's frame
  float blindFireTime;     ///< 0x924 seconds after the last clear line the NPC still fires
  float mobileBurstTime;   ///< seconds added to the pause after a burst on the move
  float mobileFireAngle;   ///< degrees of facing within which it fires on the move
  float mobileAimErrorMin;  ///< 0x930 a burst on the move's aim error
  float mobileAimErrorMax;
  zyn::Ptr32<const NpcFiringStance> stanceTable;  ///< 0x938 the firing stances; null: none
  uint32_t stanceCount;
  uint8_t unread14g[0x4];
  float suppressedStanceBonus;  ///< 0x944 weight added to offset 3 while suppressed; 0 or less: none
  float flankStanceBonus;       ///< weight added to the side offset the target looks away from
  zyn::Ptr32<const NpcStanceBand> stanceBandTable;  ///< 0x94C the distance bands of the weights
  uint32_t stanceBandCount;
  int32_t plainBurstCount;  ///< 0x954 bursts before the directional requests are used
  int32_t readyRequest;     ///< 0x958 action requests of the firing cycle
  int32_t aimRequest;
  int32_t burstRequest;
  int32_t reloadRequest;
  int32_t grenadeRequest;
  int32_t readyRequestDirectional;  ///< 0x96C their variants with a firing stance
  int32_t aimRequestDirectional;
  int32_t burstRequestDirectional;
  int32_t reloadRequestDirectional;
  float pinnedChance;     ///< 0x97C chance a suppressed NPC at an unmarked point stays down
  float pinnedTimeMin;    ///< seconds it stays down
  float pinnedTimeMax;
  float peekIntervalMin;  ///< 0x988 seconds between peeks
  float peekIntervalMax;
  uint8_t unread14h[0x8];
  float coverStayMin;     ///< 0x998 seconds to the first reposition test at an unmarked point
  float coverStayMax;
  float repositionRange;  ///< 0x9A0 the reposition's cover search
  float repositionSideRadius;
  float repositionRearRadius;
  float repositionSideFactor;
  float repositionRearFactor;
  float repositionMinThreatDistance;
  float repositionRandomFactor;
  float repositionDistance;  ///< 0x9BC a target farther than this counts as a threat when far ones count
  int8_t repositionAttackKind;  ///< 0x9C0 the attack kind a reposition asks of the conductor; below 0: none
  int8_t flankAttackKind;       ///< 0x9C1 the same for a flank; below 0: none
  uint8_t unread14j[0x2];
  float flankOffsetMin;  ///< 0x9C4 sideways distance of a flank point from the target's view
  float flankOffsetMax;
  int8_t suppressAttackKind;  ///< 0x9CC the conductor's attack kind of suppressive fire; below 0: none
  uint8_t unread14k[0x3];
  float tossSearchRange;  ///< 0x9D0 farthest throwable source
  float tossObjectMinDistance;
  float tossNearRange;    ///< within it the source best in front is preferred
  float tossPickupAngle;  ///< degrees within which it picks up without turning
  float tossMinRange;  ///< 0x9E0 toss mode: the nearest attack distance (also a mounted shot's)
  float tossMaxRange;  ///< 0x9E4 toss mode: the farthest attack distance
  float tossTurnTolerance;  ///< 0x9E8 degrees
  float tossSpeedNear;      ///< throw speed at `tossMinRange` and nearer
  float tossSpeedFar;       ///< ... at `tossMaxRange` and farther
  int8_t tossSpinMode;      ///< 0x9F4 1 tumbles the object, 2 turns it to heading 1.0
  uint8_t unread14i;
  uint8_t tossHandMarker[4];  ///< 0x9F6 the hand's marker reference; its index (u16 at 0x9F8) the segment
  uint8_t unread14m[0x2];
  int32_t pickupRequest;    ///< 0x9FC
  int32_t throwRequest;
  float carrySearchRange;   ///< 0xA04
  float carryMinDistance;
  float carryRange;
  int32_t pickupCharacterRequest;  ///< 0xA10
  int32_t carriedRequest;          ///< played by a character that starts being carried; 0: none
  uint8_t carryAttachKind;         ///< 0xA18 2: a carried character is held by `carryAttachSegment`
  uint8_t unread14l;
  uint16_t carryAttachSegment;
  uint32_t guardFlags;  ///< bit 1: guard mode at initialisation; bit 2: again after a cover check
  float coverLeaveDistance;  ///< distance from a cover point that leaves it
  float guardSearchRadius;  ///< how far guard mode searches for a point to guard
  float guardAttackRadius;  ///< 0xA28 how far a guarding NPC's toss looks for a character to throw
  float guardAllyDistance;  ///< how far from the ally it guards the NPC stands; twice it is its leash
  float guardThreatMin;  ///< an ally this near its threat, or
  float guardThreatMax;  ///< this far from it, is not guarded
  int32_t guardRequest;  ///< the guard's action request
  uint8_t unread15a[0x8];
  /// The same words as a use approach's speed, range and turn values (other modes, mode 1) and
  /// as a cover search's reachability limits (without and with the angle test).
  union {
    float approachMotion[2][3];
    NpcCoverPathParams coverPaths[2];
  };
  float coverAllyCheckDistance;  ///< a marked point this far from the threat is checked for allies
  float coverAllyRadius;         ///< ... within this radius
  float coverReuseSeconds;       ///< the last cover may not be taken again for so long
  float coverUseDistance;        ///< how far from its cover point an NPC still holds it
  float coverSteppedOutDistance;  ///< the same while stepped out
  uint32_t coverPoseCount;
  Ptr32<const NpcCoverPose> coverPoses;
  int32_t stanceRequestId;  ///< 0xA78 the defensive stance's action request; 0: the NPC takes none
  float stanceMinDistance;  ///< 0xA7C the stance needs its suppressor at least this far
  float stanceEndDistance;  ///< 0xA80 a suppressor this near ends the stance
  float stanceFacingTolerance;  ///< 0xA84 radians: a suppressor further aside turns the NPC again
  /// The threat rating's flags: bit 2, an armed target facing the NPC is a threat only when far.
  static constexpr uint32_t kThreatArmedOnlyWhenFar = 0x4;
  uint32_t threatFlags;  ///< 0xA88
  float threatAngle;     ///< degrees: a target facing further away than this does not watch the NPC
  uint8_t unread15d[0x4];
  float hitThreatTime;  ///< 0xA94 seconds a hit keeps the target a threat; 0 or less: none
  uint8_t unread15e[0x4];
  float gunshotThreatTime;  ///< 0xA9C seconds a heard gunshot keeps it a threat; 0 or less: none
  float minRangeInCover;  ///< 0xAA0 from cover with the ranged flag 18
  /// The ranged-cover search (the goal that sends a ranged fighter into cover; its flags are
  /// `threatFlags`): how far beyond the NPC's foe a threat may stand, and the stay's bounds.
  float rangedCoverFurther;  ///< 0xAA4
  float rangedCoverMinStay;  ///< 0xAA8 seconds
  float rangedCoverMaxStay;  ///< 0xAAC seconds
  float closedCoverSpeedFactor;  ///< 0xAB0 speed factor of the run into a closed cover
  /// The ranged-cover search once the NPC has settled in: the inner distance it keeps, the
  /// angle about the threat's direction a point may lie within (degrees; 0 takes none), and
  /// the score's yaw weight and random factor.
  float rangedCoverInner;      ///< 0xAB4
  float rangedCoverAngle;      ///< 0xAB8
  float rangedCoverYawWeight;  ///< 0xABC
  float rangedCoverRandom;     ///< 0xAC0
  float unwatchedThreatChance;  ///< 0xAC4 chance a target looking away still counts as a threat
  float threatRollMin;          ///< seconds to the next such roll
  float threatRollMax;
  uint8_t unread15g[0x38];
  int32_t armourSoundCue;  ///< sound cue of the last armour piece lost
  uint8_t unread16j[0x1C];
  int32_t detectionSoundCue;  ///< sound cue when a sighted hostile is detected
  uint8_t unread16k[0xC];
  int32_t useApproachBark;  ///< 0xB38 the bark as the walk to an object it uses begins; -1: none
  uint8_t unread16k4[0xC];
  int32_t outOfAmmoBark;  ///< 0xB48 voice entry when a reload leaves no ammunition; -1: none
  uint8_t unread16k3[0x1C];
  int32_t guardSoundCue;  ///< sound cue when guard mode takes a point
  uint8_t unread16k2[0x1C];
  int32_t firstTargetStateSoundCue;  ///< cue while the player target's first watched state property holds
  uint8_t unread16i[0xC];
  int32_t secondTargetStateSoundCue;  ///< the same for the second
  uint8_t unread16m[0xC];
  int32_t flankingBark;  ///< voice entry played as a flanking move starts; -1: none
  uint8_t unread16o[0xC];
  int32_t sightingSoundCue;  ///< sound cue when a hostile is first perceived
  NpcDangerBlock danger;
  uint8_t unread16n[0x90];
  uint32_t suppressionFlags;  ///< bit 0: can be suppressed; bit 1: not by the conductor's exempt shooters
  float takingFireDegrees;  ///< a shot counts as aimed at the NPC within this angle
  float takingFireCoverFactor;  ///< its factor in cover (1: none)
  float npcShotMemorySeconds;  ///< how long an NPC shooter's last shot counts as firing; below 0: always
  float suppressionSeconds;  ///< how long suppression lasts once no shooter threatens
  float suppressionCoverFactor;  ///< its factor in cover (1: none)
  static constexpr uint32_t kFlankRatings = 0x1;  ///< of `flankFlags`: threat ratings count 2 more
  uint32_t flankFlags;  ///< 0xC7C bit 0: the NPC flanks
  float flankMinDistance;  ///< 0xC80 the band of target distances it flanks in
  float flankMaxDistance;
  float flankAngle;   ///< degrees: the least yaw from the threat's facing of a flanking point
  float flankFactor;  ///< the greatest yaw is the least times this
  float flankChanceNear;  ///< 0xC90 the chance to flank at the band's near end
  float flankChanceFar;   ///< ... and at its far end
  static constexpr uint8_t kAssaultAllowed = 0x1;  ///< of `assaultOptions`
  static constexpr uint8_t kAlwaysAssaults = 0x2;
  static constexpr uint8_t kNoAssaultSuppressed = 0x4;
  uint8_t assaultOptions;  ///< bits 0-2 as named; bit 3: a near miss rates a firing spot in assault mode
  uint8_t unread16e[0x3];
  float assaultCrowdRadius;  ///< a friend this near the target keeps the NPC from assaulting it
  float assaultOnScreenMs;   ///< the NPC assaults only once on screen this long; not positive: any time
  float assaultNearDistance;    ///< 0xCA4 the near-target distance of a ranged approach when assault is allowed
  float assaultNearSpeedScale;  ///< its speed scale near the target
  NpcVariationGroup variations0;
  uint8_t unread16f[0x4];
  int32_t defaultWeaponId;  ///< default (primary) weapon id
  int32_t initialWeaponId;  ///< initial weapon id, also the alternate weapon a cinematic switches to
  NpcVariationGroup variations1;
  int32_t secondaryHeldAttachment;  ///< where an already held secondary weapon hangs (mode 2)
  NpcVariationGroup variations2;
  uint8_t unread17a[0x4];
  int32_t ledgeFollowSegment;  ///< segment key of the body part that holds on to a followed ledge
  float ledgeJumpOffset[3];   ///< landing offset of a ledge-link markup jump, in the markup's frame
  float markupJumpOffset[3];  ///< the same of any other markup jump
  int32_t markupAirTimes[2];  ///< air-time limits (frames) of a markup jump: steep, shallow
  int32_t ledgeAirTimes[2];   ///< the same of a ledge-to-ground jump
  int32_t helperAirTimes[2];  ///< the same of a jump-helper jump
  uint8_t unread17c[0x38];
  float slopeSpeedDefault;  ///< the slope speed where the curve gives none
  float knockUpSpeed;       ///< the straight-up launch of a knock without direction, per second
  uint8_t unread17d[0xC];
  float hitReactionSeconds;  ///< how long a plain hit's reaction holds
  float hurrySpeedFactor;  ///< speed factor while its hurry time runs
  uint8_t unread17b[0xC];
  NpcThreatConfig threatConfig;
  uint32_t assignmentCount;  ///< initial variable assignments
  Ptr32<const zyn::StoredVariableAssignment> assignments;  ///< their 28-byte records
  float randomPauseMin;  ///< random pause bounds (seconds)
  float randomPauseMax;
  float aimEvadeCheckMin[2];  ///< the two aim-evade checks: minimum and maximum (seconds)
  float aimEvadeCheckMax[2];
  float dataInterval;  ///< seconds of the data interval timer
  float guardMinDistance;  ///< guard point distances and offset
  float guardMaxDistance;
  float guardOffset;
  uint32_t variantCount;  ///< appearance variants
  Ptr32<const NpcVariant> variants;  ///< their 24-byte records
  float walkSpeed;  ///< walk speed and its easy and hard additions
  float walkSpeedEasy;
  float walkSpeedHard;
  float runSpeed;  ///< run speed and its easy and hard additions
  float runSpeedEasy;
  float runSpeedHard;
  float intensityFactor;  ///< speed factor at full battle intensity
  float minimumSpeed;  ///< motion estimate: horizontal minimum, default, vertical and horizontal limits (per second)
  float defaultSpeed;
  float verticalLimit;
  float horizontalLimit;
  uint32_t focusFlags;  ///< bit 0: a focus object may be set
  float fallMinHeight;  ///< the least drop that hurts on landing
  float fallDamagePercent;  ///< damage per 100 units of drop
  uint32_t senseConeDefaults[3];  ///< vision shape ids when calm, alert, in combat; 0: none
  float attackRangeBase;  ///< the maximum attack range without the range mode (flags bit 1)
  float attackRangeAlternative;  ///< with the range mode, when asked for and positive
  float attackRangeMode;  ///< with the range mode otherwise
  float finisherDistance;  ///< a finisher nears readiness for a player closer than this
  int32_t cooldownChannel;  ///< the battle conductor's cooldown channel of its attacks; negative: none
  float proxyNearDistance;  ///< handed to the NPC's proxy at birth when positive: collision on inside it
  float proxyFarDistance;  ///< likewise: collision off beyond it
  // Locomotion.
  static constexpr uint32_t kNormalTuning = 0;
  static constexpr uint32_t kCombatTuning = 1;
  static constexpr uint32_t kCrouchTuning = 2;
  static constexpr uint32_t kNearNavigationCheck = 0x1;  ///< of `locomotionFlags`
  static constexpr uint32_t kMoverMayBeFree = 0x1000;    ///< of `flags`: MoverIsFree may answer true
  NpcMovementTuning moveTuning[3];  ///< normal, combat, crouch
  float defaultTurnRate;            ///< degrees per second, without a style
  float groundTurnRate;             ///< on the ground; not positive: the settings'
  float flyingTurnRate;             ///< in flight; not positive: the settings'
  float flyingDefaultTurnRate;      ///< in flight without settings; not positive: the default
  float defaultPathSharingPenalty;
  float slowWalkMultiplier;
  float maximumSpeedScale;
  float speedLimit;         ///< negative: no limit
  float verticalTolerance;  ///< how far above its area a target may stand and still be reached
  float approachDistance;
  uint32_t locomotionFlags;
  NpcFlightTuning flightTuning;
  /// The motion state's turn speed: hundreds of degrees per second by the turn's angle in
  /// degrees; where the curve gives 0, the default (degrees per second).
  zyn::LinearCurve turnCurve;
  float defaultTurnSpeed;
  /// A walk along the path ahead stops at a step longer than the first, or once the steps
  /// add up to more than the second.
  float pathMaxStep;
  float pathMaxLength;
  /// The muzzle tables of its weapons' markers (20-byte NpcMuzzleTable records).
  uint32_t muzzleTableCount;
  Ptr32<const NpcMuzzleTable> muzzleTables;
  /// Observation by its spawn group: bit 1 lets another NPC's sense memory count; the radius
  /// within which another NPC observes it by closeness (not positive: none); the distance
  /// within which that NPC's memory counts.
  uint32_t observeFlags;
  float proximityRadius;
  float senseCheckDistance;
  /// When it may be despawned: once hidden from every player this long (seconds); once
  /// hidden longer than the second time, beyond the long-hidden distance from the camera,
  /// else beyond the plain distance (not positive: no distance test). These words follow the death drop record, which fills 0x3F8-0x424.
  float despawnHiddenSeconds;
  float despawnLongHiddenSeconds;
  float despawnLongHiddenDistance;
  float despawnDistance;
  NpcIncapacitationSettings incapacitation;
  /// What a squad member says for each squad bark kind (0 to 9) when it speaks for its squad.
  static constexpr uint32_t kSquadBarkKinds = 10;
  NpcSquadBark squadBarks[kSquadBarkKinds];
  /// The melee contact's tuning (0x1174; it sat in words the ranged attack reads).
  NpcMeleeTuning melee;
};

static_assert(offsetof(NpcData, flags) == 0x0);
static_assert(offsetof(NpcData, locomotion) == 0x4);
static_assert(offsetof(NpcData, locomotion) + offsetof(NpcLocomotionTuning, turnInPlaceThreshold) == 0x18);
static_assert(offsetof(NpcData, defaultSenseShapes) == 0x20);
static_assert(offsetof(NpcData, highAlertSeconds) == 0x2C);
static_assert(offsetof(NpcData, senseDurationSeconds) == 0x30);
static_assert(offsetof(NpcData, targetMemorySeconds) == 0x34);
static_assert(offsetof(NpcData, visibleSeconds) == 0x38);
static_assert(offsetof(NpcData, hiddenSeconds) == 0x3C);
static_assert(offsetof(NpcData, eyeMarker) == 0x40);
static_assert(offsetof(NpcData, rangeSetting) == 0x44);
static_assert(offsetof(NpcData, aimHeight) == 0x4C);
static_assert(offsetof(NpcData, targetFlags) == 0x58);
static_assert(offsetof(NpcData, damageDecayRate) == 0x68);
static_assert(offsetof(NpcData, targetHysteresis) == 0x6C);
static_assert(offsetof(NpcData, moveParamWalk) == 0x50 && offsetof(NpcData, moveParamRun) == 0x54);
static_assert(offsetof(NpcData, groundProbe) == 0x70);
static_assert(offsetof(NpcData, slopeProbes) == 0x72);
static_assert(offsetof(NpcData, jumpGravity) == 0x7C);
static_assert(offsetof(NpcData, fallThreshold) == 0x80);
static_assert(offsetof(NpcData, inAirDelay) == 0x78 && offsetof(NpcData, landingHeight) == 0x84);
static_assert(offsetof(NpcData, launchMinHorizontal) == 0x88 && offsetof(NpcData, knockRiseDegrees) == 0x94);
static_assert(offsetof(NpcData, groundFollowSpeed) == 0xA0);
static_assert(offsetof(NpcData, moverFlags) == 0xA4);
static_assert(offsetof(NpcData, speedMode) == 0xD0);
static_assert(offsetof(NpcData, movementProfileCount) == 0x29C && offsetof(NpcData, movementProfiles) == 0x2A0);
static_assert(offsetof(NpcData, coverAllyCheckDistance) == 0xA5C && offsetof(NpcData, coverReuseSeconds) == 0xA64);
static_assert(offsetof(NpcData, coverUseDistance) == 0xA68 && offsetof(NpcData, coverSteppedOutDistance) == 0xA6C);
static_assert(offsetof(NpcData, coverPoseCount) == 0xA70 && offsetof(NpcData, coverPoses) == 0xA74);
static_assert(offsetof(NpcData, stanceRequestId) == 0xA78 && offsetof(NpcData, stanceMinDistance) == 0xA7C);
static_assert(offsetof(NpcData, stanceEndDistance) == 0xA80 && offsetof(NpcData, stanceFacingTolerance) == 0xA84);
static_assert(offsetof(NpcData, useApproachBark) == 0xB38);
static_assert(offsetof(NpcData, closedCoverSpeedFactor) == 0xAB0 && offsetof(NpcData, armourSoundCue) == 0xB08);
static_assert(offsetof(NpcData, flankAngle) == 0xC88 && offsetof(NpcData, flankFactor) == 0xC8C);
static_assert(offsetof(NpcData, navLayer) == 0x15C);
static_assert(offsetof(NpcData, squadPathPenalty) == 0x160);
static_assert(offsetof(NpcData, focusOptions) == 0x364);
static_assert(offsetof(NpcData, senseFocusRange) == 0x368);
static_assert(offsetof(NpcData, lowHealthA) == 0x36C);
static_assert(offsetof(NpcData, focusRange) == 0x378);
static_assert(offsetof(NpcData, flee) == 0x37C && offsetof(NpcData, flee.replanPeriod) == 0x390);
static_assert(offsetof(NpcData, boostFleeFlags) == 0x3B4 && offsetof(NpcData, boostFleePointMin) == 0x3BC);
static_assert(offsetof(NpcData, speedMode.overrideSpeed) == 0xDC);
static_assert(offsetof(NpcData, lowHealthB) == 0x370);
static_assert(offsetof(NpcData, spawnGroupId) == 0x3A4);
static_assert(offsetof(NpcData, alliance) == 0x3A8 && offsetof(NpcData, exitSearchLimit) == 0x394);
static_assert(offsetof(NpcData, deathFlags) == 0x3D0);
static_assert(offsetof(NpcData, deathRadius) == 0x3E8);
static_assert(offsetof(NpcData, deathStimulusValue) == 0x3EC);
static_assert(offsetof(NpcData, dropCount) == 0x3F0);
static_assert(offsetof(NpcData, dropValue) == 0x3F4);
static_assert(offsetof(NpcData, dropRecord) == 0x3F8);
static_assert(offsetof(NpcData, damageStimulusRadius) == 0x444);
static_assert(offsetof(NpcData, stateControlDefinitions) == 0x45C);
static_assert(offsetof(NpcData, stateControlCount) == 0x460);
static_assert(offsetof(NpcData, aimEvade) == 0x498);
static_assert(offsetof(NpcData, steering) == 0x4CC);
static_assert(offsetof(NpcData, hitFlags) == 0x4DC);
static_assert(offsetof(NpcData, sprintSpeedReference) == 0xA8 && offsetof(NpcData, confirmSpeedReference) == 0xB4);
static_assert(offsetof(NpcData, faceWhileMovingSpeed) == 0xCC && offsetof(NpcData, boostFlags) == 0x428);
static_assert(offsetof(NpcData, approachBand) == 0x2B8 && sizeof(NpcData::ApproachBand) == 0x14);
static_assert(offsetof(NpcData, waypointTuning) == 0x2A4 && sizeof(NpcData::WaypointTuning) == 0x14);
static_assert(offsetof(NpcData, coverApproachMinDistance) == 0x4EC);
static_assert(offsetof(NpcData, flyerTuning) == 0x240);
static_assert(offsetof(NpcData, probeLayer) == 0x230 && offsetof(NpcData, probeNodes) == 0x232 &&
              offsetof(NpcData, probeFrames) == 0x238 && offsetof(NpcData, probeTurnRateLimit) == 0x23C);
static_assert(offsetof(NpcData, alarmRadius) == 0x320 && offsetof(NpcData, callRequest) == 0x32C &&
              offsetof(NpcData, tauntBandMin) == 0x330 && offsetof(NpcData, tauntRequest) == 0x340 &&
              offsetof(NpcData, celebrationFlags) == 0x344 && offsetof(NpcData, celebrationBarSeconds) == 0x354 &&
              offsetof(NpcData, celebrationLeastHit) == 0x35C && offsetof(NpcData, celebrationRequest) == 0x360);
static_assert(offsetof(NpcData, idleFacingTolerance) == 0x438);
static_assert(offsetof(NpcData, guardThreatMin) == 0xA30 && offsetof(NpcData, guardRequest) == 0xA38);
static_assert(offsetof(NpcData, flyToCostWeight) == 0x280 && offsetof(NpcData, takeOffCommand) == 0x288);
static_assert(offsetof(NpcData, diveCommand) == 0x298);
static_assert(offsetof(NpcData, slideSpeed) == 0x4E0 && offsetof(NpcData, backAwayDistance) == 0x4E8);
static_assert(offsetof(NpcData, gotoCostWeight) == 0x4F0 && offsetof(NpcData, closeStartDistance) == 0x504);
static_assert(offsetof(NpcData, squadSlotToleranceInCombat) == 0x508 && offsetof(NpcData, squadRank) == 0x510);
static_assert(offsetof(NpcData, sprintFactor) == 0x514 && offsetof(NpcData, sprintInnerDistance) == 0x52C);
static_assert(offsetof(NpcData, hurrySpeedFactor) == 0xD68 && offsetof(NpcData, moveStimulusRadius) == 0x448);
static_assert(offsetof(NpcData, traversalBlockerSize) == 0x530 && offsetof(NpcData, traversalBlockerSeconds) == 0x534);
static_assert(offsetof(NpcData, traversalBlocker) == 0x538 && sizeof(ThreatObstacleDescription) == 0xC);
static_assert(offsetof(NpcData, hitDropCount) == 0x544);
static_assert(offsetof(NpcData, hitDropValue) == 0x548);
static_assert(offsetof(NpcData, hitDropRecord) == 0x54C);
static_assert(NpcData::kCountFlagsOffset >= offsetof(NpcData, hitDropRecord) &&
              NpcData::kCountFlagsOffset < offsetof(NpcData, hitDropRecord) + sizeof(NpcData::hitDropRecord));
static_assert(offsetof(NpcData, approachedSpeed) == 0x578);
static_assert(offsetof(NpcData, approachedDegrees) == 0x57C);
static_assert(offsetof(NpcData, extraReachRadius) == 0x580);
static_assert(offsetof(NpcData, attackerRefreshRatio) == 0x588);
static_assert(offsetof(NpcData, meleeAttack) == 0x590);
static_assert(offsetof(NpcData, flagWord) == 0x7F0);
static_assert(offsetof(NpcData, minRange) == 0x838 && offsetof(NpcData, maxRangeInCover) == 0x840);
static_assert(offsetof(NpcData, facingTolerance) == 0x848 && offsetof(NpcData, targetFacingTolerance) == 0x84C);
static_assert(offsetof(NpcData, characterModeScatter) == 0x8A8);
static_assert(offsetof(NpcData, stanceTable) == 0x938 && offsetof(NpcData, suppressedStanceBonus) == 0x944);
static_assert(offsetof(NpcData, stanceBandTable) == 0x94C && offsetof(NpcData, stanceBandCount) == 0x950);
static_assert(offsetof(NpcData, tossMinRange) == 0x9E0 && offsetof(NpcData, tossMaxRange) == 0x9E4);
static_assert(offsetof(NpcData, repositionDistance) == 0x9BC && offsetof(NpcData, threatFlags) == 0xA88);
static_assert(offsetof(NpcData, hitThreatTime) == 0xA94 && offsetof(NpcData, gunshotThreatTime) == 0xA9C);
static_assert(offsetof(NpcData, unwatchedThreatChance) == 0xAC4 && offsetof(NpcData, threatRollMax) == 0xACC);
static_assert(offsetof(NpcData, flankFlags) == 0xC7C && offsetof(NpcData, flankMaxDistance) == 0xC84);
static_assert(offsetof(NpcData, flankChanceNear) == 0xC90 && offsetof(NpcData, flankAttackKind) == 0x9C1);
static_assert(offsetof(NpcData, guardFlags) == 0xA1C);
static_assert(offsetof(NpcData, coverLeaveDistance) == 0xA20);
static_assert(offsetof(NpcData, guardAllyDistance) == 0xA2C);
static_assert(offsetof(NpcData, approachMotion) == 0xA44);
static_assert(offsetof(NpcData, armourSoundCue) == 0xB08);
static_assert(offsetof(NpcData, suppressionFlags) == 0xC64);
static_assert(offsetof(NpcData, suppressionSeconds) == 0xC74);
static_assert(offsetof(NpcData, suppressionCoverFactor) == 0xC78);
static_assert(offsetof(NpcData, variations0) == 0xCAC);
static_assert(offsetof(NpcData, defaultWeaponId) == 0xCBC);
static_assert(offsetof(NpcData, initialWeaponId) == 0xCC0);
static_assert(offsetof(NpcData, variations1) == 0xCC4);
static_assert(offsetof(NpcData, variations2) == 0xCD4);
static_assert(offsetof(NpcData, ledgeFollowSegment) == 0xCC4 + 32);
static_assert(offsetof(NpcData, variations2) + offsetof(NpcVariationGroup, count) == 0xCB4 + 0x28);
static_assert(offsetof(NpcData, ledgeJumpOffset) == 0xCE8 && offsetof(NpcData, markupJumpOffset) == 0xCF4);
static_assert(offsetof(NpcData, markupAirTimes) == 0xD00 && offsetof(NpcData, ledgeAirTimes) == 0xD08);
static_assert(offsetof(NpcData, helperAirTimes) == 0xD10);
static_assert(offsetof(NpcData, slopeSpeedDefault) == 0xD50 && offsetof(NpcData, knockUpSpeed) == 0xD54);
static_assert(offsetof(NpcData, hitReactionSeconds) == 0xD64);
static_assert(offsetof(NpcData, threatConfig) == 0xD78);
static_assert(offsetof(NpcData, assignmentCount) == 0xD9C);
static_assert(offsetof(NpcData, assignments) == 0xDA0);
static_assert(offsetof(NpcData, randomPauseMin) == 0xDA4);
static_assert(offsetof(NpcData, randomPauseMax) == 0xDA8);
static_assert(offsetof(NpcData, aimEvadeCheckMin) == 0xDAC);
static_assert(offsetof(NpcData, aimEvadeCheckMax) == 0xDB4);
static_assert(offsetof(NpcData, dataInterval) == 0xDBC);
static_assert(offsetof(NpcData, guardMinDistance) == 0xDC0);
static_assert(offsetof(NpcData, guardMaxDistance) == 0xDC4);
static_assert(offsetof(NpcData, guardOffset) == 0xDC8);
static_assert(offsetof(NpcData, variantCount) == 0xDCC);
static_assert(offsetof(NpcData, variants) == 0xDD0);
static_assert(offsetof(NpcData, walkSpeed) == 0xDD4);
static_assert(offsetof(NpcData, walkSpeedEasy) == 0xDD8);
static_assert(offsetof(NpcData, walkSpeedHard) == 0xDDC);
static_assert(offsetof(NpcData, runSpeed) == 0xDE0);
static_assert(offsetof(NpcData, runSpeedEasy) == 0xDE4);
static_assert(offsetof(NpcData, runSpeedHard) == 0xDE8);
static_assert(offsetof(NpcData, intensityFactor) == 0xDEC);
static_assert(offsetof(NpcData, minimumSpeed) == 0xDF0);
static_assert(offsetof(NpcData, defaultSpeed) == 0xDF4);
static_assert(offsetof(NpcData, verticalLimit) == 0xDF8);
static_assert(offsetof(NpcData, horizontalLimit) == 0xDFC);
static_assert(offsetof(NpcData, focusFlags) == 0xE00);
static_assert(offsetof(NpcData, fallMinHeight) == 0xE04);
static_assert(offsetof(NpcData, fallDamagePercent) == 0xE08);
static_assert(offsetof(NpcData, senseConeDefaults) == 0xE0C);
static_assert(offsetof(NpcData, attackRangeBase) == 0xE18);
static_assert(offsetof(NpcData, attackRangeMode) == 0xE20);
static_assert(offsetof(NpcData, finisherDistance) == 0xE24);
static_assert(offsetof(NpcData, cooldownChannel) == 0xE28);
static_assert(offsetof(NpcData, proxyNearDistance) == 0xE2C);
static_assert(offsetof(NpcData, proxyFarDistance) == 0xE30);
static_assert(offsetof(NpcData, moveTuning) == 0xE34);
static_assert(offsetof(NpcData, defaultTurnRate) == 0x1014);
static_assert(offsetof(NpcData, approachDistance) == 0x1038);
static_assert(offsetof(NpcData, locomotionFlags) == 0x103C);
static_assert(offsetof(NpcData, flightTuning) == 0x1040);
static_assert(offsetof(NpcData, turnCurve) == 0x107C && offsetof(NpcData, defaultTurnSpeed) == 0x1094);
static_assert(offsetof(NpcData, pathMaxStep) == 0x1098 && offsetof(NpcData, pathMaxLength) == 0x109C);
static_assert(offsetof(NpcData, heardReachDistance) == 0x2F8);
static_assert(offsetof(NpcData, investigationFlags) == 0x2CC && offsetof(NpcData, investigationRadius) == 0x2D4);
static_assert(offsetof(NpcData, investigationBarSeconds) == 0x2DC && offsetof(NpcData, lookAroundSeconds) == 0x2E0);
static_assert(offsetof(NpcData, approachLimitSeconds) == 0x2E8 && offsetof(NpcData, investigationArrival) == 0x2F0);
static_assert(offsetof(NpcData, investigationAnimation) == 0x2FC && offsetof(NpcData, lookAroundRequest) == 0x304);
static_assert(offsetof(NpcData, investigationSlot) == 0x30C);
static_assert(offsetof(NpcData, reactionKinds) == 0x310 && offsetof(NpcData, reactionKindCount) == 0x314);
static_assert(offsetof(NpcData, engageFlags) == 0x318 && offsetof(NpcData, engageDistance) == 0x31C);
static_assert(offsetof(NpcData, interactionCountLimit) == 0x424 && offsetof(NpcData, sightingStimulusRadius) == 0x43C);
static_assert(offsetof(NpcData, detectionSoundCue) == 0xB28 && offsetof(NpcData, sightingSoundCue) == 0xBB8);
static_assert(offsetof(NpcData, firstTargetStateSoundCue) == 0xB88 && offsetof(NpcData, secondTargetStateSoundCue) == 0xB98);
static_assert(offsetof(NpcData, battleClassId) == 0x3AC);
static_assert(offsetof(NpcData, characterRadius) == 0x58C);
static_assert(offsetof(NpcData, heroicAttack) == 0x5F8 && offsetof(NpcData, chargeAttack) == 0x678);
static_assert(offsetof(NpcData, armourPieces) == 0x6BC && offsetof(NpcData, armourPieceCount) == 0x6C0);
static_assert(offsetof(NpcData, flyByAttack) == 0x6C4 && offsetof(NpcData, jumpAttack) == 0x708);
static_assert(offsetof(NpcData, seizeAttack) == 0x754);
static_assert(offsetof(NpcData, melee) == 0x1174);
static_assert(offsetof(NpcData, bodyRadius) == 0x82C && offsetof(NpcData, headMarker) == 0x8AC);
static_assert(offsetof(NpcData, muzzleCorrection) == 0x90C && offsetof(NpcData, bodyOffset) == 0x918);
static_assert(offsetof(NpcData, assaultOptions) == 0xC98);
static_assert(offsetof(NpcData, assaultCrowdRadius) == 0xC9C && offsetof(NpcData, assaultOnScreenMs) == 0xCA0);
static_assert(offsetof(NpcData, assaultNearDistance) == 0xCA4 && offsetof(NpcData, assaultNearSpeedScale) == 0xCA8);
static_assert(offsetof(NpcData, takingFireDegrees) == 0xC68 && offsetof(NpcData, npcShotMemorySeconds) == 0xC70);
static_assert(offsetof(NpcData, shooterShotLimit) == 0x800 && offsetof(NpcData, guardSearchRadius) == 0xA24);
static_assert(offsetof(NpcData, guardAttackRadius) == 0xA28);
static_assert(offsetof(NpcData, guardSoundCue) == 0xB68 && offsetof(NpcData, flankingBark) == 0xBA8);
static_assert(offsetof(NpcData, danger) == 0xBBC && sizeof(NpcDangerBlock) == 0x18);
static_assert(offsetof(NpcData, muzzleTableCount) == 0x10A0 && offsetof(NpcData, muzzleTables) == 0x10A4);
static_assert(offsetof(NpcData, observeFlags) == 0x10A8 && offsetof(NpcData, senseCheckDistance) == 0x10B0);
static_assert(offsetof(NpcData, despawnHiddenSeconds) == 0x10B4 && offsetof(NpcData, despawnDistance) == 0x10C0);
static_assert(offsetof(NpcData, incapacitation) == 0x10C4 && offsetof(NpcData, squadBarks) == 0x10D4);
static_assert(offsetof(NpcData, attackStimulusRadius) == 0x440 && offsetof(NpcData, rangedFlags2) == 0x7F4);
static_assert(offsetof(NpcData, burstsPerAttack) == 0x7FC && offsetof(NpcData, burstIntervalMin) == 0x804);
static_assert(offsetof(NpcData, attackKind) == 0x818 && offsetof(NpcData, stopCheckDelayMax) == 0x828);
static_assert(offsetof(NpcData, shortMoveDistance) == 0x834 && offsetof(NpcData, approachRange) == 0x844);
static_assert(offsetof(NpcData, coverSearchSideRadius) == 0x850 && offsetof(NpcData, aimErrorMin) == 0x864);
static_assert(offsetof(NpcData, firstBurstAimError) == 0x880 && offsetof(NpcData, settledAimScale) == 0x8A4);
static_assert(offsetof(NpcData, burstIntervalSpread) == 0x8B0 && offsetof(NpcData, blockedAimPatience) == 0x8CC);
static_assert(offsetof(NpcData, maxBurstTime) == 0x8D0 && offsetof(NpcData, targetMoveThreshold) == 0x8FC);
static_assert(offsetof(NpcData, grenadeAttackKind) == 0x900 && offsetof(NpcData, grenadeMaxRange) == 0x908);
static_assert(offsetof(NpcData, blindFireTime) == 0x924 && offsetof(NpcData, mobileAimErrorMax) == 0x934);
static_assert(offsetof(NpcData, plainBurstCount) == 0x954 && offsetof(NpcData, reloadRequestDirectional) == 0x978);
static_assert(offsetof(NpcData, pinnedChance) == 0x97C && offsetof(NpcData, peekIntervalMax) == 0x98C);
static_assert(offsetof(NpcData, coverStayMin) == 0x998 && offsetof(NpcData, repositionRandomFactor) == 0x9B8);
static_assert(offsetof(NpcData, flankOffsetMin) == 0x9C4 && offsetof(NpcData, suppressAttackKind) == 0x9CC);
static_assert(offsetof(NpcData, tossSearchRange) == 0x9D0 && offsetof(NpcData, tossPickupAngle) == 0x9DC);
static_assert(offsetof(NpcData, tossTurnTolerance) == 0x9E8 && offsetof(NpcData, tossSpinMode) == 0x9F4);
static_assert(offsetof(NpcData, tossHandMarker) == 0x9F6 && offsetof(NpcData, pickupRequest) == 0x9FC);
static_assert(offsetof(NpcData, carrySearchRange) == 0xA04 && offsetof(NpcData, pickupCharacterRequest) == 0xA10);
static_assert(offsetof(NpcData, carryAttachKind) == 0xA18 && offsetof(NpcData, carryAttachSegment) == 0xA1A);
static_assert(offsetof(NpcData, minRangeInCover) == 0xAA0 && offsetof(NpcData, outOfAmmoBark) == 0xB48);
static_assert(offsetof(NpcData, rangedCoverFurther) == 0xAA4 && offsetof(NpcData, rangedCoverMaxStay) == 0xAAC);
static_assert(offsetof(NpcData, rangedCoverInner) == 0xAB4 && offsetof(NpcData, rangedCoverRandom) == 0xAC0);
static_assert(sizeof(NpcData) == 0x1194);


/// The placement record of kind 1046 (its first word) that overrides a placed NPC's definition.
struct NpcPlacementOverride {
  /// Bits of `flags`.
  static constexpr uint32_t kAllianceOverride = 0x1;   ///< its alliance replaces the definition's
  static constexpr uint32_t kVariantRoundRobin = 0x2;  ///< variants are dealt in turn
  static constexpr uint32_t kShareGroupTargets = 0x4;  ///< learns the targets of its spawn group
  static constexpr uint32_t kSensesLocalPlayer = 0x8;  ///< always senses the local player
  static constexpr uint32_t kKeepPlacedPose = 0x20;    ///< keeps the placed pose and position
  uint32_t kind;  ///< kNpcPlacementOverrideKind
  uint32_t flags;
  zyn::Ptr32<const NpcSenseShapeList> senseShapes;  ///< null: none
  float rangeOverride;                              ///< 0: none
  int32_t spawnGroupId;                             ///< 0: none
  uint32_t assignmentCount;
  zyn::Ptr32<const zyn::StoredVariableAssignment> assignments;
  uint32_t variantCount;  ///< its own variants (the first is its single variant)
  zyn::Ptr32<const NpcVariant> variants;
  int32_t alliance;
  zyn::Ptr32<const GoapSettings> goapSettings;  ///< null: none (the AI controller's, in place of its own)
  float attackRangeOverride;            ///< negative: none
};
static_assert(sizeof(NpcPlacementOverride) == 48);
static_assert(offsetof(NpcPlacementOverride, senseShapes) == 8);
static_assert(offsetof(NpcPlacementOverride, variants) == 32);
static_assert(offsetof(NpcPlacementOverride, goapSettings) == 40);

/// True when the definition lies inside [section, section + size) with every list and
/// pointer it names; on false `why` (never null) names the fault.
bool CheckNpcData(const NpcData* data, const void* section, size_t size, const char** why);
/// The same for a placement record, its lists held against the unit data that holds it.
bool CheckNpcPlacementOverride(const NpcPlacementOverride* record, const void* section, size_t size, const char** why);
/// The placement record when `birthParams` is one of kind 1046, else null.
const NpcPlacementOverride* AsNpcPlacementOverride(const void* birthParams);
