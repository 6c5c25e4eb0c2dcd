/*
 * Keeps session time as this station's kit time plus an offset, which duplicas learn from the
 * master. A pulse carries the duplica's kit time; the master returns it with its own clock time
 * and the delay it added, and the duplica estimates the one-way trip and blends the result into
 * its offset. Store and master-change operations start and stop the pulse job. The job and the
 * static GetTime find the clock through a shared pointer that the constructor sets.
 */
#include "net/objects/builtin/SessionClock.h"

#include <cmath>

#include "net/kit/core/Core.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/calls/CallContext.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/kit/objects/WellKnownDOHandle.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"
#include "net/kit/time/KitClock.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOOutbox.h"
#include "net/objects/ObjectErrors.h"
#include "net/objects/RMCReturn.h"

namespace Corvane {

namespace {

PseudoGlobalVariable<SessionClock*>& CurrentClock() {
  static PseudoGlobalVariable<SessionClock*> clock(nullptr);
  return clock;
}

/// The signed difference of the low words, as the clock's samples are taken.
int32_t LowDifference(Time a, Time b) {
  // Unsigned subtraction survives a wrap of the low word: 5 minus 0xFFFFFFFE gives 7. The true
  // difference must fit in 32 signed bits.
  return static_cast<int32_t>(static_cast<uint32_t>(a.value) - static_cast<uint32_t>(b.value));
}

// A negative delta wraps to a large unsigned number and the sum wraps back, so 100 with -30 gives
// 70.
Time AddSigned(Time time, int64_t delta) { return Time{time.value + static_cast<uint64_t>(delta)}; }

}  // namespace

void SessionClock::JobSendPulse::Execute() {
  SessionClock* clock = GetCurrent();
  // The job reschedules itself even without a clock, so it resumes once one exists.
  if (clock == nullptr) {
    Delay(kPulsePeriodMs);
    return;
  }
  clock->SendPulse();
  // Answers are counted, not pulses sent, so lost messages do not use up the fast phase.
  Delay(clock->GetResponses() < kFastPulseCount ? kFastPulsePeriodMs : kPulsePeriodMs);
}

SessionClock::SessionClock() {
  SetClassId(kClassId);
  CurrentClock().Get() = this;
}

SessionClock::~SessionClock() {
  StopPulse();
  // A newer clock may have taken the pointer since; only our own entry is cleared.
  if (CurrentClock().Get() == this) CurrentClock().Get() = nullptr;
}

SessionClock* SessionClock::GetCurrent() { return CurrentClock().Get(); }

Time SessionClock::GetTime() {
  SessionClock* clock = GetCurrent();
  return clock != nullptr ? clock->GetClockTime() : Time{0};
}

bool SessionClock::CreateForNewSession(WellKnownDOHandle& entry) {
  MainLockHold hold;
  if (DOClass::FromClassID(entry.GetHandle().GetClassId()) == nullptr) {
    SignalErrorCode(kErrorNotCreatedThroughClass);
    return false;
  }
  auto* clock = dynamic_cast<SessionClock*>(DuplicatedObject::CreateWellKnown(entry));
  if (clock == nullptr) return false;
  // Started before publication, so the clock already has an offset and counts as synchronised when
  // it is published.
  clock->StartAtZero();
  return clock->Publish(0);
}

Time SessionClock::GetClockTime() const {
  MainLockHold hold;
  // 1 stands for a clock without an offset, and a computed 0 is raised to 1 as well. Thus 0 from
  // GetTime means there is no clock.
  if (!hasOffset_) return Time{1};
  Time time = AddSigned(GetKitTimeNow(), offset_);
  return time.value == 0 ? Time{1} : time;
}

// Replaces the offset and the smoothing history outright. At kit time 5000, setting 0 gives offset
// -5000, so kit time 5200 reads as 200.
void SessionClock::SetTime(Time time) {
  MainLockHold hold;
  smoothedOffset_ = static_cast<float>(LowDifference(time, GetKitTimeNow()));
  sampleWeight_ += 1;
  offset_ = static_cast<int32_t>(std::trunc(smoothedOffset_));
  hasOffset_ = true;
}

void SessionClock::ApplySample(Time estimate) {
  MainLockHold hold;
  // The first sample is taken whole, as there is no earlier offset to average with.
  if (!hasOffset_) return SetTime(estimate);
  const double difference = static_cast<double>(static_cast<int64_t>(estimate.value)) -
                            static_cast<double>(static_cast<int64_t>(GetKitTimeNow().value));
  const auto delta = static_cast<int32_t>(std::trunc(difference));
  weight_ = 1.0f / static_cast<float>(kFastPulseCount);
  sampleWeight_ += weight_;
  // A moving average: with a weight of 0.25, an offset of 100 and a sample of 200 give 125. The
  // float keeps the fraction that offset_ drops, so truncation does not build up.
  smoothedOffset_ = (1 - weight_) * smoothedOffset_ + weight_ * static_cast<float>(delta);
  offset_ = static_cast<int32_t>(std::trunc(smoothedOffset_));
}

void SessionClock::StartAtZero() {
  SetTime(Time{0});
  synchronised_ = true;
}

void SessionClock::AdjustTime(int64_t delta) { SetTime(AddSigned(GetClockTime(), delta)); }

bool SessionClock::SendPulse() {
  MainLockHold hold;
  // The main lock can be taken again by its own thread, so this flag is what stops a nested pulse.
  if (sending_) return false;
  sending_ = true;
  // The send time travels with the request and comes back in the answer, so no list of open
  // requests is needed and a lost one leaves nothing behind.
  lastPulseTime_ = GetKitTimeNow();
  Buffer arguments;
  ByteStream stream(&arguments);
  stream.AppendValue(lastPulseTime_.value);
  const bool sent = GetDOOutbox().SendOneWayCall(
      PeekHandle(), MethodIDGenerator::Register(kSyncRequestName), arguments, GetMasterStation().GetHandle(),
      CallContext::kOneWay | CallContext::kUnreliable | CallContext::kSendImmediately | CallContext::kToMaster);
  sending_ = false;
  return sent;
}

void SessionClock::StartPulse() {
  MainLockHold hold;
  if (pulseJob_ != nullptr) return;
  Core* core = Core::GetInstance();
  // Leaving before the job is made keeps pulseJob_ null, so a later call can try again.
  if (core == nullptr || core->GetScheduler() == nullptr) return;
  pulseJob_ = new JobSendPulse;
  pulseJob_->AddRef();  // ours; the scheduler takes the other
  core->GetScheduler()->Queue(pulseJob_);
}

void SessionClock::StopPulse() {
  MainLockHold hold;
  if (pulseJob_ == nullptr) return;
  Core* core = Core::GetInstance();
  // Taken off the scheduler while our reference still keeps the job alive.
  if (core != nullptr && core->GetScheduler() != nullptr) core->GetScheduler()->Remove(pulseJob_);
  pulseJob_->Release();
  pulseJob_ = nullptr;
}

void SessionClock::ProcessSyncRequest(Time requestTime, Time received, DOHandle requester) {
  MainLockHold hold;
  if (!IsADuplicationMaster()) return;
  const Time masterTime = GetClockTime();
  // The time the request waited here is sent along so that the duplica does not count it as
  // travel.
  const int32_t masterDelay = LowDifference(GetKitTimeNow(), received);
  Buffer arguments;
  ByteStream stream(&arguments);
  stream.AppendValue(requestTime.value);
  stream.AppendValue(masterTime.value);
  stream.AppendValue(masterDelay);
  GetDOOutbox().SendOneWayCall(PeekHandle(), MethodIDGenerator::Register(kSyncResponseName), arguments, requester,
                               CallContext::kOneWay | CallContext::kUnreliable | CallContext::kSendImmediately);
}

void SessionClock::ProcessSyncResponse(Time requestTime, Time masterTime, int32_t masterDelay, Time received) {
  MainLockHold hold;
  if (!IsADuplica()) return;
  const Time now = GetKitTimeNow();
  const int32_t roundTrip = LowDifference(now, requestTime);
  const int32_t localDelay = LowDifference(now, received);
  // Half the pure travel time plus the wait since arrival. With a round trip of 100, a local delay
  // of 10 and a master delay of 20, it is 10 + 70 / 2 = 45, so master time 1000 becomes an
  // estimate of 1045.
  int32_t oneWay = localDelay + (roundTrip - localDelay - masterDelay) / 2;
  if (oneWay < 0) oneWay = 0;
  ApplySample(AddSigned(masterTime, oneWay));
  ++responses_;
  if (!synchronised_ && responses_ >= kSynchronisationThreshold) synchronised_ = true;
}

void SessionClock::OperationEnd(DOOperation& operation) {
  switch (operation.GetID()) {
    case kOpAddToStore:
      if (IsADuplica()) StartPulse();
      return;
    case kOpRemoveFromStore:
      StopPulse();
      return;
    case kOpChangeMasterStation: {
      auto& change = static_cast<ChangeMasterStationOperation&>(operation);
      const DOHandle local = DOCore::GetLocalStation();
      // The new master's clock is now the reference, so it stops asking and counts as
      // synchronised, however few answers it had.
      if (change.GetNewMaster().GetHandle() == local) {
        StopPulse();
        synchronised_ = true;
      }
      if (change.GetOldMaster() == local) StartPulse();
      return;
    }
    default:
      return;
  }
}

// --- Its class ---

_DOC_SessionClock::_DOC_SessionClock(uint32_t classId)
    : DOClassTemplate(classId),
      adjustTime_(MethodIDGenerator::Register(SessionClock::kAdjustTimeName)),
      syncRequest_(MethodIDGenerator::Register(SessionClock::kSyncRequestName)),
      syncResponse_(MethodIDGenerator::Register(SessionClock::kSyncResponseName)) {}

void _DOC_SessionClock::DispatchRMCCall(CallMethodOperation& call) {
  const uint16_t method = call.GetMethodID();
  if (method != adjustTime_ && method != syncRequest_ && method != syncResponse_) {
    return DOClassTemplate::DispatchRMCCall(call);
  }
  auto* clock = static_cast<SessionClock*>(call.GetTarget());
  ByteStream& in = call.GetArguments();
  uint64_t first = 0;
  // All three methods begin with a 64-bit value, so it is read once before they part.
  if (!in.ExtractValue(first)) return call.SetResult(kOutcomeErrorInvalidParameters);
  if (method == adjustTime_) {
    clock->AdjustTime(static_cast<int64_t>(first));
  } else if (method == syncRequest_) {
    clock->ProcessSyncRequest(Time{first}, call.GetReceived(), call.GetOrigin());
  } else {
    uint64_t masterTime = 0;
    int32_t masterDelay = 0;
    if (!in.ExtractValue(masterTime) || !in.ExtractValue(masterDelay)) {
      return call.SetResult(kOutcomeErrorInvalidParameters);
    }
    clock->ProcessSyncResponse(Time{first}, Time{masterTime}, masterDelay, call.GetReceived());
  }
  call.SetResult(kOutcomeCallSuccess);
}

bool _DOC_SessionClock::ReadRMCReturn(RMCReturn& call) {
  const uint16_t method = call.GetMethodID();
  // None of the three returns values, so there is nothing to extract.
  if (method == adjustTime_ || method == syncRequest_ || method == syncResponse_) return true;
  return DOClassTemplate::ReadRMCReturn(call);
}

}  // namespace Corvane
