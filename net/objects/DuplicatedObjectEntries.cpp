// The entry points by which the kit brings an object back, drops a station from it or
// hands it to another station.

#include "net/kit/core/MainLockHold.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/MigrationContext.h"

namespace Corvane {

void DuplicatedObject::Revive() {
  MainLockHold hold;
  if (HasFlag(kFlagMainRef)) return;
  if (!HasFlag(kFlagPublished)) {
    AcquireUserReference();
    SetFlag(kFlagMainRef, true);
    return;
  }
  DOHandle local = DOCore::GetLocalStation();
  // For a removed master this leads from MasterRemoved to MasterPublished, for a removed duplica
  // from DuplicaRemoved to DuplicaFetching.
  AddToStoreOperation add(this, local, IsADuplicationMaster());
  ExecuteOperation(*this, add);
}

void DuplicatedObject::RemoveStation(DOHandle station) {
  MainLockHold hold;
  // A master that is migrating falls through to the cached set, and its duplication set is left
  // alone.
  if (IsADuplicationMaster() && !HasPendingOperation()) {
    ChangeDupSetOperation remove(this, station, false, 0, false);
    ExecuteOperation(*this, remove);
    return;
  }
  if (cachedDuplicationSet_.Contains(station)) cachedDuplicationSet_.Remove(station);
}

bool DuplicatedObject::MigrateTo(DOHandle station) {
  auto* migration = new MigrationContext(*this, station);
  bool started = migration->StartMigration();
  // A migration still running outlives this call and is released on completion; one that was
  // refused or has already ended is released here. Either way the context must not be used
  // afterwards.
  if (started && migration->GetState() == CallContext::kCallInProgress) {
    migration->AddFlags(CallContext::kReleaseOnCompletion);
  } else {
    migration->Release();
  }
  return started;
}

}  // namespace Corvane
