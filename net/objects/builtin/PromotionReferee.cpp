#include "net/objects/builtin/PromotionReferee.h"

#include <algorithm>
#include <vector>

#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/kit/streams/ByteStream.h"
#include "net/kit/time/KitClock.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOStore.h"
#include "net/objects/RMCReturn.h"

namespace Corvane {

namespace {

bool IsBefore(Time a, Time b) { return a.value < b.value; }

/// The asker becomes the candidate: its priority, and a window of its delay from now.
void TakeCandidate(Election& election, DOHandle candidate, uint8_t priority, uint16_t delayMs, Time now) {
  election.candidate = candidate;
  election.priority = priority;
  election.deadline = Time::AddOffset(now, delayMs);
  election.expiry = Time::AddOffset(election.deadline, PromotionReferee::kExpiryMs);
}

}  // namespace

ElectionAnswer PromotionReferee::OnElectNewMaster(DOHandle object, DOHandle oldMaster, uint8_t masterVersion,
                                                  DOHandle candidate, uint8_t priority, uint16_t delayMs) {
  MainLockHold hold;
  const Time now = GetKitTimeNow();
  const auto askerVersion = static_cast<uint8_t>(masterVersion + 1);
  const ElectionKey key{object.GetValue(), oldMaster.GetValue()};
  auto found = elections_.find(key);
  if (found == elections_.end()) {
    Election election;
    election.object = object;
    election.oldMaster = oldMaster;
    election.newVersion = askerVersion;
    TakeCandidate(election, candidate, priority, delayMs, now);
    found = elections_.emplace(key, election).first;
  } else {
    Election& election = found->second;
    election.newVersion = std::max(election.newVersion, askerVersion);
    const bool open = election.deadline.value != 0;
    if (open && (election.candidate.IsEmpty() || priority > election.priority)) {
      TakeCandidate(election, candidate, priority, delayMs, now);
    }
  }
  Election& election = found->second;
  if (election.deadline.value != 0 && IsBefore(election.deadline, now)) {
    election.deadline = Time{0};
    election.expiry = Time::AddOffset(now, kExpiryMs);
  }
  ElectionAnswer answer;
  const bool open = election.deadline.value != 0;
  if (open || (candidate != election.candidate && !election.confirmed)) {
    answer.retryMs = open ? static_cast<uint32_t>(Time::Subtract(election.deadline, now)) : kClosedRetryMs;
  } else {
    answer.elected = election.candidate;
    answer.version = election.newVersion;
  }
  for (auto it = elections_.begin(); it != elections_.end();) {
    it = IsBefore(it->second.expiry, now) ? elections_.erase(it) : std::next(it);
  }
  return answer;
}

void PromotionReferee::OnConfirmElection(DOHandle object, DOHandle oldMaster) {
  MainLockHold hold;
  auto found = elections_.find({object.GetValue(), oldMaster.GetValue()});
  if (found != elections_.end()) found->second.confirmed = true;
}

void PromotionReferee::OnDeclinePromotion(DOHandle object, DOHandle oldMaster) {
  MainLockHold hold;
  elections_.erase({object.GetValue(), oldMaster.GetValue()});
}

void PromotionReferee::RemoveCandidate(DOHandle station) {
  for (auto it = elections_.begin(); it != elections_.end();) {
    it = it->second.candidate == station ? elections_.erase(it) : std::next(it);
  }
}

void PromotionReferee::OnStationRemoved(DOHandle station) {
  MainLockHold hold;
  DOStore* store = DOStore::GetInstance();
  if (store == nullptr) return;
  for (DuplicatedObject* object : store->GetAll()) {
    if (auto* referee = dynamic_cast<PromotionReferee*>(object)) referee->RemoveCandidate(station);
  }
}

// --- Its class ---

_DOC_PromotionReferee::_DOC_PromotionReferee(uint32_t classId)
    : DOClassTemplate(classId),
      confirmElection_(MethodIDGenerator::Register(PromotionReferee::kConfirmElectionName)),
      declinePromotion_(MethodIDGenerator::Register(PromotionReferee::kDeclinePromotionName)),
      electNewMaster_(MethodIDGenerator::Register(PromotionReferee::kElectNewMasterName)) {}

void _DOC_PromotionReferee::DispatchRMCCall(CallMethodOperation& call) {
  const uint16_t method = call.GetMethodID();
  if (method != confirmElection_ && method != declinePromotion_ && method != electNewMaster_) {
    return DOClassTemplate::DispatchRMCCall(call);
  }
  auto* referee = static_cast<PromotionReferee*>(call.GetTarget());
  ByteStream& in = call.GetArguments();
  uint32_t object = 0;
  uint32_t oldMaster = 0;
  if (!in.ExtractValue(object) || !in.ExtractValue(oldMaster)) return call.SetResult(kOutcomeErrorInvalidParameters);
  if (method == declinePromotion_) {
    referee->OnDeclinePromotion(DOHandle(object), DOHandle(oldMaster));
    return call.SetResult(kOutcomeCallSuccess);
  }
  if (method == confirmElection_) {
    uint32_t newMaster = 0;  // read for the wire's sake; the election alone is marked
    if (!in.ExtractValue(newMaster)) return call.SetResult(kOutcomeErrorInvalidParameters);
    referee->OnConfirmElection(DOHandle(object), DOHandle(oldMaster));
    return call.SetResult(kOutcomeCallSuccess);
  }
  uint8_t version = 0;
  uint32_t candidate = 0;
  uint8_t priority = 0;
  uint16_t delay = 0;
  if (!in.ExtractValue(version) || !in.ExtractValue(candidate) || !in.ExtractValue(priority) ||
      !in.ExtractValue(delay)) {
    return call.SetResult(kOutcomeErrorInvalidParameters);
  }
  const ElectionAnswer answer =
      referee->OnElectNewMaster(DOHandle(object), DOHandle(oldMaster), version, DOHandle(candidate), priority, delay);
  if (answer.elected.IsEmpty()) {
    return call.Postpone(std::min(answer.retryMs + PromotionReferee::kPostponeSlackMs, PromotionReferee::kMaxPostponeMs));
  }
  call.SetResult(kOutcomeCallSuccess);
  ByteStream& response = call.GetResponseStream();
  response.AppendValue(answer.elected.GetValue());
  response.AppendValue(answer.version);
}

bool _DOC_PromotionReferee::ReadRMCReturn(RMCReturn& call) {
  const uint16_t method = call.GetMethodID();
  if (method == confirmElection_ || method == declinePromotion_) return true;
  if (method != electNewMaster_) return DOClassTemplate::ReadRMCReturn(call);
  ByteStream* response = call.GetResponseStream();
  uint32_t elected = 0;
  uint8_t version = 0;
  // Both values or neither: a station without its version would take a stale master.
  if (response == nullptr || !response->ExtractValue(elected) || !response->ExtractValue(version)) return false;
  *static_cast<uint32_t*>(call.GetReturnSlot(0)) = elected;
  *static_cast<uint8_t*>(call.GetReturnSlot(1)) = version;
  return true;
}

}  // namespace Corvane
