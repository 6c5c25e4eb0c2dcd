#pragma once
// Placement records wait here until they can be born: the pending births (the record's
// object is requested when it joins and released when it leaves) and the distance births
// (records born only once the streaming focus comes within their activation radius). Each
// frame ProcessPendingBirths moves near distance records to the pending births and births
// pending records whose objects are resident, within a time budget.
//
//   zyn::ScheduleIntroBirth(record, unitId);          // when the unit is relocated
//   zyn::ProcessPendingBirths(zyn::TimeBudget(2000));  // each frame
//
// Not yet: re-births from saved records (ScheduleSavedBirth, the kind-4/5 re-births; the
// records are read by SavedBirthRecord.h), the hold of records whose linked placements are
// unborn, the network rule (every birth is local) and part cancellations.

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

struct IntroRecord;
class TimeBudget;

/// Bits of IntroRecord::introFlags the queues read: queued (in a table), distance-activated.
inline constexpr uint8_t kIntroQueued = 0x10;
inline constexpr uint8_t kIntroDistanceActivated = 0x40;

/// The object loads the pending births hold.
class BirthQueueObjects {
 public:
  virtual ~BirthQueueObjects() = default;
  /// One more request of the object (LoadObject).
  virtual void Request(uint32_t objectId) = 0;
  /// One request less (ReleaseObject).
  virtual void Release(uint32_t objectId) = 0;
};
ServiceSlot<BirthQueueObjects>& BirthQueueObjectsSlot();

/// Queues an unborn record (a taken id marks it born instead; a queued one is left).
void ScheduleIntroBirth(IntroRecord& record, int16_t unitId);
/// Queues the record to be born when the focus comes near (not when its id is dead).
void ScheduleDistanceBirth(IntroRecord& record, int16_t unitId);
/// Drops the pending birth of the id, releasing its object.
void CancelPendingBirth(uint32_t uniqueId);
/// Drops every pending and distance birth of the unit.
void CancelUnitBirths(int16_t unitId);
/// Moves the distance births within reach of `focus` to the pending births.
void ProcessDistanceBirths(const Vector3& focus);
/// ProcessDistanceBirths at the averaged streaming focus, then births pending records while
/// the budget lasts; true when it ran out before the last.
bool ProcessPendingBirths(const TimeBudget& budget);
/// How many records wait in each table.
uint32_t GetPendingBirthCount();
uint32_t GetDistanceBirthCount();
/// Moves every distance birth's stored position by the offset (origin shifts).
void ShiftDistanceBirths(const Vector3& offset);
/// True while the unit is not loaded or some pending birth belongs to it: a unit is ready
/// only once this is false.
bool IsUnitBirthPending(int32_t unitId);
/// Empties both tables, releasing their objects (level end, tests).
void ClearBirthQueues();

}  // namespace zyn
