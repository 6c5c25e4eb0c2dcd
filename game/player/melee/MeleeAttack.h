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
  HitModifierParams hitModifier;  ///< +32
  uint8_t unused40[4];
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
  uint8_t unused212[16];
  uint32_t hitEvent;           ///< +228: sent to each swept victim; 0 none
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

/// The head of a seize move as the move trees read it: its requirements and its children.
/// The seize reads the rest of the record (meter, follow-ups, damage descriptions).
struct SeizeMove {
  AttackRequirements requirements;  ///< +0
  uint8_t seizeFields36[320];
  uint8_t group;                    ///< +356
  uint8_t inOrder;                  ///< +357
  uint8_t unused358[2];
  Ptr32<const Ptr32<const SeizeMove>> children;  ///< +360
  uint32_t childCount;              ///< +364
};
static_assert(offsetof(SeizeMove, group) == 356);
static_assert(offsetof(SeizeMove, inOrder) == 357);
static_assert(offsetof(SeizeMove, children) == 360);
static_assert(offsetof(SeizeMove, childCount) == 364);
static_assert(sizeof(SeizeMove) == 368);

}  // namespace zyn
