// Hosting a session: the host's station takes id 1 and participates, the session and
// referee objects are made and published, every class gets its ID generator and the
// session-start hooks run once; a creation that cannot start its protocol, or whose hooks
// leave a well-known object unpublished, leaves no session behind. Only the session master
// ends a session.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/kit/errors/LastError.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOCore.h"
#include "net/objects/IDGenerator.h"
#include "net/objects/builtin/Session.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/builtin/WellKnownObjects.h"
#include "net/objects/protocol/DOCoreProtocols.h"
#include "net/objects/session/SessionControl.h"
#include "tests/net/objects/ObjectWorld.h"

namespace objects_test {
namespace {

using Corvane::Session;
using Corvane::SessionControl;
using Corvane::Station;

int gHookRuns = 0;
void CountRun() { ++gHookRuns; }
/// A hook that takes the referee away again.
void DropReferee() {
  if (DuplicatedObject* referee =
          Corvane::DOCore::FindObject(Corvane::DOCoreDDLDeclarations::PromotionRefereeEntry().GetHandle())) {
    referee->DeleteMain();
  }
}

class SessionControlTest : public ::testing::Test {
 protected:
  SessionControlTest() {
    declarations.Link();
    Corvane::DDLDeclarations::InitAll();
    gHookRuns = 0;
  }
  ~SessionControlTest() override {
    SessionControl::RemoveSessionStartHook(CountRun);
    SessionControl::RemoveSessionStartHook(DropReferee);
    std::vector<DuplicatedObject*> left;
    for (DuplicatedObject* o : core.GetStore().GetAll()) left.push_back(o);
    for (DuplicatedObject* o : left) o->DeleteMain();
    protocols.reset();
    Corvane::DOClass::DeleteAll();
    Corvane::DDLDeclarations::ResetAll();
    Corvane::WellKnownDOHandle::ResetAll();
  }
  void StartProtocols() { protocols = std::make_unique<Corvane::DOCoreProtocols>(kit.GetScheduler()); }

  DispatchedCore kit;
  Corvane::DOCoreDDLDeclarations declarations;
  Corvane::DOCore core;
  std::unique_ptr<Corvane::DOCoreProtocols> protocols;
};

TEST_F(SessionControlTest, TheHostsStationTakesIdOneAndEveryWellKnownObjectAndGeneratorIsMade) {
  StartProtocols();
  SessionControl::AddSessionStartHook(CountRun);
  SessionControl::AddSessionStartHook(CountRun);
  SessionControl::RemoveSessionStartHook(CountRun);  // every occurrence
  SessionControl::AddSessionStartHook(CountRun);
  ASSERT_TRUE(SessionControl::CreateSession(Corvane::String(std::u16string(130, u's').c_str()), false));
  EXPECT_EQ(gHookRuns, 1);

  EXPECT_EQ(Corvane::DOCore::GetLocalStation(), StationHandle(1));
  EXPECT_EQ(Session::GetLocalRole(), Session::kRoleMaster);
  Session* session = Session::GetInstance();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->m_dsSessionInfo.m_szSessionName.Length(), 127u);
  EXPECT_TRUE(Corvane::WellKnownObjects::AllPublished());
  Station* local = Station::GetLocalStation();
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->GetState(), Station::kParticipating);
  EXPECT_TRUE(local->m_dsConnectionInfo.m_bURLInitialized);
  EXPECT_TRUE(local->IsADuplicationMaster());
  for (uint32_t classId = Corvane::DOClass::kFirstClassId; classId <= Corvane::DOClass::GetHighestClassID(); ++classId) {
    if (Corvane::DOClass::FromClassID(classId) == nullptr) continue;
    Corvane::IDGenerator* generator = Corvane::IDGenerator::Find(classId);
    ASSERT_NE(generator, nullptr) << classId;
    EXPECT_TRUE(generator->IsADuplicationMaster());
  }
  EXPECT_TRUE(core.GetCoreState().IsReady());
}

TEST_F(SessionControlTest, ACreationWithoutItsProtocolOrWithAWellKnownObjectMissingLeavesNoSession) {
  EXPECT_FALSE(SessionControl::CreateSession(u"harbour", false));  // no protocol to start
  EXPECT_EQ(Session::GetInstance(), nullptr);

  StartProtocols();
  // No network, so no transport: the protocol cannot start and nothing is made.
  EXPECT_FALSE(SessionControl::CreateSession(u"harbour", true));
  EXPECT_EQ(Session::GetInstance(), nullptr);
  EXPECT_FALSE(protocols->GetProtocol().IsStarted());

  SessionControl::AddSessionStartHook(DropReferee);
  Corvane::SignalErrorCode(0);
  EXPECT_FALSE(SessionControl::CreateSession(u"harbour", false));
  EXPECT_EQ(Corvane::GetLastErrorCode(), SessionControl::kErrorWellKnownMissing);
  ASSERT_NE(Session::GetInstance(), nullptr);
  EXPECT_EQ(Session::GetSessionState(), Session::kTerminating);
  EXPECT_EQ(Station::GetLocalStation(), nullptr);  // never made
}

TEST_F(SessionControlTest, OnlyTheSessionMasterEndsTheSessionAndItEndsItForItselfToo) {
  StartProtocols();
  EXPECT_FALSE(SessionControl::TerminateSession());  // no session
  ASSERT_TRUE(SessionControl::CreateSession(u"harbour", false));
  Session* session = Session::GetInstance();
  EXPECT_FALSE(session->HasLeft());
  EXPECT_TRUE(SessionControl::TerminateSession());
  EXPECT_TRUE(session->HasLeft());
  EXPECT_EQ(Session::GetSessionState(), Session::kTerminating);
}

}  // namespace
}  // namespace objects_test
