/*
 * Runs one operation on a duplicated object, from approval to the closing hooks, under the main
 * lock. The core and then the object must approve it; if its target station is not connected yet,
 * a clone is queued, and if the station is unreachable the operation is given up. Otherwise
 * registry callbacks and object hooks bracket the dispatch to the state machine in a fixed order.
 * Fault recovery adds a master change, which passes through the same entry point while the outer
 * operation is still in progress.
 */
#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOEnvironment.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/ObjectErrors.h"
#include "net/objects/OperationRegistry.h"

namespace Corvane {

namespace {

// Ids the state machine receives; every other operation is accepted as it stands.
bool IsDispatched(uint16_t id) {
  return id == kOpFaultRecovery || (id >= kOpAddToStore && id <= kOpRemoveFromStore) ||
         id == kOpChangeMasterStation || id == kOpChangeDupSet || id == kOpCreateMaster;
}

// After a fault the object follows the elected master; a master that falls to this
// station and does not survive master faults is deleted.
bool RecoverFromFault(DuplicatedObject& object, FaultRecoveryOperation& recovery) {
  DOHandle newMaster = recovery.GetNewMaster();
  const MasterStationRef& current = object.GetMasterStation();
  if (newMaster == current.GetHandle()) {
    // Only the version moves here, without an operation. A late or repeated recovery changes
    // nothing: version 7 against a current 7 or 8 is not newer.
    if (MasterStationRef::IsNewerVersion(recovery.GetVersion(), current.GetVersion())) {
      MasterStationRef updated = current;
      updated.SetVersion(recovery.GetVersion());
      object.SetMasterStation(updated);
    }
    return true;
  }
  ChangeMasterStationOperation change(&object, DOHandle(), current.GetHandle(),
                                      MasterStationRef(newMaster, recovery.GetVersion()), {},
                                      ChangeMasterStationOperation::kReasonFaultRecovery);
  // True can also mean that the change was only queued, when the new master's station is still
  // connecting.
  if (!ExecuteOperation(object, change)) {
    recovery.Refuse(kRefusedMasterChange);
    return false;
  }
  // With the local station as new master the change has an empty target station, so it has already
  // run and was not queued.
  if (newMaster == DOCore::GetLocalStation()) {
    if (object.GetMasterStation().GetHandle() != newMaster) object.Trace(1);
    if (!object.IsWellKnown() && !object.SurvivesMasterFault()) object.Delete();
  }
  return true;
}

}  // namespace

// An empty handle tells ExecuteOperation that no connection is needed, which holds when this
// station becomes the master.
DOHandle ChangeMasterStationOperation::GetTargetStation() const {
  DOHandle target = newMaster_.GetHandle();
  return target == DOCore::GetLocalStation() ? DOHandle() : target;
}

bool ExecuteOperation(DuplicatedObject& object, DOOperation& operation) {
  MainLockHold hold;
  object.OperationBoundary();
  bool approved = DOCore::ApproveByCore(operation);
  if (!approved) {
    SignalErrorCode(kErrorRefusedByCore);
    operation.Refuse(kRefusedByCore);
    operation.Trace(Operation::kTraceRefused, kRefusedByCore);
  }
  // A core refusal skips the object's own approval. Either refusal returns before EnterInProgress,
  // so no callback and no begin or end hook runs for it.
  if (!approved || !object.ApproveOperation(operation)) {
    // Whoever waits for the object to arrive hears that it will not.
    if (operation.GetID() == kOpAddToStore) DOCore::CompleteFetchesOf(object.PeekHandle(), kOutcomeErrorAccessDenied);
    return false;
  }
  DOHandle station = operation.GetTargetStation();
  if (!station.IsEmpty()) {
    DOEnvironment& env = GetDOEnvironment();
    switch (env.ConnectStation(station)) {
      case DOEnvironment::Connection::kConnecting:
        // Runs once, when the connection completes; the caller keeps its own operation.
        if (DOOperation* later = operation.Clone()) env.QueueOnStation(station, later);
        return true;
      case DOEnvironment::Connection::kUnreachable:
        return false;
      case DOEnvironment::Connection::kConnected:
        break;
    }
  }
  OperationRegistry* registry = OperationRegistry::GetInstance();
  auto callbacks = [registry, &operation](int low, int high) {
    if (registry != nullptr) registry->CallCallbacks(low, high, operation);
  };
  // No return lies between here and LeaveInProgress, so the two stay paired, and the closing hooks
  // run even when the result is false.
  if (registry != nullptr) registry->EnterInProgress(operation);
  callbacks(-1024, -513);
  bool datasets = operation.ConcernsDataSets();
  if (datasets) object.DataSetOperationHook(operation, 0);
  object.OperationBegin(operation);
  operation.Trace(Operation::kTraceBefore, 0);
  callbacks(-511, -1);
  bool result = true;
  if (IsDispatched(operation.GetID())) {
    // Success takes both an accepted event and an operation that carries no refusal afterwards.
    result = object.Dispatch(operation) && operation.GetRefusal() == 0;
    if (result && operation.GetID() == kOpFaultRecovery) {
      result = RecoverFromFault(object, static_cast<FaultRecoveryOperation&>(operation));
    }
  }
  callbacks(1, 511);
  if (datasets) object.DataSetOperationHook(operation, 1);
  object.OperationCompleted(operation);
  object.OperationEnd(operation);
  operation.Trace(Operation::kTraceAfter, 0);
  callbacks(513, 1024);
  if (registry != nullptr) registry->LeaveInProgress(operation);
  object.OperationBoundary();
  return result;
}

}  // namespace Corvane
