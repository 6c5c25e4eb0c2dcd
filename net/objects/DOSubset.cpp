/*
 * Empties the filtered part of the store step by step under the main lock. A step hands over or
 * deletes masters; once one finds none, it removes duplicas and, after the time-out, drops what
 * remains. Callers arm the time-out first, then repeat the step until it reports the subset empty.
 */
#include "net/objects/DOSubset.h"

#include <string>

#include "net/kit/core/MainLockHold.h"
#include "net/kit/log/Log.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOEnvironment.h"
#include "net/objects/DOFilter.h"
#include "net/objects/DOIterator.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOStore.h"
#include "net/objects/DuplicatedObject.h"

namespace Corvane {

namespace {

constexpr uint32_t kTraceWhole = 1;

std::string Narrow(const std::u16string& text) {
  std::string narrow;
  // Each UTF-16 unit outside ASCII becomes one question mark, so a surrogate pair gives two.
  for (char16_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

}  // namespace

DOSubset::DOSubset(const char16_t* name, DOFilter* filter) : SystemComponent(name), filter_(filter) {}

DOSubset::~DOSubset() {
  if (filter_ != nullptr) filter_->Release();
}

void DOSubset::StartTermination() { termination_.ArmLatched(timeoutMs_); }

bool DOSubset::BeginTermination() {
  StartTermination();
  return TerminationStep();
}

bool DOSubset::TerminationStep() {
  MainLockHold hold;
  DOStore* store = DOStore::GetInstance();
  // The helpers below use the store without testing it for null, so this check must come first.
  if (store == nullptr) return true;
  if (LeaveMasters()) return false;
  RemoveDuplicas();
  if (termination_.Check()) DropLeftovers();
  return IsEmpty();
}

bool DOSubset::LeaveMasters() {
  bool found = false;
  DOEnvironment& env = GetDOEnvironment();
  for (DOIterator it(&DOStore::GetInstance()->GetMasters(), filter_); !it.IsAtEnd(); it.Advance()) {
    found = true;
    DuplicatedObject* master = it.GetCurrent();
    DOCore::CompleteFetchesOf(master->PeekHandle(), kOutcomeErrorLocalStationLeaving);
    // A busy master is left for a later step, yet it counts as found, so the duplicas wait too.
    if (master->HasPendingOperation()) continue;
    bool migrates = env.GetSessionRole() != 0 && !env.IsSessionDestroying() &&
                    (master->IsWellKnown() || master->MigratesOnLocalLeave(0));
    DOHandle station = migrates ? env.FindStationToTakeOver() : DOHandle();
    // The handle is empty when no migration applies or no station can take over; then, or when
    // MigrateTo returns false, the master is deleted.
    if (station.IsEmpty() || !master->MigrateTo(station)) master->Delete();
  }
  return found;
}

void DOSubset::RemoveDuplicas() {
  DOHandle local = DOCore::GetLocalStation();
  for (DOIterator it(&DOStore::GetInstance()->GetDuplicas(), filter_); !it.IsAtEnd(); it.Advance()) {
    DuplicatedObject* duplica = it.GetCurrent();
    RemoveFromStoreOperation remove(duplica, true, false, local);
    ExecuteOperation(*duplica, remove);
  }
}

void DOSubset::DropLeftovers() {
  DOStore* store = DOStore::GetInstance();
  DOIterator it(&store->GetAll(), filter_);
  it.SetPublishedOnly(false);
  for (it.Rewind(); !it.IsAtEnd(); it.Advance()) {
    DuplicatedObject* object = it.GetCurrent();
    if (EventLog::GetInstance().Passes(kLogFatal)) {
      std::string name = Narrow(DOClass::FormatHandle(object->PeekHandle()));
      Corvane::Trace(kLogFatal, "A UserDO (%s) is remaining in the store.  It will be ignored", name.c_str());
    }
    object->Trace(kTraceWhole);
    GetDOEnvironment().ObjectLeftBehind(*object);
    // References may keep the object alive outside the store; with its master ref cleared it no
    // longer keeps that station alive.
    object->SetMasterStation(MasterStationRef());
    store->RemoveFromStore(*object);
  }
}

bool DOSubset::IsEmpty() {
  DOIterator it(&DOStore::GetInstance()->GetAll(), filter_);
  // Unpublished objects count too, or the subset would seem empty while they remain in the store.
  it.SetPublishedOnly(false);
  return it.Count() == 0;
}

}  // namespace Corvane
