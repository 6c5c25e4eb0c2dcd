/*
 * Reads and edits a streamed unit's spawn points and covers in place, inside the unit's AI block,
 * and keeps no copy or cache of its own. Each call finds the block again, and access to a single
 * record goes through one bounds check. A unit without a block, or an index past its table,
 * therefore gives 0, null, false or an identity matrix, and the setters do nothing.
 */
#include "game/npc/UnitNpcPoints.h"

#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitAiData.h"
#include "engine/instance/units/UnitData.h"
#include "game/npc/markers/UnitMarkers.h"

namespace zyn {
namespace {

// Null for an index at or past the count, or when the array has no storage; with a count of 3,
// index 2 is the last that gives a record.
template <typename T>
T* ElementAt(const UnitAiArray<T>& array, uint32_t index) {
  return index < array.count && array.elements.Get() != nullptr ? array.elements.Get() + index : nullptr;
}

UseRecord* SpawnPointRecord(const StreamUnit& unit, uint32_t index) {
  UnitAiData* ai = GetUnitAiData(unit);
  return ai != nullptr ? ElementAt(ai->useRecords, index) : nullptr;
}

CoverPoint* CoverRecord(const StreamUnit& unit, uint32_t index) {
  UnitAiData* ai = GetUnitAiData(unit);
  return ai != nullptr ? ElementAt(ai->coverPoints, index) : nullptr;
}

Matrix IdentityMatrix() {
  Matrix identity;
  identity.SetIdentity();
  return identity;
}

/// The level's spawn points and cover points are the use records and cover points of the
/// units' AI blocks.
class AiBlockNpcPoints final : public UnitNpcPoints {
 public:
  uint32_t SpawnPointCount(const StreamUnit& unit) override {
    const UnitAiData* ai = GetUnitAiData(unit);
    return ai != nullptr ? ai->useRecords.count : 0;
  }
  void SetSpawnPointEnabled(StreamUnit& unit, uint32_t index, bool enabled, bool mirror) override {
    UseRecord* record = SpawnPointRecord(unit, index);
    if (record == nullptr) return;
    // The stored bit means disabled, so enabling clears it. The mirror bit has the opposite sense
    // and is set by enabling, so the two must not be written with the same operation.
    record->flags = static_cast<uint8_t>(enabled ? record->flags & ~UseRecord::kDisabled : record->flags | UseRecord::kDisabled);
    if (mirror)
      record->flags = static_cast<uint8_t>(enabled ? record->flags | UseRecord::kEnabledMirror
                                                   : record->flags & ~UseRecord::kEnabledMirror);
  }
  uint32_t CoverCount(const StreamUnit& unit) override {
    const UnitAiData* ai = GetUnitAiData(unit);
    return ai != nullptr ? ai->coverPoints.count : 0;
  }
  void SetCoverEnabled(StreamUnit& unit, uint32_t index, bool on) override {
    if (CoverPoint* cover = CoverRecord(unit, index))
      cover->flags = static_cast<uint8_t>(on ? cover->flags & ~CoverPoint::kDisabled : cover->flags | CoverPoint::kDisabled);
  }
  Matrix CoverMatrix(StreamUnit& unit, uint32_t index) override {
    const CoverPoint* cover = CoverRecord(unit, index);
    if (cover == nullptr) return IdentityMatrix();
    Matrix matrix;
    // Copies the leading bytes of the record, so the placement matrix must stay the first thing in
    // CoverPoint. SetCoverMatrix relies on the same layout and leaves the rest of the record as it
    // was.
    std::memcpy(matrix.m, cover, sizeof matrix.m);
    return matrix;
  }
  void SetCoverMatrix(StreamUnit& unit, uint32_t index, const Matrix& matrix) override {
    if (CoverPoint* cover = CoverRecord(unit, index)) std::memcpy(static_cast<void*>(cover), matrix.m, sizeof matrix.m);
  }
  /// Cover points carry no redirect: their own matrix.
  Matrix ResolvedCoverMatrix(StreamUnit& unit, uint32_t index) override { return CoverMatrix(unit, index); }
  bool IsCoverUsable(StreamUnit& unit, uint32_t index) override {
    const CoverPoint* cover = CoverRecord(unit, index);
    return cover != nullptr && (cover->flags & CoverPoint::kDisabled) == 0;
  }
  bool IsCoverAvailable(StreamUnit& unit, uint32_t index) override {
    CoverPoint* cover = CoverRecord(unit, index);
    if (cover == nullptr || !IsCoverUsable(unit, index)) return false;
    // This query can write to the unit: the occupant list is updated first, and the count is read
    // only afterwards.
    RemoveCoverOccupant(*cover, nullptr);
    return cover->occupantCount == 0;
  }
  Instance* CoverNpcOccupant(StreamUnit& unit, uint32_t index) override {
    CoverPoint* cover = CoverRecord(unit, index);
    if (cover == nullptr) return nullptr;
    RemoveCoverOccupant(*cover, nullptr);
    if (cover->occupantCount == 0) return nullptr;
    Instance* occupant = cover->occupants[0].instance.Get();
    return (occupant->flags & Instance::kNpcFlag) != 0 ? occupant : nullptr;
  }
};

}  // namespace

ServiceSlot<UnitNpcPoints>& UnitNpcPointsSlot() {
  // Declared before the slot that is built from it, so it exists first and is destroyed last.
  static AiBlockNpcPoints points;
  static ServiceSlot<UnitNpcPoints> slot(points, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
