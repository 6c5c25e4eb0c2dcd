/*
 * Holds the births of placed instances until they can happen. ScheduleIntroBirth puts a record in
 * the pending table, or in the distance table if it waits for the streaming focus to come near;
 * ProcessDistanceBirths moves it on to pending, where ProcessPendingBirths retries it until its
 * object is resident and the instance is born. Both tables keep raw pointers to records and use
 * the queued flag on the record, so the records must stay valid while they are queued.
 */
#include "engine/instance/BirthQueues.h"

#include <unordered_map>

#include "engine/instance/InstanceArray.h"
#include "engine/instance/IntroBirth.h"
#include "engine/instance/IntroIds.h"
#include "engine/instance/ObjectTable.h"
#include "engine/instance/StreamUnit.h"
#include "engine/instance/StreamingFocus.h"
#include "engine/instance/TimeBudget.h"
#include "engine/instance/units/IntroRecord.h"

namespace zyn {

namespace {

class LoadingBirthQueueObjects final : public BirthQueueObjects {
 public:
  void Request(uint32_t objectId) override { LoadObject(objectId); }
  void Release(uint32_t objectId) override { ReleaseObject(objectId); }
};

struct PendingBirth {
  IntroRecord* record = nullptr;
  uint16_t objectId = 0;
  int16_t unitId = 0;
};

// Holds no request on its object: that is made when the entry moves to the pending table.
struct DistanceBirth {
  Vector3 position = {};  // w: the squared activation radius
  IntroRecord* record = nullptr;
  uint16_t objectId = 0;
  int16_t unitId = 0;
};

// Keyed by unique id; every node is tried on each pass until it is born or cancelled.
std::unordered_map<uint32_t, PendingBirth>& Pending() {
  static std::unordered_map<uint32_t, PendingBirth> table;
  return table;
}
std::unordered_map<uint32_t, DistanceBirth>& Distant() {
  static std::unordered_map<uint32_t, DistanceBirth> table;
  return table;
}

Vector3 PlacedAt(const IntroRecord& record) {
  const float* p = (record.sceneFlags & kIntroUsesAlternativePosition) != 0 ? record.alternativePosition : record.position;
  return Vector3{p[0], p[1], p[2], 0};
}

void AddPending(uint32_t id, IntroRecord* record, uint16_t objectId, int16_t unitId) {
  // A duplicate id keeps the first node and returns before the request, so a node has one request
  // to match the one release in ForgetPending.
  if (!Pending().emplace(id, PendingBirth{record, objectId, unitId}).second) return;
  if (record != nullptr) record->introFlags |= kIntroQueued;
  BirthQueueObjectsSlot().Get().Request(objectId);
}

// Undoes what AddPending did but leaves the node in the table. Callers erase it afterwards,
// because the reference dies with the erase.
void ForgetPending(const PendingBirth& node) {
  if (node.record != nullptr) node.record->introFlags &= static_cast<uint8_t>(~kIntroQueued);
  BirthQueueObjectsSlot().Get().Release(node.objectId);
}

// True when the node is done with (born or never to be); false keeps it.
bool TryBirth(const PendingBirth& node) {
  if (node.record == nullptr) return true;
  const ObjectRecord* object = IsObjectResident(node.objectId);
  // An object that is not resident yet keeps the node for the next pass.
  if (object == nullptr || object->state != kObjectResident) return false;
  // A birth that returns null still finishes the node when the record is marked born; otherwise it
  // is tried again.
  return BirthIntroInstance(node.record, static_cast<uint16_t>(node.unitId), false, nullptr) != nullptr ||
         (node.record->birthFlags & kIntroBorn) != 0;
}

}  // namespace

ServiceSlot<BirthQueueObjects>& BirthQueueObjectsSlot() {
  static LoadingBirthQueueObjects least;
  static ServiceSlot<BirthQueueObjects> slot(least);
  return slot;
}

// The order of the tests matters: a taken record is marked born and never queued, and one already
// queued is left alone before the choice between the two tables.
void ScheduleIntroBirth(IntroRecord& record, int16_t unitId) {
  if (IsIntroRecordTaken(record)) {
    record.birthFlags |= kIntroBorn;
    return;
  }
  if ((record.introFlags & kIntroQueued) != 0) return;
  if ((record.introFlags & kIntroDistanceActivated) != 0) {
    ScheduleDistanceBirth(record, unitId);
    return;
  }
  AddPending(record.uniqueId, &record, record.objectId, unitId);
}

void ScheduleDistanceBirth(IntroRecord& record, int16_t unitId) {
  record.introFlags |= kIntroQueued;
  if (SavedIntroStateSlot().Get().IsIntroDead(record.uniqueId)) return;
  DistanceBirth& entry = Distant()[record.uniqueId];
  entry.position = PlacedAt(record);
  // Squared once here, so the distance test needs no square root.
  entry.position.w = record.activationRadius * record.activationRadius;
  entry.record = &record;
  entry.objectId = record.objectId;
  entry.unitId = unitId;
}

// Looks at the pending table alone; an entry that still waits for its distance stays.
void CancelPendingBirth(uint32_t uniqueId) {
  auto found = Pending().find(uniqueId);
  if (found == Pending().end()) return;
  ForgetPending(found->second);
  Pending().erase(found);
}

// Writes to the queued records, so it has to run while the unit's records can still be accessed.
void CancelUnitBirths(int16_t unitId) {
  for (auto it = Pending().begin(); it != Pending().end();) {
    if (it->second.unitId != unitId) {
      ++it;
      continue;
    }
    ForgetPending(it->second);
    it = Pending().erase(it);
  }
  for (auto it = Distant().begin(); it != Distant().end();) {
    if (it->second.unitId != unitId) {
      ++it;
      continue;
    }
    it->second.record->introFlags &= static_cast<uint8_t>(~kIntroQueued);
    it = Distant().erase(it);
  }
}

void ProcessDistanceBirths(const Vector3& focus) {
  for (auto it = Distant().begin(); it != Distant().end();) {
    const DistanceBirth& entry = it->second;
    const float dx = entry.position.x - focus.x, dy = entry.position.y - focus.y, dz = entry.position.z - focus.z;
    // With a radius of 50, w is 2500. A focus 30 away in x and 40 in y gives 900 + 1600 = 2500,
    // which is not greater, so the border itself activates.
    if (dx * dx + dy * dy + dz * dz > entry.position.w) {
      ++it;
      continue;
    }
    const Instance* live = FindInstanceByIntroID(it->first);
    // A living instance makes another birth needless, but a dying one does not stand in the way.
    // The entry leaves the table in either case.
    if (live == nullptr || live->IsDying()) AddPending(it->first, entry.record, entry.objectId, entry.unitId);
    it = Distant().erase(it);
  }
}

// True means the budget ran out with nodes still untried; the next call starts again from the
// front of the table. False means the pass was completed, though nodes whose objects are not
// resident may remain.
bool ProcessPendingBirths(const TimeBudget& budget) {
  // Runs before the budget is looked at, so entries that come into range now can be tried in this
  // same pass.
  ProcessDistanceBirths(GetStreamingFocusPoints().averagePosition);
  for (auto it = Pending().begin(); it != Pending().end();) {
    if (budget.IsUsedUp()) return true;
    if (!TryBirth(it->second)) {
      ++it;
      continue;
    }
    ForgetPending(it->second);
    it = Pending().erase(it);
  }
  return false;
}

uint32_t GetPendingBirthCount() { return static_cast<uint32_t>(Pending().size()); }
uint32_t GetDistanceBirthCount() { return static_cast<uint32_t>(Distant().size()); }

// Moves the stored copies of the positions. The w must stay as it is, since it holds the squared
// radius.
void ShiftDistanceBirths(const Vector3& offset) {
  for (auto& [id, entry] : Distant()) {
    entry.position.x += offset.x;
    entry.position.y += offset.y;
    entry.position.z += offset.z;
  }
}

// A unit that cannot be found counts as pending. Entries waiting for their distance do not count,
// so a far-off record does not hold its unit back.
bool IsUnitBirthPending(int32_t unitId) {
  if (FindStreamUnit(unitId) == nullptr) return true;
  for (const auto& [id, node] : Pending())
    if (node.unitId == unitId) return true;
  return false;
}

void ClearBirthQueues() {
  // Flags are cleared and objects released before the tables are emptied, since the nodes hold the
  // pointers and ids needed for that.
  for (const auto& [id, node] : Pending()) ForgetPending(node);
  Pending().clear();
  for (const auto& [id, entry] : Distant()) entry.record->introFlags &= static_cast<uint8_t>(~kIntroQueued);
  Distant().clear();
}

}  // namespace zyn
