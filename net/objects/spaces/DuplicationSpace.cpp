/*
 * Keeps what a space needs between matching runs and carries out the result of a match. Acquire
 * turns the class declarations into four role filters, which the role tests and the walks of the
 * matching runs read until the last Release. MatchPair decides for two objects through the space's
 * own range or cell test and passes a hit to AddDuplica, which changes the duplication set or asks
 * the object's master. The instance lock guards the list of spaces and the building of filters,
 * the main lock the matching of pairs.
 */
#include "net/objects/spaces/DuplicationSpace.h"

#include <atomic>
#include <vector>

#include "net/kit/core/MainLockHold.h"
#include "net/kit/instances/InstanceControl.h"
#include "net/kit/threads/CriticalSection.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOFilter.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/builtin/RootDO.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/spaces/DefaultCell.h"

namespace Corvane {

namespace {

/// The object id a class's handle is tested with when a filter may cover it already.
constexpr uint32_t kProbeObjectId = 1;
/// A trace flag of an object whose station is not known.
constexpr uint32_t kTraceUnknownStation = 1;
/// The id the first space takes.
constexpr uint32_t kFirstSpaceId = 1;

std::atomic<uint32_t> gNextSpaceId{kFirstSpaceId};

/// The process-wide list, headed by the latest space made. Spaces are made and destroyed
/// while the kit is not running (static objects, tests), under the instance lock.
DuplicationSpace* gFirstSpace = nullptr;

// Null stands for the empty union: a role no class names stays null, and a role with one class
// gets that class's filter without an OR around it.
DOFilter* OrInto(DOFilter* filter, DOFilter* more) {
  if (more == nullptr) return filter;
  if (filter == nullptr) return more;
  return new OrDOFilter(filter, more);
}

}  // namespace

DuplicationSpace::DuplicationSpace() {
  ScopedCS hold(GetInstanceLock());
  next_ = gFirstSpace;
  gFirstSpace = this;
}

DuplicationSpace::~DuplicationSpace() {
  ReleaseFilters();
  ScopedCS hold(GetInstanceLock());
  // Walks the links rather than the spaces, so unlinking the head and unlinking a later space are
  // the same assignment.
  for (DuplicationSpace** link = &gFirstSpace; *link != nullptr; link = &(*link)->next_) {
    if (*link == this) {
      *link = next_;
      break;
    }
  }
}

DuplicationSpace* DuplicationSpace::GetFirst() { return gFirstSpace; }

uint32_t DuplicationSpace::AssignID() {
  id_ = gNextSpaceId.fetch_add(1, std::memory_order_relaxed);
  return id_;
}

void DuplicationSpace::ResetIDCounter() { gNextSpaceId.store(kFirstSpaceId, std::memory_order_relaxed); }

DOFilter* DuplicationSpace::BuildRoleFilter(uint32_t role) {
  DOFilter* filter = nullptr;
  auto addClass = [&filter](uint32_t classId) {
    // An IsA filter also covers derived classes. If class 3 is in the filter and class 5 derives
    // from it, the probe handle of class 5 already matches and no second filter is added. The same
    // probe drops a class id that is offered twice.
    if (filter != nullptr && filter->MatchesHandle(DOHandle::Make(classId, kProbeObjectId))) return;
    filter = OrInto(filter, new IsADOFilter(classId));
  };
  // Default cells serve every space that matches all pairs, whose classes name no cells.
  const bool defaultCells = role == kRoleCell && MatchesAllPairs() && DefaultCell::IsDeclared();
  for (uint32_t classId = DOClass::kFirstClassId; classId <= DOClass::GetHighestClassID(); ++classId) {
    DOClass* c = DOClass::FromClassID(classId);
    if (c == nullptr) continue;
    if (defaultCells && c->IsAKindOf(DefaultCell::GetClassId())) addClass(classId);
    uint32_t count = 0;
    // The first call has no buffer and only asks for the count; the second fills the ids. The loop
    // below stays within both the count reported last and the room allocated.
    c->GetDuplicationSpaces(role, nullptr, &count);
    if (count == 0) continue;
    std::vector<uint32_t> ids(count);
    c->GetDuplicationSpaces(role, ids.data(), &count);
    for (uint32_t i = 0; i < count && i < ids.size(); ++i) {
      if (ids[i] == id_) addClass(classId);
    }
  }
  return filter;
}

void DuplicationSpace::Acquire() {
  ScopedCS hold(GetInstanceLock());
  // Only the first use builds the filters, so a class registered while the space is in use is not
  // seen until the count has dropped to 0 and risen again.
  if (useCount_ == 0) {
    cells_ = BuildRoleFilter(kRoleCell);
    objects_ = BuildRoleFilter(kRoleObject);
    // Built from filters of its own instead of sharing objects_ and observers_, so the four can be
    // released independently.
    members_ = OrInto(BuildRoleFilter(kRoleObject), BuildRoleFilter(kRoleObserver));
    observers_ = BuildRoleFilter(kRoleObserver);
  }
  ++useCount_;
}

void DuplicationSpace::Release() {
  ScopedCS hold(GetInstanceLock());
  // A release too many is ignored; without this the unsigned count would wrap and the filters
  // would never be built again.
  if (useCount_ == 0) return;
  if (--useCount_ == 0) ReleaseFilters();
}

void DuplicationSpace::ReleaseFilters() {
  for (DOFilter** filter : {&cells_, &objects_, &observers_, &members_}) {
    // Cleared after release, so the destructor can call this again after the last Release has done
    // it.
    if (*filter != nullptr) (*filter)->Release();
    *filter = nullptr;
  }
}

bool DuplicationSpace::Tests(DOFilter* filter, DuplicatedObject& object, uint32_t flags, uint32_t masterBit,
                             uint32_t duplicaBit) {
  ScopedCS hold(GetInstanceLock());
  if (filter == nullptr) return false;
  // With the initial word 0x0B a master fails as observer (0x0B & 0x04 is 0), while a duplica
  // passes (0x0B & 0x08 is not).
  if ((flags & (object.IsADuplica() ? duplicaBit : masterBit)) == 0) return false;
  return filter->MatchesObject(&object);
}

bool DuplicationSpace::IsObject(DuplicatedObject& object, uint32_t flags) const {
  return Tests(objects_, object, flags, kMasterObjects, kDuplicaObjects);
}
bool DuplicationSpace::IsObserver(DuplicatedObject& object, uint32_t flags) const {
  return Tests(observers_, object, flags, kMasterObservers, kDuplicaObservers);
}
bool DuplicationSpace::IsCell(DuplicatedObject& object, uint32_t flags) const {
  return Tests(cells_, object, flags, kMasterCells, kDuplicaCells);
}
bool DuplicationSpace::IsMember(DuplicatedObject& object, uint32_t flags) const {
  return Tests(members_, object, flags, kMasterMembers, kDuplicaMembers);
}

DuplicatedObject* DuplicationSpace::StationOf(DuplicatedObject& object) {
  // A station object stands for itself, so an observer that is a station receives duplicas on that
  // very station.
  if (object.PeekHandle().GetClassId() == Station::kClassId) return &object;
  return object.GetMasterStation().GetStation();
}

void DuplicationSpace::MatchPair(DuplicatedObject& a, DuplicatedObject& b, bool cellTest, bool bothWays) {
  MainLockHold hold;
  if (!a.HasFlag(DuplicatedObject::kFlagMainRef) || !b.HasFlag(DuplicatedObject::kFlagMainRef) || &a == &b) return;
  DuplicatedObject* stationOfA = StationOf(a);
  DuplicatedObject* stationOfB = StationOf(b);
  // The null test keeps two unknown stations from passing as one and the same; that case goes on
  // to the trace below.
  if (stationOfA != nullptr && stationOfA == stationOfB) return;
  if (stationOfA == nullptr) {
    a.Trace(kTraceUnknownStation);
    return;
  }
  if (stationOfB == nullptr) return;
  // One test serves both directions, so bothWays is right only for a range rule that gives the
  // same answer with the objects swapped.
  if (!(cellTest ? IsInCell(a, b, kMatching) : IsInRange(a, b, kMatching))) return;
  AddDuplica(a, *stationOfB);
  if (bothWays) AddDuplica(b, *stationOfA);
}

void DuplicationSpace::AddDuplica(DuplicatedObject& object, DuplicatedObject& station) {
  const DOHandle handle = station.PeekHandle();
  const DOHandle local = DOCore::GetLocalStation();
  if (object.IsADuplica()) {
    // The cached set remembers the stations already asked for. Without it, each further run that
    // finds the pair in range would send the request to the master again.
    if (object.GetCachedDuplicationSet().Contains(handle)) return;
    auto* root = dynamic_cast<RootDO*>(&object);
    if (root == nullptr) return;
    constexpr bool kForce = false;
    root->AddDuplicaLocation(local, handle, kForce, DOHandle());
    object.GetCachedDuplicationSet().Add(station);
    return;
  }
  // A master changes its own set, through an operation, and a station already in it costs no
  // operation.
  if (object.GetDuplicationSet().Contains(handle)) return;
  constexpr uint16_t kNoCall = 0;
  constexpr bool kAdd = true;
  constexpr bool kCached = true;
  ChangeDupSetOperation add(&object, handle, kAdd, kNoCall, kCached, local);
  ExecuteOperation(object, add);
}

}  // namespace Corvane
