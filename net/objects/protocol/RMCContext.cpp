/*
 * Prepares a remote method call and turns its answer into a final state, or sends the call again.
 * PrepareCall must come first, as it opens the message that arguments are appended to and that a
 * retry reuses. ProcessResponse reads the outcome code, then the return values through the
 * target's class.
 */
#include "net/objects/protocol/RMCContext.h"

#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/protocol/ObjDupMessages.h"

namespace Corvane {

bool RMCContext::PrepareCall(DOHandle targetObject, uint16_t methodId) {
  // Comes before any reset, so a refused second call leaves the slots and message of the running
  // one untouched.
  if (!Start()) {
    SignalErrorCode(kErrorInvalidOperation);
    return false;
  }
  returns_.ClearReturnSlots();
  returns_.SetResponseStream(nullptr);
  SetTargetObject(targetObject);
  returns_.SetMethodID(methodId);
  DropMessage();
  std::unique_ptr<ByteStream> message = NewRMCCall(*this);
  if (message == nullptr) {
    // No id was free: the call ends here, so no wait hangs on it.
    Complete(kFailed, Result());
    SignalErrorCode(kErrorInvalidOperation);
    return false;
  }
  SetMessage(std::move(message));
  return true;
}

void RMCContext::AppendArgument(const qBuffer& argument) {
  // A missing message, as after a failed PrepareCall, is marked the same way as an argument that
  // does not fit.
  if (GetMessage() == nullptr || !AppendQBuffer(*GetMessage(), argument)) MarkArgumentsInvalid();
}

void RMCContext::ProcessResponse(ByteStream& stream, State& state, Result& outcome) {
  uint32_t code = 0;
  if (!stream.ExtractValue(code)) {
    state = kFailed;
    outcome = Result(kOutcomeErrorInvalidParameters);
    return;
  }
  if (code == kOutcomeCallSuccess) {
    returns_.SetResponseStream(&stream);
    DOClass* targetClass = DOClass::FromClassID(GetTargetObject().GetClassId());
    const bool read = targetClass != nullptr && targetClass->ReadRMCReturn(returns_);
    // The stream belongs to the caller and is lent only for the read.
    returns_.SetResponseStream(nullptr);
    // A method without return values reads nothing and is answered all the same.
    const bool answered = read || returns_.GetReturnSlotCount() == 0;
    state = answered ? kSucceeded : kFailed;
    outcome = Result(answered ? kOutcomeCallSuccess : kOutcomeErrorInvalidParameters);
    return;
  }
  const bool wrongMaster = code == kOutcomeErrorInvalidRole || code == kOutcomeErrorNoAuthority;
  // Without the retry flag or a kept message, a role refusal falls through and fails with its own
  // code.
  if (wrongMaster && HasFlags(kRetryOnWrongMaster) && GetMessage() != nullptr) {
    DOCore* core = DOCore::GetInstance();
    if (core == nullptr || core->GetStore().Find(GetTargetObject()) == nullptr) {
      state = kFailed;
      outcome = Result(kOutcomeErrorObjectNotFound);
      return;
    }
    if (IsSuccessCode(SendToTargets(*GetMessage()))) {
      // Back in progress with an empty outcome: the call now waits for the answer to the resent
      // message.
      state = kCallInProgress;
      outcome = Result();
    } else {
      state = kFailed;
      outcome = Result(kOutcomeErrorStationNotReached);
    }
    return;
  }
  state = kFailed;
  outcome = Result(code);
}

}  // namespace Corvane
