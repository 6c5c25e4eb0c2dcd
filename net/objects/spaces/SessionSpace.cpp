/*
 * Defines the space that sends the session's objects to remote stations, and the process-wide
 * switch that turns it on and off. The constructor sets which sides take part, SetDefaultFilters
 * chooses candidates by class, and IsInRange then decides for each pair of object and station.
 */
#include "net/objects/spaces/SessionSpace.h"

#include <atomic>

#include "net/kit/instances/InstanceControl.h"
#include "net/kit/threads/CriticalSection.h"
#include "net/objects/DOFilter.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/builtin/RootDO.h"
#include "net/objects/builtin/Station.h"

namespace Corvane {

namespace {

// Relaxed order is enough because the flag publishes no other data.
std::atomic<bool> gSessionSpaceActive{true};

/// The session's space holds the objects of both kinds and sends them to remote stations.
constexpr uint32_t kSessionObjectObserverFlags =
    DuplicationSpace::kMasterObjects | DuplicationSpace::kDuplicaObjects | DuplicationSpace::kDuplicaObservers;
constexpr uint32_t kSessionCellMemberFlags = 0;

}  // namespace

bool IsInSessionSpace(DuplicatedObject& object) {
  // Being well-known wins: the exemption is looked at only for other objects.
  return object.IsWellKnown() || (object.BelongsToSessionSpace() && !object.IsExemptFromSessionSpace());
}

bool IsSessionSpaceActive() { return gSessionSpaceActive.load(std::memory_order_relaxed); }
void SetSessionSpaceActive(bool active) { gSessionSpaceActive.store(active, std::memory_order_relaxed); }

SessionSpace::SessionSpace() {
  SetObjectObserverFlags(kSessionObjectObserverFlags);
  SetCellMemberFlags(kSessionCellMemberFlags);
  // With the period off IsDue is false, so the table's periodic job passes this space by.
  GetTriggers().periodic = false;
}

SessionSpace& SessionSpace::Get() {
  static SessionSpace space;
  return space;
}

void SessionSpace::SetDefaultFilters() {
  // The lock covers the gap in which the old filters are released and the new ones not yet in
  // place.
  ScopedCS hold(GetInstanceLock());
  for (DOFilter** filter : {&objects_, &observers_, &members_}) {
    if (*filter != nullptr) (*filter)->Release();
  }
  objects_ = new IsAKindOfDOFilter(RootDO::kClassId);
  observers_ = new IsAKindOfDOFilter(Station::kClassId);
  members_ = new OrDOFilter(new IsAKindOfDOFilter(RootDO::kClassId), new IsAKindOfDOFilter(Station::kClassId));
}

bool SessionSpace::IsInRange(DuplicatedObject& object, DuplicatedObject& station, uint32_t) {
  if (!IsSessionSpaceActive() || !IsInSessionSpace(object)) return false;
  // The class test has to come first, since the cast to Station is unchecked.
  return station.IsAKindOf(Station::kClassId) && static_cast<Station&>(station).MayReceive(object);
}

}  // namespace Corvane
