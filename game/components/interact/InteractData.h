#pragma once
// The interact block of an object's data as loaded, read in place: interact profiles (what a
// player may do with the object and where it must stand), advertise profiles (what the object
// announces to characters around it), the interactions with the character types that may use
// them, the user variables set when an interaction starts, and the volumes and points of
// interest that place a profile's range on the object. Pointers are relocated 32-bit words.
// Check a block with InteractBlockFits before any pointer of it is followed.
//
//   if (!zyn::InteractBlockFits(block, section, size, &why)) ...   // refused: `why` names the record
//   for (uint32_t i = 0; i < block->profileCount; ++i) Use(block->profiles[i]);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// The name the object data gives the block.
inline constexpr const char* kInteractDataName = "InteractComponent";
/// Interactions a component holds; the data must not list more.
inline constexpr uint32_t kMaxInteractions = 8;

/// Where a volume or an alignment sits on its owner.
struct PointOfInterest {
  uint32_t reserved;
  uint8_t kind;  ///< 1 model matrix by index, 2 marker by key, other: segment (>= 0) or marker (< 0)
  uint8_t pad;
  int16_t index;   ///< the matrix index, marker key or segment
  float position[3];  ///< local offset
  float rotation[3];  ///< local rotation, degrees about x, y and z
  uint32_t headingOnly;  ///< non-zero: only the base's heading turns the local frame
};
static_assert(sizeof(PointOfInterest) == 36 && offsetof(PointOfInterest, kind) == 4 &&
              offsetof(PointOfInterest, index) == 6 && offsetof(PointOfInterest, position) == 8 &&
              offsetof(PointOfInterest, rotation) == 20 && offsetof(PointOfInterest, headingOnly) == 32);

/// A volume's shapes: plain (outer zone only) and with an inner zone that needs no facing.
enum class VolumeShape : uint32_t { kSphere, kCylinder, kSector, kSphereInner, kCylinderInner, kSectorInner };

/// A range volume on a point of interest; `dims` hold the shape's radius, height and angle
/// (heights and angles in full, degrees), inner zone first for the shapes that have one.
struct InteractVolume {
  static constexpr uint8_t kLineOfSight = 1u << 0;
  static constexpr uint8_t kReverseRay = 1u << 1;
  static constexpr uint8_t kFacing = 1u << 2;
  uint32_t shape;
  float dims[6];
  Ptr32<const PointOfInterest> poi;
  uint32_t pointKind;  ///< the candidate's tested point: 1 its second model matrix, else its first
  float facingAngle;   ///< full width, degrees
  float extraReach;
  float sightRadius;   ///< 0: a ray
  uint8_t flags;
  uint8_t pad[3];
};
static_assert(sizeof(InteractVolume) == 52 && offsetof(InteractVolume, poi) == 28 &&
              offsetof(InteractVolume, pointKind) == 32 && offsetof(InteractVolume, facingAngle) == 36 &&
              offsetof(InteractVolume, extraReach) == 40 && offsetof(InteractVolume, sightRadius) == 44 &&
              offsetof(InteractVolume, flags) == 48);

/// How a profile aligns the user and the object before the animation runs.
enum class AlignmentMode : uint32_t { kNone = 0, kSingle = 1, kPerCharacterType = 2, kAroundPoint = 3 };

/// A mode-2 alignment row; the list ends at a null record.
struct TypedAlignment {
  int32_t characterType;
  Ptr32<const PointOfInterest> record;
};
static_assert(sizeof(TypedAlignment) == 8);

/// The alignment settings of a profile (bytes 56 to 86 of the profile).
struct AlignmentSettings {
  float radius;        ///< mode 3: the distance of the user from the point
  float duration;      ///< frames the owner takes to reach its target
  float blend;         ///< the owner's share of the way when interpolating
  float probeStart;    ///< the ground probe's start height above the target
  float probeEnd;      ///< its end height (negative: below)
  uint8_t interpolate;
  uint8_t probeGround;
  uint8_t probeCharactersTwice;
  uint8_t facingType;
  uint8_t keepRelativeRotation;
  uint8_t pad[7];
};
static_assert(sizeof(AlignmentSettings) == 32);

/// An interact profile (160 bytes).
struct InteractProfile {
  static constexpr uint8_t kBusyGated = 1u << 0;     ///< flags: refused while the player is busy, not keyed
  static constexpr uint8_t kParentScript = 1u << 1;  ///< flags: script calls go to the object's parent
  static constexpr uint8_t kReplicated = 1u << 2;    ///< flags: a forced use is sent to the network
  static constexpr uint8_t kContested = 1u << 3;     ///< flags: in a match the host arbitrates between players near
  static constexpr uint8_t kExclusive = 1u << 4;     ///< flags: its use blocks the object's other exclusive profiles
  static constexpr uint8_t kStartsEnabled = 1u << 0; ///< startFlags
  static constexpr uint32_t kEndDisablesProfile = 1;
  static constexpr uint32_t kEndDisablesAll = 2;
  static constexpr uint8_t kClosesWeaponSelector = 1u << 1;  ///< entryFlags: the HUD's weapon selector closes
  Ptr32<const char> name;
  uint32_t reserved4;
  Ptr32<const InteractVolume> range;
  int32_t slot;        ///< the player's slot-state entry (the control input); 0: none needed
  int32_t secondSlot;
  uint8_t startFlags;
  uint8_t pad21[3];
  uint32_t endAction;
  uint32_t waitDisabled;  ///< non-zero: the user's interaction arms no wait
  float waitTime;         ///< frames the user's interaction waits
  uint8_t pad36;
  uint8_t placeCount;  ///< network players that may use it on one object at once
  uint8_t flags;
  uint8_t pad39;
  Ptr32<const uint32_t> keys;  ///< the interaction keys that may use it (profiles without kBusyGated)
  uint32_t keyCount;
  uint32_t alignmentMode;
  Ptr32<const void> alignment;  ///< modes 1 and 3: a PointOfInterest; mode 2: TypedAlignment rows
  AlignmentSettings settings;
  int32_t syncMode;    ///< how the user's animation meets the object's: 0 none, 1, 2, 3
  float holdTime;      ///< frames before the user is attached, sync modes 1 and 3
  uint32_t animGoal;   ///< the object's interact goal at the start (scope "animgoalinteract")
  float holdTimeMode2;  ///< the same for sync mode 2
  uint32_t holdEnabled; ///< non-zero: the hold deadline attaches the user
  uint32_t attachMode;  ///< at the hold deadline: 2 attach to the object's segment, 3 its marker frame, 4 the object
  Ptr32<const uint16_t> requiredTraits;
  uint32_t requiredTraitCount;
  Ptr32<const uint16_t> excludingTraits;
  uint32_t excludingTraitCount;
  uint32_t slotKeyCount;
  Ptr32<const uint32_t> slotKeys;
  uint8_t lendAtStart;
  uint8_t lendAtEnd;
  uint8_t keepTakeOffMode1;   ///< sync mode 1 keeps the user's jump take-off
  uint8_t keepTakeOffMode23;  ///< sync modes 2 and 3 keep it
  uint32_t familyWord;  ///< handed to the object's family callback as an interaction starts
  uint8_t attachKind;   ///< attach modes 2 and 3: the object's segment or marker (a MarkerRef kind)
  uint8_t pad145;
  uint16_t attachIndex;  ///< its segment index or marker key
  uint32_t kind;       ///< its low byte orders candidates
  float speedLimit;    ///< negative: no speed test
  uint8_t entryFlags;  ///< kClosesWeaponSelector
  uint8_t needsLighter;
  uint8_t pad158[2];
};
static_assert(sizeof(InteractProfile) == 160);
static_assert(offsetof(InteractProfile, range) == 8 && offsetof(InteractProfile, slot) == 12 &&
              offsetof(InteractProfile, secondSlot) == 16 && offsetof(InteractProfile, startFlags) == 20 &&
              offsetof(InteractProfile, endAction) == 24 && offsetof(InteractProfile, placeCount) == 37 &&
              offsetof(InteractProfile, flags) == 38 && offsetof(InteractProfile, alignmentMode) == 48 &&
              offsetof(InteractProfile, alignment) == 52 && offsetof(InteractProfile, settings) == 56 &&
              offsetof(InteractProfile, animGoal) == 96 && offsetof(InteractProfile, requiredTraits) == 112 &&
              offsetof(InteractProfile, excludingTraits) == 120 && offsetof(InteractProfile, slotKeyCount) == 128 &&
              offsetof(InteractProfile, slotKeys) == 132 && offsetof(InteractProfile, lendAtStart) == 136 &&
              offsetof(InteractProfile, lendAtEnd) == 137 && offsetof(InteractProfile, kind) == 148 &&
              offsetof(InteractProfile, speedLimit) == 152 && offsetof(InteractProfile, needsLighter) == 157);
static_assert(offsetof(InteractProfile, waitDisabled) == 28 && offsetof(InteractProfile, waitTime) == 32 &&
              offsetof(InteractProfile, syncMode) == 88 && offsetof(InteractProfile, holdTime) == 92 &&
              offsetof(InteractProfile, holdTimeMode2) == 100 && offsetof(InteractProfile, holdEnabled) == 104 &&
              offsetof(InteractProfile, attachMode) == 108 && offsetof(InteractProfile, keepTakeOffMode1) == 138 &&
              offsetof(InteractProfile, keepTakeOffMode23) == 139 && offsetof(InteractProfile, entryFlags) == 156 &&
              offsetof(InteractProfile, familyWord) == 140 && offsetof(InteractProfile, attachKind) == 144 &&
              offsetof(InteractProfile, attachIndex) == 146);

/// An advertise profile (32 bytes).
struct AdvertiseProfile {
  Ptr32<const char> name;
  Ptr32<const InteractVolume> volume;
  uint32_t reserved8;
  uint8_t flags;  ///< bit 0: the entry starts enabled
  uint8_t pad13[3];
  Ptr32<const uint32_t> keys;  ///< the query keys it answers
  uint32_t keyCount;
  uint32_t reserved24[2];
};
static_assert(sizeof(AdvertiseProfile) == 32 && offsetof(AdvertiseProfile, flags) == 12 &&
              offsetof(AdvertiseProfile, keys) == 16 && offsetof(AdvertiseProfile, keyCount) == 20);

/// An interaction (256 bytes; the rest belongs to the player's activities).
struct InteractionRecord {
  static constexpr uint8_t kStartsDisabled = 1u << 0;
  uint32_t id;
  uint8_t flags;
  uint8_t pad5[3];
  Ptr32<const int32_t> characterTypes;  ///< negative numbers name groups
  uint32_t characterTypeCount;          ///< 0: every type
  uint8_t rest[240];
};
static_assert(sizeof(InteractionRecord) == 256 && offsetof(InteractionRecord, characterTypes) == 8);

/// A named variable of the user set when an interaction starts.
struct InteractUserVariable {
  uint16_t symbol;
  uint16_t pad;
  int32_t value;
};
static_assert(sizeof(InteractUserVariable) == 8);

/// The interact block.
struct InteractBlock {
  static constexpr uint8_t kForcedOnly = 1u << 0;      ///< only forced uses
  static constexpr uint8_t kGlobalList = 1u << 1;      ///< registers with the global interactive list
  static constexpr uint8_t kNoOtherList = 1u << 2;     ///< with bit 1 clear: keeps off the other list
  uint32_t reserved0[4];
  Ptr32<const InteractProfile> profiles;
  uint32_t profileCount;
  Ptr32<const AdvertiseProfile> advertises;
  uint32_t advertiseCount;
  uint8_t flags;
  uint8_t pad33[3];
  uint32_t interactionCount;
  Ptr32<const InteractionRecord> interactions;
  Ptr32<const InteractUserVariable> userVariables;
  uint32_t userVariableCount;
};
static_assert(sizeof(InteractBlock) == 52 && offsetof(InteractBlock, profiles) == 16 &&
              offsetof(InteractBlock, advertises) == 24 && offsetof(InteractBlock, flags) == 32 &&
              offsetof(InteractBlock, interactionCount) == 36 && offsetof(InteractBlock, interactions) == 40 &&
              offsetof(InteractBlock, userVariables) == 44 && offsetof(InteractBlock, userVariableCount) == 48);

/// True when every list, text and record the block names lies inside the section; else
/// false with `why` naming the first record that does not.
bool InteractBlockFits(const InteractBlock* block, const void* section, size_t size, const char** why);

/// The same for a volume and its point of interest (null passes).
bool InteractVolumeFits(const InteractVolume* volume, const void* section, size_t size);

/// Registers the block's load-time check with the component definitions.
void InstallInteractDataHooks();

}  // namespace zyn
