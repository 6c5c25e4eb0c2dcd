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
// Instances that left the world come back through ScheduleSavedBirth with the saved record
// the pool keeps for them (SavedBirthRecord.h). A record waits while a placement it is
// linked to is unborn. On a network client the host's replicated objects are not born here.

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

struct IntroRecord;
struct PartMask;
struct SavedBirthRecord;
class TimeBudget;

/// Bits of IntroRecord::introFlags the queues and the birth passes read: the object was
/// marked never to be requested, queued (in a table), re-born at once from a saved record in
/// a distance-activated unit, distance-activated.
inline constexpr uint8_t kIntroNeverRequested = 0x04;
inline constexpr uint8_t kIntroQueued = 0x10;
inline constexpr uint8_t kIntroRebornAtOnce = 0x20;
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

/// Whether this station births alone, as the network host, or as a client; online without
/// a session it is neither, and births nothing until it has a role.
enum class BirthNetworkRole : uint8_t { kOffline, kHost, kClient, kNoSession };
/// The network role the pending births follow (least: offline).
class BirthQueueNetwork {
 public:
  virtual ~BirthQueueNetwork() = default;
  virtual BirthNetworkRole GetRole() = 0;
};
ServiceSlot<BirthQueueNetwork>& BirthQueueNetworkSlot();

/// Queues an unborn record (a taken id marks it born instead; a queued one is left).
void ScheduleIntroBirth(IntroRecord& record, int16_t unitId);
/// Queues the record to be born when the focus comes near (not when its id is dead).
void ScheduleDistanceBirth(IntroRecord& record, int16_t unitId);
/// Queues the re-birth of a saved record; `record` is its placement (looked up in the saved
/// record's unit when null; a placed record without one queues nothing).
void ScheduleSavedBirth(const SavedBirthRecord& saved, IntroRecord* record);
/// Drops the pending birth of the id, releasing its object.
void CancelPendingBirth(uint32_t uniqueId);
/// Drops every pending and distance birth of the unit.
void CancelUnitBirths(int16_t unitId);
/// Drops the unit's pending and distance births whose record's part is not in `activeParts`.
void CancelUnitPartBirths(int16_t unitId, const PartMask& activeParts);
/// Moves the distance births within reach of `focus` to the pending births.
void ProcessDistanceBirths(const Vector3& focus);
/// ProcessDistanceBirths at the averaged streaming focus, then births pending records while
/// the budget lasts; true when it ran out before the last.
bool ProcessPendingBirths(const TimeBudget& budget);
/// True when a pending birth of the unit waits.
bool HasPendingBirthsOfUnit(int16_t unitId);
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
