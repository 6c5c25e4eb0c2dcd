#pragma once
// The interaction records of kinds 2 (a turret) and 20 (a use place) read as the NPCs' use
// entry (a carry, kind 22, has its own layout: CarryInteraction.h): where the user stands and
// how close it comes, how it is attached, the animations it plays entering, using, waiting
// and leaving, how many users must be present, the variable conditions and assignments of the
// use, and a turret's block. A stored layout
// (256 bytes, the interaction record itself); its lists are checked against the section when
// the interact data loads.
//
//   const InteractUseEntry* entry = UseEntryOf(record);
//   if (entry != nullptr && entry->useAnimations.count > 0) id = entry->useAnimations.At(0);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/variables/VariableRecords.h"

namespace zyn {

struct InteractionRecord;

/// A list of 32-bit animation request ids.
struct InteractIdList {
  uint32_t count;
  Ptr32<const int32_t> ids;
  /// Entry `i` clamped to the last one; 0 for an empty list.
  int32_t At(uint32_t i) const;
};
static_assert(sizeof(InteractIdList) == 8);

/// An interaction point: the bone (or marker) of the object where a user stands.
struct InteractUsePoint {
  uint32_t reserved;
  uint16_t bone;
  uint16_t pad;
};
static_assert(sizeof(InteractUsePoint) == 8);

/// A variable condition the user must meet (32 bytes).
struct StoredUseCondition {
  Ptr32<const char> name;
  int32_t scope;
  int32_t kind;
  int32_t op;
  VariableRecordValue value;
  uint32_t unused;

  /// The condition as the variable system reads it.
  VariableCondition AsCondition() const { return {name.Get(), scope, kind, op, value}; }
};
static_assert(sizeof(StoredUseCondition) == 32);

struct InteractUseEntry {
  /// The interaction kinds read this way.
  static constexpr uint32_t kTurret = 2;
  static constexpr uint32_t kUsePlace = 20;
  static constexpr uint32_t kAttackMarker = 21;
  // Bits of `useFlags`.
  static constexpr uint32_t kConsume = 1u << 1;            ///< the object dies after its last use
  static constexpr uint32_t kRandomUse = 1u << 2;          ///< a random use animation, never twice in a row
  static constexpr uint32_t kRunToObject = 1u << 3;        ///< run there, glide at the walk speed
  static constexpr uint32_t kUseFollowsPoint = 1u << 4;    ///< the use animation by the interaction point
  // Bits of `placeFlags`.
  static constexpr uint32_t kUseInPlace = 1u << 0;
  static constexpr uint32_t kLeaveOnHighAlert = 1u << 3;
  // Approach types and attach modes.
  static constexpr int32_t kPlainApproach = 0, kNoFacingApproach = 1, kGlideApproach = 3;
  static constexpr int32_t kParentToObject = 1, kParentToBone = 2, kMoveToObject = 3, kMoveToPoint = 4;
  static constexpr float kNoFacingDegrees = 180.0f;

  uint32_t kind;  ///< the record's id: the interaction kind
  uint8_t recordFlags;
  uint8_t pad5[3];
  Ptr32<const int32_t> characterTypes;
  uint32_t characterTypeCount;
  uint8_t reserved10[0x18];  ///< the place's user slots and limits (the NPC's interaction queries)
  float cooldownSeconds;     ///< 0x28 after a use that reserved the object; 0 or less: none
  float bandMinimum;         ///< 0x2C
  float useRadius;           ///< 0x30 the band's maximum
  float facingDegrees;       ///< 0x34 180 or more: no facing
  float threatRadius;        ///< 0x38 a known hostile this near ends the use; 0 or less: no test
  uint32_t pointCount;       ///< 0x3C
  Ptr32<const InteractUsePoint> points;
  InteractIdList enterAnimations;  ///< 0x44
  InteractIdList exitAnimations;   ///< 0x4C
  int32_t usesBeforeLeaving;       ///< 0x54 negative: no limit
  InteractIdList useAnimations;    ///< 0x58
  int32_t usersNeeded;             ///< 0x60
  int32_t usabilityClass;          ///< 0x64
  float longestWaitSeconds;        ///< 0x68
  InteractIdList waitAnimations;   ///< 0x6C none: request 321
  uint32_t useFlags;               ///< 0x74
  int32_t approachType;            ///< 0x78
  uint32_t placeFlags;             ///< 0x7C
  uint32_t conditionCount;         ///< 0x80
  Ptr32<const StoredUseCondition> conditions;
  uint32_t firstUseCount;          ///< 0x88 assignments at the first use
  Ptr32<const StoredVariableAssignment> firstUse;
  uint32_t lastUseCount;           ///< 0x90 assignments after the last use
  Ptr32<const StoredVariableAssignment> lastUse;
  int32_t attachMode;              ///< 0x98
  // The turret's block.
  float minRange;                  ///< 0x9C
  float maxRange;                  ///< 0xA0
  float primaryIntervalSeconds;    ///< 0xA4
  float secondaryIntervalSeconds;  ///< 0xA8
  int32_t fireMode;                ///< 0xAC 0 to 3
  float aimToleranceDegrees;       ///< 0xB0
  float aimingYawMaxSpeed;         ///< 0xB4 handed to the turret as "turret_aiming_yaw_maxspeed"
  float pitchLimitDegrees;         ///< 0xB8
  InteractIdList reloadAnimations;     ///< 0xBC
  InteractIdList turnAnimations;       ///< 0xC4
  InteractIdList aimIdleAnimations;    ///< 0xCC
  InteractIdList primaryAnimations;    ///< 0xD4
  InteractIdList secondaryAnimations;  ///< 0xDC
  uint8_t reservedE4[0x1C];
};
static_assert(sizeof(InteractUseEntry) == 256);
static_assert(offsetof(InteractUseEntry, cooldownSeconds) == 0x28 && offsetof(InteractUseEntry, pointCount) == 0x3C);
static_assert(offsetof(InteractUseEntry, enterAnimations) == 0x44 && offsetof(InteractUseEntry, usesBeforeLeaving) == 0x54);
static_assert(offsetof(InteractUseEntry, usersNeeded) == 0x60 && offsetof(InteractUseEntry, waitAnimations) == 0x6C);
static_assert(offsetof(InteractUseEntry, useFlags) == 0x74 && offsetof(InteractUseEntry, conditionCount) == 0x80);
static_assert(offsetof(InteractUseEntry, firstUseCount) == 0x88 && offsetof(InteractUseEntry, lastUseCount) == 0x90);
static_assert(offsetof(InteractUseEntry, attachMode) == 0x98 && offsetof(InteractUseEntry, minRange) == 0x9C);
static_assert(offsetof(InteractUseEntry, fireMode) == 0xAC && offsetof(InteractUseEntry, pitchLimitDegrees) == 0xB8);
static_assert(offsetof(InteractUseEntry, reloadAnimations) == 0xBC && offsetof(InteractUseEntry, secondaryAnimations) == 0xDC);

/// The record read as a use entry, for the kinds read so (2, 20, 22); null otherwise.
const InteractUseEntry* UseEntryOf(const InteractionRecord* record);
/// Whether every list a use entry names lies inside the section; null for a record of
/// another kind. Else the first list that does not.
const char* UseEntryFault(const InteractionRecord& record, const void* section, size_t size);

}  // namespace zyn
