/*
 * Runs the session object's methods through one fixed order of steps: find the session and prepare
 * the call under the method's registered id, append the arguments, add the slot for the result,
 * then send. Each public method takes the main lock before it looks the session up and keeps it
 * until it returns. A request for URLs made on the duplication master leaves this path and
 * completes from the store.
 */
#include "net/objects/protocol/SessionMethodCalls.h"

#include <vector>

#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/MethodIDGenerator.h"
#include "net/objects/DOCore.h"
#include "net/objects/builtin/Session.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/protocol/RMCContext.h"
#include "net/transport/urls/StationURL.h"

namespace Corvane {

namespace {

/// Prepares the method's call on the session object; false without one.
bool PrepareOnSession(RMCContext& call, const char16_t* method) {
  Session* session = Session::GetInstance();
  return session != nullptr && call.PrepareCall(session->PeekHandle(), MethodIDGenerator::Register(method));
}

}  // namespace

SessionMethodCalls::URLRequest SessionMethodCalls::RetrieveURLs(RMCContext& call, DOHandle station,
                                                                StationURLList* urls) {
  MainLockHold hold;
  Session* session = Session::GetInstance();
  if (session == nullptr) return URLRequest::kNoSession;
  if (session->IsADuplicationMaster()) {
    // The answer is in the local store: no message goes.
    if (!call.Start()) return URLRequest::kNotStarted;
    // The URLs are gathered in a local list first, so a handle with no station object here
    // replaces the contents of `urls` with an empty list and the call still succeeds.
    std::vector<StationURL> found;
    if (auto* object = dynamic_cast<Station*>(DOCore::FindObject(station))) object->GetURLs(found);
    if (urls != nullptr) urls->assign(found.begin(), found.end());
    call.SetSuccess(Result(kOutcomeCallSuccess));
    return URLRequest::kStarted;
  }
  call.AddFlags(CallContext::kToMaster);
  if (!PrepareOnSession(call, Session::kRetrieveURLsName)) return URLRequest::kNotStarted;
  call.GetMessage()->AppendValue(station.GetValue());
  // The slot is filled when the call completes, so `urls` has to stay valid until then, not just
  // until this method returns.
  call.AddReturnSlot(urls);
  return call.Send() ? URLRequest::kStarted : URLRequest::kNotStarted;
}

bool SessionMethodCalls::LeaveSession(RMCContext& call) {
  MainLockHold hold;
  return PrepareOnSession(call, Session::kLeaveSessionName) && call.Call();
}

bool SessionMethodCalls::SynchronizeTermination(RMCContext& call, bool* granted, DOHandle leavingStation) {
  MainLockHold hold;
  if (!PrepareOnSession(call, Session::kSynchronizeTerminationName)) return false;
  call.GetMessage()->AppendValue(leavingStation.GetValue());
  call.AddReturnSlot(granted);
  return call.Call();
}

}  // namespace Corvane
