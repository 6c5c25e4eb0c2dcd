// The join traffic of one station that is joining while it also hosts a session: join
// requests, join responses (welcome with its URL table, redirect, denial), participants
// responses received by the protocol and run by the current join job's steps, RetrieveURLs
// answers read into a caller's list, the session object's method calls and datasets. No crash, no hang,
// no access beyond the received bytes.
//
// Input: the first byte picks the kind (low three bits) and, for a message, whether a valid
// checksum is appended; the rest is the payload.

#include <cstdint>

#include "fuzz/net/DiscardedEventLog.h"
#include "fuzz/net/ObjDupWorld.h"
#include "net/kit/calls/CallContext.h"
#include "net/kit/objects/WellKnownDOHandle.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/RMCReturn.h"
#include "net/objects/builtin/Session.h"
#include "net/objects/session/JobJoinSession.h"
#include "net/objects/session/SessionJoinSide.h"
#include "net/transport/urls/StationURL.h"

namespace {

enum Kind : uint8_t {
  kMessage = 0,
  kURLsAnswer = 1,
  kSessionCall = 2,
  kSessionDataSets = 3,
  kParticipants = 4,
};
constexpr uint8_t kKindMask = 0x07;
constexpr uint8_t kAppendChecksum = 0x08;
/// Steps the join job may take on what arrived; bounded so that no input hangs.
constexpr int kMaxSteps = 16;

/// The session's class lives for the process, beside the world's.
Corvane::_DOC_Session& Sessions() {
  static auto* sessions = new Corvane::_DOC_Session(Corvane::Session::kClassId);
  return *sessions;
}

/// Runs the join job's steps from WaitForResponse on as the scheduler would, without waits.
void RunJoinSteps(Corvane::JobJoinSession& job) {
  job.WaitForResponse();
  for (int i = 0; i < kMaxSteps && job.GetState() != Corvane::Job::kCompleted; ++i) {
    const std::u16string_view step = job.GetCurrentStep().name;
    if (step == u"JobJoinSession::InitiateConnection" || step == u"JobJoinSession::WaitForJoinTermination" ||
        step == u"JobJoinSession::SendJoinRequest" || step == u"JobJoinSession::WaitForResponse") {
      return;  // would go to the network or wait for it
    }
    job.Execute();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    fuzz_net::DiscardEventLog();
    return true;
  }();
  (void)quiet;
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  Corvane::_DOC_Session& sessions = Sessions();
  Corvane::WellKnownDOHandle::ResetAll();
  Corvane::DOCoreDDLDeclarations::SessionEntry().Register(Corvane::Session::kClassId);
  fuzz_net::ObjDupWorld world;
  Corvane::SessionJoinSide joins(world.GetProtocols());
  auto* session = static_cast<Corvane::Session*>(Corvane::DuplicatedObject::CreateWithID(
      fuzz_net::Station(1), Corvane::Session::kClassId,
      Corvane::DOCoreDDLDeclarations::SessionEntry().GetHandle().GetObjectId()));
  session->Publish(0);
  auto* caller = new Corvane::CallContext;
  caller->StartAndRegister();
  Corvane::StationURLList urls{Corvane::StationURL(u"prudp:/address=127.0.0.1;port=9103")};
  auto* job = new Corvane::JobJoinSession(world.GetProtocols().GetStationManager(), urls, caller->GetRegisterKey());

  Corvane::Buffer payload;
  payload.Write(data + 1, static_cast<uint32_t>(size - 1));
  Corvane::ByteStream in(&payload);
  switch (mode & kKindMask) {
    case kMessage: {
      auto* buffer = new Corvane::Buffer;
      buffer->Write(data + 1, static_cast<uint32_t>(size - 1));
      if ((mode & kAppendChecksum) != 0) buffer->AppendChecksum(0);
      world.GetProtocols().GetProtocol().OnReceive(fuzz_net::Station(2), buffer);
      buffer->Release();
      world.RunReady();
      RunJoinSteps(*job);
      break;
    }
    case kURLsAnswer: {
      Corvane::StationURLList answered;
      Corvane::RMCReturn returns(sessions.GetRetrieveURLsID());
      returns.AddReturnSlot(&answered);
      returns.SetResponseStream(&in);
      sessions.ReadRMCReturn(returns);
      break;
    }
    case kSessionCall: {
      uint8_t method = 0;
      in.ExtractValue(method);
      const uint16_t ids[] = {sessions.GetLeaveSessionID(), sessions.GetRetrieveURLsID(),
                              sessions.GetSynchronizeTerminationID()};
      auto* call = new Corvane::CallMethodOperation(session, ids[method % 3], fuzz_net::Station(2), 1);
      call->GetArgumentBuffer().Write(payload.GetData() + in.GetPosition(), payload.GetLength() - in.GetPosition());
      Corvane::CallMethodOperation::RunReceived(call);
      break;
    }
    case kSessionDataSets: {
      Corvane::Session copy;
      sessions.ReadAllDataSets(copy, in);
      break;
    }
    default: {
      bool participating = false;
      in.ExtractBool(participating);
      job->OnParticipantsResponse(in, participating);
      RunJoinSteps(*job);
      break;
    }
  }
  job->Release();
  caller->Release();
  return 0;
}
