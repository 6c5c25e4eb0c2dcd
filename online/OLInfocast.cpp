/*
 * Fetches the day's messages through one request object that the process holds and hands to its
 * callers. GetTodaysInfocast replaces that object when it is stale or the caller forces it, and
 * otherwise reuses it. OnCompleted turns the resulting feed into fixed-size texts and starts the
 * age timer, which IsStale reads on later calls.
 */
#include "online/OLInfocast.h"

#include "engine/file/Language.h"
#include "online/feldra/core/ZGameHooks.h"
#include "online/feldra/core/ZGameInterface.h"
#include "online/feldra/odata/ZEntity.h"
#include "online/feldra/odata/ZEntityFeed.h"
#include "online/feldra/service/ZQuery.h"

namespace zyn {
namespace {

// The language the services are told about (the game's text language, through the hook
// the online layer gives the library).
int32_t ServicesLanguage() {
  const Feldra::ZGameHooks hooks = Feldra::GetGameHooks();
  return hooks.textLanguage != nullptr ? hooks.textLanguage() : GetCurrentLanguage();
}

RCObjectRef<OLInfocastRequest>& ProcessInfocast() {
  static RCObjectRef<OLInfocastRequest> held;
  return held;
}

}  // namespace

OLInfocastRequest::OLInfocastRequest(OLRequestCallback* completion, int32_t language)
    : OLRequest(kRequestKind, completion), language_(language) {}

bool OLInfocastRequest::SetupCall(Feldra::ZQuery* query) {
  Feldra::ZQuery::TextMap parameters(kParameterBuckets);
  // The language was fixed at construction, so a change of language needs a new request; IsStale
  // compares the two.
  parameters.Set(kLocaleParameter, Feldra::ZGameInterface::GetLanguageCode(language_));
  query->SetFunctionImport(kOperationName, parameters);
  return true;
}

void OLInfocastRequest::OnCompleted() {
  messages_.clear();
  const Feldra::ZEntityFeed* feed = GetEntitySetResult();
  if (feed == nullptr) {
    // A stopped timer makes IsStale true, so the next caller fetches again.
    ageTimer_.Clear();
    return;
  }
  const Feldra::TList<Feldra::ZAtomEntry*>& entries = feed->GetEntries();
  for (uint32_t i = 0; i < entries.Count(); ++i) {
    // Zero-filled, so an entry that is not a ZEntity still adds an empty message and the indexes
    // stay in step with the feed.
    Entry entry{};
    auto* entity = dynamic_cast<const Feldra::ZEntity*>(entries[i]);
    if (entity != nullptr && !GetPropertyText(entity, kMessageProperty, entry.text, kMessageSize)) entry.text[0] = '\0';
    messages_.push_back(entry);
  }
  ageTimer_.Restart();
}

bool OLInfocastRequest::IsStale() const {
  return GetResult() != zynOL::kResultSuccess || ServicesLanguage() != language_ || !ageTimer_.IsRunning() ||
         ageTimer_.ElapsedSeconds() >= kKeptSeconds;
}

OLInfocastRequest* GetTodaysInfocast(OLRequestCallback* completion, bool force) {
  RCObjectRef<OLInfocastRequest>& held = ProcessInfocast();
  if (!held || held->IsStale() || force) {
    // Drops the process's reference to the old request; a caller that still needs it must hold its
    // own.
    held = new OLInfocastRequest(completion, ServicesLanguage());
    OLRequest::Submit(held.Get(), OLRequest::kCallServiceOperation);
    return held.Get();
  }
  const int32_t state = held->GetState();
  // A busy request is returned untouched, so this caller's completion is not attached to it.
  if (state >= OLRequest::kWaiting && state <= OLRequest::kCompleted) return held.Get();
  held->SetCompletion(completion);
  OLRequest::Submit(held.Get(), OLRequest::kCompleteOnly);
  return held.Get();
}

void ReleaseTodaysInfocast() { ProcessInfocast() = nullptr; }

}  // namespace zyn
