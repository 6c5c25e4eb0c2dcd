/*
 * Creates, publishes, updates and deletes duplicated objects, and counts the references that keep
 * them alive. Creation, publication and the removal of a published object are handed as operations
 * to the state machine, whose states do the work; the functions here check the preconditions
 * first. The store lock is taken before the reference-count lock, which is held only around count
 * changes. An object starts with one reference, its main one, and is destroyed when the total
 * reaches 0.
 */
#include "net/objects/DuplicatedObject.h"

#include <cstdio>
#include <string>

#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/log/Log.h"
#include "net/kit/objects/WellKnownDOHandle.h"
#include "net/kit/threads/CriticalSection.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOEnvironment.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOStore.h"
#include "net/objects/DuplicatedObjectStates.h"
#include "net/objects/ObjectErrors.h"

namespace Corvane {

namespace {

// Counter changes only; taken after the store lock.
CriticalSection& ReferenceCountLock() {
  static CriticalSection lock(kLockLevelDefault);
  return lock;
}

// Holds the reference-count lock for the scope; single-threaded, the inert lock is not
// even looked up, as counts change on every reference taken or dropped.
class CountHold {
 public:
  // The mode is looked at once: the destructor tests the pointer, so Leave matches Enter even if
  // the mode changes within the scope.
  CountHold() : lock_(IsThreadedMode() ? &ReferenceCountLock() : nullptr) {
    if (lock_ != nullptr) lock_->Enter();
  }
  ~CountHold() {
    if (lock_ != nullptr) lock_->Leave();
  }
  CountHold(const CountHold&) = delete;
  CountHold& operator=(const CountHold&) = delete;

 private:
  CriticalSection* lock_;
};

}  // namespace

DuplicatedObject::DuplicatedObject() : StateMachine(&DuplicatedObjectStates::InitialPseudoState) {
  MainLockHold hold;
  // The first reference is the main one and not a system reference. It is counted before Start(),
  // so that a reference taken and dropped during the first transition cannot bring the total to 0.
  totalRefs_ = 1;
  flags_ = kFlagMainRef;
  Start();
}

DuplicatedObject::~DuplicatedObject() = default;

// --- References ---

void DuplicatedObject::AcquireLocked(bool system) {
  CountHold hold;
  ++totalRefs_;
  if (system) ++systemRefs_;
}

void DuplicatedObject::ChangeSystemCount(bool toSystem) {
  CountHold hold;
  if (toSystem) {
    ++systemRefs_;
  } else {
    --systemRefs_;
  }
}

void DuplicatedObject::ReleaseLocked(bool system) {
  {
    CountHold hold;
    // The system count drops once, here; only the drop of the total is repeated below. Example:
    // the total goes 1, 0, back to 1; if another thread takes a reference before the store lock is
    // held it is 2, the second drop leaves 1 and the object lives.
    if (system) --systemRefs_;
    if (--totalRefs_ != 0) return;
    // The last reference: keep the object alive while the release is repeated under the
    // store lock, where no other thread can resolve it meanwhile.
    totalRefs_ = 1;
  }
  MainLockHold store;
  {
    CountHold hold;
    if (--totalRefs_ != 0) return;
  }
  DestroyAtLastRelease();
}

void DuplicatedObject::DestroyAtLastRelease() {
  // Leaves the store before anything is torn down, so that a lookup by handle cannot return an
  // object being destroyed.
  if (DOStore* store = DOStore::GetInstance()) store->RemoveFromStore(*this);
  SetFlag(kFlagDestroyed, true);
  if (DOClass* c = GetClass()) {
    // The class made the object in CreateObject, so it also disposes of it; plain delete serves
    // objects whose class id is not registered.
    c->DeleteObject(this);
  } else {
    delete this;
  }
}

void DuplicatedObject::AdoptHandle(DOHandle handle) {
  handle_ = handle;
  // A new class id can change the reference kind, which is why SetClassId and SetObjectId go
  // through here instead of assigning handle_.
  duplicationSet_.SetReferenceKind(IsStation() ? Selection::kHoldsTotalReferences : Selection::kHoldsReferences);
}

// --- Queries ---

DOHandle DuplicatedObject::GetHandle() const {
  if (handle_.GetObjectId() == 0) {
    SignalErrorCode(kErrorInvalidHandleOrState);
    return DOHandle();
  }
  return handle_;
}

uint32_t DuplicatedObject::GetObjectID() const { return GetHandle().GetObjectId(); }

bool DuplicatedObject::IsADuplicationMaster() const {
  if (master_.GetHandle().IsEmpty()) return false;
  DOHandle local = DOCore::GetLocalStation();
  // Without a local station, an object that has a master counts as the master copy; an object
  // without a master is neither master nor duplica.
  return local.IsEmpty() || master_.GetHandle() == local;
}

bool DuplicatedObject::IsADuplica() const {
  if (master_.GetHandle().IsEmpty()) return false;
  DOHandle local = DOCore::GetLocalStation();
  return !local.IsEmpty() && master_.GetHandle() != local;
}

bool DuplicatedObject::IsAKindOf(uint32_t classId) const {
  if (classId == handle_.GetClassId()) return true;
  DOClass* c = GetClass();
  return c != nullptr && c->IsAKindOf(classId);
}

const char16_t* DuplicatedObject::GetClassName() const {
  DOClass* c = GetClass();
  return c != nullptr ? c->GetClassName() : kInvalidClassName;
}

bool DuplicatedObject::IsWellKnown() const { return WellKnownDOHandle::IsWellKnown(handle_); }

DOClass* DuplicatedObject::GetClass() const { return DOClass::FromClassID(handle_.GetClassId()); }

// --- Creation and life ---

DuplicatedObject* DuplicatedObject::Create(uint32_t classId, uint32_t timeoutMs) {
  MainLockHold hold;
  DOEnvironment& env = GetDOEnvironment();
  if (env.GetSessionRole() == 0) return CreateWithID(DOHandle(), classId, 0);
  DOClass* c = DOClass::FromClassID(classId);
  uint32_t id = 0;
  if (c == nullptr || !c->GenerateObjectID(&id, timeoutMs)) {
    SignalErrorCode(kErrorNoObjectId);
    return nullptr;
  }
  return CreateWithID(DOCore::GetLocalStation(), classId, id);
}

DuplicatedObject* DuplicatedObject::CreateWithID(DOHandle master, uint32_t classId, uint32_t objectId) {
  MainLockHold hold;
  DOClass* c = DOClass::FromClassID(classId);
  if (c == nullptr) {
    SignalErrorCode(kErrorInvalidHandleOrState);
    return nullptr;
  }
  DOStore* store = DOStore::GetInstance();
  if (objectId != 0 && store != nullptr && store->Find(DOHandle::Make(classId, objectId)) != nullptr) return nullptr;
  DuplicatedObject* object = c->CreateObject();
  // The class id has to be in the handle before the operation runs, because the states reach the
  // DOClass through it. The operation then leads from Initial to MasterCreated, or to
  // MasterCreatedNoID for id 0.
  object->SetClassId(classId);
  object->SetFlag(kFlagCreated, true);
  CreateMasterOperation create(object, master, objectId);
  ExecuteOperation(*object, create);
  return object;
}

DuplicatedObject* DuplicatedObject::MakeDuplica(DOHandle handle, const MasterStationRef& master) {
  MainLockHold hold;
  DOClass* c = DOClass::FromClassID(handle.GetClassId());
  if (handle.GetObjectId() == 0 || c == nullptr) {
    SignalErrorCode(kErrorInvalidHandleOrState);
    return nullptr;
  }
  DuplicatedObject* object = c->CreateObject();
  // No operation runs here, so the object is not in the store yet; a later AddToStoreOperation
  // brings it there.
  object->AdoptHandle(handle);
  object->master_ = master;
  object->SetFlag(kFlagCreated, true);
  return object;
}

DuplicatedObject* DuplicatedObject::CreateWellKnown(WellKnownDOHandle& entry) {
  constexpr uint8_t kCreated = 1;
  if (entry.GetFlag() != 0) {
    SignalErrorCode(kErrorWellKnownAlreadyCreated);
    return nullptr;
  }
  DOHandle handle = entry.GetHandle();
  DuplicatedObject* object = CreateWithID(DOHandle::Make(kStationClassId, kFirstStationObjectId),
                                          handle.GetClassId(), handle.GetObjectId());
  // Set only on success, so a failed creation can be tried again.
  if (object != nullptr) entry.SetFlag(kCreated);
  return object;
}

bool DuplicatedObject::Publish(uint32_t timeoutMs) {
  MainLockHold hold;
  DOEnvironment& env = GetDOEnvironment();
  if (!HasFlag(kFlagMainRef)) {
    SignalErrorCode(kErrorInvalidHandleOrState);
    return false;
  }
  if (!IsWellKnown() && env.GetSessionRole() == 0) {
    SignalErrorCode(kErrorNoSession);
    return false;
  }
  if (!HasFlag(kFlagCreated)) {
    SignalErrorCode(kErrorNotCreatedThroughClass);
    return false;
  }
  if (HasFlag(kFlagPublished)) {
    SignalErrorCode(kErrorAlreadyPublished);
    return false;
  }
  // An object made while there was no session gets its id and master only now. Both are set before
  // the operation runs, because leaving MasterCreatedNoID stores the object under its handle.
  if (handle_.GetObjectId() == 0) {
    DOClass* c = GetClass();
    uint32_t id = 0;
    if (c == nullptr || !c->GenerateObjectID(&id, timeoutMs)) {
      SignalErrorCode(kErrorNoObjectId);
      return false;
    }
    SetObjectId(id);
    master_ = MasterStationRef(DOCore::GetLocalStation(), kFirstMasterVersion);
  }
  AddToStoreOperation add(this, DOCore::GetLocalStation(), true);
  return ExecuteOperation(*this, add);
}

namespace {

[[gnu::always_inline]] inline bool UpdateAsMaster(DuplicatedObject& object, DataSet* dataset, Time time) {
  // Only a duplica is refused: an object without any master passes, as IsADuplica is false for it.
  if (object.IsADuplica()) {
    SignalErrorCode(kErrorNeedsMaster);
    return false;
  }
  DOClass* c = object.GetClass();
  return c != nullptr && c->UpdateDataSets(object, dataset, time);
}

[[gnu::noinline]] bool UpdateAsMasterHeld(DuplicatedObject& object, DataSet* dataset, Time time) {
  MainLockHold hold;
  return UpdateAsMaster(object, dataset, time);
}

}  // namespace

bool DuplicatedObject::UpdateDataSet(DataSet* dataset, Time time) {
  // Single-threaded the hold is inert: without it the class's update is a tail call with
  // no frame of its own, and classes update datasets every frame.
  if (IsThreadedMode()) return UpdateAsMasterHeld(*this, dataset, time);
  return UpdateAsMaster(*this, dataset, time);
}

bool DuplicatedObject::RefreshDataSet(DataSet* dataset, Time time) {
  MainLockHold hold;
  if (!IsADuplica()) {
    SignalErrorCode(kErrorNeedsDuplica);
    return false;
  }
  DOClass* c = GetClass();
  return c != nullptr && c->RefreshDataSets(*this, dataset, time);
}

bool DuplicatedObject::Delete() {
  MainLockHold hold;
  if (IsADuplica()) {
    SignalErrorCode(kErrorNeedsMaster);
    return false;
  }
  DeleteMain();
  return true;
}

void DuplicatedObject::DeleteMain() {
  MainLockHold hold;
  if (HasFlag(kFlagPublished)) {
    RemoveFromStoreOperation remove(this, true, true);
    ExecuteOperation(*this, remove);
    return;
  }
  if (!HasFlag(kFlagMainRef)) return;
  // A temporary reference keeps the object alive while the main one is dropped and StationRemoved
  // is told. With the main reference alone the total goes 1, 2, 1, 0, and the last release
  // destroys the object, so nothing may touch it afterwards.
  AcquireUserReference();
  SetFlag(kFlagMainRef, false);
  ReleaseUserReference();
  if (IsStation()) GetDOEnvironment().StationRemoved(*this);
  ReleaseUserReference();
}

// --- Approval and trace ---

bool DuplicatedObject::ApproveOperation(DOOperation& operation) {
  if (!DOCore::IsCoreClosing()) return true;
  uint16_t id = operation.GetID();
  bool refused = id == kOpFaultRecovery || id == kOpAddToStore;
  if (id == kOpChangeMasterStation) {
    // The cast is valid only because the id was checked. A change of master to another station
    // still passes, so masters can leave while the core closes.
    auto& change = static_cast<ChangeMasterStationOperation&>(operation);
    refused = change.GetNewMaster().GetHandle() == DOCore::GetLocalStation();
  }
  if (!refused) return true;
  SignalErrorCode(kErrorInvalidHandleOrState);
  return false;
}

void DuplicatedObject::Trace(uint32_t) {
  auto stations = [](const Selection& set) {
    std::string text;
    char word[16];
    for (DuplicatedObject* station : set) {
      std::snprintf(word, sizeof(word), " %x", station->PeekHandle().GetValue());
      text += word;
    }
    return text;
  };
  if (IsADuplicationMaster()) {
    std::string members = duplicationSet_.IsEmpty() ? std::string(" (empty location set)") : stations(duplicationSet_);
    // Qualified, as the member function Trace hides the one in the namespace.
    Corvane::Trace(kLogInfo, "\tDuplicated on:%s", members.c_str());
  }
  Corvane::Trace(kLogInfo, "\tCached duplication set:%s", stations(cachedDuplicationSet_).c_str());
}

}  // namespace Corvane
