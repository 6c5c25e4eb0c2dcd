// What the states of a duplicated object do with the operations they accept.

#include "net/kit/core/MainLockHold.h"
#include "net/kit/log/Log.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/kit/streams/ByteStream.h"
#include "net/kit/time/KitClock.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOEnvironment.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOOutbox.h"
#include "net/objects/DOStore.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/DuplicatedObjectStates.h"
#include "net/objects/builtin/RootDO.h"
#include "net/objects/builtin/SessionTimeHooks.h"

namespace Corvane {

namespace {

DuplicatedObject* Resident(DOHandle handle) {
  DOStore* store = DOStore::GetInstance();
  return store != nullptr && !handle.IsEmpty() ? store->Find(handle) : nullptr;
}

}  // namespace

void DuplicatedObject::AddToStore(AddToStoreOperation& operation) {
  DOClass* c = GetClass();
  if (operation.GetStream() != nullptr && c != nullptr) c->ReadAllDataSets(*this, *operation.GetStream());
  if (!operation.IsPublishedByMaster() && c != nullptr) c->RefreshDataSets(*this, nullptr, GetDataSetUpdateTime());
  if (HasFlag(kFlagMainRef)) {
    DOStore* store = DOStore::GetInstance();
    if (store != nullptr && store->Add(*this)) {
      // An object that entered its master or duplica state while out of the store (its
      // main reference given up and taken back) joins that state's selection now.
      if (IsIn(&DuplicatedObjectStates::Duplica)) {
        if (!store->GetDuplicas().Contains(handle_)) store->GetDuplicas().Add(*this);
      } else if (IsIn(&DuplicatedObjectStates::Master) && handle_.GetObjectId() != 0) {
        if (!store->GetMasters().Contains(handle_)) store->GetMasters().Add(*this);
      }
    }
    MarkForUpdate();
  } else {
    AcquireUserReference();
    SetFlag(kFlagMainRef, true);
    // Back in the store, it holds its master's station again (let go at its removal).
    if (master_.GetStation() == nullptr) master_ = MasterStationRef(master_.GetHandle(), master_.GetVersion());
  }
  if (IsStation()) GetDOEnvironment().StationAdded(*this);
  if (!operation.IsPublishedByMaster()) DOCore::CompleteFetchesOf(handle_, kOutcomeCallSuccess);
}

void DuplicatedObject::RemoveFromStoreStep(RemoveFromStoreOperation& operation) {
  if (operation.NotifiesDuplicas()) {
    if (!GetDOEnvironment().IsSessionDestroying()) {
      if (!duplicationSet_.IsEmpty()) GetDOOutbox().SendDelete(handle_, duplicationSet_, DOOutbox::kSendReliable);
    }
    duplicationSet_.Clear();
  }
  if (!HasFlag(kFlagMainRef)) return;
  SetFlag(kFlagMainRef, false);
  // Out of the store the master is named by handle only: a copy that references keep a
  // while longer must not keep its master's station (nor a station that masters itself,
  // itself) alive with it.
  master_.LetGoOfStation();
  ReleaseUserReference();
  if (IsStation()) GetDOEnvironment().StationRemoved(*this);
}

void DuplicatedObject::ChangeDuplicationSet(ChangeDupSetOperation& operation) {
  DOOutbox& outbox = GetDOOutbox();
  DOHandle station = operation.GetStation();
  if (!operation.IsAdd()) {
    duplicationSet_.Remove(station);
    if (!operation.IsCached()) return;
    uint16_t methodId = MethodIDGenerator::GetID(RootDO::kRemoveFromCachedName);
    Buffer arguments;
    ByteStream stream(&arguments);
    stream.AppendValue<uint32_t>(station.GetValue());
    for (DuplicatedObject* member : duplicationSet_) {
      outbox.SendAction(handle_, methodId, arguments, member->PeekHandle(), DOOutbox::kSendReliable);
    }
    return;
  }
  Buffer datasets;
  ByteStream stream(&datasets);
  if (DOClass* c = GetClass()) c->WriteAllDataSets(*this, station, stream);
  outbox.SendCreate(handle_, master_.GetHandle(), master_.GetVersion(), operation.GetCallID(), datasets, station,
                    DOOutbox::kSendReliable);
  // A change that waited for its station's connection was made before the connection
  // brought the station's object: it is found now.
  DuplicatedObject* member = operation.GetStationObject();
  if (member == nullptr) member = Resident(station);
  if (member != nullptr) duplicationSet_.Add(*member);
}

bool DuplicatedObject::ApplyMasterChange(ChangeMasterStationOperation& operation) {
  DOEnvironment& env = GetDOEnvironment();
  uint8_t current = master_.GetVersion();
  uint8_t version = operation.GetNewMaster().GetVersion();
  if (!MasterStationRef::IsNewerVersion(version, current)) {
    // A stale version is ignored, except in a fault recovery, which must move on.
    if (operation.GetReason() != ChangeMasterStationOperation::kReasonFaultRecovery) return false;
    version = static_cast<uint8_t>(current + 1);
  }
  DOHandle newMaster = operation.GetNewMaster().GetHandle();
  DOHandle local = DOCore::GetLocalStation();
  if (newMaster == master_.GetHandle()) {
    if (current != 1) Trace(1);
    master_.SetVersion(version);
    return true;
  }
  if (operation.GetOldMaster() == local) {
    if (!IsADuplicationMaster()) {
      Corvane::Trace(kLogFatal, "System check occured during the migration from %x to %x",
                     operation.GetOldMaster().GetValue(), newMaster.GetValue());
      Trace(1);
    }
    duplicationSet_.Clear();
  } else if (newMaster == local) {
    DuplicatedObject* oldStation = Resident(operation.GetOldMaster());
    bool keepOld = operation.GetReason() != 0 && oldStation != nullptr && oldStation->HasFlag(kFlagMainRef);
    master_ = MasterStationRef(newMaster, version);
    if (keepOld) duplicationSet_.Add(*oldStation);
    for (DOHandle location : operation.GetDuplicaLocations()) {
      if (location == local) continue;
      switch (env.ConnectStation(location)) {
        case DOEnvironment::Connection::kConnected:
          if (DuplicatedObject* station = Resident(location)) duplicationSet_.Add(*station);
          break;
        case DOEnvironment::Connection::kConnecting:
          env.QueueOnStation(location, new ChangeDupSetOperation(this, location, true, 0, false));
          break;
        case DOEnvironment::Connection::kUnreachable:
          break;
      }
    }
    cachedDuplicationSet_.Clear();
    duplicationSet_.Remove(local);
    return true;
  }
  master_ = MasterStationRef(newMaster, version);
  duplicationSet_.Remove(newMaster);
  return true;
}

}  // namespace Corvane
