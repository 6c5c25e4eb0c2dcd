// A join that ends after it connected to its host: the joining job hands its end point to
// the disconnection it starts, so the disconnection completes (the host acknowledges it),
// the job ends and nothing holds the end point afterwards. A denial then fails the
// caller's call with the host's outcome; a redirect connects again at the new URL.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "net/kit/calls/CallContext.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/protocol/DOCoreProtocols.h"
#include "net/objects/protocol/ObjDupProtocol.h"
#include "net/objects/session/JobJoinSession.h"
#include "net/transport/prudp/PRUDPStream.h"
#include "tests/net/objects/ObjectWorld.h"
#include "tests/net/transport/PRUDPPair.h"

namespace objects_test {
namespace {

using Corvane::CallContext;
using Corvane::JobJoinSession;

/// The joining kit's DO stream runs on transport A of a recorded pair; B has a DO stream
/// that accepts every connection, standing in for the host.
class JoinDisconnectTest : public ::testing::Test {
 protected:
  JoinDisconnectTest() {
    declarations.Link();
    Corvane::DDLDeclarations::InitAll();
    uint8_t id = 0;
    hostStream.Register(Corvane::ObjDupProtocol::kDOStreamId, id);
    hostStream.SetLocalPortOverride(pair.portB);
    hostStream.SetEventHandler(&pair.managerB);
  }
  ~JoinDisconnectTest() override {
    if (job != nullptr) job->Release();
    call->Release();
    protocols.reset();
    Corvane::DOClass::DeleteAll();
    Corvane::DDLDeclarations::ResetAll();
    Corvane::WellKnownDOHandle::ResetAll();
  }
  /// The join's job, queued, joining the host for the caller's call.
  void StartJoin() {
    ASSERT_TRUE(protocols->GetProtocol().Start(pair.a, 0));
    ASSERT_TRUE(call->StartAndRegister());
    Corvane::StationURL host = prudp_test::PRUDPPair::URLOf(pair.addressB);
    job = new JobJoinSession(protocols->GetStationManager(), {host}, call->GetRegisterKey());
    job->AddRef();  // the scheduler's
    kit.GetScheduler().Queue(job);
  }
  /// Runs the job and the link until the step comes (or the job ends); false when it never does.
  bool RunUntil(const char16_t* step) {
    for (int i = 0; i < kMaxTurns; ++i) {
      if (job->GetState() == Corvane::Job::kCompleted) return step == nullptr;
      if (step != nullptr && job->GetCurrentStep().name == std::u16string_view(step)) return true;
      kit.GetScheduler().Dispatch(0, 0);
      pair.a.RunJob();
      pair.b.RunJob();
      pair.Exchange();
      pair.Advance(kTurnMs);
    }
    return false;
  }

  static constexpr int kMaxTurns = 2000;
  static constexpr uint64_t kTurnMs = 10;

  prudp_test::PRUDPPair pair;
  DispatchedCore kit;
  Corvane::DOCoreDDLDeclarations declarations;
  Corvane::DOCore core;
  std::unique_ptr<Corvane::DOCoreProtocols> protocols =
      std::make_unique<Corvane::DOCoreProtocols>(kit.GetScheduler(), &pair.a);
  Corvane::PRUDPStream hostStream{Corvane::ObjDupProtocol::kDOStreamType, &pair.b};
  CallContext* call = new CallContext;
  JobJoinSession* job = nullptr;  // one reference, the test's
};

TEST_F(JoinDisconnectTest, ADeniedJoinDisconnectsEndsAndFailsTheCallersCallWithTheHostsOutcome) {
  StartJoin();
  ASSERT_TRUE(RunUntil(u"JobJoinSession::WaitForResponse"));
  ASSERT_EQ(protocols->GetDOStream().GetEndPointCount(), 1u);
  constexpr uint32_t kHostsOutcome = 0x80640007u;
  job->OnJoinResponse(JobJoinSession::kDenied, kHostsOutcome, 0);
  ASSERT_TRUE(RunUntil(nullptr));
  EXPECT_EQ(call->GetState(), CallContext::kFailed);
  EXPECT_EQ(call->GetOutcome().GetCode(), kHostsOutcome);
  EXPECT_EQ(pair.handlerB.disconnects, 1u);  // the host saw the connection close
  protocols->GetDOStream().Service();
  EXPECT_EQ(protocols->GetDOStream().GetEndPointCount(), 0u);
}

TEST_F(JoinDisconnectTest, ARedirectedJoinDisconnectsAndConnectsAgainAtTheNewURL) {
  StartJoin();
  ASSERT_TRUE(RunUntil(u"JobJoinSession::WaitForResponse"));
  job->RedirectTo(prudp_test::PRUDPPair::URLOf(pair.addressB).GetURL());
  job->OnJoinResponse(JobJoinSession::kRedirect, 0, 0);
  ASSERT_TRUE(RunUntil(u"JobJoinSession::InitiateConnection"));
  ASSERT_TRUE(RunUntil(u"JobJoinSession::WaitForResponse"));
  EXPECT_EQ(pair.handlerB.disconnects, 1u);
  EXPECT_EQ(call->GetState(), CallContext::kCallInProgress);
  EXPECT_EQ(protocols->GetDOStream().GetEndPointCount(), 1u);
  // Denied there, the second connection closes as the first did.
  job->OnJoinResponse(JobJoinSession::kDenied, JobJoinSession::kJoinDenied, 0);
  ASSERT_TRUE(RunUntil(nullptr));
  EXPECT_EQ(pair.handlerB.disconnects, 2u);
  EXPECT_EQ(call->GetOutcome().GetCode(), JobJoinSession::kJoinDenied);
}

}  // namespace
}  // namespace objects_test
