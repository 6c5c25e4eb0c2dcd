/*
 * Turns store additions, master changes and data set updates into duplication set changes. A
 * station object leads to the local masters being offered to that station, while a session space
 * master leads to that object being offered to the stations held here. Both directions end in
 * DuplicateTo, which leaves a station alone when it already holds the object, so repeated triggers
 * add nothing twice. ConnectStations instead pairs up station objects through AddDuplicaLocation.
 * The extension ties the callback to the operation registry.
 */
#include "net/objects/session/GlobalDiscovery.h"

#include "net/kit/core/MainLockHold.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOEnvironment.h"
#include "net/objects/DOFilter.h"
#include "net/objects/DOIterator.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOStore.h"
#include "net/objects/builtin/RootDO.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/spaces/SessionSpace.h"

namespace Corvane {

namespace {

bool IsSessionMaster() { return GetDOEnvironment().GetSessionRole() == DOEnvironment::kSessionMasterRole; }

/// An object of exactly the station class (not of a class derived from it).
Station* AsStation(DuplicatedObject* object) {
  return object != nullptr && object->PeekHandle().GetClassId() == Station::kClassId ? static_cast<Station*>(object)
                                                                                     : nullptr;
}

/// Runs `visit` on every published object of the selection that is of the class.
template <typename Visit>
void Walk(Selection& selection, uint32_t classId, Visit visit) {
  auto* filter = new IsAKindOfDOFilter(classId);
  DOIterator it(&selection, filter);
  filter->Release();  // the iterator holds it
  for (; !it.IsAtEnd(); it.Advance()) visit(*it.GetCurrent());
}

void DiscoverAndConnect(Station& station) {
  if (IsSessionMaster()) GlobalDiscovery::ConnectStations(station);
  GlobalDiscovery::DiscoverObjectsFor(station);
}

}  // namespace

bool GlobalDiscovery::IsSessionSpaceObject(DuplicatedObject& object) { return IsInSessionSpace(object); }

void GlobalDiscovery::OnOperation(Operation& operation) {
  const uint16_t kind = operation.GetID();
  // This test must stay ahead of the cast below, which relies on these three kinds being
  // operations on a duplicated object.
  if (kind != kOpAddToStore && kind != kOpChangeMasterStation && kind != kOpUpdateDataSet) return;
  DuplicatedObject* object = static_cast<DOOperation&>(operation).GetTarget();
  if (object == nullptr) return;
  Station* station = AsStation(object);
  if (kind == kOpUpdateDataSet) {
    // Any update of any station object runs the discovery again; the local one is skipped
    // further in.
    if (station != nullptr) DiscoverAndConnect(*station);
    return;
  }
  if (station != nullptr && station->IsADuplica()) DiscoverAndConnect(*station);
  // A master change can make this copy the master, and sending the object to the stations then
  // falls to this station.
  if (IsSessionSpaceObject(*object) && object->IsADuplicationMaster()) DuplicateToAllStations(*object);
}

void GlobalDiscovery::DuplicateTo(DuplicatedObject& object, Station& station) {
  MainLockHold hold;
  const DOHandle handle = station.GetHandle();  // an invalid one is signalled and taken as 0
  // A master keeps its holders in the duplication set, any other copy in the cached one, so the
  // set to search depends on the role of this copy.
  Selection& holders = object.IsADuplicationMaster() ? object.GetDuplicationSet() : object.GetCachedDuplicationSet();
  if (holders.Contains(handle)) return;
  if (!station.MayReceive(object)) return;
  constexpr uint16_t kNoCall = 0;
  constexpr bool kAdd = true;
  constexpr bool kCached = true;
  ChangeDupSetOperation add(&object, handle, kAdd, kNoCall, kCached, DOCore::GetLocalStation());
  ExecuteOperation(object, add);
}

void GlobalDiscovery::DiscoverObjectsFor(Station& station) {
  MainLockHold hold;
  if (station.IsLocal() || !station.IsConnected()) return;
  DOStore* store = DOStore::GetInstance();
  if (store == nullptr) return;
  // RootDO as the filter class lets in masters of any class derived from it, and the session space
  // test then narrows them.
  Walk(store->GetMasters(), RootDO::kClassId, [&station](DuplicatedObject& master) {
    if (IsSessionSpaceObject(master)) DuplicateTo(master, station);
  });
}

void GlobalDiscovery::DuplicateToAllStations(DuplicatedObject& object) {
  MainLockHold hold;
  DOStore* store = DOStore::GetInstance();
  if (store == nullptr) return;
  Walk(store->GetDuplicas(), Station::kClassId, [&object](DuplicatedObject& station) {
    // The filter also lets in classes derived from Station, which AsStation turns into null.
    if (Station* s = AsStation(&station)) DuplicateTo(object, *s);
  });
}

void GlobalDiscovery::ConnectStations(Station& station) {
  MainLockHold hold;
  const DOHandle handle = station.PeekHandle();
  // The new station must master its own object. Until then nothing is paired, and a later
  // operation on the object brings it here again.
  if (station.GetState() != Station::kParticipating || station.GetMasterStation().GetHandle() != handle) return;
  DOStore* store = DOStore::GetInstance();
  if (store == nullptr) return;
  const DOHandle local = DOCore::GetLocalStation();
  constexpr bool kNoForce = false;
  Walk(store->GetDuplicas(), Station::kClassId, [&](DuplicatedObject& other) {
    Station* s = AsStation(&other);
    if (s == nullptr || s == &station || s->GetState() != Station::kParticipating) return;
    // Both directions are asked for. With stations 3 and 4 participating and 5 arriving, 5's
    // object is to go to 3 and 4, and theirs to 5: four calls.
    station.AddDuplicaLocation(local, s->PeekHandle(), kNoForce, DOHandle());
    s->AddDuplicaLocation(local, handle, kNoForce, DOHandle());
  });
}

// registry_ may point to a registry already destroyed, so it is compared with the live instance
// before it is used.
GlobalDiscoveryExtension::~GlobalDiscoveryExtension() {
  // The DOCore normally goes first and its callbacks with it; an extension that outlives
  // its registration in a live registry takes the callback out.
  if (registry_ != nullptr && OperationRegistry::GetInstance() == registry_) registry_->UnregisterOperationCallback(&discovery_);
}

GlobalDiscoveryExtension* GlobalDiscoveryExtension::Create(SystemComponentGroup& doCoreGroup) {
  auto* extension = new GlobalDiscoveryExtension;
  // The group must take its reference before the release below, or the extension would be
  // destroyed here. The returned pointer is borrowed from the group.
  doCoreGroup.AddComponent(extension);
  extension->Release();  // the group's reference keeps it
  return extension;
}

bool GlobalDiscoveryExtension::BeginInitialization() {
  OperationRegistry* registry = OperationRegistry::GetInstance();
  // Testing registry_ keeps a repeated initialization from registering the callback twice.
  if (registry != nullptr && registry_ == nullptr) {
    registry->RegisterOperationCallback(&discovery_);
    registry_ = registry;
  }
  return true;
}

}  // namespace Corvane
