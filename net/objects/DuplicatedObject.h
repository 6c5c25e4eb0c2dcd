#pragma once
// A duplicated object: one master copy on the station that owns it, duplicas on the
// stations that need it. Every change runs as an operation through its state machine;
// the object lives while references to it remain, the first of them its main reference.
//
//   DuplicatedObject* o = DuplicatedObject::CreateWithID(localStation, classId, 7);  // MasterCreated
//   o->Publish(0);                        // MasterPublished, in the store
//   o->Delete();                          // DELETE to its duplicas; gone at its last release
//
// Every public operation and every execution runs under the store lock (re-entrant);
// reference counts change under their own lock, taken after it. Both are inert while the
// kit runs single-threaded.

#include <cstdint>

#include "net/kit/objects/DOHandle.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/kit/time/Time.h"
#include "net/objects/MasterStationRef.h"
#include "net/objects/Selection.h"
#include "net/objects/StateMachine.h"

namespace Corvane {

class DataSet;
class DOClass;
class DOOperation;
class AddToStoreOperation;
class ChangeDupSetOperation;
class ChangeMasterStationOperation;
class RemoveFromStoreOperation;
class WellKnownDOHandle;

class DuplicatedObject : public StateMachine {
 public:
  /// Flag bits.
  static constexpr uint16_t kFlagMainRef = 0x0001;
  static constexpr uint16_t kFlagCreated = 0x0004;
  static constexpr uint16_t kFlagDestroyed = 0x0008;
  static constexpr uint16_t kFlagFetching = 0x0010;
  static constexpr uint16_t kFlagPublished = 0x0020;
  /// Class id 1 stands for any duplicated object.
  static constexpr uint32_t kAnyClassId = 1;
  static constexpr uint32_t StaticClassId() { return kAnyClassId; }
  /// The version a new master assignment starts at.
  static constexpr uint8_t kFirstMasterVersion = 2;
  /// The object id of the session's first station, the master of well-known objects.
  static constexpr uint32_t kFirstStationObjectId = 1;
  static constexpr uint32_t kStationClassId = 3;

  ~DuplicatedObject() override;

  // --- Creation and life ---
  /// Makes an object of the class: with no id and no master while there is no session,
  /// else with an id from the class and the local station as master. Null with 0xE000000C
  /// when no id comes within the time.
  static DuplicatedObject* Create(uint32_t classId, uint32_t timeoutMs);
  /// Makes a master with the given id; null when that handle is in the store already.
  static DuplicatedObject* CreateWithID(DOHandle master, uint32_t classId, uint32_t objectId);
  /// Makes the local copy of an object mastered elsewhere; it stays Initial until its
  /// datasets arrive.
  static DuplicatedObject* MakeDuplica(DOHandle handle, const MasterStationRef& master);
  /// Makes the entry's object with the session's first station as master; null with
  /// 0xE003000D when it was made already.
  static DuplicatedObject* CreateWellKnown(WellKnownDOHandle& entry);
  /// Makes the object known to the session (see the refusals in the source).
  bool Publish(uint32_t timeoutMs);
  /// Sends the dataset (every dataset for null) to the duplicas; 0xE0030000 on a duplica,
  /// 0xE0000016 for a dataset the class lacks.
  bool UpdateDataSet(DataSet* dataset, Time time);
  /// Brings a duplica's dataset (every one for null) to the time; 0xE0030001 on a master
  /// or an object without one.
  bool RefreshDataSet(DataSet* dataset, Time time);
  /// Deletes a master (0xE0030000 on a duplica).
  bool Delete();
  /// Deletes the local copy: a published object is removed with DELETE to its duplicas;
  /// otherwise the main reference is given up.
  void DeleteMain();
  /// Takes back a lost main reference: a published master publishes itself again, a
  /// published duplica is fetched again, an unpublished object just takes it; nothing
  /// while it is held.
  void Revive();
  /// The station left: a master (not migrating) drops it from its duplication set, any
  /// other object from its cached one.
  void RemoveStation(DOHandle station);
  /// Hands the master to the station (see MigrationContext); false when refused.
  bool MigrateTo(DOHandle station);

  // --- Queries (an object id of 0 records 0xE000000E and answers 0) ---
  DOHandle GetHandle() const;
  uint32_t GetObjectID() const;
  /// The handle as it stands, unchecked.
  DOHandle PeekHandle() const { return handle_; }
  bool IsADuplicationMaster() const;
  bool IsADuplica() const;
  bool HasPendingOperation() const { return migrationInProgress_; }
  void SetMigrationInProgress(bool inProgress) { migrationInProgress_ = inProgress; }
  bool IsAKindOf(uint32_t classId) const;
  /// The class's name; u"Invalid DOClass" for an unregistered class.
  const char16_t* GetClassName() const;
  bool IsWellKnown() const;
  DOClass* GetClass() const;

  // --- References ---
  // Single-threaded, a count changes in place: every reference taken or dropped passes here.
  void AcquireSystemReference() {
    if (IsThreadedMode()) return AcquireLocked(true);
    ++totalRefs_;
    ++systemRefs_;
  }
  void ReleaseSystemReference() { Release(true); }
  void AcquireUserReference() {
    if (IsThreadedMode()) return AcquireLocked(false);
    ++totalRefs_;
  }
  void ReleaseUserReference() { Release(false); }
  /// A reference changes kind: the system count alone rises (true) or drops.
  void ChangeSystemCount(bool toSystem);
  uint16_t GetTotalReferences() const { return totalRefs_; }
  uint16_t GetSystemReferences() const { return systemRefs_; }

  // --- Fields ---
  uint16_t GetFlags() const { return flags_; }
  bool HasFlag(uint16_t flag) const { return (flags_ & flag) != 0; }
  const MasterStationRef& GetMasterStation() const { return master_; }
  void SetMasterStation(const MasterStationRef& master) { master_ = master; }
  Selection& GetDuplicationSet() { return duplicationSet_; }
  Selection& GetCachedDuplicationSet() { return cachedDuplicationSet_; }

  // --- Virtual operations ---
  virtual bool BelongsToSessionSpace() { return false; }
  virtual bool IsExemptFromSessionSpace() { return false; }
  virtual bool SurvivesMasterFault() { return false; }
  virtual bool MigratesOnLocalLeave(uint32_t /*flag*/) { return false; }
  /// Called when the object enters the store.
  virtual void MarkForUpdate() {}
  virtual float GetUpdatePriority() { return -1.0f; }
  /// Called with phase 0 before and 1 after an operation that concerns datasets.
  virtual void DataSetOperationHook(DOOperation& /*operation*/, uint32_t /*phase*/) {}
  /// Approves everything while the core runs; while it closes refuses (0xE000000E) fault
  /// recoveries, additions to the store and a change of master to the local station.
  virtual bool ApproveOperation(DOOperation& operation);
  virtual void OperationBegin(DOOperation& /*operation*/) {}
  virtual void OperationEnd(DOOperation& /*operation*/) {}
  virtual float GetRelevance() { return 0.0f; }
  /// Writes the duplication set (on the master) and the cached duplication set to the log.
  virtual void Trace(uint32_t flags);
  virtual void OperationCompleted(DOOperation& /*operation*/) {}
  /// Called at the start and at the end of every operation.
  virtual void OperationBoundary() {}
  virtual bool IsACoreDO() = 0;
  virtual bool IsDuplicatedToJoiningStations() { return false; }
  virtual void OnCellMatch(uint32_t, uint32_t, uint32_t) {}

  // --- Processing of operations by the states ---
  /// Brings the object into the store (or its main reference back).
  void AddToStore(AddToStoreOperation& operation);
  /// Sends DELETE to the duplicas when asked, then gives up the main reference.
  void RemoveFromStoreStep(RemoveFromStoreOperation& operation);
  /// Adds a station (sending it the whole object) to the duplication set or removes one.
  void ChangeDuplicationSet(ChangeDupSetOperation& operation);
  /// Applies a change of master to the local copy; false when the operation is ignored.
  bool ApplyMasterChange(ChangeMasterStationOperation& operation);

 protected:
  DuplicatedObject();
  /// Sets the class id kept in the handle's top bits.
  void SetClassId(uint32_t classId) { AdoptHandle(DOHandle::Make(classId, handle_.GetObjectId())); }
  void SetObjectId(uint32_t objectId) { AdoptHandle(DOHandle::Make(handle_.GetClassId(), objectId)); }

 private:
  friend class DuplicatedObjectStates;

  void Release(bool system) {
    if (IsThreadedMode() || totalRefs_ == 1) return ReleaseLocked(system);
    if (system) --systemRefs_;
    --totalRefs_;
  }
  void AcquireLocked(bool system);
  // Under the count lock; the last reference destroys the object under the store lock.
  void ReleaseLocked(bool system);
  /// A station's duplication set holds total references only.
  void AdoptHandle(DOHandle handle);
  void DestroyAtLastRelease();
  void SetFlag(uint16_t flag, bool on) { flags_ = on ? (flags_ | flag) : (flags_ & ~flag); }
  bool IsStation() const { return handle_.GetClassId() == kStationClassId; }

  uint16_t totalRefs_ = 0;
  uint16_t systemRefs_ = 0;
  // Beside the master: a dataset update reads both (whether a master, which class).
  DOHandle handle_;
  MasterStationRef master_;
  uint16_t flags_ = 0;
  Selection duplicationSet_{Selection::kHoldsReferences};
  Selection cachedDuplicationSet_{Selection::kHoldsNoReferences};
  bool migrationInProgress_ = false;
};

}  // namespace Corvane
