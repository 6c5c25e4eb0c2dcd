/*
 * Follows, from one station's side, the counters, stations and masters in the kit's object store.
 * CallNewCounters, TryPublish and Update can be repeated, because handles and pointers kept
 * between calls show what was already handled. Remote calls finish only while the kit is pumped,
 * so their results are read later through CountAnswered and AnyFailed. Code that walks the store
 * or looks up an object takes the main lock first; FindReferee and IsParticipantStation leave that
 * to their callers.
 */
#include "tools/station/StationObjects.h"

#include <cstdio>
#include <vector>

#include "net/kit/calls/CallContext.h"
#include "net/kit/core/MainLockHold.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOEnvironment.h"
#include "net/objects/DOStore.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/MasterStationRef.h"
#include "net/objects/MigrationContext.h"
#include "net/objects/builtin/Session.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/protocol/RMCContext.h"
#include "net/kit/objects/WellKnownDOHandle.h"
#include "tools/station/StationCounter.h"

namespace station {

namespace {

using Corvane::DOHandle;

/// A station object that stands for a participant (one still joining is not here yet: the
/// host makes one for every request, denied or not).
bool IsParticipantStation(Corvane::DuplicatedObject& object) {
  // The class id is tested first because the cast to Station is valid only for that class.
  return object.PeekHandle().GetClassId() == Corvane::Station::kClassId &&
         object.HasFlag(Corvane::DuplicatedObject::kFlagMainRef) &&
         static_cast<Corvane::Station&>(object).GetState() != Corvane::Station::kJoining;
}

// Looks the referee up by its well-known handle. The result can be null, which the callers check
// before using it.
Corvane::DuplicatedObject* FindReferee() {
  return Corvane::DOCore::FindObject(Corvane::DOCoreDDLDeclarations::PromotionRefereeEntry().GetHandle());
}

}  // namespace

CounterCalls::~CounterCalls() { ReleaseCalls(); }

// Each context is released before its entry goes, since the map holds only raw pointers to them.
void CounterCalls::ReleaseCalls() {
  for (auto& [handle, call] : calls_) call.call->Release();
  calls_.clear();
}

void CounterCalls::CallNewCounters() {
  Corvane::MainLockHold hold;
  const uint32_t classId = kit_.GetCounters().GetClassID();
  for (Corvane::DuplicatedObject* object : kit_.GetStore().GetDuplicas()) {
    // A handle already in calls_ is skipped, which limits each counter to one call per round
    // however often this runs.
    if (object->PeekHandle().GetClassId() != classId || !object->HasFlag(Corvane::DuplicatedObject::kFlagMainRef) ||
        calls_.count(object->PeekHandle().GetValue()) != 0) {
      continue;
    }
    // Mortal counters get no entry in calls_, so they do not affect Count, CountAnswered or
    // AnyFailed. Noting one again changes nothing, as mortals_ is a set.
    if (static_cast<StationCounter*>(object)->IsMortal()) {
      mortals_.insert(object->PeekHandle().GetValue());
      continue;
    }
    CounterCall& entry = calls_[object->PeekHandle().GetValue()];
    entry.call = new Corvane::RMCContext(DOHandle(), false);
    entry.call->AddFlags(Corvane::CallContext::kToMaster);
    // If preparation fails, the entry stays in calls_: Count includes it, and this counter is not
    // tried again until StartNewRound.
    if (!entry.call->PrepareCall(object->PeekHandle(), kit_.GetCounters().GetAddID())) continue;
    entry.call->GetMessage()->AppendValue(amount_);
    // The slot points into the map entry. std::map does not move its elements on insertion, so
    // later counters leave the address valid. It must be added before Send, as ReadRMCReturn
    // writes the answer through slot 0.
    entry.call->AddReturnSlot(&entry.answer);
    entry.call->Send();
    std::printf("CALL counter 0x%08x of station 0x%08x\n", object->PeekHandle().GetValue(),
                object->GetMasterStation().GetHandle().GetValue());
  }
}

void CounterCalls::StartNewRound() { ReleaseCalls(); }

void CounterCalls::PrintMortalsGone() const {
  Corvane::MainLockHold hold;
  for (uint32_t handle : mortals_) {
    Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(DOHandle(handle));
    // A counter still found but without its main reference counts as gone too. Handles stay in
    // mortals_, so a second call prints them again.
    if (object != nullptr && object->HasFlag(Corvane::DuplicatedObject::kFlagMainRef)) continue;
    std::printf("GONE counter 0x%08x, which did not survive its master\n", handle);
  }
}

uint32_t CounterCalls::CountAnswered() const {
  uint32_t answered = 0;
  for (const auto& [handle, entry] : calls_) {
    // A counter starts at 0 and grows by the amount called with, so the first call with 5 answers
    // 5 and the next such call 10. An answer below the amount cannot include this station's own
    // addition, unless the count wrapped.
    if (entry.call->GetState() == Corvane::CallContext::kSucceeded && entry.answer >= amount_) ++answered;
  }
  return answered;
}

bool CounterCalls::AnyFailed() const {
  for (const auto& [handle, entry] : calls_) {
    const uint32_t state = entry.call->GetState();
    // Calls still in progress are not failures, so false does not mean that the round is complete.
    if (Corvane::CallContext::IsTerminal(state) && state != Corvane::CallContext::kSucceeded) return true;
  }
  return false;
}

bool OwnCounter::TryPublish(bool mortal) {
  // The mortal one first: the others have it before they can call the lasting one.
  if (mortal && !Publish(mortal_, true)) return false;
  return Publish(counter_, false);
}

bool OwnCounter::Publish(StationCounter*& counter, bool mortal) {
  // Makes a retry cheap: if the mortal counter was published but the lasting one failed, the next
  // TryPublish only makes the lasting one.
  if (counter != nullptr) return true;
  Corvane::MainLockHold hold;
  auto* made = static_cast<StationCounter*>(Corvane::DuplicatedObject::Create(kit_.GetCounters().GetClassID(), 0));
  if (made == nullptr) return false;
  // Set before publishing, so the other stations do not first receive the default of 1 for a
  // mortal counter.
  made->m_dsCount.m_uiSurvives = mortal ? 0 : 1;
  if (!made->Publish(0)) {
    // The pointer passed in is still null here, so a later try creates a fresh object.
    made->DeleteMain();
    return false;
  }
  counter = made;
  std::printf("PUBLISHED %scounter 0x%08x\n", mortal ? "mortal " : "", counter->PeekHandle().GetValue());
  return true;
}

uint32_t OwnCounter::GetCallsServed() const { return counter_ != nullptr ? counter_->GetCallsServed() : served_; }

uint32_t OwnCounter::GetCount() const { return counter_ != nullptr ? counter_->GetCount() : count_; }

// The figures are copied while counter_ is still set, because both getters switch to the saved
// values once it is null. A second call just keeps them.
void OwnCounter::Forget() {
  served_ = GetCallsServed();
  count_ = GetCount();
  counter_ = nullptr;
}

void StationsPresent::Update() {
  Corvane::MainLockHold hold;
  Corvane::Session* session = Corvane::Session::GetInstance();
  const bool master = session != nullptr && session->IsADuplicationMaster();
  if (master) {
    // Grants accumulate over updates and are recorded before the check for missing stations, so a
    // station that was allowed to leave is not counted as vanished once its object goes.
    for (DOHandle station : session->GetLeavingStations()) granted_.insert(station.GetValue());
  }
  std::set<uint32_t> present;
  const DOHandle local = Corvane::DOCore::GetLocalStation();
  for (Corvane::DuplicatedObject* object : kit_.GetStore().GetDuplicas()) {
    // A removed station whose last references are still let go is gone all the same.
    if (!IsParticipantStation(*object) || object->PeekHandle() == local) continue;
    present.insert(object->PeekHandle().GetValue());
    seen_.insert(object->PeekHandle().GetValue());
  }
  for (uint32_t handle : seen_) {
    // Inserting into gone_ succeeds only once per handle, so a station is reported at most once.
    // It comes before the grant test, which marks granted leavers as gone too. With 1, 2 and 3
    // seen, 1 present and 2 granted, only 3 adds to vanished_.
    if (present.count(handle) != 0 || !gone_.insert(handle).second || granted_.count(handle) != 0) continue;
    ++vanished_;
    vanishedStations_.insert(handle);
    std::printf(master ? "GONE without leaving: station 0x%08x\n" : "GONE: station 0x%08x\n", handle);
  }
  present_ = static_cast<uint32_t>(present.size());
}

// True as well when no station has vanished. Objects without a main reference are ignored, as they
// are only waiting for their last references to go.
bool StationsPresent::AreVanishedMastersReplaced() const {
  Corvane::MainLockHold hold;
  for (Corvane::DuplicatedObject* object : kit_.GetStore().GetAll()) {
    if (object->HasFlag(Corvane::DuplicatedObject::kFlagMainRef) &&
        vanishedStations_.count(object->GetMasterStation().GetHandle().GetValue()) != 0) {
      return false;
    }
  }
  return true;
}

DOHandle StationsPresent::GetFirstOther() const {
  // seen_ is ordered and never shrinks, so this is the lowest handle ever seen and may belong to a
  // station that has since gone.
  return seen_.empty() ? DOHandle() : DOHandle(*seen_.begin());
}

void PrintMasters(StationKit& kit) {
  Corvane::MainLockHold hold;
  for (Corvane::DuplicatedObject* object : kit.GetStore().GetAll()) {
    if (!object->HasFlag(Corvane::DuplicatedObject::kFlagMainRef)) continue;
    // Stations still joining are left out, so the lines cover the same stations that Update
    // counts, plus the local one.
    if (object->PeekHandle().GetClassId() == Corvane::Station::kClassId && !IsParticipantStation(*object)) continue;
    std::printf("MASTER object 0x%08x of 0x%08x version %u\n", object->PeekHandle().GetValue(),
                object->GetMasterStation().GetHandle().GetValue(),
                static_cast<unsigned>(object->GetMasterStation().GetVersion()));
  }
  Corvane::DuplicatedObject* referee = FindReferee();
  std::printf("MASTER session 0x%08x referee 0x%08x\n",
              Corvane::GetDOEnvironment().GetSessionMasterStation().GetValue(),
              referee != nullptr ? referee->GetMasterStation().GetHandle().GetValue() : 0u);
  // Pushes the lines out at once, even when stdout is a pipe and fully buffered.
  std::fflush(stdout);
}

bool MastersReferee() {
  Corvane::MainLockHold hold;
  Corvane::DuplicatedObject* referee = FindReferee();
  return referee != nullptr && referee->IsADuplicationMaster();
}

bool HandRefereeTo(StationKit& kit, DOHandle station, Clock::time_point deadline) {
  // The lock covers only the lookup and the making of the context, and is released before the loop
  // pumps the kit. An absent referee or an empty station handle returns false with nothing
  // allocated.
  Corvane::MigrationContext* migration = nullptr;
  {
    Corvane::MainLockHold hold;
    Corvane::DuplicatedObject* referee = FindReferee();
    if (referee == nullptr || station.IsEmpty()) return false;
    migration = new Corvane::MigrationContext(*referee, station);
  }
  bool moved = migration->StartMigration();
  while (moved && migration->GetState() == Corvane::CallContext::kCallInProgress && Clock::now() < deadline) {
    kit.Pump();
  }
  // A migration still in progress at the deadline counts as not moved. The context is released on
  // success and failure alike.
  moved = moved && migration->GetState() == Corvane::CallContext::kSucceeded;
  migration->Release();
  if (moved) std::printf("REFEREE handed to station 0x%08x\n", station.GetValue());
  return moved;
}

}  // namespace station
