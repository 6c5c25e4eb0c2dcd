/*
 * Holds births back until they can happen, in two tables keyed by unique id. Distance-activated
 * placements wait in Distant until the streaming focus comes within their radius, then move to
 * Pending; other births enter Pending directly. ProcessPendingBirths tries each pending node until
 * its time budget runs out, and drops those that are born or never will be. A pending node holds
 * one object request, and the kIntroQueued flag on its record marks it as waiting, so a node must
 * go through ForgetPending or ForgetDistant when it is cancelled.
 */
#include "engine/instance/lifecycle/BirthQueues.h"

#include <unordered_map>
#include <vector>

#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/componentcore/PartMask.h"
#include "engine/instance/lifecycle/SavedBirthRecord.h"
#include "engine/instance/lifecycle/SavedBirthRecordRebirth.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/instance/TimeBudget.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/instance/units/UnitData.h"

namespace zyn {

namespace {

class LoadingBirthQueueObjects final : public BirthQueueObjects {
 public:
  void Request(uint32_t objectId) override { LoadObject(objectId); }
  void Release(uint32_t objectId) override { ReleaseObject(objectId); }
};

class OfflineBirthQueueNetwork final : public BirthQueueNetwork {
 public:
  BirthNetworkRole GetRole() override { return BirthNetworkRole::kOffline; }
};

// The object header's second flag word and the record's network byte: the host replicates
// the instance, so a client births none of its own.
constexpr uint32_t kHeaderHostReplicates = 0x4000000;
constexpr uint8_t kIntroHostReplicates = 0x01;
// The network birth record of a host's intro birth.
constexpr uint8_t kHostIntroBirthMode = 1;
// A placement-link entry: two words, the second the linked intro's index (-1: none).
constexpr uint32_t kPlacementLinkWords = 2;
constexpr uint32_t kNoLinkedIntro = 0xFFFFFFFFu;

// One birth waiting for its object, its linked placements or the network session. The record
// pointer is borrowed from unit data, so the node must be cancelled before that data goes away.
struct PendingBirth {
  IntroRecord* record = nullptr;  // null for spawned instances
  uint16_t objectId = 0;
  int16_t unitId = 0;
  bool hasLinks = false;
  bool hasSaved = false;
  // Only which saved record: the birth reads it again by id, since a compaction of the pool
  // may move its bytes meanwhile (so no pointer into them is kept here).
  uint32_t savedId = 0;
  uint8_t savedKind = 0;
};

struct DistanceBirth {
  Vector3 position = {};  // w: the squared activation radius
  IntroRecord* record = nullptr;
  uint16_t objectId = 0;
  int16_t unitId = 0;
  bool hasLinks = false;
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

// w is left at 0 here; ScheduleDistanceBirth fills it with the squared radius.
Vector3 PlacedAt(const IntroRecord& record) {
  const float* p = (record.sceneFlags & kIntroUsesAlternativePosition) != 0 ? record.alternativePosition : record.position;
  return Vector3{p[0], p[1], p[2], 0};
}

bool HasLinks(const IntroRecord* record) { return record != nullptr && record->placementLinks != nullptr; }

void AddPending(uint32_t id, PendingBirth node) {
  IntroRecord* record = node.record;
  const uint16_t objectId = node.objectId;
  // A second node for the same id is discarded before it sets the flag or requests the object.
  // Each stored node thus has exactly one request, which ForgetPending releases.
  if (!Pending().emplace(id, node).second) return;
  if (record != nullptr) record->introFlags |= kIntroQueued;
  BirthQueueObjectsSlot().Get().Request(objectId);
}

void AddPendingIntro(uint32_t id, IntroRecord* record, uint16_t objectId, int16_t unitId) {
  PendingBirth node;
  node.record = record;
  node.objectId = objectId;
  node.unitId = unitId;
  node.hasLinks = HasLinks(record);
  AddPending(id, node);
}

// Undoes what AddPending did outside the table. Erasing the node is left to the caller, which must
// do it afterwards because the node is read here.
void ForgetPending(const PendingBirth& node) {
  if (node.record != nullptr) node.record->introFlags &= static_cast<uint8_t>(~kIntroQueued);
  BirthQueueObjectsSlot().Get().Release(node.objectId);
}

// Distance entries have requested no object yet, so only the flag is cleared.
void ForgetDistant(const DistanceBirth& entry) { entry.record->introFlags &= static_cast<uint8_t>(~kIntroQueued); }

// A record waits while a placement it is linked to is not born yet.
bool WaitsForLinkedPlacement(const PendingBirth& node) {
  if (!node.hasLinks || node.record == nullptr) return false;
  const StreamUnit* unit = FindStreamUnit(node.unitId);
  const UnitContents* contents = unit != nullptr && unit->unitData != nullptr ? unit->unitData->contents.Get() : nullptr;
  // Without the unit's contents the links cannot be followed, and the birth goes ahead instead of
  // waiting.
  if (contents == nullptr) return false;
  const uint32_t* links = node.record->placementLinks.Get();
  for (uint32_t i = 0; i < node.record->placementLinkCount; ++i) {
    // Entries are two words long, so for i = 2 the linked index is word 5.
    const uint32_t index = links[i * kPlacementLinkWords + 1];
    if (index == kNoLinkedIntro || index >= contents->introCount) continue;
    const IntroRecord* linked = contents->intros.Get()[index].Get();
    // Tests the born flag, not whether the instance still lives, so a linked placement that was
    // born and later removed no longer holds this one back.
    if (linked != nullptr && (linked->birthFlags & kIntroBorn) == 0) return true;
  }
  return false;
}

// True when the node is done with (re-born, its saved record kept its own state, or the
// record has left the pool).
bool TryRebirth(const PendingBirth& node) {
  SavedBirthRecord saved;
  // The saved record is fetched afresh on each try. If it is gone or now has another kind, there
  // is nothing left to restore and the node is dropped.
  if (!FindSavedBirthRecord(node.savedId, saved) || saved.kind != node.savedKind) return true;
  StreamUnit* unit = FindStreamUnit(saved.unitId);
  bool completed = false;
  if (saved.kind == kSavedSpawnedInstance) return RebirthSpawnedInstance(saved, unit, completed) != nullptr || completed;
  // No instance can still mean finished: completed tells a record that needs no further try from
  // one to be tried on a later pass.
  if (RebirthPlacementInstance(saved, unit, completed) == nullptr) return completed;
  // Set on success so that placements linked to this one stop waiting.
  if (node.record != nullptr) node.record->birthFlags |= kIntroBorn;
  return true;
}

// True when the node is done with (born or never to be); false keeps it.
bool TryBirth(const PendingBirth& node) {
  if (WaitsForLinkedPlacement(node)) return false;
  if (node.hasSaved) return TryRebirth(node);
  if (node.record == nullptr) return true;
  const ObjectRecord* object = IsObjectResident(node.objectId);
  // The object was requested when the node was queued. Until it is resident, the node stays for
  // the next pass.
  if (object == nullptr || object->state != kObjectResident) return false;
  NetBirthRecord hostRecord;
  const NetBirthRecord* net = nullptr;
  // Offline births pass no network record, and a host passes one with its mode. A client drops
  // placements the host replicates and births the rest itself. With no session yet, the node
  // waits.
  switch (BirthQueueNetworkSlot().Get().GetRole()) {
    case BirthNetworkRole::kOffline:
      break;
    case BirthNetworkRole::kHost:
      hostRecord.mode = kHostIntroBirthMode;
      net = &hostRecord;
      break;
    case BirthNetworkRole::kClient:
      if ((object->facts.flagWord & kHeaderHostReplicates) != 0 || (node.record->networkFlags & kIntroHostReplicates) != 0)
        return true;
      break;
    case BirthNetworkRole::kNoSession:
      return false;
  }
  // A null result still finishes the node if the record is now marked born; otherwise the birth is
  // tried again.
  return BirthIntroInstance(node.record, static_cast<uint16_t>(node.unitId), false, net) != nullptr ||
         (node.record->birthFlags & kIntroBorn) != 0;
}

template <typename Table, typename Drop, typename Forget>
void EraseIf(Table& table, Drop drop, Forget forget) {
  // The entry is forgotten before it is erased, since erasing destroys it, and erase supplies the
  // next valid iterator.
  for (auto it = table.begin(); it != table.end();) {
    if (!drop(it->second)) {
      ++it;
      continue;
    }
    forget(it->second);
    it = table.erase(it);
  }
}

}  // namespace

ServiceSlot<BirthQueueObjects>& BirthQueueObjectsSlot() {
  static LoadingBirthQueueObjects least;
  static ServiceSlot<BirthQueueObjects> slot(least, ServiceDefault::kReal);
  return slot;
}

ServiceSlot<BirthQueueNetwork>& BirthQueueNetworkSlot() {
  static OfflineBirthQueueNetwork least;
  static ServiceSlot<BirthQueueNetwork> slot(least);
  return slot;
}

void ScheduleIntroBirth(IntroRecord& record, int16_t unitId) {
  // A taken placement is marked born without a birth, so that records linked to it do not wait for
  // it.
  if (IsIntroRecordTaken(record)) {
    record.birthFlags |= kIntroBorn;
    return;
  }
  if ((record.introFlags & kIntroQueued) != 0) return;
  if ((record.introFlags & kIntroDistanceActivated) != 0) {
    ScheduleDistanceBirth(record, unitId);
    return;
  }
  AddPendingIntro(record.uniqueId, &record, record.objectId, unitId);
}

void ScheduleSavedBirth(const SavedBirthRecord& saved, IntroRecord* record) {
  const int16_t unitId = static_cast<int16_t>(saved.unitId);
  // The saved record is not passed on here. ProcessDistanceBirths looks it up again by id once the
  // placement comes into range.
  if (record != nullptr && (record->introFlags & kIntroDistanceActivated) != 0) {
    ScheduleDistanceBirth(*record, unitId);
    return;
  }
  if (Pending().count(saved.uniqueId) != 0) return;
  PendingBirth node;
  node.hasSaved = true;
  node.savedId = saved.uniqueId;
  node.savedKind = saved.kind;
  node.unitId = unitId;
  if (saved.kind == kSavedSpawnedInstance) {
    // A spawned instance takes its object id from the saved record, while a placed one takes it
    // from its intro record.
    node.objectId = static_cast<uint16_t>(saved.objectId);
  } else {
    if (record == nullptr) {
      // When the caller gives no intro record, it is searched for in the unit by unique id. If
      // that fails too, nothing is queued.
      const StreamUnit* unit = FindStreamUnitInUse(saved.unitId);
      record = unit != nullptr ? FindUnitIntro(*unit, saved.uniqueId) : nullptr;
    }
    if (record == nullptr) return;
    node.objectId = record->objectId;
  }
  node.record = record;
  node.hasLinks = HasLinks(record);
  AddPending(saved.uniqueId, node);
}

void ScheduleDistanceBirth(IntroRecord& record, int16_t unitId) {
  record.introFlags |= kIntroQueued;
  if (SavedIntroStateSlot().Get().IsIntroDead(record.uniqueId)) return;
  // Creates the entry or overwrites the one already there, so scheduling the same id twice
  // refreshes its position and unit.
  DistanceBirth& entry = Distant()[record.uniqueId];
  entry.position = PlacedAt(record);
  entry.position.w = record.activationRadius * record.activationRadius;
  entry.record = &record;
  entry.objectId = record.objectId;
  entry.unitId = unitId;
  entry.hasLinks = HasLinks(&record);
}

void CancelPendingBirth(uint32_t uniqueId) {
  auto found = Pending().find(uniqueId);
  if (found == Pending().end()) return;
  ForgetPending(found->second);
  Pending().erase(found);
}

// Clearing flags writes through the stored record pointers, so this must run while the unit's
// records are still in memory. Saved birth records are left in their store.
void CancelUnitBirths(int16_t unitId) {
  EraseIf(Pending(), [unitId](const PendingBirth& node) { return node.unitId == unitId; }, ForgetPending);
  EraseIf(Distant(), [unitId](const DistanceBirth& entry) { return entry.unitId == unitId; }, ForgetDistant);
}

void CancelUnitPartBirths(int16_t unitId, const PartMask& activeParts) {
  EraseIf(
      Pending(),
      [unitId, &activeParts](const PendingBirth& node) {
        // Nodes without an intro record have no part to test and therefore stay queued.
        return node.unitId == unitId && node.record != nullptr && !activeParts.Test(node.record->part);
      },
      ForgetPending);
  EraseIf(
      Distant(),
      [unitId, &activeParts](const DistanceBirth& entry) {
        return entry.unitId == unitId && !activeParts.Test(entry.record->part);
      },
      ForgetDistant);
}

void ProcessDistanceBirths(const Vector3& focus) {
  for (auto it = Distant().begin(); it != Distant().end();) {
    const DistanceBirth& entry = it->second;
    const float dx = entry.position.x - focus.x, dy = entry.position.y - focus.y, dz = entry.position.z - focus.z;
    // Both sides are squared, which avoids a square root. A radius of 20 is stored as 400; a focus
    // offset by (12, 16, 0) gives 144 + 256 = 400 and activates, because the limit itself counts
    // as inside.
    if (dx * dx + dy * dy + dz * dz > entry.position.w) {
      ++it;
      continue;
    }
    const Instance* live = FindInstanceByIntroID(it->first);
    // A dying instance does not block the new birth, but one that is alive makes it unnecessary.
    if (live == nullptr || live->IsDying()) {
      PendingBirth node;
      node.record = entry.record;
      node.objectId = entry.objectId;
      node.unitId = entry.unitId;
      node.hasLinks = entry.hasLinks;
      SavedBirthRecord saved;
      // Only a saved record of the placed kind turns this into a rebirth; otherwise the placement
      // is born fresh.
      node.hasSaved = FindSavedBirthRecord(it->first, saved) && saved.kind == kSavedPlacedInstance;
      node.savedId = saved.uniqueId;
      node.savedKind = saved.kind;
      AddPending(it->first, node);
    }
    it = Distant().erase(it);
  }
}

bool ProcessPendingBirths(const TimeBudget& budget) {
  // Runs first so that placements just come into range are among the ids collected below and can
  // be born in this same pass.
  ProcessDistanceBirths(GetStreamingFocusPoints().averagePosition);
  // A birth runs game code that may queue or cancel births: walk the ids, not the table.
  std::vector<uint32_t> ids;
  ids.reserve(Pending().size());
  for (const auto& [id, node] : Pending()) ids.push_back(id);
  for (const uint32_t id : ids) {
    // Checked before each id, so a birth once begun is not cut short. True means ids were left
    // unvisited; false means all were visited, though some nodes may still be waiting.
    if (budget.IsUsedUp()) return true;
    auto found = Pending().find(id);
    if (found == Pending().end() || !TryBirth(found->second)) continue;
    found = Pending().find(id);  // the birth may have changed the table
    if (found == Pending().end()) continue;
    // Copied because erasing destroys the node, while its saved id is needed afterwards.
    const PendingBirth done = found->second;
    ForgetPending(done);
    Pending().erase(found);
    // Saved records are removed only after the node is finished, since a retry has to read them
    // again by id.
    if (done.hasSaved) SavedBirthRecordStoreSlot().Get().RemoveInstanceRecords(done.savedId);
  }
  return false;
}

bool HasPendingBirthsOfUnit(int16_t unitId) {
  for (const auto& [id, node] : Pending()) {
    if (node.unitId == unitId) return true;
  }
  return false;
}

uint32_t GetPendingBirthCount() { return static_cast<uint32_t>(Pending().size()); }
uint32_t GetDistanceBirthCount() { return static_cast<uint32_t>(Distant().size()); }

void ShiftDistanceBirths(const Vector3& offset) {
  // Only the point moves; w is a squared radius and must not shift. Pending nodes store no
  // position, so they need no change.
  for (auto& [id, entry] : Distant()) {
    entry.position.x += offset.x;
    entry.position.y += offset.y;
    entry.position.z += offset.z;
  }
}

bool IsUnitBirthPending(int32_t unitId) {
  // An unknown unit counts as pending, unlike in HasPendingBirthsOfUnit. Placements still waiting
  // for distance are not counted in either.
  if (FindStreamUnit(unitId) == nullptr) return true;
  for (const auto& [id, node] : Pending())
    if (node.unitId == unitId) return true;
  return false;
}

void ClearBirthQueues() {
  // Flags and object requests are undone while the nodes still exist, as they are what names the
  // records and objects concerned.
  for (const auto& [id, node] : Pending()) ForgetPending(node);
  Pending().clear();
  for (const auto& [id, entry] : Distant()) ForgetDistant(entry);
  Distant().clear();
}

}  // namespace zyn
