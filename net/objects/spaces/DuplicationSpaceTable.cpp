/*
 * Keeps the duplication spaces of a kit instance and decides which duplicas stay here. Spaces
 * enter a map by id, and a periodic job then runs the global check and each space whose period has
 * come. Operations take a second path: OnOperation filters them, schedules matches and hands those
 * that move objects on to the spaces. The periods rest on IsDue, which restarts the period
 * whenever it answers true, so asking is not a plain read. Jobs call back into the table by
 * pointer and have to be dropped before it goes.
 */
#include "net/objects/spaces/DuplicationSpaceTable.h"

#include <vector>

#include "net/kit/core/Core.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/threads/CriticalSection.h"
#include "net/kit/time/Chrono.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOFilter.h"
#include "net/objects/DOIterator.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOStore.h"
#include "net/objects/builtin/RootDO.h"
#include "net/objects/builtin/Session.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/spaces/DupSpaceOperation.h"
#include "net/objects/spaces/DuplicationSpace.h"
#include "net/objects/spaces/SessionSpace.h"

namespace Corvane {

namespace {

bool IsOfClass(DuplicatedObject& object, uint32_t classId) { return object.PeekHandle().GetClassId() == classId; }

/// The handles of the published duplicas of the kind: the walk's own reference to each is
/// gone before any of them is checked.
std::vector<DOHandle> DuplicaHandlesOfKind(uint32_t classId) {
  std::vector<DOHandle> handles;
  DOStore* store = DOStore::GetInstance();
  if (store == nullptr) return handles;
  auto* filter = new IsAKindOfDOFilter(classId);
  DOIterator it(&store->GetDuplicas(), filter);
  filter->Release();  // the iterator holds it
  for (; !it.IsAtEnd(); it.Advance()) handles.push_back(it.GetCurrentHandle());
  return handles;
}

// The walk stops at the first master that belongs to the session's space; without a store the
// answer is false.
bool MastersSessionSpaceObject() {
  DOStore* store = DOStore::GetInstance();
  if (store == nullptr) return false;
  for (DOIterator it(&store->GetMasters(), nullptr); !it.IsAtEnd(); it.Advance()) {
    if (IsInSessionSpace(*it.GetCurrent())) return true;
  }
  return false;
}

}  // namespace

PseudoGlobalVariable<MatchOperationTriggers>& GlobalMatchTriggers() {
  static PseudoGlobalVariable<MatchOperationTriggers> triggers;
  return triggers;
}

MatchStatistics& GlobalCheckStatistics() {
  static MatchStatistics statistics;
  return statistics;
}

DuplicationSpaceTable::DuplicationSpaceTable() {
  if (registration_.IsRegistered()) registration_.SetObject(this);
}

DuplicationSpaceTable::~DuplicationSpaceTable() {
  // Both jobs point at this table, so they go before the spaces they work on.
  StopPeriodicMatch();
  DropJob(unregisterJob_);
  // Spaces outlive the kit: a table that goes before its unregistering ran lets them go
  // here, so that the next start builds their filters from the classes of that start.
  if (!spaces_.empty()) UnregisterSpaces(0);
  spaces_.clear();
}

DuplicationSpaceTable* DuplicationSpaceTable::GetInstance() {
  InstanceControl* control = InstanceControl::GetInstance(kSlot, GetCurrentKitInstance());
  return control != nullptr ? static_cast<DuplicationSpaceTable*>(control->GetObject()) : nullptr;
}

// Calling this again changes nothing for a space already in the map: emplace does not replace an
// entry, so the space is not acquired twice and one release still balances it.
void DuplicationSpaceTable::RegisterSpaces() {
  for (DuplicationSpace* space = DuplicationSpace::GetFirst(); space != nullptr; space = space->GetNext()) {
    // One space per id: a second space of an id is left out, and so is not acquired.
    if (spaces_.emplace(space->GetID(), space).second) space->Acquire();
  }
}

void DuplicationSpaceTable::UnregisterSpaces(int) {
  // Zero stands for never matched, so a periodic trigger is due the first time it is asked after
  // the next start, instead of waiting out the old period.
  GlobalMatchTriggers().Get().last = Time{0};
  for (DuplicationSpace* space = DuplicationSpace::GetFirst(); space != nullptr; space = space->GetNext()) {
    auto entry = spaces_.find(space->GetID());
    // A space that lost its id to another was not acquired by this table, so it must not be
    // released here either.
    if (entry == spaces_.end() || entry->second != space) continue;
    space->Release();
    spaces_.erase(entry);
    space->GetTriggers().last = Time{0};
  }
}

void DuplicationSpaceTable::QueueUnregisterSpaces() {
  Core* core = Core::GetInstance();
  // With no scheduler to run a job, the spaces leave at once, within this call.
  if (core == nullptr || core->GetScheduler() == nullptr) return UnregisterSpaces(0);
  DropJob(unregisterJob_);
  constexpr uint32_t kOnce = 0;
  unregisterJob_ = new PeriodicMatchJob(this, &DuplicationSpaceTable::UnregisterSpaces, 0, kOnce,
                                        u"UnregisterDuplicationSpaces");
  unregisterJob_->SetNeedsInstanceLock(true);
  unregisterJob_->AddRef();  // the scheduler holds one, the table the other
  core->GetScheduler()->Queue(unregisterJob_);
}

void DuplicationSpaceTable::StartPeriodicMatch() {
  Core* core = Core::GetInstance();
  // A second start keeps the running job. With no scheduler nothing starts, and
  // IsPeriodicMatchRunning stays false.
  if (periodicJob_ != nullptr || core == nullptr || core->GetScheduler() == nullptr) return;
  periodicJob_ = new PeriodicMatchJob(this, &DuplicationSpaceTable::CheckPeriodicMatch, 0, kPeriodicMatchMs,
                                      u"CheckPeriodicMatch");
  periodicJob_->SetNeedsInstanceLock(true);
  periodicJob_->AddRef();  // the scheduler holds one, the table the other
  core->GetScheduler()->Queue(periodicJob_);
}

void DuplicationSpaceTable::StopPeriodicMatch() { DropJob(periodicJob_); }

// The pointer comes by reference so that it can be nulled: dropping again, as a stop followed by
// the destructor does, finds null and releases nothing twice.
void DuplicationSpaceTable::DropJob(PeriodicMatchJob*& job) {
  if (job == nullptr) return;
  Core* core = Core::GetInstance();
  // A job the scheduler still holds is taken out (dropping its reference); one it ran
  // and let go is the table's alone.
  if (job->GetState() != Job::kCompleted && core != nullptr && core->GetScheduler() != nullptr) {
    core->GetScheduler()->Remove(job);
  }
  job->SetState(Job::kCompleted);
  job->Release();
  job = nullptr;
}

void DuplicationSpaceTable::CheckPeriodicMatch(int) {
  // The period has to be exceeded, not just reached. With a period of 250 ms and a last check at
  // 1000, runs at 1050 to 1250 are not due, since 250 <= 250 still waits; the run at 1300 is, and
  // 1300 becomes the new start.
  if (GlobalMatchTriggers().Get().IsDue()) CheckAllObjects();
  for (auto& [id, space] : spaces_) {
    if (space->GetTriggers().IsDue()) space->Match();
  }
}

void DuplicationSpaceTable::OnOperation(Operation& operation) {
  const uint16_t id = operation.GetID();
  if (id != kOpAddToStore && id != kOpUpdateDataSet && id != kOpRemoveFromStore && id != kOpChangeMasterStation) return;
  DuplicatedObject* object = static_cast<DOOperation&>(operation).GetTarget();
  if (object == nullptr) return;
  // A station's datasets changed: what it may receive may have changed with them.
  if (id == kOpUpdateDataSet) {
    if (IsSessionSpaceActive() && IsOfClass(*object, Station::kClassId)) {
      ScheduleMatch(&SessionSpace::Get(), MatchOperation::kMatchObject, object->GetHandle(), 0);
    }
    // Dataset updates end here: neither the global check nor the spaces' own OnOperation gets to
    // see them.
    return;
  }
  // Only a Session mastered here counts as created by this station. The spaces hear of it before
  // they see the operation that added it.
  if (id == kOpAddToStore && IsOfClass(*object, Session::kClassId) && object->IsADuplicationMaster()) {
    NotifySessionCreated();
  }
  MatchOperationTriggers& global = GlobalMatchTriggers().Get();
  if (global.onOperations && (id == kOpRemoveFromStore || id == kOpChangeMasterStation) &&
      object->IsADuplicationMaster() && !global.IsDue() && pendingChecks_ == 0) {
    ScheduleMatch(nullptr, MatchOperation::kGlobalCheck, DOHandle(), kGlobalCheckDelayMs);
  }
  // Spaces get the operation whatever the global triggers say; turning those off silences the
  // global check alone.
  for (auto& [spaceId, space] : spaces_) space->OnOperation(operation);
}

void DuplicationSpaceTable::NotifySessionCreated() {
  for (auto& [id, space] : spaces_) space->OnSessionCreated();
}

void DuplicationSpaceTable::CheckAllObjects() {
  ScopedCS instance(GetInstanceLock());
  MainLockHold hold;
  // The watch starts once both locks are held, so time spent waiting for them is not recorded.
  Chrono watch;
  watch.Start();
  for (DOHandle handle : DuplicaHandlesOfKind(RootDO::kClassId)) {
    // The handles were collected beforehand, so an object may have gone by the time its turn
    // comes; it is then skipped.
    if (DuplicatedObject* object = DOCore::FindObject(handle)) CheckObject(*object);
  }
  // The smoothed time starts as a plain mean. A first run of 40 ms has f = 0.1 / 0.1 = 1 and gives
  // 40; a second of 20 ms has f = 0.1 / 0.2 = 0.5 and gives 30.
  GlobalCheckStatistics().Record(watch.Stop());
}

// Decides for a station before the spaces are asked. Mastering any object of the session's space
// keeps every station, and the local station is kept in any case. False does not discard yet:
// CheckObject still goes through its other rules.
bool DuplicationSpaceTable::IsKeptStation(DuplicatedObject& station) {
  if (MastersSessionSpaceObject()) return true;
  const DOHandle local = DOCore::GetLocalStation();
  if (station.PeekHandle() == local) return true;
  DuplicatedObject* own = DOCore::FindObject(local);
  if (own == nullptr || !IsOfClass(*own, Station::kClassId)) return false;
  const uint16_t state = static_cast<Station*>(own)->GetState();
  // In any state but these three, all stations are kept. Once the local station participates, a
  // remote one needs another reason to stay.
  return state != Station::kParticipating && state != Station::kLeaving && state != Station::kFaulted;
}

// The rules run in order and the first that holds keeps the object; discarding is what remains
// when none does. A new reason to keep a duplica therefore has to stand before the discard at the
// end.
bool DuplicationSpaceTable::CheckObject(DuplicatedObject& object) {
  MainLockHold hold;
  const bool isStation = IsOfClass(object, Station::kClassId);
  // While the session space is switched off, its matching does not judge these objects, so they
  // are kept without asking the spaces.
  if (!IsSessionSpaceActive() && (IsInSessionSpace(object) || isStation)) return true;
  if (object.GetSystemReferences() != 0) return true;
  if (isStation && IsKeptStation(object)) return true;
  if (object.IsWellKnown() && !DOCore::IsCoreClosing()) return true;
  for (auto& [id, space] : spaces_) {
    // Both answers must come from the same space, and one such space is enough to keep the
    // duplica.
    if (space->IsMember(object, DuplicationSpace::kDuplicaMembers) && space->IsDuplicaStillNeeded(object)) return true;
  }
  auto* root = dynamic_cast<RootDO*>(&object);
  if (root != nullptr) root->DiscardDuplica();
  return false;
}

}  // namespace Corvane
