#pragma once
// A unit's AI markers as its data stores them: waypoint sets, use records with their spots,
// usable objects, squad markers, cover points, passage points and exit points, each array a {count, pointer} pair of the
// unit's AI block (`UnitContents::aiData`). The unit check tests every count, stride, pointer
// and link before the NPC layer registers the block; while the unit is in, the NPC layer
// writes its runtime words (owners, occupants, timers, flags) back into these records.
//
//   const zyn::UnitAiData* ai = contents->aiData.Get();
//   const zyn::CoverPoint& cover = ai->coverPoints.Get()[i];

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/variables/VariableRecords.h"

namespace zyn {

struct StreamUnit;
class Instance;

/// A point of a waypoint set, with what a walker does when it stops there.
struct WaypointPoint {
  static constexpr int8_t kUseSetMode = -1;  ///< any negative override: the set's mode
  static constexpr int8_t kHighestLowLevel = 1;  ///< a point of this level or below is low
  static constexpr int8_t kDefaultLevel = 2;     ///< what the packer writes without a level
  /// Bits of `stopFlags`.
  static constexpr uint8_t kTurnAtStop = 0x1;          ///< turn to `angles` before animating
  static constexpr uint8_t kAnimationsInOrder = 0x2;   ///< play the list in order, else at random

  float position[4];        // +0
  uint32_t assignmentCount;  // +16 applied arriving at the point, inverted leaving it
  Ptr32<const StoredVariableAssignment> assignments;  // +20
  uint32_t introId;         // +24 the instance the point names (0: none)
  float angles[3];          // +28 the orientation a walker turns to at a stop, degrees
  uint8_t reserved40[24];
  int8_t modeOverride;      // +64
  int8_t level;             // +65 a low one keeps a patrolling NPC's sightings to itself
  uint8_t reserved66[2];
  uint8_t stopFlags;        // +68 kTurnAtStop, kAnimationsInOrder
  uint8_t reserved69[3];
  float stopChance;         // +72 of stopping here, and of one more animation after each
  int32_t mostAnimations;   // +76 per stop
  float leastWait;          // +80 seconds at a stop
  float mostWait;           // +84 negative: the stop lasts until the animations end
  uint8_t reserved88[12];
  uint32_t animationCount;  // +100
  Ptr32<const int32_t> animations;  // +104 animation command ids
  uint8_t reserved108[4];
};
static_assert(sizeof(WaypointPoint) == 112 && offsetof(WaypointPoint, modeOverride) == 64);
static_assert(offsetof(WaypointPoint, level) == 65 && offsetof(WaypointPoint, angles) == 28);
static_assert(offsetof(WaypointPoint, assignmentCount) == 16 && offsetof(WaypointPoint, assignments) == 20);
static_assert(offsetof(WaypointPoint, introId) == 24 && offsetof(WaypointPoint, stopFlags) == 68);
static_assert(offsetof(WaypointPoint, stopChance) == 72 && offsetof(WaypointPoint, mostAnimations) == 76);
static_assert(offsetof(WaypointPoint, leastWait) == 80 && offsetof(WaypointPoint, mostWait) == 84);
static_assert(offsetof(WaypointPoint, animationCount) == 100 && offsetof(WaypointPoint, animations) == 104);

struct WaypointSet {
  static constexpr int8_t kWalkOnce = 1;
  static constexpr uint8_t kNotInModeOne = 0x2;  ///< of `flags`: an NPC in mode one drops the set

  uint8_t reserved0[48];
  float position[4];             // +48 moved with the unit
  float speed;                   // +64 the walking speed value it gives; 0: the NPC's default
  uint8_t reserved68[4];
  int8_t mode;                   // +72 default mode of its points
  uint8_t flags;                 // +73 kNotInModeOne
  uint8_t reserved74[2];
  uint32_t pointCount;           // +76
  Ptr32<WaypointPoint> points;   // +80
  uint8_t reserved84[12];
  int32_t defaultArrival;        // +96 the arrival kind of a walk that names none; 0: 2
  uint8_t reserved100[2];
  uint16_t useCount;             // +102 the walks that use the set now (runtime)
  uint32_t assignmentCount;      // +104 applied to an NPC while it walks the set
  Ptr32<const StoredVariableAssignment> assignments;  // +108
  int32_t scriptValues[2];       // +112 what level scripts keep on the set (runtime; zero in data)
  uint8_t reserved120[8];
};
static_assert(sizeof(WaypointSet) == 128 && offsetof(WaypointSet, position) == 48);
static_assert(offsetof(WaypointSet, mode) == 72 && offsetof(WaypointSet, pointCount) == 76);
static_assert(offsetof(WaypointSet, points) == 80);
static_assert(offsetof(WaypointSet, speed) == 64 && offsetof(WaypointSet, flags) == 73);
static_assert(offsetof(WaypointSet, defaultArrival) == 96 && offsetof(WaypointSet, useCount) == 102);
static_assert(offsetof(WaypointSet, assignmentCount) == 104 && offsetof(WaypointSet, assignments) == 108);

struct UseRecord;

/// A numbered place of a use record, relative to it.
struct UseSpot {
  float position[4];         // +0
  float angles[3];           // +16
  uint8_t reserved28[8];
  uint32_t useValue;         // +36 0: the record's (a spawned NPC's order word)
  uint32_t assignmentCount;  // +40 applied to what spawns here, with the order word
  Ptr32<const StoredVariableAssignment> assignments;  // +44
  uint32_t freeFrom;         // +48 game milliseconds
  Ptr32<UseRecord> owner;    // +52 bound when the unit registers
  uint8_t reserved56[8];
};
static_assert(sizeof(UseSpot) == 64 && offsetof(UseSpot, angles) == 16 && offsetof(UseSpot, useValue) == 36);
static_assert(offsetof(UseSpot, freeFrom) == 48 && offsetof(UseSpot, owner) == 52);

/// A place where NPCs stand or do something (a spawn point of the level), relative to its unit.
struct UseRecord {
  static constexpr uint8_t kDisabled = 0x1;
  static constexpr uint8_t kEnabledMirror = 0x2;  ///< set where level logic mirrors its switches
  /// As a spawner: counts as hidden whenever it lies in a camera's view.
  static constexpr uint8_t kHiddenInView = 0x4;
  /// As a spawner: its waypoint set is passed on with the markup's flag (the NPC's own rule).
  static constexpr uint8_t kWaypointsPassedOn = 0x8;
  /// A usable markup: NPCs walk up to one of its spots (its approach slots) to use it, while it
  /// has a user slot free.
  static constexpr uint8_t kUsable = 0x10;
  /// A `maxUsers` without a limit.
  static constexpr int16_t kUnlimitedUsers = -1;

  float position[4];             // +0 relative to the unit
  float angles[3];               // +16 orientation
  uint8_t reserved28[4];
  int32_t layer;                 // +32 navigation layer
  uint8_t flags;                 // +36 kDisabled
  uint8_t reserved37[7];
  uint32_t useValue;             // +44 (a spawned NPC's order word)
  // What a spawner hands to what it spawns.
  uint32_t useIntroId;           // +48 intro id of an object for it to use; 0 none
  uint16_t waypointSetUnit;      // +52 its waypoint set: stream unit id
  uint16_t waypointSetNumber;    // +54 and set index + 1; 0 none (zeroed data names no set)
  uint32_t assignmentCount;      // +56 variable assignments applied to it
  Ptr32<const StoredVariableAssignment> assignments;  // +60
  float reuseDelay;              // +64 seconds
  float spotDelay;               // +68 seconds
  uint32_t nextUse;              // +72 game milliseconds
  uint32_t requiredWord;         // +76 some spawners' callers need it non-zero
  int16_t maxUsers;              // +80 a usable markup's user slots; negative: unlimited
  int16_t userCount;             // +82 the users it holds now (runtime; zeroed with the AI runtime state)
  uint8_t reserved84[4];
  uint16_t excludedCount;        // +88
  uint8_t reserved90[2];
  Ptr32<int32_t> excluded;       // +92 kind or group ids
  uint16_t spotCount;            // +96
  uint8_t reserved98[2];
  Ptr32<UseSpot> spots;          // +100
  uint8_t reserved104[4];
  Ptr32<StreamUnit> unit;        // +108 the owning unit, bound when the unit registers
  uint8_t reserved112[16];
};
static_assert(sizeof(UseRecord) == 128 && offsetof(UseRecord, angles) == 16 && offsetof(UseRecord, layer) == 32);
static_assert(offsetof(UseRecord, flags) == 36 && offsetof(UseRecord, useValue) == 44);
static_assert(offsetof(UseRecord, reuseDelay) == 64 && offsetof(UseRecord, nextUse) == 72);
static_assert(offsetof(UseRecord, excludedCount) == 88 && offsetof(UseRecord, excluded) == 92);
static_assert(offsetof(UseRecord, spotCount) == 96 && offsetof(UseRecord, spots) == 100);
static_assert(offsetof(UseRecord, unit) == 108);
static_assert(offsetof(UseRecord, maxUsers) == 80 && offsetof(UseRecord, userCount) == 82);
static_assert(offsetof(UseRecord, useIntroId) == 48 && offsetof(UseRecord, waypointSetUnit) == 52);
static_assert(offsetof(UseRecord, assignments) == 60 && offsetof(UseRecord, requiredWord) == 76);
static_assert(offsetof(UseSpot, assignmentCount) == 40 && offsetof(UseSpot, assignments) == 44);

/// A weapon class a usable object offers.
struct UsableWeaponClass {
  Ptr32<const char> name;
  uint32_t values[2];
};
static_assert(sizeof(UsableWeaponClass) == 12);

/// What a usable object is (loaded with the unit data; its size is the project's own).
struct UsableObjectDef {
  float useRadius;                         // +0 within it the user must already face the object's way
  float approachAngle;                     // +4 degrees: how far off its approach a user may come
  float facingAngle;                       // +8 degrees: how far off the object's facing a user near it may face
  float angleLimit;                        // +12 degrees (the yaw limit); 179 or more: none
  uint8_t reserved16[24];
  int32_t useCount;                        // +40
  uint32_t value44;                        // +44
  uint8_t reserved48[4];
  uint32_t flags;                          // +52
  uint32_t kindCount;                      // +56 0: every kind
  Ptr32<const uint32_t> kinds;             // +60
  uint32_t assignmentCount;                // +64 applied while its user holds it, inverted after
  Ptr32<const StoredVariableAssignment> assignments;  // +68
  uint32_t weaponClassCount;               // +72
  Ptr32<const UsableWeaponClass> weaponClasses;  // +76
};
static_assert(sizeof(UsableObjectDef) == 80 && offsetof(UsableObjectDef, angleLimit) == 12);
static_assert(offsetof(UsableObjectDef, approachAngle) == 4 && offsetof(UsableObjectDef, facingAngle) == 8);
static_assert(offsetof(UsableObjectDef, useCount) == 40 && offsetof(UsableObjectDef, flags) == 52);
static_assert(offsetof(UsableObjectDef, kindCount) == 56 && offsetof(UsableObjectDef, kinds) == 60);
static_assert(offsetof(UsableObjectDef, weaponClassCount) == 72 && offsetof(UsableObjectDef, weaponClasses) == 76);
static_assert(offsetof(UsableObjectDef, assignmentCount) == 64 && offsetof(UsableObjectDef, assignments) == 68);

/// An object NPCs use in place (a mounted weapon, for one).
struct UsableObject {
  static constexpr uint8_t kDisabled = 0x1;          // flags
  static constexpr uint8_t kAttached = 0x4;          // placement: its frame is an instance's
  static constexpr uint8_t kStartsEnabled = 0x1;     // startFlags: enabled when the level starts
  static constexpr uint8_t kAlwaysAvailable = 0x2;   // startFlags: no closed time after a release
  static constexpr int16_t kNoMarkup = -1;
  static constexpr uint8_t kMarkupById = 0;          // markupSource: the markup of that id and the intro id
  static constexpr uint8_t kMarkupOfUnitRecord = 1;  // markupSource: that unit markup record's markup
  static constexpr uint8_t kWideApproach = 0x1;      // approachFlags: the markup's span is the approach angle

  float frame[16];               // +0 row-vector matrix, row 3 its position (moved with the unit)
  uint32_t occupantSerial;       // +64 the occupant's birth serial
  Ptr32<Instance> occupant;      // +68
  uint32_t releaseTime;          // +72 game milliseconds: closed until then once released
  uint8_t flags;                 // +76 kDisabled
  uint8_t reserved77[3];
  int32_t groupId;               // +80 the group its users come from (0: none)
  int32_t category;              // +84 what kind of place it is (0: none)
  uint8_t reserved88[4];
  Ptr32<const UsableObjectDef> def;  // +92 null: none
  uint8_t reserved96[8];
  uint8_t placement;             // +104 kAttached
  uint8_t reserved105[3];
  uint32_t attachIntroId;        // +108 the instance an attached object follows
  uint8_t attachKind;            // +112 1: a segment by index, 2: a segment by key
  uint8_t reserved113;
  int16_t attachIndex;           // +114 the segment's index or key
  int16_t markupId;              // +116 the markup users walk up along; kNoMarkup: none
  uint8_t markupSource;          // +118 kMarkupById, kMarkupOfUnitRecord
  uint8_t approachFlags;         // +119 kWideApproach
  float approachFactor;          // +120 scales the definition's approach angle
  uint8_t reserved124[8];
  uint8_t startFlags;            // +132 kStartsEnabled
  uint8_t reserved133[11];
};
static_assert(sizeof(UsableObject) == 144 && offsetof(UsableObject, occupantSerial) == 64);
static_assert(offsetof(UsableObject, occupant) == 68 && offsetof(UsableObject, releaseTime) == 72);
static_assert(offsetof(UsableObject, flags) == 76 && offsetof(UsableObject, def) == 92);
static_assert(offsetof(UsableObject, groupId) == 80 && offsetof(UsableObject, category) == 84);
static_assert(offsetof(UsableObject, placement) == 104 && offsetof(UsableObject, startFlags) == 132);
static_assert(offsetof(UsableObject, attachIntroId) == 108 && offsetof(UsableObject, attachKind) == 112);
static_assert(offsetof(UsableObject, attachIndex) == 114 && offsetof(UsableObject, markupId) == 116);
static_assert(offsetof(UsableObject, markupSource) == 118 && offsetof(UsableObject, approachFactor) == 120);

/// A place squads reserve and hold (a hold point).
struct SquadMarker {
  static constexpr uint32_t kDisabled = 0x1;    // flags
  /// flags: in the global marker registry (a dynamic point); such a point needs no claim: its
  /// next-use time and occupant are neither checked nor set.
  static constexpr uint32_t kRegistered = 0x8;

  float frame[16];               // +0 row 3 its position (moved with the unit)
  uint32_t flags;                // +64
  float gatherRadius;            // +68 also its arrival radius as a hold point
  float holdTime;                // +72 seconds a squad stays once it has arrived
  float holdDuration;            // +76 seconds a squad may keep it at all
  float spacing;                 // +80 a squad holding it moves on only to a point farther than this
  float reuseDelay;              // +84 seconds
  uint32_t nextUse;              // +88 game milliseconds
  uint8_t reserved92[20];
  int32_t memberCapacity;        // +112
  uint8_t reserved116[4];
  uint32_t inUse;                // +120
  Ptr32<Instance> occupant;      // +124
};
static_assert(sizeof(SquadMarker) == 128 && offsetof(SquadMarker, flags) == 64);
static_assert(offsetof(SquadMarker, holdTime) == 72 && offsetof(SquadMarker, holdDuration) == 76);
static_assert(offsetof(SquadMarker, spacing) == 80);
static_assert(offsetof(SquadMarker, reuseDelay) == 84 && offsetof(SquadMarker, nextUse) == 88);
static_assert(offsetof(SquadMarker, memberCapacity) == 112 && offsetof(SquadMarker, inUse) == 120);
static_assert(offsetof(SquadMarker, occupant) == 124);

/// Another cover point that forms a cover edge with this one.
struct CoverLink {
  int16_t unitId;     // +0
  uint8_t reserved2[2];
  int32_t index;      // +4
};
static_assert(sizeof(CoverLink) == 8 && offsetof(CoverLink, index) == 4);

struct CoverOccupant {
  uint32_t serial;
  Ptr32<Instance> instance;
};
static_assert(sizeof(CoverOccupant) == 8);

/// What kind of cover a point gives.
struct CoverDescriptor {
  static constexpr uint32_t kSpecial = 0x1;      // flags: left out unless a type is asked for
  static constexpr uint32_t kTypeMask = 0x1E;    // flags: types A to D (bits 1 to 4)
  static constexpr uint32_t kDirectional = 0x20;  // flags: the NPC must face along the cover
  static constexpr uint32_t kMarked = 0x44;      // flags: bits 6 and 2 both set
  static constexpr uint32_t kClosedApproach = 0x1;  // approachFlags: a closed cover, run to and entered unseen
  uint32_t flags;          // +0
  int32_t squadSlot;       // +4 -1: none
  float maxUseDistance;    // +8 0: none
  float coverAngle;        // +12 degrees; 179 or more: any direction
  /// The band a walk to the point arrives in (the inner and outer radii), and the nearer edge
  /// a slow arrival may stop at when it lies between them.
  float approachRadii[3];  // +16
  int32_t enterCommand;    // +28 the animation request that enters the cover; 0: none
  int32_t exitCommand;     // +32 the one that leaves it; 0: none
  uint32_t approachFlags;  // +36 kClosedApproach
  uint8_t reserved40[4];
  uint32_t shootingPosition;  // +44 non-zero: a post its holder keeps, quiet about sightings
  uint8_t reserved48[24];
  uint32_t holdsEngagement;   // +72 non-zero: its holder engages no sighted enemy from it
};
static_assert(sizeof(CoverDescriptor) == 76 && offsetof(CoverDescriptor, coverAngle) == 12);
static_assert(offsetof(CoverDescriptor, approachRadii) == 16 && offsetof(CoverDescriptor, enterCommand) == 28);
static_assert(offsetof(CoverDescriptor, exitCommand) == 32 && offsetof(CoverDescriptor, approachFlags) == 36);
static_assert(offsetof(CoverDescriptor, shootingPosition) == 44 && offsetof(CoverDescriptor, holdsEngagement) == 72);

struct CoverPoint {
  static constexpr uint32_t kMostOccupants = 8;
  static constexpr uint8_t kDisabled = 0x1;
  static constexpr uint8_t kUsesLinkedPosition = 0x4;  // pointFlags

  float frame[12];               // +0 rows 0 to 2 of its placement: row 1 its cover direction
  float position[4];             // +48 moved with the unit
  uint32_t maxOccupants;         // +64
  Ptr32<const CoverDescriptor> descriptor;  // +68 null: none
  uint16_t linkCount;            // +72
  uint8_t reserved74[2];
  Ptr32<const CoverLink> links;  // +76
  uint32_t closedUntil;          // +80 game milliseconds (runtime): not taken again before
  uint32_t occupantCount;        // +84
  CoverOccupant occupants[kMostOccupants];  // +88
  uint8_t flags;                 // +152 kDisabled (switched by level logic)
  uint8_t pointFlags;            // +153 kUsesLinkedPosition
  int16_t groupRestriction;      // +154 0: none
  int16_t allianceRestriction;   // +156 0: none
  uint8_t poseType;              // +158 the cover poses that fit it
  uint8_t reserved159;
};
static_assert(sizeof(CoverPoint) == 160 && offsetof(CoverPoint, position) == 48);
static_assert(offsetof(CoverPoint, maxOccupants) == 64 && offsetof(CoverPoint, linkCount) == 72);
static_assert(offsetof(CoverPoint, links) == 76 && offsetof(CoverPoint, occupantCount) == 84);
static_assert(offsetof(CoverPoint, occupants) == 88 && offsetof(CoverPoint, flags) == 152);
static_assert(offsetof(CoverPoint, descriptor) == 68 && offsetof(CoverPoint, closedUntil) == 80);
static_assert(offsetof(CoverPoint, groupRestriction) == 154 && offsetof(CoverPoint, poseType) == 158);

/// A point NPCs pass through on their way (a doorway, a gap): it takes `capacity` NPCs at once,
/// which reserve it while they walk through.
struct PassagePoint {
  static constexpr uint32_t kMaxOccupants = 8;

  float position[4];                    // +0 moved with the unit
  int32_t capacity;                     // +16 0 to kMaxOccupants
  uint32_t occupantCount;               // +20 runtime: zero in a file
  uint32_t occupantIds[kMaxOccupants];  // +24 runtime: the occupants' instance unique ids
  uint8_t reserved56[104];
};
static_assert(sizeof(PassagePoint) == 160 && offsetof(PassagePoint, capacity) == 16);
static_assert(offsetof(PassagePoint, occupantCount) == 20 && offsetof(PassagePoint, occupantIds) == 24);

/// A place of an exit point where one NPC leaves at a time.
struct ExitSubPoint {
  float position[4];    // +0 moved with the unit
  float direction[4];   // +16 the way out
  int32_t exitCommand;  // +32 its own exit request; 0: the point's
  uint32_t busyUntil;   // +36 runtime: game milliseconds until which an NPC leaves here
  uint8_t reserved40[24];
};
static_assert(sizeof(ExitSubPoint) == 64 && offsetof(ExitSubPoint, busyUntil) == 36);

/// A point where NPCs walk out of the world, for the NPCs its filters let through.
struct ExitPoint {
  /// Bits of `flags`.
  static constexpr uint32_t kEnabled = 0x2;
  static constexpr uint32_t kHidden = 0x4;  ///< no camera test: nobody sees an NPC leave here

  float position[4];          // +0 moved with the unit
  float direction[4];         // +16 the way out
  uint32_t flags;             // +32 kEnabled, kHidden
  int32_t alliance;           // +36 0: any
  int32_t spawnGroup;         // +40 negative: any
  int32_t exitCommand;        // +44 the exit request; 0: none
  uint32_t excludedCount;     // +48
  Ptr32<const int32_t> excluded;  // +52 interaction classes, or negative class groups
  uint32_t subPointCount;     // +56
  Ptr32<ExitSubPoint> subPoints;  // +60
  uint8_t reserved64[64];
};
static_assert(sizeof(ExitPoint) == 128 && offsetof(ExitPoint, flags) == 32 && offsetof(ExitPoint, excluded) == 52);
static_assert(offsetof(ExitPoint, subPointCount) == 56 && offsetof(ExitPoint, subPoints) == 60);

/// One marker array of the block.
template <typename T>
struct UnitAiArray {
  uint32_t count;
  Ptr32<T> elements;

  T* begin() const { return elements.Get(); }
  T* end() const { return elements.Get() + (elements.Get() != nullptr ? count : 0); }
};

/// The unit's AI block (the project's own place for it, `UnitContents::aiData`).
struct UnitAiData {
  UnitAiArray<WaypointSet> waypointSets;    // +0
  UnitAiArray<UseRecord> useRecords;        // +8
  UnitAiArray<UsableObject> usableObjects;  // +16
  UnitAiArray<SquadMarker> squadMarkers;    // +24
  UnitAiArray<CoverPoint> coverPoints;      // +32
  UnitAiArray<PassagePoint> passagePoints;  // +40
  UnitAiArray<ExitPoint> exitPoints;        // +48
};
static_assert(sizeof(UnitAiData) == 56 && offsetof(UnitAiData, useRecords) == 8);
static_assert(offsetof(UnitAiData, exitPoints) == 48);
static_assert(offsetof(UnitAiData, usableObjects) == 16 && offsetof(UnitAiData, squadMarkers) == 24);
static_assert(offsetof(UnitAiData, coverPoints) == 32 && offsetof(UnitAiData, passagePoints) == 40);

}  // namespace zyn
