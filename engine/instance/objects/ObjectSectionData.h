#pragma once
// The loaded layout of an object's section: the object data (its bookkeeping, the animation
// graph lists and level settings, in front of whatever else the section holds) and the
// object header (description) its first word points to, with the models, segment value
// lists and accessory pairs the header names. All pointers are relocated 32-bit words of
// section memory; the offsets are those the engine reads and are asserted below.
//
//   const zyn::ObjectSectionData* data = zyn::GetLoadedObjectData(id);
//   if (data != nullptr && data->description->flags2 & zyn::kObjectPlayerFlag) ...

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/resource/AnimationTable.h"

namespace zyn {

/// The head of an effect set (the effects layer's record).
struct EffectSetRecord;

struct AccessoryEntry;
struct BoneWeightRange;
struct ComponentDefinitionEntry;
struct ModelClothEntry;
struct ProbeGroupTable;
struct SkeletonSegment;
struct SoftAccessoryRecord;
struct StoredObjectNetRecord;

/// The version word every model of an object starts with.
inline constexpr uint32_t kObjectModelVersion = 0x4C20453;

/// Bits of the description's first flag word.
inline constexpr uint32_t kObjectResidentHold = 0x2000;       ///< never released through its record
inline constexpr uint32_t kObjectNoAnimationList = 0x10000000;  ///< set when the object has no animation list
/// Bit of the object data's transform flags: the drawable's box is the bone spheres' of its
/// skeleton.
inline constexpr uint32_t kObjectSkeletonBounds = 0x10;
/// Bit of the first flag word (the object data's byte 4, bit 0): a static object, bounded by
/// its physics proxy, its collision or its bone boxes.
inline constexpr uint32_t kObjectStaticBounds = 0x1;
/// Bit of the description's second flag word: a player object (its reference changes are logged).
inline constexpr uint32_t kObjectPlayerFlag = 0x8;
/// The object data's default animation that names none: row 0 plays.
inline constexpr uint16_t kNoDefaultAnimation = 0xFFFF;

/// The bounds of one bone of a model, in the bone's own space: a sphere (radius 0: the bone
/// has none), a box, and the bone's size (its longest extent). A model lists one per bone.
struct BoneBounds {
  float sphereCentre[3];
  float sphereRadius;
  float boxMinimum[3];
  float boxMaximum[3];
  float size;
  uint32_t reserved;
};
static_assert(sizeof(BoneBounds) == 48);
static_assert(offsetof(BoneBounds, boxMinimum) == 16 && offsetof(BoneBounds, size) == 40);

/// Bytes of one segment remap triple {from, to, count}, and the most triples a walk reads
/// before it takes the table as unended.
inline constexpr uint32_t kSegmentRemapTripleBytes = 3;
inline constexpr uint32_t kMaxSegmentRemapTriples = 256;

/// One model of an object: its skeleton and what sizes an instance's matrices.
struct ObjectModel {
  uint32_t version;  // kObjectModelVersion
  uint16_t boneCount;
  uint16_t keyCount;
  Ptr32<uint16_t> keys;  // sorted ascending at construction
  Ptr32<const SkeletonSegment> bones;  // boneCount 64-byte records; null: no skeleton
  uint16_t boneListCount;     // a bone list that overrides boneCount when sizing matrices; 0: none
  uint16_t extraMatrixCount;  // matrices after the bones
  Ptr32<const uint8_t> segmentRemap;  // triples {from, to, count} ended by count 0; null: none
  float radius;
  uint32_t flags;
  Ptr32<uint32_t> segmentMask;  // one bit per bone, filled when drawables are made; null: none
  Ptr32<const BoneBounds> boneBounds;  // boneCount records; null: no bone has bounds
  float boundsMinimum[3];  // the model's own box in model space
  float boundsMaximum[3];
  // The cloth the model carries and its bone table (game/physics/cloth/ClothDefs.h); its
  // pieces drive the extra matrices. Null: no cloth.
  Ptr32<const ModelClothEntry> cloth;
  // The section id of the model's render mesh (render resource sub-type 26); 0: none.
  uint32_t renderModelId;
};
static_assert(sizeof(ObjectModel) == 72);
static_assert(offsetof(ObjectModel, cloth) == 64 && offsetof(ObjectModel, renderModelId) == 68);
static_assert(offsetof(ObjectModel, boneBounds) == 36 && offsetof(ObjectModel, boundsMinimum) == 40);
static_assert(offsetof(ObjectModel, segmentMask) == 32);
static_assert(offsetof(ObjectModel, bones) == 12 && offsetof(ObjectModel, boneListCount) == 16);
static_assert(offsetof(ObjectModel, segmentRemap) == 20 && offsetof(ObjectModel, radius) == 24);

/// One value over a range of bones of the first model, and one run of equal values in the
/// tables built from them (a run table ends with {0, 0xFFFF, 0xFFFF}).
struct SegmentValueRun {
  float value;
  uint16_t firstBone;
  uint16_t lastBone;
};
static_assert(sizeof(SegmentValueRun) == 8);

/// The value items listed for one segment.
struct SegmentValueList {
  uint32_t segment;
  uint32_t itemCount;
  Ptr32<SegmentValueRun> items;
};
static_assert(sizeof(SegmentValueList) == 12);

/// A {kind, value} pair an accessory entry is set up from.
struct AccessoryPair {
  uint32_t kind;
  uint32_t value;
};
static_assert(sizeof(AccessoryPair) == 8);

/// The object header: the object's flag words and values, and what its data is built from.
struct ObjectDescription {
  uint32_t flags1;  // kObjectResidentHold, kObjectNoAnimationList; 0x400000 never saved ...
  uint32_t flags2;  // kObjectPlayerFlag; 0x10 and 0x400000 always saved ...
  uint16_t modelCount;
  uint16_t animationCount;
  Ptr32<Ptr32<ObjectModel>> models;
  Ptr32<AnimationListRecord> animations;  // the animation list; rows resolved at construction
  Ptr32<void> tableA;
  Ptr32<void> tableB;
  float valueA;  // kept as integers in the object data
  float valueB;
  uint32_t segmentListCount;
  Ptr32<SegmentValueList> segmentLists;
  float portalHeight;  // raises the ends of the portal test when an instance crosses units
  uint32_t accessoryCount;
  Ptr32<AccessoryPair> accessories;
  Ptr32<uint16_t> commands;  // entries of (first u16 / 4096) + 2 words, ended by 0xFFFF
  uint16_t objectType;
  uint8_t instanceFlags;  // bit 3: listeners for any instance hear the object's instances
  uint8_t reserved;
  float scale;   // the render model's scale when flags2 has 0x10000
  float tuning;  // an instance's tuning value (60.0 for an object without header)
  uint32_t componentEntryCount;
  // The component block's definitions, each {key, data} (ComponentRegistry.h). Besides the
  // registered components' records, "CollideComponent" names the object's collision:
  // {collide settings, collision models} (engine/collision/components/CollideDefinition.h).
  Ptr32<const ComponentDefinitionEntry> componentEntries;
};
static_assert(sizeof(ObjectDescription) == 80);
static_assert(offsetof(ObjectDescription, flags1) == 0 && offsetof(ObjectDescription, flags2) == 4);
static_assert(offsetof(ObjectDescription, portalHeight) == 44);
static_assert(offsetof(ObjectDescription, commands) == 56);

/// A graph reference: the address of a word that holds the address of a state graph's
/// data (0: no graph).
using ObjectGraphReference = Ptr32<Ptr32<void>>;

/// The object's animation level settings.
struct ObjectLevelSettings {
  float nearDistance;
  float farDistance;
  uint8_t enabled;
  uint8_t reserved0[3];
  uint32_t forcedLevel;
  uint8_t switchOnlyWhileUndrawn;
  uint8_t undrawnMeansLevel2;
  uint8_t reserved1[2];
};
static_assert(sizeof(ObjectLevelSettings) == 20);
static_assert(offsetof(ObjectLevelSettings, forcedLevel) == 12 && offsetof(ObjectLevelSettings, switchOnlyWhileUndrawn) == 16);

/// The distance LODs of an object's drawable: beyond distance B model B, else beyond A
/// model A, else model 0 (a negative model index is no LOD).
struct ObjectLodTable {
  int32_t distanceA;
  int32_t distanceB;
  int8_t modelA;
  int8_t modelB;
  uint8_t reserved[2];
};
static_assert(sizeof(ObjectLodTable) == 12);

struct ObjectSectionData {
  Ptr32<ObjectDescription> description;
  uint32_t flags1;  // copied from the description
  uint32_t modelCount;
  uint32_t objectId;
  Ptr32<Ptr32<ObjectModel>> models;
  Ptr32<void> tableA;
  Ptr32<void> tableB;
  uint16_t slots[3];  // 0xFFFF at construction
  uint16_t animationCount;
  int32_t valueA;
  int32_t valueB;
  uint32_t largestRunCount;
  Ptr32<Ptr32<SegmentValueRun>> runTables;  // one per listed segment (game heap)
  uint32_t accessoryCount;
  Ptr32<AnimationListRecord> animations;  // null: the description gets kObjectNoAnimationList when named
  Ptr32<AccessoryEntry> accessoryEntries;  // game heap
  uint32_t commandCount;
  uint32_t flags2;  // copied from the description
  Ptr32<void> dataRecord;  // the object's own data record (banks, game flow ...), or null
  Ptr32<const char> name;  // the object-list name
  uint32_t regularGraphCount;
  Ptr32<ObjectGraphReference> regularGraphs;  // only entry 0 is used
  uint32_t hostedGraphCount;
  Ptr32<ObjectGraphReference> hostedGraphs;   // indexed by hosted index
  Ptr32<const ObjectLodTable> lodTable;  // the drawable's distance LODs; null: none
  uint16_t focusKey;       // segment key of the focus position; 0xFFFF: none
  uint8_t focusFlag;       // non-zero: the focus is a strong one
  uint8_t reflectiveSurface;  // instances draw a reflective surface (ReflectiveSurfaces.h); 0: not
  float radius;            // the drawable's bounding radius; 0: computed from the model
  uint32_t boneRangeListCount;
  // Bone-weight range lists (bone sets) the animation graph picks by number; each list ends
  // at an entry whose first bone is -1.
  Ptr32<Ptr32<const BoneWeightRange>> boneRangeLists;
  uint32_t transformFlags;  // kObjectSkeletonBounds
  float boxMargin;          // grows the box of a static object's bones on every side
  float transformBox[6];    // minimum then maximum: the box an instance's transform starts with
  uint32_t probeCount;
  Ptr32<const uint8_t> probeDefinitions;    // probeCount 72-byte definitions (ObjectProbeData.h)
  Ptr32<const ProbeGroupTable> probeGroups;  // null: no groups
  // The keyframe player an instance gets at birth when the object runs no graph: its layer
  // count and bone tables, and the animation-list row it starts playing
  // (kNoDefaultAnimation: row 0).
  uint32_t animationFlags;
  uint16_t defaultAnimation;
  uint16_t reserved166;
  // The skin overlay its instances carry: the present byte follows the four colour bytes.
  uint8_t skinOverlayColour[4];
  uint8_t skinOverlayPresent;  // non-zero: instances get a skin overlay
  uint8_t reserved173[3];
  // The object's effects (the project's own place for them): the effect set its instances
  // use (a design-data block, by id in the file), its effect list (entries of the
  // command-list format, ended by 0xFFFF), a value the effects code copies without reading,
  // and how long the instinct overlay holds on its instances.
  Ptr32<const EffectSetRecord> defaultEffectSet;  // +176 null: none
  Ptr32<const uint16_t> effectList;               // +180 null: none
  int16_t effectValue;                            // +184
  uint8_t reserved186[2];
  float instinctHoldTime;                         // +188 seconds
  // Its soft accessory records (the project's own place for them; at most 255).
  uint32_t softAccessoryCount;                      // +192
  Ptr32<SoftAccessoryRecord> softAccessories;       // +196 null: none
  // Its network values (the project's own place for them, ObjectNetRecord.h).
  Ptr32<const StoredObjectNetRecord> netRecord;     // +200 null: none
  uint32_t reserved[12];
  ObjectLevelSettings levelSettings;
  ObjectGraphReference slotGraphs[2];  // the graphs of slots 1 and 2
};
static_assert(sizeof(ObjectSectionData) == 280);
static_assert(offsetof(ObjectSectionData, objectId) == 12);
static_assert(offsetof(ObjectSectionData, animations) == 56);
static_assert(offsetof(ObjectSectionData, dataRecord) == 72 && offsetof(ObjectSectionData, name) == 76);
static_assert(offsetof(ObjectSectionData, regularGraphCount) == 80 && offsetof(ObjectSectionData, regularGraphs) == 84);
static_assert(offsetof(ObjectSectionData, hostedGraphCount) == 88 && offsetof(ObjectSectionData, hostedGraphs) == 92);
static_assert(offsetof(ObjectSectionData, lodTable) == 96 && offsetof(ObjectSectionData, focusKey) == 100);
static_assert(offsetof(ObjectSectionData, radius) == 104);
static_assert(offsetof(ObjectSectionData, boneRangeListCount) == 108 && offsetof(ObjectSectionData, boneRangeLists) == 112);
static_assert(offsetof(ObjectSectionData, transformFlags) == 116 && offsetof(ObjectSectionData, boxMargin) == 120);
static_assert(offsetof(ObjectSectionData, transformBox) == 124);
static_assert(offsetof(ObjectSectionData, probeCount) == 148 && offsetof(ObjectSectionData, probeDefinitions) == 152);
static_assert(offsetof(ObjectSectionData, probeGroups) == 156);
static_assert(offsetof(ObjectSectionData, animationFlags) == 160 && offsetof(ObjectSectionData, defaultAnimation) == 164);
static_assert(offsetof(ObjectSectionData, skinOverlayColour) == 168 && offsetof(ObjectSectionData, skinOverlayPresent) == 172);
static_assert(offsetof(ObjectSectionData, defaultEffectSet) == 176 && offsetof(ObjectSectionData, effectList) == 180);
static_assert(offsetof(ObjectSectionData, effectValue) == 184 && offsetof(ObjectSectionData, instinctHoldTime) == 188);
static_assert(offsetof(ObjectSectionData, softAccessoryCount) == 192 && offsetof(ObjectSectionData, softAccessories) == 196);
static_assert(offsetof(ObjectSectionData, netRecord) == 200);
static_assert(offsetof(ObjectSectionData, levelSettings) == 252);
static_assert(offsetof(ObjectSectionData, slotGraphs) == 272);

/// Bytes of a new object's data that are zeroed before its section's bytes arrive: the
/// whole layout the engine reads, so a short section reads zeros rather than past its end.
inline constexpr uint32_t kObjectDataZeroedBytes = sizeof(ObjectSectionData);

}  // namespace zyn
