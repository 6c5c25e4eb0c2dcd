#pragma once
// The melee records of a character type's object data, read in place: `MeleeAttack` (one
// attack, or a group of child attacks), the `AttackRequirements` block that says when a node
// may be used, the `SeizeMove` head that the seize-move trees share, and the damage
// description of a seize move. Every address word is a `Ptr32`; a list (pointer, count) is
// used only after `MeleeData` has checked it against the object data that holds it.
//
//   const zyn::MeleeAttack* attack = zyn::ChooseAttack(root, attacker, target, item);
//   if (attack != nullptr && zyn::CanMeleeReach(attacker, attack, target, point)) ...

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/variables/VariableRecords.h"  // SymbolIntPair
#include "engine/instance/Instance.h"  // ObjectMatchEntry
#include "game/player/statecontrol/StateControlRecords.h"

namespace zyn {

/// One entry of a target or item filter: an object type id, or a script type (with its bases)
/// when the flag is set. The same 12 bytes that `Instance::MatchesObjectList` walks.
using ObjectKindFilter = ObjectMatchEntry;
static_assert(sizeof(ObjectKindFilter) == 12);
static_assert(offsetof(ObjectKindFilter, scriptTypeId) == 4);
static_assert(offsetof(ObjectKindFilter, checkType) == 8);

/// One trait requirement: the trait must be gained (a non-zero negate word: must not be).
struct MeleeTraitEntry {
  uint16_t trait;
  uint16_t unused2;
  uint32_t negate;
};
static_assert(sizeof(MeleeTraitEntry) == 8);

/// When a node of an attack or seize-move tree may be used.
struct AttackRequirements {
  Ptr32<const ObjectKindFilter> targetFilter;   ///< +0; count 0: no filter
  uint32_t targetFilterCount;
  Ptr32<const ObjectKindFilter> itemFilter;     ///< +8: applied to the attacker's item
  uint32_t itemFilterCount;
  Ptr32<const MeleeTraitEntry> traits;          ///< +16
  uint32_t traitCount;
  Ptr32<const StateControlCondition> conditions;  ///< +24: on the attacker's first state control
  uint32_t conditionCount;
  uint8_t killTest;      ///< +32: the hit's kill result is tested
  uint8_t expectedKill;  ///< +33: 1 the hit must kill, 0 it must not
  uint8_t unused34[2];
};
static_assert(sizeof(AttackRequirements) == 36);
static_assert(offsetof(AttackRequirements, itemFilter) == 8);
static_assert(offsetof(AttackRequirements, traits) == 16);
static_assert(offsetof(AttackRequirements, conditions) == 24);
static_assert(offsetof(AttackRequirements, killTest) == 32);

/// What a hit does beside its damage: kind 1 turns the hit (impulse, pitch in degrees), kind 2
/// sets the sub-kind word.
struct HitModifierParams {
  union {
    struct {
      float impulse;
      float pitchDegrees;
    } turn;
    int32_t subKind;
  };
};
static_assert(sizeof(HitModifierParams) == 8);

/// Which collision primitives an attack switches its attack bit on (16 bytes).
struct AttackCollisionSelection {
  static constexpr uint32_t kKindAndSubgroup = 0;
  static constexpr uint32_t kGroup = 1;
  uint32_t selector;  ///< 0 primitives of a kind and subgroup; 1 primitives of a group
  int32_t kindOrGroup;  ///< selector 0: primitive kind; selector 1: group, -1 any
  int32_t subgroup;     ///< selector 0
  uint32_t target;      ///< selector 1: 0 both items, 1 the character, 2 both, 3 first item, 4 second
};
static_assert(sizeof(AttackCollisionSelection) == 16);

/// One melee attack, or a group of child attacks (364 bytes).
struct MeleeAttack {
  /// Target kinds (`IsMeleeTargetKind`).
  static constexpr int32_t kPlayersOrGroup = 0;
  static constexpr int32_t kNeither = 1;
  static constexpr int32_t kAny = 2;
  static constexpr int32_t kGroupOnly = 3;
  /// Hit modifier kinds.
  static constexpr int32_t kTurnHit = 1;
  static constexpr int32_t kSetSubKind = 2;
  /// A hit collision group of none.
  static constexpr int32_t kNoHitGroup = -1;
  /// Sweep direction kinds.
  static constexpr int32_t kSweepForward = 0;
  static constexpr int32_t kSweepStick = 1;
  static constexpr int32_t kSweepTowardTarget = 2;

  uint8_t fragmentEventType;   ///< +0: run by an NPC attacker whose sweep hits a player
  uint8_t unused1[3];
  float damage;                ///< +4: at normal difficulty
  float easyMultiplier;        ///< +8
  float hardMultiplier;        ///< +12
  int32_t hitCollisionGroup;   ///< +16: -1 none
  uint8_t unused20;
  uint8_t lineOfSight;         ///< +21: line of sight required
  uint8_t unused22[2];
  int32_t damageType;          ///< +24
  int32_t hitModifierKind;     ///< +28
  HitModifierParams hitModifier;  ///< +32: for the player's hit reaction kind 1 is a push (strength, lift)
  float pushYaw;               ///< +40: degrees, the player's push
  int32_t damageMode;          ///< +44
  int32_t finisherDamageTiming;  ///< +48
  int32_t finisherDamageFrame;   ///< +52
  int32_t rehitMode;           ///< +56
  int32_t rehitDelay;          ///< +60: 30 Hz frames
  uint16_t activeVariable;     ///< +64: symbol of the attack-active bool variable
  uint8_t unused66[2];
  int32_t hitFrame;            ///< +68: the attack lands, the active window opens
  int32_t windowEndFrame;      ///< +72
  float attackWindowStart;     ///< +76: state time
  float attackWindowEnd;       ///< +80
  int32_t firstSweepFrame;     ///< +84
  int32_t lastSweepFrame;      ///< +88
  int32_t chainAction;         ///< +92: 0 none
  int32_t chainWindowStart;    ///< +96: exclusive
  int32_t chainWindowEnd;      ///< +100: inclusive
  float mutualHitLead;         ///< +104: frames
  uint8_t unused108[8];
  float firstShape[6];         ///< +116: NPC distances min/max, height offsets low/high, angles min/max (degrees)
  int32_t firstInterpolationFrame;  ///< +140
  int32_t lastInterpolationFrame;   ///< +144
  float lastShape[6];          ///< +148
  float closeTargetDistance;   ///< +172
  uint8_t outsideAngleWindow;  ///< +176
  uint8_t sweepWithoutDamage;  ///< +177
  uint8_t skipCloseTarget;     ///< +178
  uint8_t unused179;
  int32_t sweepDirectionKind;  ///< +180
  uint8_t interpolateShape;    ///< +184
  uint8_t unused185;
  uint8_t separatePlayerDistances;  ///< +186
  uint8_t unused187;
  float firstPlayerDistances[2];  ///< +188: min, max
  float lastPlayerDistances[2];   ///< +196
  uint32_t selectionCount;     ///< +204
  Ptr32<const AttackCollisionSelection> selections;  ///< +208
  // The player's hit reaction: the event she gets for a hit, and how the victim's reaction
  // direction is found (1-5) and turned.
  uint32_t attackerEvent;      ///< +212: 0 none
  int32_t reactionDirectionKind;  ///< +216
  float reactionYaw;           ///< +220: degrees
  float reactionPitch;         ///< +224: degrees
  uint32_t hitEvent;           ///< +228: sent to each victim hit (swept or touched); 0 none
  Ptr32<const void> finisherSync;       ///< +232
  Ptr32<const void> seizePlacement;     ///< +236
  int32_t steerMode;           ///< +240: 2 and 3 let the player steer the hit directions
  float steerLimits[2];        ///< +244: degrees
  float minimumReach;          ///< +252
  float maximumReach;          ///< +256
  int32_t holdFrames;          ///< +260
  float maximumHeightDifference;  ///< +264: not checked at 0 or less
  int32_t targetKind;          ///< +268
  uint16_t lungeVariable;      ///< +272: symbol of the attack's own lunge position; 0 none
  uint16_t holdVariable;       ///< +274: symbol of the hold bool variable
  Ptr32<const void> startVariables;     ///< +276: integer variables set at a finisher's start
  uint32_t startVariableCount;          ///< +280
  Ptr32<const Ptr32<const MeleeAttack>> children;  ///< +284: group nodes
  uint32_t childCount;         ///< +288
  int32_t meleeMoveId;         ///< +292
  uint8_t unused296[4];
  AttackRequirements requirements;  ///< +300
  Ptr32<const void> awards;    ///< +336
  uint32_t awardCount;         ///< +340
  uint8_t group;               ///< +344: a group of its children, not an attack
  uint8_t inOrder;             ///< +345: the first passing child; 0 a random one
  uint8_t rotate;              ///< +346: with inOrder, the search starts at the rotation counter
  uint8_t unused347;
  int32_t rotationCounter;     ///< +348: written at run time, shared by the type
  uint8_t horizontalReach;     ///< +352
  uint8_t replaceLunge;        ///< +353: re-place the lunge position during the lunge
  uint8_t minimumReachChecked; ///< +354
  uint8_t enabled;             ///< +355
  uint8_t useFinisherSync;     ///< +356
  uint8_t sweepEnabled;        ///< +357
  uint8_t unscaledHit;         ///< +358
  uint8_t nonLethalHit;        ///< +359
  uint8_t lethalAtOneHealth;   ///< +360
  uint8_t damageFlag6;         ///< +361
  uint8_t attackWindowUsed;    ///< +362
  uint8_t mutualHitAllowed;    ///< +363

  /// In order with a rotating start: the group advances once per counted use.
  bool Rotates() const { return inOrder != 0 && rotate != 0; }
};
static_assert(sizeof(MeleeAttack) == 364);
static_assert(offsetof(MeleeAttack, damageType) == 24);
static_assert(offsetof(MeleeAttack, hitModifier) == 32);
static_assert(offsetof(MeleeAttack, pushYaw) == 40);
static_assert(offsetof(MeleeAttack, damageMode) == 44);
static_assert(offsetof(MeleeAttack, rehitMode) == 56);
static_assert(offsetof(MeleeAttack, activeVariable) == 64);
static_assert(offsetof(MeleeAttack, hitFrame) == 68);
static_assert(offsetof(MeleeAttack, firstSweepFrame) == 84);
static_assert(offsetof(MeleeAttack, mutualHitLead) == 104);
static_assert(offsetof(MeleeAttack, firstShape) == 116);
static_assert(offsetof(MeleeAttack, firstInterpolationFrame) == 140);
static_assert(offsetof(MeleeAttack, lastShape) == 148);
static_assert(offsetof(MeleeAttack, closeTargetDistance) == 172);
static_assert(offsetof(MeleeAttack, sweepDirectionKind) == 180);
static_assert(offsetof(MeleeAttack, firstPlayerDistances) == 188);
static_assert(offsetof(MeleeAttack, selectionCount) == 204);
static_assert(offsetof(MeleeAttack, selections) == 208);
static_assert(offsetof(MeleeAttack, attackerEvent) == 212);
static_assert(offsetof(MeleeAttack, reactionDirectionKind) == 216);
static_assert(offsetof(MeleeAttack, reactionYaw) == 220);
static_assert(offsetof(MeleeAttack, reactionPitch) == 224);
static_assert(offsetof(MeleeAttack, hitEvent) == 228);
static_assert(offsetof(MeleeAttack, finisherSync) == 232);
static_assert(offsetof(MeleeAttack, steerMode) == 240);
static_assert(offsetof(MeleeAttack, minimumReach) == 252);
static_assert(offsetof(MeleeAttack, holdFrames) == 260);
static_assert(offsetof(MeleeAttack, targetKind) == 268);
static_assert(offsetof(MeleeAttack, lungeVariable) == 272);
static_assert(offsetof(MeleeAttack, startVariables) == 276);
static_assert(offsetof(MeleeAttack, children) == 284);
static_assert(offsetof(MeleeAttack, meleeMoveId) == 292);
static_assert(offsetof(MeleeAttack, requirements) == 300);
static_assert(offsetof(MeleeAttack, awards) == 336);
static_assert(offsetof(MeleeAttack, group) == 344);
static_assert(offsetof(MeleeAttack, rotationCounter) == 348);
static_assert(offsetof(MeleeAttack, horizontalReach) == 352);
static_assert(offsetof(MeleeAttack, enabled) == 355);
static_assert(offsetof(MeleeAttack, mutualHitAllowed) == 363);

/// A seize move's damage description.
struct SeizeDamageSpec {
  uint8_t unscaled[2];       ///< +0: of alternatives 0 and 1
  uint8_t unused2[2];
  int32_t amount0;           ///< +4
  uint8_t nonLethal0;        ///< +8
  uint8_t unused9[3];
  int32_t moveAmount;        ///< +12: `ApplySeizeMoveDamage`
  int32_t amount1;           ///< +16
  uint16_t partIndex;        ///< +20
  uint8_t unused22[2];
  int32_t damageType;        ///< +24
  int32_t hitModifierKind;   ///< +28
  HitModifierParams hitModifier;  ///< +32
  uint8_t unused40[4];
  int32_t mode;              ///< +44
};
static_assert(sizeof(SeizeDamageSpec) == 48);
static_assert(offsetof(SeizeDamageSpec, moveAmount) == 12);
static_assert(offsetof(SeizeDamageSpec, partIndex) == 20);
static_assert(offsetof(SeizeDamageSpec, hitModifier) == 32);
static_assert(offsetof(SeizeDamageSpec, mode) == 44);

/// How one role's input moves the seize meter (read by its side's input kind).
struct SeizeMeterInput {
  /// Kind 1 (taps): the tap step, the easy and hard bonuses, the cooldown, the flick threshold.
  /// Kind 2 (continuous): +0 the rate, +4 the step interval. Kind 3 (timed drain): +0 the
  /// direction byte, +4 the duration, +8 the step interval.
  float step;                          ///< +0 (kind 3: the direction byte)
  float easyBonus;                     ///< +4 (kind 2: interval; kind 3: duration)
  float hardBonus;                     ///< +8 (kind 3: interval)
  float cooldown;                      ///< +12: seconds
  uint8_t plainSeconds;                ///< +16: the cooldown is not divided by the frame factor
  uint8_t flick;                       ///< +17: stick flicks count as taps
  uint8_t unused18[2];
  float flickThreshold;                ///< +20
  Ptr32<const int32_t> buttons;        ///< +24: button action ids
  uint32_t buttonCount;                ///< +28
  Ptr32<const int32_t> axes;           ///< +32: axis action ids
  uint32_t axisCount;                  ///< +36

  float Rate() const { return step; }
  float Interval() const { return easyBonus; }
  uint8_t Direction() const { return reinterpret_cast<const uint8_t*>(this)[0]; }
  float DrainDuration() const { return easyBonus; }
  float DrainInterval() const { return hardBonus; }
};
static_assert(sizeof(SeizeMeterInput) == 40);
static_assert(offsetof(SeizeMeterInput, plainSeconds) == 16);
static_assert(offsetof(SeizeMeterInput, flickThreshold) == 20);
static_assert(offsetof(SeizeMeterInput, buttons) == 24);
static_assert(offsetof(SeizeMeterInput, axisCount) == 36);

struct SeizeMove;

/// One role's section of a seize move: its damage, outcome events, awards, meter input and
/// follow-up.
struct SeizeSide {
  /// Meter input kinds.
  static constexpr int32_t kTap = 1;
  static constexpr int32_t kContinuous = 2;
  static constexpr int32_t kDrain = 3;

  SeizeDamageSpec damage;              ///< +0
  uint32_t winEvent;                   ///< +48: 0 none
  uint32_t loseEvent;                  ///< +52: 0 none
  Ptr32<const uint8_t> awards;         ///< +56: award records credited to a winning player
  uint32_t awardCount;                 ///< +60
  int32_t inputKind;                   ///< +64
  SeizeMeterInput input;               ///< +68
  uint8_t unused108[12];
  Ptr32<const SeizeMove> followUp;     ///< +120: a move or a group
  uint32_t followUpCount;              ///< +124: 0: no follow-up
};
static_assert(sizeof(SeizeSide) == 128);
static_assert(offsetof(SeizeSide, winEvent) == 48);
static_assert(offsetof(SeizeSide, awards) == 56);
static_assert(offsetof(SeizeSide, inputKind) == 64);
static_assert(offsetof(SeizeSide, input) == 68);
static_assert(offsetof(SeizeSide, followUp) == 120);
static_assert(offsetof(SeizeSide, followUpCount) == 124);

/// One character's half of a seize placement.
struct SeizePlacementSide {
  uint32_t mode;                       ///< +0
  uint16_t positionSymbol;             ///< +4
  uint16_t rotationSymbol;             ///< +6
  uint16_t timeSymbol;                 ///< +8
  uint16_t waitSymbol;                 ///< +10
  uint32_t anchorKind;                 ///< +12
  uint8_t anchorParameter[4];          ///< +16
  uint8_t offsetUsed;                  ///< +20
  uint8_t unused21[3];
  int32_t offsetFrame;                 ///< +24
  int32_t offset[3];                   ///< +28
  int32_t facingMode;                  ///< +40
  int32_t facingTargetKind;            ///< +44
  uint16_t facingElement;              ///< +48
  uint8_t unused50[2];
  float facingAngle;                   ///< +52: degrees
  uint8_t reverseFacing;               ///< +56
  uint8_t horizontalFacing;            ///< +57
  uint8_t groundAlign;                 ///< +58: tilts with the slope; straightened at detach
  uint8_t unused59;
  uint16_t alignmentSymbol;            ///< +60
  uint8_t unused62[2];
  int32_t alignmentValue;              ///< +64
  uint8_t unused68[4];
  int32_t loserStraightenTime;         ///< +72
  float straightenRate;                ///< +76
  float placementTime;                 ///< +80
  uint32_t heightKind;                 ///< +84
  uint32_t heightMode;                 ///< +88
  uint8_t unused92[4];
  float floatDuration;                 ///< +96
  uint8_t waitValue;                   ///< +100
  uint8_t dropAtDetach;                ///< +101
  uint8_t idUsed;                      ///< +102
  uint8_t unused103;
  uint16_t idSymbol;                   ///< +104
  uint8_t unused106[2];
  int32_t idValue;                     ///< +108
  uint32_t event;                      ///< +112: the first half's placement event
};
static_assert(sizeof(SeizePlacementSide) == 116);
static_assert(offsetof(SeizePlacementSide, groundAlign) == 58);
static_assert(offsetof(SeizePlacementSide, straightenRate) == 76);
static_assert(offsetof(SeizePlacementSide, floatDuration) == 96);
static_assert(offsetof(SeizePlacementSide, idValue) == 108);

/// Where both characters of a seize are placed.
struct SeizePlacement {
  SeizePlacementSide attacker;         ///< +0
  SeizePlacementSide defender;         ///< +116
  uint16_t objectType;                 ///< +232
  uint8_t unused234[2];
  Ptr32<const int32_t> spreadElements;   ///< +236
  uint32_t spreadCount;                  ///< +240
  Ptr32<const int32_t> nearestElements;  ///< +244
  uint32_t nearestCount;                 ///< +248
  uint8_t correctionReference;           ///< +252
  uint8_t unused253[3];
};
static_assert(offsetof(SeizePlacement, defender) == 116);
static_assert(offsetof(SeizePlacement, spreadElements) == 236);
static_assert(offsetof(SeizePlacement, correctionReference) == 252);
static_assert(sizeof(SeizePlacement) == 256);

/// A seize move: its requirements and children (the move trees), and what the seize reads
/// of it: the published id and variables, the timing, the meter and both roles' sections.
struct SeizeMove {
  /// Time-out results.
  static constexpr int32_t kDraw = 0;
  static constexpr int32_t kAttackerWins = 1;
  static constexpr int32_t kDefenderWins = 2;
  static constexpr int32_t kAttackerFollowUp = 3;
  static constexpr int32_t kDefenderFollowUp = 4;

  AttackRequirements requirements;  ///< +0
  uint8_t unused36[4];
  int32_t activeId;                 ///< +40: "seize_attack_active_id"
  Ptr32<const SymbolIntPair> variables;  ///< +44: set on both characters at the start
  uint32_t variableCount;           ///< +48
  uint8_t timed;                    ///< +52
  uint8_t wait;                     ///< +53
  uint8_t unused54[2];
  float duration;                   ///< +56: seconds
  int32_t timeOutResult;            ///< +60
  Ptr32<const SeizePlacement> placement;  ///< +64
  float standDistance;              ///< +68
  float placementTime;              ///< +72: seconds
  uint8_t unused76[4];
  float initialMeter;               ///< +80
  float meterMaximum;               ///< +84
  float beginDelay;                 ///< +88: seconds
  float checkDelay;                 ///< +92: seconds
  uint8_t meterLocked;              ///< +96
  uint8_t unused97[3];
  SeizeSide defender;               ///< +100
  SeizeSide attacker;               ///< +228
  uint8_t group;                    ///< +356
  uint8_t inOrder;                  ///< +357
  uint8_t unused358[2];
  Ptr32<const Ptr32<const SeizeMove>> children;  ///< +360
  uint32_t childCount;              ///< +364
};
static_assert(offsetof(SeizeMove, activeId) == 40);
static_assert(offsetof(SeizeMove, variables) == 44);
static_assert(offsetof(SeizeMove, timed) == 52);
static_assert(offsetof(SeizeMove, duration) == 56);
static_assert(offsetof(SeizeMove, placement) == 64);
static_assert(offsetof(SeizeMove, initialMeter) == 80);
static_assert(offsetof(SeizeMove, meterLocked) == 96);
static_assert(offsetof(SeizeMove, defender) == 100);
static_assert(offsetof(SeizeMove, attacker) == 228);
static_assert(offsetof(SeizeMove, group) == 356);
static_assert(offsetof(SeizeMove, inOrder) == 357);
static_assert(offsetof(SeizeMove, children) == 360);
static_assert(offsetof(SeizeMove, childCount) == 364);
static_assert(sizeof(SeizeMove) == 368);

/// How a finisher without a seize placement puts its two characters in step: the attacker
/// walks to a stand point at a distance from the victim in the placement time.
struct FinisherSync {
  float standDistance;   ///< +0: of the attacker from the victim
  float placementTime;   ///< +4: seconds
  uint32_t victimEvent;  ///< +8: sent to the victim at the start (death from above: the distance is the victim's)
  uint8_t groundSnap;    ///< +12: the stand point snaps to the ground
  uint8_t unused13[3];
};
static_assert(sizeof(FinisherSync) == 16);
static_assert(offsetof(FinisherSync, victimEvent) == 8);
static_assert(offsetof(FinisherSync, groundSnap) == 12);

}  // namespace zyn
