// A remote method call received for an object, from its first run to its response.

#include "net/kit/core/Core.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/jobs/Job.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DOOutbox.h"

namespace Corvane {

namespace {

// Keeps a postponed call and runs it again after its delay, for as long as its method
// postpones it; then answers the caller.
class JobDelayedCall final : public Job {
 public:
  explicit JobDelayedCall(CallMethodOperation* call) : Job(u"JobDelayedCall"), call_(call) {
    Delay(call->GetPostponeDelay());
  }
  ~JobDelayedCall() override { delete call_; }
  const char16_t* GetName() const override { return u"JobDelayedCall"; }
  void Execute() override {
    {
      MainLockHold hold;
      call_->GetArguments().Seek(0);
      call_->Run();
    }
    if (call_->IsPostponed()) {
      Delay(call_->GetPostponeDelay());
      return;
    }
    SendResponse(*call_);
  }
  static void SendResponse(CallMethodOperation& call) {
    if ((call.GetRMCFlags() & CallMethodOperation::kFlagNoResponse) != 0) return;
    GetDOOutbox().SendResponse(call.GetCallID(), call.GetResponse(), call.GetOrigin(), DOOutbox::kSendReliable);
  }

 private:
  CallMethodOperation* call_;
};

}  // namespace

ByteStream& CallMethodOperation::GetResponseStream() {
  if (result_ == kOutcomeUnknown) result_ = kOutcomeCallSuccess;
  WriteOutcome();
  return responseStream_;
}

void CallMethodOperation::Postpone(uint32_t delayMs) {
  result_ = kOutcomeCallPostponed;
  postponed_ = true;
  postponeDelay_ = delayMs;
}

void CallMethodOperation::WriteOutcome() {
  if (outcomeWritten_) return;
  responseStream_.AppendValue<uint32_t>(result_);
  outcomeWritten_ = true;
}

void CallMethodOperation::Run() {
  MainLockHold hold;
  postponed_ = false;
  result_ = kOutcomeUnknown;
  // Each run answers afresh: a postponed run wrote nothing the caller will read.
  response_.SetLength(0);
  responseStream_.Reset();
  outcomeWritten_ = false;
  ++runCount_;
  DuplicatedObject* object = GetTarget();
  if (object == nullptr) {
    result_ = kOutcomeErrorObjectNotFound;
  } else if (runCount_ == 1 && (rmcFlags_ & kFlagMasterOnly) != 0 && !object->IsADuplicationMaster()) {
    result_ = kOutcomeErrorInvalidRole;
  } else if (runCount_ == 1 && (rmcFlags_ & kFlagNeedsAuthority) != 0 &&
             (!object->IsADuplicationMaster() || object->HasPendingOperation())) {
    result_ = kOutcomeErrorNoAuthority;
  } else if (!ExecuteOperation(*object, *this)) {
    result_ = kOutcomeErrorAccessDenied;
  }
  if (!postponed_) WriteOutcome();
}

void CallMethodOperation::RunReceived(CallMethodOperation* call) {
  call->Run();
  Core* core = Core::GetInstance();
  if (call->IsPostponed() && core != nullptr) {
    core->GetScheduler()->Queue(new JobDelayedCall(call));
    return;
  }
  // Without a scheduler nothing could run it again: it is answered as it stands.
  if (call->IsPostponed()) call->WriteOutcome();
  JobDelayedCall::SendResponse(*call);
  delete call;
}

}  // namespace Corvane
