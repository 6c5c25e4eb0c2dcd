#pragma once
// The saved records instances come back from: a spawned instance's (kind 4) and a placed
// instance's (kind 5), read in place from the saved-state pool. Their word length and their
// message and state lengths come from a save, so every length is checked against the bytes
// the record has; a record that does not fit is refused (logged) and its instance is not
// re-born.
//
//   zyn::SavedBirthRecord saved;
//   if (zyn::ReadSavedBirthRecord(bytes, size, saved)) ... saved.uniqueId, saved.state ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

inline constexpr uint8_t kSavedSpawnedInstance = 4;
inline constexpr uint8_t kSavedPlacedInstance = 5;

/// What a kind-4 or kind-5 record holds, with its message and state data pointing into it.
struct SavedBirthRecord {
  uint8_t kind = 0;
  uint32_t recordBytes = 0;      ///< the whole record, from its word length
  int32_t unitId = 0;            ///< the stream unit it was in
  uint32_t uniqueId = 0;         ///< the instance's (kind 4) or the placement's (kind 5) id
  uint32_t objectId = 0;         ///< kind 4 only
  uint32_t placementUnitId = 0;  ///< kind 4 only
  uint32_t attachToId = 0;       ///< kind 4: the instance to re-attach to; 0 none
  uint32_t linkedIntroId = 0;    ///< kind 5: the placement it is linked to; 0 none
  bool hasPosition = false;
  bool hasRotation = false;
  Vector3 position = {};  ///< relative to the unit origin when the unit has one
  Vector3 rotation = {};
  const uint8_t* message = nullptr;
  uint32_t messageBytes = 0;
  const uint8_t* state = nullptr;
  uint32_t stateBytes = 0;
};

/// Reads a kind-4 or kind-5 record of at most `available` bytes; false (logged) for another
/// kind or a record whose lengths do not fit.
bool ReadSavedBirthRecord(const uint8_t* bytes, uint32_t available, SavedBirthRecord& out);

/// The saved-state pool's kind-4 and kind-5 records, as the births see them. The save system
/// installs its own; the least store keeps no records.
class SavedBirthRecordStore {
 public:
  /// Called with each record of a unit; `bytes` is what the pool holds from the record on.
  using Visitor = void (*)(const uint8_t* record, uint32_t bytes, void* context);

  virtual ~SavedBirthRecordStore() = default;
  /// The kind-4 or kind-5 record of the unique id; null when there is none.
  virtual const uint8_t* FindRecord(uint32_t uniqueId, uint32_t& bytes) = 0;
  /// Visits every kind-4 and kind-5 record whose stream unit is `unitId`.
  virtual void VisitUnitRecords(int32_t unitId, Visitor visit, void* context) = 0;
  /// Drops the id's kind-4/5 records: its instance is back in the world.
  virtual void RemoveInstanceRecords(uint32_t uniqueId) = 0;
};
ServiceSlot<SavedBirthRecordStore>& SavedBirthRecordStoreSlot();

/// Reads the record the store keeps for the unique id; false when there is none or it does
/// not fit.
bool FindSavedBirthRecord(uint32_t uniqueId, SavedBirthRecord& out);

}  // namespace zyn
