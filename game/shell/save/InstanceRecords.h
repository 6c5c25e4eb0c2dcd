#pragma once
// Instance records of the saved-state record: which instances a checkpoint keeps, and
// the entries (types 3 to 6) that keep them.
//
//   zyn::SaveInstanceFacts facts = ...;          // the instance system reads its instance
//   uint32_t kind = zyn::ClassifyInstanceForSave(facts);
//   zyn::WriteInstanceRecord(kind, facts);       // into the active record
//
// The instance system owns instances; it hands the save code the facts it needs as
// plain values, so the records never depend on how instances are laid out.

#include <cstdint>

#include "engine/core/containers/HashTable.h"
#include "engine/instance/componentcore/InstanceComponents.h"

namespace zyn {

/// Head bytes of a kind-3 (instance state) record: its two lengths, its id, then the saved
/// data and the state bytes.
inline constexpr uint32_t kInstanceStateRecordHead = 20;

/// Kinds of ClassifyInstanceForSave.
enum : uint32_t {
  kInstanceNotSaved = 0,
  kInstanceMoved = 1,   // type 4 record
  kInstancePlaced = 2,  // type 5 record
  kInstanceSpline = 3,  // type 6 record
};

/// Flags the classification and the writers test.
enum : uint32_t {
  kObjectDefinitionNeverSaved = 0x400000,  // first word
  kObjectDefinitionSaveAlways = 0x100000,  // first word
  kObjectDefinitionSaveFlags1 = 0x10 | 0x400000,  // second word: saved unless removed
  kObjectDefinitionSaved1 = 8,             // second word
  // An object that keeps its own state (a fired projectile) is left out of the save.
  kObjectComponentNotSaved = ObjectComponent::kKeepsState,
  kObjectComponentSaveWhole = ObjectComponent::kSavesToPool,
  kObjectComponentSavedForSpawner = ObjectComponent::kSavedForSpawner,
  kObjectComponentEvictable = 0x8000,
  kInstanceFlagNotWritten = 0x8000,
  kPlacementFlag8 = 8,
  kUberObjectMagic = 0xB00B,
};

/// Head bytes of an instance's kind-3 state record: its two lengths and its id, before the
/// saved data and the state bytes.
inline constexpr uint32_t kStateRecordHead = 20;

/// What the save code needs to know of one instance.
struct SaveInstanceFacts {
  bool hasObjectData = false;
  uint32_t definitionFlags0 = 0;  // the object definition's first word
  uint32_t definitionFlags1 = 0;  // its second word
  uint32_t componentFlags = 0;    // the object component's flags
  uint32_t instanceFlags = 0;     // the instance's flags word
  uint32_t uberMagic = 0;         // the uber-object descriptor's magic (0: none)
  uint32_t uberKind = 0;
  bool hasSpline = false;         // has a spline component
  bool splineFirstStateFlag = false;
  bool splineHasCurrentSpline = false;
  uint16_t splinePlayback[4] = {};
  bool query98 = false;           // the instance answers query 98 with non-zero

  uint32_t introId = 0;           // the unique intro id the records are keyed by
  uint32_t objectId = 0;
  uint32_t placementUnitId = 0;
  uint32_t currentUnitId = 0;
  bool hasPlacementData = false;
  uint32_t placementFlags = 0;
  float placementPosition[3] = {};
  float placementRotation[3] = {};
  float unitOrigin[3] = {};       // the placement unit's origin
  float position[3] = {};
  float rotation[3] = {};
  uint32_t hierarchyWord = 0;
  const uint8_t* extra = nullptr; // the block answered to query 23 (null: none)
  uint32_t extraBytes = 0;
  const uint8_t* state = nullptr; // what the savable components wrote
  uint32_t stateBytes = 0;
  bool removed = false;           // the removed bit of its id
};

/// 0 not saved, 1 moved or spawned (type 4), 2 placed (type 5), 3 spline (type 6).
uint32_t ClassifyInstanceForSave(const SaveInstanceFacts& facts);
/// Writes the instance's record of the kind into the active record (nothing for kind 0,
/// an instance not to be written, or a placed instance with nothing to keep).
void WriteInstanceRecord(uint32_t kind, const SaveInstanceFacts& facts);
/// Puts every placed record (type 5) of the active record into the table by instance id.
void BuildPlacedRecordIndex(HashMap<uint32_t, uint8_t*>& table);

}  // namespace zyn
