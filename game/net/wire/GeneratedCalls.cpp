/*
 * Gives generated stubs one way to open a call and one way to report each marshalling failure.
 * Failures on the sending side and in results are logged as errors, refused incoming arguments as
 * warnings. Only PrepareGeneratedCall returns an answer; the others leave it to the caller to
 * stop.
 */
#include "game/net/wire/GeneratedCalls.h"

#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/Log.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/ObjectErrors.h"
#include "net/objects/protocol/RMCContext.h"

namespace Corvane {

bool PrepareGeneratedCall(RMCContext& context, const DuplicatedObject& object, const char16_t* methodName) {
  const uint16_t methodId = MethodIDGenerator::GetID(methodName);
  DOHandle target = object.PeekHandle();
  if (target.GetObjectId() == 0) {
    SignalErrorCode(kErrorInvalidHandleOrState);
    // The whole handle is replaced, not just its object id, and there is no early return:
    // PrepareCall still runs and its answer decides.
    target = DOHandle();
  }
  return context.PrepareCall(target, methodId);
}

void MarkArgumentsUnmarshallable(RMCContext& context, const char* method) {
  Trace(kLogError, "%s: an argument cannot be marshalled (its 16-bit count cannot hold it); the call is not sent",
        method);
  context.MarkArgumentsInvalid();
}

void RefuseCallArguments(CallMethodOperation& call, const char* method) {
  Trace(kLogWarning, "%s refused: its arguments are cut short or hold a count the message cannot", method);
  call.SetResult(kOutcomeErrorInvalidParameters);
}

void LogUnmarshallableResult(const char* method) {
  Trace(kLogError, "%s: the result cannot be marshalled (its 16-bit count cannot hold it)", method);
}

}  // namespace Corvane
