/*
 * Registers a protocol with its broker at initialization and unregisters it at termination, if its
 * options ask for that, and settles pending calls from incoming responses. A response is matched
 * by call id to a context in the core's register, which is then set to success or failure.
 */
#include "net/objects/protocol/Protocol.h"

#include "net/kit/calls/CallContext.h"
#include "net/kit/calls/CallContextRegister.h"
#include "net/kit/core/Core.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/streams/ByteStream.h"
#include "net/objects/protocol/ProtocolRequestBroker.h"

namespace Corvane {

Protocol::Protocol(uint32_t options) : SystemComponent(u"<unknown>"), options_(options) {}

bool Protocol::BeginInitialization() {
  if (HasOptions(kRegisterWithBroker) && broker_ != nullptr) broker_->RegisterProtocol(*this);
  return true;
}

bool Protocol::BeginTermination() {
  if (HasOptions(kRegisterWithBroker) && broker_ != nullptr) broker_->UnregisterProtocol(*this);
  return true;
}

void Protocol::ProcessResponse(ByteStream& stream, EndPoint* endPoint) {
  // Holds the end point only while this response is handled, so both ways out reset it to null.
  currentEndPoint_ = endPoint;
  uint8_t succeeded = 0;
  uint32_t outcome = kOutcomeSuccess;
  uint32_t callId = 0;
  // The order read is the success byte, an outcome only when that byte is not kResponseSucceeded,
  // then the call id. A response cut short settles no call.
  if (!stream.ExtractValue(succeeded) || (succeeded != kResponseSucceeded && !stream.ExtractValue(outcome)) ||
      !stream.ExtractValue(callId)) {
    currentEndPoint_ = nullptr;
    return;
  }
  Core* core = Core::GetInstance();
  CallContextRegister* calls = core != nullptr ? core->GetCallContextRegister() : nullptr;
  CallContext* context = calls != nullptr ? calls->Find(callId) : nullptr;
  if (context != nullptr) {
    if (succeeded == kResponseSucceeded && ReadResponse(stream, *context)) {
      context->SetSuccess(Result(kOutcomeSuccess));
    } else {
      // A success whose results cannot be read becomes an invalid-parameters failure; otherwise
      // the outcome from the response is passed on.
      context->SetFailure(Result(succeeded == kResponseSucceeded ? kOutcomeErrorInvalidParameters : outcome));
    }
  }
  currentEndPoint_ = nullptr;
}

}  // namespace Corvane
