// Joining a session: what the join's start refuses (an empty list, mixed RVCIDs, a station
// already in a session, a protocol that cannot start), the error and log line each join
// outcome becomes, and the joining job's steps on the host's answers: a redirect starts it
// again at the new URL (at most eight times), a denial keeps the host's outcome, a refused
// participants list fails it, and its end completes the caller's call. On the host: a
// station that is not the master redirects, a master not yet participating denies, the
// request's compatibility decides, the joiner's station is made Joining, approval is asked
// again with the same operation and a denied joiner's station is deleted; the join side
// reads an empty welcome table and refuses parse trees.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/kit/calls/CallContext.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/instances/KitGlobals.h"
#include "net/kit/log/Log.h"
#include "net/kit/session/AuthenticationInfo.h"
#include "net/kit/streams/ByteStream.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/protocol/DOCoreProtocols.h"
#include "net/objects/builtin/SessionOperations.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/session/JobJoinSession.h"
#include "net/objects/session/JobProcessJoinRequest.h"
#include "net/objects/session/SessionJoinSide.h"
#include "net/objects/session/SessionControl.h"
#include "net/transport/urls/StationURL.h"
#include "tests/net/kit/RecordingLogDevice.h"
#include "tests/net/objects/ObjectWorld.h"

namespace objects_test {
namespace {

using Corvane::JobJoinSession;
using Corvane::SessionControl;
using Corvane::StationURL;

// Builds the declarations, core and protocols a join needs, but starts no network. Most tests
// therefore never queue the job: they feed it an answer, call its step methods by hand and check
// which step it chose next. Members are built in declaration order, so the scheduler exists before
// the protocols that take it.
class JoinSessionTest : public ::testing::Test {
 protected:
  JoinSessionTest() {
    declarations.Link();
    Corvane::DDLDeclarations::InitAll();
  }
  ~JoinSessionTest() override {
    // The objects are copied out first because DeleteMain can change the store while it is being
    // walked.
    std::vector<DuplicatedObject*> left;
    for (DuplicatedObject* o : core.GetStore().GetAll()) left.push_back(o);
    for (DuplicatedObject* o : left) o->DeleteMain();
    // The job was built on the protocols' station manager, so it is released before the protocols
    // are destroyed. The classes go after the objects made from them.
    if (job != nullptr) job->Release();
    call->Release();
    protocols.reset();
    Corvane::DOClass::DeleteAll();
    Corvane::DDLDeclarations::ResetAll();
    Corvane::WellKnownDOHandle::ResetAll();
  }
  static Corvane::StationURLList URLs(std::initializer_list<const char16_t*> texts) {
    Corvane::StationURLList urls;
    for (const char16_t* text : texts) urls.emplace_back(text);
    return urls;
  }
  /// A job joining through the URL for a caller's call context.
  JobJoinSession& MakeJob(const char16_t* url) {
    // The call must be registered before its key is read, since the job is given the key and not
    // the context. EXPECT is used because ASSERT cannot return from a function that has a result.
    EXPECT_TRUE(call->StartAndRegister());
    // The fixture keeps a single job pointer and releases it once, so a test may call this only
    // once.
    job = new JobJoinSession(protocols->GetStationManager(), URLs({url}), call->GetRegisterKey());
    return *job;
  }
  // Copying the name into a string makes the expectations compare text.
  static std::u16string StepName(const JobJoinSession& j) { return j.GetCurrentStep().name; }

  DispatchedCore kit;
  Corvane::DOCoreDDLDeclarations declarations;
  Corvane::DOCore core;
  std::unique_ptr<Corvane::DOCoreProtocols> protocols =
      std::make_unique<Corvane::DOCoreProtocols>(kit.GetScheduler());
  Corvane::CallContext* call = new Corvane::CallContext;
  JobJoinSession* job = nullptr;  // one reference, the test's
};

TEST_F(JoinSessionTest, TheStartRefusesAnEmptyListMixedRVCIDsAndAStationAlreadyInASession) {
  // Clearing the last error first proves that the code read afterwards came from this call.
  Corvane::SignalErrorCode(0);
  EXPECT_FALSE(SessionControl::JoinSession(call, {}));
  EXPECT_EQ(Corvane::GetLastErrorCode(), SessionControl::kErrorJoinFailed);

  struct Case {
    Corvane::StationURLList urls;
    bool mixed;
  };
  // RVCIDs 5 and 6 conflict. A 0 beside a 5 does not, nor does a URL without one, so those two
  // lists get past the check and fail later, when the protocol cannot start.
  const Case cases[] = {
      {URLs({u"prudp:/address=127.0.0.1;port=9103;RVCID=5", u"prudp:/address=127.0.0.2;port=9103;RVCID=6"}), true},
      {URLs({u"prudp:/address=127.0.0.1;port=9103;RVCID=5", u"prudp:/address=127.0.0.2;port=9103;RVCID=0"}), false},
      {URLs({u"prudp:/address=127.0.0.1;port=9103"}), false},
  };
  for (const Case& c : cases) {
    Corvane::SignalErrorCode(0);
    // Without the reset the previous case's state would remain, and the idle check for a mixed
    // list would mean nothing.
    call->Reset();
    EXPECT_FALSE(SessionControl::JoinSession(call, c.urls));  // no network: no protocol to start
    if (c.mixed) {
      EXPECT_EQ(Corvane::GetLastErrorCode(), SessionControl::kErrorMixedRVCIDs);
      EXPECT_EQ(call->GetState(), Corvane::CallContext::kIdle);  // refused before the call started
    } else {
      // By now the call had been started, so the failure must also complete it; a caller waiting
      // on it would otherwise never be told.
      EXPECT_EQ(call->GetState(), Corvane::CallContext::kFailed);
      EXPECT_EQ(call->GetOutcome().GetCode(), Corvane::kOutcomeUnknown);
    }
  }

  ASSERT_TRUE(SessionControl::CreateSession(u"harbour", false));
  call->Reset();
  Corvane::SignalErrorCode(0);
  // The same single URL passed the list checks above, so the different error comes from the
  // session that now exists.
  EXPECT_FALSE(SessionControl::JoinSession(call, URLs({u"prudp:/address=127.0.0.1;port=9103"})));
  EXPECT_EQ(Corvane::GetLastErrorCode(), SessionControl::kErrorAlreadyInSession);
  EXPECT_EQ(call->GetOutcome().GetCode(), Corvane::kOutcomeUnknown);
}

TEST_F(JoinSessionTest, EachOutcomeBecomesItsErrorAndLogLineAndTheGamesOwnOnlyALogLine) {
  struct Case {
    uint32_t outcome, error;
    std::u16string line;
  };
  // Two outcomes share one error: a denial and a failed connectivity test both give 0xE0030011 and
  // differ only in the log line. An outcome outside the known ones leaves the last error at the 0
  // set before the call.
  const Case cases[] = {
      {0x8006000B, 0xE0030012, u"[[Error Code == DOCore::JoinFailed (0x8006000b)]]   Join request has failed"},
      {0x8006000C, 0xE0030011, u"[[Error Code == DOCore::JoinDenied (0x8006000c)]]   Join request was denied"},
      {0x8006000D, 0xE0030011,
       u"[[Error Code == DOCore::ConnectivityTestFailed (0x8006000d)]]   Connectivity Test Failed"},
      {0x80640007, 0, u"Join failure: unsupported or user-defined outcome=0x80640007"},
  };
  for (const Case& c : cases) {
    // A new recording for each case is what makes the count of exactly one line valid.
    kit_test::ScopedLogRecording events(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
    Corvane::SignalErrorCode(0);
    SessionControl::ReportJoinFailure(c.outcome);
    EXPECT_EQ(Corvane::GetLastErrorCode(), c.error) << std::hex << c.outcome;
    ASSERT_EQ(events.Lines().size(), 1u);
    EXPECT_NE(events.Lines()[0].find(c.line), std::u16string::npos) << std::hex << c.outcome;
  }
}

TEST_F(JoinSessionTest, TheJobsURLsTakeTheDefaultPortAndTheDOStream) {
  JobJoinSession& j = MakeJob(u"prudp:/address=127.0.0.1;port=0");
  ASSERT_EQ(j.GetURLs().size(), 1u);
  const StationURL& url = j.GetURLs().front();
  EXPECT_EQ(url.GetPortNumber(), Corvane::DefaultPort.Get());
  // The default passed is 0, so reading 1 shows that the job wrote the stream into the URL.
  EXPECT_EQ(url.GetIntParam(StationURL::kKeyStream, 0), 1);
  EXPECT_EQ(url.GetStreamID(), 1);
  // Constructing the job is enough to make it the protocol's current join; it has not been queued
  // or run.
  EXPECT_EQ(protocols->GetProtocol().GetJoinJob(), &j);
  EXPECT_EQ(StepName(j), u"JobJoinSession::InitiateConnection");
}

TEST_F(JoinSessionTest, ARedirectStartsAgainAtTheNewURLUntilEightRedirectsFailTheJoin) {
  JobJoinSession& j = MakeJob(u"prudp:/address=127.0.0.1;port=9103");
  // Runs one turn past the limit. Turns 1 to 8 each go through the disconnection and back to
  // connecting; on turn 9 WaitForResponse chooses JoinFailed.
  for (uint32_t i = 1; i <= JobJoinSession::kMaxRedirects + 1; ++i) {
    // The new URL is given before the answer, so it is in place when the job acts on the redirect.
    j.RedirectTo(u"prudp:/address=127.0.0.9;port=9200");
    j.OnJoinResponse(JobJoinSession::kRedirect, 0, 0);
    j.WaitForResponse();
    if (i > JobJoinSession::kMaxRedirects) {
      EXPECT_EQ(StepName(j), u"JobJoinSession::JoinFailed");
      break;
    }
    ASSERT_EQ(StepName(j), u"JobJoinSession::InitiateDisconnect") << i;
    j.InitiateDisconnect();
    EXPECT_FALSE(protocols->GetConnectionManager().IsJoinAborted());  // a redirect is no abort
    j.CompleteDisconnect();
    ASSERT_EQ(StepName(j), u"JobJoinSession::InitiateConnection") << i;
    // The redirect's address has taken the place of the one the job was made with.
    EXPECT_EQ(j.GetURLs().front().GetPortNumber(), 9200);
  }
  j.JoinFailed();
  EXPECT_EQ(j.GetOutcome().GetCode(), JobJoinSession::kJoinFailed);
  EXPECT_EQ(StepName(j), u"JobJoinSession::CompleteJob");
}

TEST_F(JoinSessionTest, ADenialKeepsTheHostsOutcomeAbortsTheJoinAndFailsTheCallersCall) {
  JobJoinSession& j = MakeJob(u"prudp:/address=127.0.0.1;port=9103");
  // The host's own code must reach the caller unchanged, not replaced by the general kJoinDenied.
  j.OnJoinResponse(JobJoinSession::kDenied, 0x80640007u, 0);
  j.WaitForResponse();
  ASSERT_EQ(StepName(j), u"JobJoinSession::JoinDenied");
  j.JoinDenied();
  EXPECT_EQ(j.GetOutcome().GetCode(), 0x80640007u);
  j.InitiateDisconnect();
  EXPECT_TRUE(protocols->GetConnectionManager().IsJoinAborted());  // late answers are ignored
  j.CompleteDisconnect();
  // The same step led back to InitiateConnection after a redirect. After a denial it ends the job,
  // so the next step depends on the answer received.
  ASSERT_EQ(StepName(j), u"JobJoinSession::CompleteJob");
  j.CompleteJob();
  // Completion also clears the protocol's pointer to the job, which would otherwise outlast it.
  EXPECT_EQ(protocols->GetProtocol().GetJoinJob(), nullptr);
  EXPECT_EQ(call->GetState(), Corvane::CallContext::kFailed);
  EXPECT_EQ(call->GetOutcome().GetCode(), 0x80640007u);
}

TEST_F(JoinSessionTest, AParticipantsListRefusedOrCutShortFailsTheJoinAndAnEmptyOneSkipsTheTest) {
  JobJoinSession& j = MakeJob(u"prudp:/address=127.0.0.1;port=9103");
  Corvane::ByteStream none;
  j.OnParticipantsResponse(none, false);
  EXPECT_EQ(j.GetResponse(), JobJoinSession::kParticipantsRefused);
  j.WaitForResponse();
  EXPECT_EQ(StepName(j), u"JobJoinSession::JoinFailed");

  Corvane::ByteStream cut;
  // The stream announces two participants and then ends, so reading the first one fails. A short
  // list must count as refused, not as a list of fewer stations.
  cut.AppendValue<uint32_t>(2);
  cut.Seek(0);
  j.OnParticipantsResponse(cut, true);
  EXPECT_EQ(j.GetResponse(), JobJoinSession::kParticipantsRefused);

  Corvane::ByteStream empty;
  empty.AppendValue<uint32_t>(0);
  empty.Seek(0);
  // The same job is reused after its refusals: the latest answer replaces the earlier one, and
  // WaitForResponse acts on that alone.
  j.OnParticipantsResponse(empty, true);
  EXPECT_EQ(j.GetResponse(), JobJoinSession::kParticipants);
  j.WaitForResponse();
  ASSERT_EQ(StepName(j), u"JobJoinSession::TestConnection");
  // With zero participants there is nobody to test against, so the step goes straight on to the
  // request.
  j.TestConnection();
  EXPECT_EQ(StepName(j), u"JobJoinSession::SendJoinRequest");
}

TEST_F(JoinSessionTest, AJoinThatCannotConnectFailsAndCompletesTheCallersCall) {
  MakeJob(u"prudp:/address=127.0.0.1;port=9103");
  job->AddRef();  // the scheduler's
  // Here the scheduler runs the real steps. The extra reference lets it drop its own while the
  // test still reads the job's outcome.
  kit.GetScheduler().Queue(job);
  ASSERT_TRUE(kit.RunUntilCompleted(job));
  EXPECT_EQ(job->GetOutcome().GetCode(), JobJoinSession::kJoinFailed);
  EXPECT_EQ(call->GetState(), Corvane::CallContext::kFailed);
  EXPECT_EQ(call->GetOutcome().GetCode(), JobJoinSession::kJoinFailed);
}

}  // namespace
}  // namespace objects_test

namespace objects_test {
namespace {

using Corvane::JobProcessJoinRequest;

/// A join request's compatibility record as it arrives.
Corvane::AuthenticationInfo Request(uint8_t first, uint8_t second, uint32_t version, uint32_t build, uint32_t tagSum,
                                    uint32_t capabilities) {
  // The order of these writes is the record's layout: three single bytes, then four 32-bit values,
  // 19 bytes in all. The widths come from the parameter types, so changing one of those changes
  // the layout.
  Corvane::ByteStream stream;
  stream.AppendValue(first);
  stream.AppendValue(second);
  stream.AppendValue<uint8_t>(20);
  stream.AppendValue(version);
  stream.AppendValue(build);
  stream.AppendValue(tagSum);
  stream.AppendValue(capabilities);
  stream.Seek(0);
  Corvane::AuthenticationInfo request;
  EXPECT_TRUE(request.Read(stream, false));
  return request;
}

// Adds the host's side to the same fixture. Each request job is made without an end point and its
// steps are called directly, so a test can begin at any step without passing the earlier ones.
class HostJoinTest : public JoinSessionTest {
 protected:
  HostJoinTest() { core.GetJoinProcessing().SetState(Corvane::SystemComponent::kReady, true); }
  // Runs before the base destructor, so the job is gone before the objects and protocols it uses.
  ~HostJoinTest() override {
    if (host != nullptr) host->Release();
  }
  JobProcessJoinRequest& MakeHost(const Corvane::AuthenticationInfo& request) {
    // Releases the previous job, so a reference returned by an earlier call must not be used after
    // the next one.
    if (host != nullptr) host->Release();
    host = new JobProcessJoinRequest(protocols->GetStationManager(), nullptr, request, Corvane::JoinData{});
    return *host;
  }
  static std::u16string StepOf(const JobProcessJoinRequest& j) { return j.GetCurrentStep().name; }
  // The joiner's own constants, so a request built from them matches unless a case alters it.
  static constexpr uint32_t kVersion = JobJoinSession::kKitVersion;
  static constexpr uint32_t kBuild = JobJoinSession::kKitBuild;

  Corvane::SessionJoinSide joins{*protocols};
  JobProcessJoinRequest* host = nullptr;
};

TEST_F(HostJoinTest, AStationThatIsNotTheMasterRedirectsAndAMasterNotYetParticipatingDenies) {
  JobProcessJoinRequest& elsewhere = MakeHost(Request(2, 2, kVersion, kBuild, 0, 0));
  // No session has been created yet, so this station cannot be the master.
  elsewhere.CheckStationState();
  EXPECT_EQ(StepOf(elsewhere), u"JobProcessJoinRequest::TransitiveJoinAttempt");

  ASSERT_TRUE(SessionControl::CreateSession(u"harbour", false));
  // The state is written directly because creating the session does not leave the station in the
  // state this case needs.
  Corvane::Station::GetLocalStation()->m_dsStationState.m_ui16State = Corvane::Station::kCreating;
  JobProcessJoinRequest& creating = MakeHost(Request(2, 2, kVersion, kBuild, 0, 0));
  creating.CheckStationState();
  EXPECT_EQ(StepOf(creating), u"JobProcessJoinRequest::JoinDenied");

  Corvane::Station::GetLocalStation()->m_dsStationState.m_ui16State = Corvane::Station::kParticipating;
  JobProcessJoinRequest& ready = MakeHost(Request(2, 2, kVersion, kBuild, 0, 0));
  ready.CheckStationState();
  EXPECT_EQ(StepOf(ready), u"JobProcessJoinRequest::AuthenticateRequest");
}

TEST_F(HostJoinTest, TheRequestsCompatibilityDecidesItsAuthentication) {
  // The host computes the same sum for itself, so sum + 1 stands for a joiner with a different
  // product name.
  const uint32_t sum = Corvane::AuthenticationInfo::ComputeTagSum();
  struct Case {
    Corvane::AuthenticationInfo request;
    bool accepted;
    const char* what;
  };
  // Only the upper 16 bits of the build have to agree: adding 0x10000 is refused, adding 1 is
  // accepted. In the option mask 0x2 skips the product name check, 0x4 asks for parse trees and
  // 0x8 is not permitted.
  const Case cases[] = {
      {Request(2, 2, kVersion, kBuild, sum, 0), true, "the host's own"},
      {Request(0, 2, kVersion, kBuild, sum, 0), false, "first kind byte 0"},
      {Request(2, 3, kVersion, kBuild, sum, 0), false, "second kind byte not 2"},
      {Request(2, 2, kVersion + 1, kBuild, sum, 0), false, "another kit version"},
      {Request(2, 2, kVersion, kBuild + 0x10000, sum, 0), false, "another build, high bits"},
      {Request(2, 2, kVersion, kBuild + 1, sum, 0), true, "another build, low bits only"},
      {Request(2, 2, kVersion, kBuild, sum, 0x8), false, "capability outside the mask"},
      {Request(2, 2, kVersion, kBuild, sum + 1, 0), false, "another product name"},
      {Request(2, 2, kVersion, kBuild, sum + 1, 0x2), true, "another product name, check skipped"},
      {Request(2, 2, kVersion, kBuild, sum, 0x4), false, "parse trees without the extension"},
  };
  for (const Case& c : cases) {
    kit_test::ScopedLogRecording events(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
    JobProcessJoinRequest& j = MakeHost(c.request);
    j.AuthenticateRequest();
    EXPECT_EQ(StepOf(j), c.accepted ? u"JobProcessJoinRequest::CreateStation" : u"JobProcessJoinRequest::JoinDenied")
        << c.what;
    // Tests for an empty recording before reading the first line, since a case may log nothing.
    // The extension message is expected exactly when bit 0x4 is set.
    const bool logged = !events.Lines().empty() &&
                        events.Lines()[0].find(u"DynRunTime extension isn't registered") != std::u16string::npos;
    EXPECT_EQ(logged, (c.request.GetOptionMask() & 0x4) != 0) << c.what;
  }
}

TEST_F(HostJoinTest, TheJoinersStationIsMadeJoiningAskedForApprovalAgainAndDeletedWhenDenied) {
  ASSERT_TRUE(SessionControl::CreateSession(u"harbour", false));
  // The zero tag sum does not matter here, because the authentication step is not called.
  JobProcessJoinRequest& j = MakeHost(Request(2, 2, kVersion, kBuild, 0, 0));
  j.CreateStation();
  ASSERT_EQ(StepOf(j), u"JobProcessJoinRequest::ApproveJoinOperation");
  const DOHandle joiner = j.GetNewStation();
  ASSERT_NE(joiner, DOHandle());
  auto* station = static_cast<Corvane::Station*>(Corvane::DOCore::FindObject(joiner));
  ASSERT_NE(station, nullptr);
  EXPECT_EQ(station->GetState(), Corvane::Station::kJoining);
  // The station is already in the store for the approval to refer to, but stays unpublished until
  // the join is approved.
  EXPECT_FALSE(station->HasFlag(DuplicatedObject::kFlagPublished));

  // The hook captures nothing, so its counter has to be static; it is set to 0 again in case the
  // test is repeated in one process.
  static int asked = 0;
  asked = 0;
  auto previous = Corvane::SessionOperations::SetJoinApprovalHook([](Corvane::JoinSessionOperation& join) {
    if (++asked == 1) return join.AskAgainAfter(300);
    join.Deny(Corvane::Result(0x80640003u));
  });
  j.ApproveJoinOperation();
  // Asking again is not a decision: the job is delayed by the 300 the hook gave and keeps the same
  // step.
  EXPECT_EQ(j.GetState(), Corvane::Job::kDelayed);
  EXPECT_EQ(j.GetDelay(), 300u);
  EXPECT_EQ(StepOf(j), u"JobProcessJoinRequest::ApproveJoinOperation");  // asked again
  Corvane::JoinSessionOperation* first = j.GetJoinOperation();
  j.ApproveJoinOperation();
  // The operation is kept between the two questions and not made anew. It belongs to the job, so
  // its outcome is read before the job is released.
  EXPECT_EQ(j.GetJoinOperation(), first);
  ASSERT_EQ(StepOf(j), u"JobProcessJoinRequest::JoinDenied");
  EXPECT_EQ(first->GetOutcome().GetCode(), 0x80640003u);
  Corvane::SessionOperations::SetJoinApprovalHook(previous);
  j.JoinDenied();
  host->Release();  // the job and its operation let the deleted station go
  // Stops the fixture's destructor from releasing the job a second time.
  host = nullptr;
  EXPECT_EQ(Corvane::DOCore::FindObject(joiner), nullptr);
}

TEST_F(HostJoinTest, TheJoinSideReadsAnEmptyWelcomeTableRefusesParseTreesAndTakesRequestsOnlyThroughAnEndPoint) {
  // Constructing the join side installs it as the one that GetJoinSide returns.
  EXPECT_EQ(&Corvane::GetJoinSide(), &joins);
  Corvane::ByteStream empty;
  empty.AppendValue<uint16_t>(0);  // an empty URL table
  empty.Seek(0);
  EXPECT_TRUE(joins.ReadWelcome(empty, false));
  // The first read moved the position, so the same bytes must be rewound before they are read
  // again.
  empty.Seek(0);
  EXPECT_FALSE(joins.ReadWelcome(empty, true));  // no run-time extension here
  const uint32_t before = kit.GetScheduler().CountJobs();
  // Without an end point there is nowhere to send an answer, so the request is dropped and the job
  // count stays the same.
  joins.QueueJoinRequest(nullptr, Request(2, 2, kVersion, kBuild, 0, 0), Corvane::JoinData{});
  EXPECT_EQ(kit.GetScheduler().CountJobs(), before);
  EXPECT_FALSE(joins.IsJoinAborted());
  // The join side keeps no flag of its own; it reports the connection manager's.
  protocols->GetConnectionManager().SetJoinAborted(true);
  EXPECT_TRUE(joins.IsJoinAborted());
}

TEST_F(HostJoinTest, AHostWhoseEndPointIsGoneOrWhoseJoinProcessingStoppedFailsTheJoin) {
  JobProcessJoinRequest& j = MakeHost(Request(2, 2, kVersion, kBuild, 0, 0));
  // The check for an end point is made in BeforeStep, which is why the other tests can call steps
  // directly on jobs that have none.
  j.BeforeStep();  // no end point
  EXPECT_EQ(StepOf(j), u"JobProcessJoinRequest::JoinFailed");
  // This must come before the job is made, because the job tries to acquire the join processing
  // when it is constructed.
  core.GetJoinProcessing().SetState(Corvane::SystemComponent::kTerminated, true);
  JobProcessJoinRequest& unusable = MakeHost(Request(2, 2, kVersion, kBuild, 0, 0));
  unusable.CheckStationState();
  EXPECT_EQ(StepOf(unusable), u"JobProcessJoinRequest::JoinFailed");  // its use was never acquired
}

}  // namespace
}  // namespace objects_test
