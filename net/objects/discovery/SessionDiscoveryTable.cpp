/*
 * Runs timed session searches over a list of protocols it does not own, and passes announcements
 * of the local session to the current one. DiscoverSessions stores the caller's list, starts the
 * protocols and queues a wait; answers enter through AddResult until EndSearch or a cancellation
 * clears the list pointer. Changes to the protocols are made under lock_, changes to the result
 * list and filter under resultLock_. A protocol must stay alive until it is removed.
 */
#include "net/objects/discovery/SessionDiscoveryTable.h"

#include <algorithm>

#include "net/kit/calls/CallContext.h"
#include "net/kit/calls/CallContextRegister.h"
#include "net/kit/calls/Callback.h"
#include "net/kit/core/Core.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/Result.h"
#include "net/kit/jobs/JobWait.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/objects/DOCore.h"
#include "net/objects/discovery/SessionDiscoveryProtocol.h"

namespace Corvane {

namespace {

/// The protocol every forwarded datagram is offered to first.
constexpr const char16_t* kLANProtocolName = u"LAN";

// Folds A to Z only; other letters must match exactly.
char16_t FoldASCII(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool SameNameIgnoringCase(const char16_t* a, const char16_t* b) {
  // A null name equals only another null name.
  if (a == nullptr || b == nullptr) return a == b;
  for (; *a != u'\0' && *b != u'\0'; ++a, ++b) {
    if (FoldASCII(*a) != FoldASCII(*b)) return false;
  }
  // At least one name has ended here, so they are equal only if both have: "LAN" against "LANX"
  // compares the terminator with X and fails.
  return *a == *b;
}

CallContextRegister* CoreCallRegister() {
  Core* core = Core::GetInstance();
  return core != nullptr ? core->GetCallContextRegister() : nullptr;
}

}  // namespace

SessionDiscoveryTable* SessionDiscoveryTable::GetInstance() {
  DOCore* core = DOCore::GetInstance();
  return core != nullptr ? &core->GetSessionDiscoveryTable() : nullptr;
}

/// A cancelled search stops filling the caller's list at once. The table is looked up
/// again when a search ends or is cancelled: its DOCore may have gone in between.
class SessionDiscoveryTable::SearchCancelled final : public CallbackRoot {
 public:
  void Invoke() override {
    if (SessionDiscoveryTable* table = GetInstance()) table->ClearResults();
  }
};

// Duplicates are not filtered out: a protocol added twice is started twice in each search.
void SessionDiscoveryTable::AddProtocol(SessionDiscoveryProtocol* protocol, bool current) {
  ScopedCS hold(lock_);
  protocols_.push_back(protocol);
  if (current) current_ = protocol;
}

void SessionDiscoveryTable::RemoveProtocol(SessionDiscoveryProtocol* protocol) {
  ScopedCS hold(lock_);
  protocols_.erase(std::remove(protocols_.begin(), protocols_.end(), protocol), protocols_.end());
  // The protocol is usually deleted next: the table must not announce through it.
  if (current_ == protocol) current_ = nullptr;
}

SessionDiscoveryProtocol* SessionDiscoveryTable::FindProtocol(const char16_t* name) const {
  ScopedCS hold(lock_);
  for (SessionDiscoveryProtocol* protocol : protocols_) {
    if (SameNameIgnoringCase(protocol->GetName(), name)) return protocol;
  }
  return nullptr;
}

bool SessionDiscoveryTable::SetCurrentProtocol(const char16_t* name) {
  ScopedCS hold(lock_);
  // FindProtocol takes lock_ again on the same thread, so the lock has to be re-entrant.
  SessionDiscoveryProtocol* protocol = FindProtocol(name);
  if (protocol == nullptr) return false;
  current_ = protocol;
  return true;
}

void SessionDiscoveryTable::ActivateCurrent() {
  ScopedCS hold(lock_);
  // The result is ignored on purpose of the next line: when no protocol has the origin's name, the
  // one already current is activated.
  SetCurrentProtocol(description_.GetOrigin().GetText());
  if (current_ != nullptr) current_->Activate(description_);
}

void SessionDiscoveryTable::RegisterSession() {
  ScopedCS hold(lock_);
  if (current_ == nullptr) return;
  // Set before the call, so the protocol receives a description that already carries its name.
  description_.SetOrigin(current_->GetName());
  current_->RegisterSession(description_);
}

void SessionDiscoveryTable::UnregisterSession() {
  ScopedCS hold(lock_);
  if (current_ == nullptr) return;
  description_.SetOrigin(current_->GetName());
  current_->UnregisterSession(description_);
}

// The table keeps the bare pointer to the list, so the list must outlive the search.
bool SessionDiscoveryTable::DiscoverSessions(CallContext& context, ResultList* list, ResultFilter filter,
                                             uint32_t timeLimitMs) {
  Core* core = Core::GetInstance();
  // Checked before the context starts: without a scheduler nothing would run EndSearch, and the
  // context would stay in progress.
  if (core == nullptr || core->GetScheduler() == nullptr) return false;
  MainLockHold hold;
  if (!context.StartAndRegister()) return false;
  context.SetCancelHandler(new SearchCancelled);
  {
    // The list is in place before any protocol starts, since AddResult drops answers while it is
    // null.
    ScopedCS results(resultLock_);
    results_ = list;
    filter_ = filter;
  }
  std::vector<SessionDiscoveryProtocol*> protocols;
  {
    ScopedCS table(lock_);
    // The protocols run from a copy, so lock_ is not held during their calls and a change to the
    // list cannot upset the loop.
    protocols = protocols_;
  }
  for (SessionDiscoveryProtocol* protocol : protocols) protocol->StartDiscovery();
  auto* limit = new JobWait(timeLimitMs);
  // The wait carries the register key, not the context's address, so EndSearch can find out that
  // the context has gone.
  limit->SetCompletionCallback(&SessionDiscoveryTable::EndSearch, context.GetRegisterKey());
  core->GetScheduler()->Queue(limit);
  return true;
}

bool SessionDiscoveryTable::EndSearch(Job*, uintptr_t* registerKey) {
  MainLockHold hold;
  CallContextRegister* calls = CoreCallRegister();
  CallContext* context = calls != nullptr ? calls->Find(static_cast<uint32_t>(*registerKey)) : nullptr;
  // A context that is gone or no longer in progress, such as a cancelled one, is left alone.
  if (context == nullptr || context->GetState() != CallContext::kCallInProgress) return true;
  if (SessionDiscoveryTable* table = GetInstance()) {
    std::vector<SessionDiscoveryProtocol*> protocols;
    {
      ScopedCS lock(table->lock_);
      protocols = table->protocols_;
    }
    for (SessionDiscoveryProtocol* protocol : protocols) protocol->EndDiscovery();
    // The list is detached before the context succeeds, so it no longer grows once success is
    // reported.
    table->ClearResults();
  }
  context->SetSuccess(Result(kSearchComplete));
  return true;
}

void SessionDiscoveryTable::ClearResults() {
  ScopedCS hold(resultLock_);
  results_ = nullptr;
  filter_ = nullptr;
}

// The filter runs under resultLock_ and before the duplicate check. The first description of an id
// wins: ids 7, 9, 7 leave two entries.
void SessionDiscoveryTable::AddResult(const SessionDescription& description) {
  ScopedCS hold(resultLock_);
  if (results_ == nullptr) return;
  if (filter_ != nullptr && !filter_(*this, description)) return;
  const uint32_t id = description.GetFourthNumber();
  for (const SessionDescription& found : *results_) {
    if (found.GetFourthNumber() == id) return;
  }
  results_->push_back(description);
}

bool SessionDiscoveryTable::ForwardDatagram(Buffer& datagram, const StationURL& sender) {
  SessionDiscoveryProtocol* lan = FindProtocol(kLANProtocolName);
  SessionDiscoveryProtocol* current = GetCurrentProtocol();
  bool taken = lan != nullptr && lan->ProcessDatagram(datagram, sender);
  // The call stands left of the "or" so that it runs even when the LAN protocol took the datagram.
  // The comparison with lan keeps one protocol from handling it twice.
  if (current != nullptr && current != lan) taken = current->ProcessDatagram(datagram, sender) || taken;
  return taken;
}

bool SessionDiscoveryTable::IsSameProduct(const SessionDiscoveryTable& table, const SessionDescription& description) {
  constexpr uint32_t kBuildShift = 16;
  const SessionDescription& local = table.GetDescription();
  // The shift drops the lower 16 bits: 0x00050012 and 0x000500FF both give 5 and match, while
  // 0x00060012 gives 6 and does not.
  return description.GetProductName() == local.GetProductName() &&
         description.GetThirdNumber() >> kBuildShift == local.GetThirdNumber() >> kBuildShift;
}

void SessionDiscoveryTable::DescriptionChanged() {
  if (changed_ != nullptr) changed_();
}

}  // namespace Corvane
