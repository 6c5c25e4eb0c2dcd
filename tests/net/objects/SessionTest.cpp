// The session object: the local role before a session, on its master and on a duplica; a
// name cut to its buffer and the four datasets read back as written; the station URLs it
// gives (none for an unknown station), asked of the session master by a caller; which
// departures it grants and in what order; and the end of the session failing every
// connection to another station.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/core/ProductInfo.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/session/KitSettings.h"
#include "net/kit/session/SessionDescription.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"
#include "net/objects/CoreClasses.h"
#include "net/objects/DDLDeclarations.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/RMCReturn.h"
#include "net/objects/builtin/Session.h"
#include "net/objects/builtin/SessionOperations.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/builtin/StationHooks.h"
#include "net/objects/calls/CallRegister.h"
#include "net/objects/discovery/SessionDiscoveryProtocol.h"
#include "net/objects/discovery/SessionDiscoveryTable.h"
#include "net/objects/protocol/RMCContext.h"
#include "net/objects/protocol/SessionMethodCalls.h"
#include "net/transport/urls/StationURL.h"
#include "net/transport/urls/StationURLList.h"
#include "tests/net/objects/ObjectWorld.h"

namespace objects_test {
namespace {

using Corvane::Session;
using Corvane::Station;

/// No station is connected and none is closed.
class QuietHooks : public Corvane::StationHooks {
 public:
  bool IsConnected(DOHandle) override { return false; }
  void TraceEndPoint(DOHandle, uint32_t) override {}
  void DisconnectStation(Station&) override {}
  void StationDestroyed(Station&) override {}
};

class SessionTest : public ::testing::Test {
 protected:
  SessionTest() {
    // The local station is set first because the rest of the fixture depends on it: HostSession
    // and AddReferee create objects with station 1 as creator. The two well-known entries then get
    // their class ids, so that SessionHandle and AddReferee can take complete handles from them.
    core.SetLocalStation(StationHandle(1));
    Corvane::DOCoreDDLDeclarations::SessionEntry().Register(Session::kClassId);
    Corvane::DOCoreDDLDeclarations::PromotionRefereeEntry().Register(Corvane::PromotionReferee::kClassId);
  }
  // The body of the destructor runs before any member is destroyed, so the objects are deleted
  // while the core, the classes, the hooks and the outbox still exist. The well-known handles are
  // reset last because they are reached through static functions and would otherwise carry over
  // into the next test.
  ~SessionTest() override {
    std::vector<DuplicatedObject*> left;
    // The handles are copied out first because DeleteMain takes objects out of the store, which
    // must not happen while its own list is being walked.
    for (DuplicatedObject* o : core.GetStore().GetAll()) left.push_back(o);
    for (DuplicatedObject* o : left) o->DeleteMain();
    Corvane::WellKnownDOHandle::ResetAll();
  }
  static DOHandle SessionHandle() { return Corvane::DOCoreDDLDeclarations::SessionEntry().GetHandle(); }
  /// The session object, mastered here.
  Session* HostSession() {
    // The object id comes from the well-known handle, so the session created here has the same
    // handle that JoinedSession uses for an arriving duplica. Code that looks the session up by
    // that handle finds either one.
    auto* s = static_cast<Session*>(
        DuplicatedObject::CreateWithID(StationHandle(1), Session::kClassId, SessionHandle().GetObjectId()));
    EXPECT_TRUE(s->Publish(0));
    return s;
  }
  /// The session object, arrived from station 2, its master.
  Session* JoinedSession() { return static_cast<Session*>(Arrive(SessionHandle(), 2)); }
  // The tests add the referee separately because its presence changes the answer to a departure
  // request: without it a departure is granted at once and the station is not listed as leaving.
  void AddReferee() {
    const DOHandle h = Corvane::DOCoreDDLDeclarations::PromotionRefereeEntry().GetHandle();
    DuplicatedObject::CreateWithID(StationHandle(1), h.GetClassId(), h.GetObjectId())->Publish(0);
  }
  /// A duplica of an object mastered by the station.
  DuplicatedObject* Arrive(DOHandle handle, uint32_t master) {
    // Making the duplica does not put it in the store. The operation executed below does that, so
    // a test that needs datasets filled before the session reacts to its arrival has to do these
    // steps itself.
    DuplicatedObject* d = DuplicatedObject::MakeDuplica(handle, Corvane::MasterStationRef(StationHandle(master), 1));
    Corvane::AddToStoreOperation add(d, StationHandle(master), false);
    Corvane::ExecuteOperation(*d, add);
    return d;
  }
  // A station object is mastered by the station it stands for, hence the same id twice:
  // AddStation(3) gives a duplica of station 3's object mastered by station 3. AddStation(1) gives
  // the local station's own.
  Station* AddStation(uint32_t id) { return static_cast<Station*>(Arrive(StationHandle(id), id)); }
  /// Runs the method as received from station 2; the response after its outcome word.
  std::vector<unsigned char> Call(Session& session, uint16_t method, uint32_t argument, uint32_t* outcome) {
    auto* call = new Corvane::CallMethodOperation(&session, method, StationHandle(2), 7);
    call->GetArguments().AppendValue(argument);
    // Writing the argument leaves the stream at its end, so it is rewound for the method to read
    // from the start.
    call->GetArguments().Seek(0);
    // Responses pile up in the outbox over a test, so the count before the call is what shows that
    // this call sent exactly one more. That one is then the last in the list.
    const size_t before = outbox.Sent("RESPONSE").size();
    Corvane::CallMethodOperation::RunReceived(call);
    auto responses = outbox.Sent("RESPONSE");
    EXPECT_EQ(responses.size(), before + 1);
    // The response starts with a 32-bit outcome, lowest byte first, so the bytes 01 00 01 00 would
    // give 0x00010001. What follows those four bytes is the method's own return data, which is
    // empty for a method that returns nothing.
    std::vector<unsigned char> bytes = responses.back().bytes;
    EXPECT_GE(bytes.size(), 4u);
    *outcome = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return std::vector<unsigned char>(bytes.begin() + 4, bytes.end());
  }
  /// Reads a response through the class as the caller's stub does.
  bool ReadReturn(uint16_t method, const std::vector<unsigned char>& bytes, void* slot) {
    Corvane::Buffer buffer;
    Corvane::ByteStream stream(&buffer);
    for (unsigned char b : bytes) stream.AppendValue(b);
    stream.Seek(0);
    Corvane::RMCReturn returns(method);
    // The slot is an untyped pointer, so its type must match what the method returns: a
    // StationURLList for the URL request, a bool for the termination request. It may be null, in
    // which case the answer is read and dropped.
    returns.AddReturnSlot(slot);
    returns.SetResponseStream(&stream);
    return sessions.ReadRMCReturn(returns);
  }

  // Declaration order matters here. The services are in their slots and the three classes are
  // constructed before the core, and since members are destroyed in reverse, the core goes first
  // and can still reach them while it does.
  DispatchedCore kit;
  Corvane::CallRegister calls{kit.GetScheduler()};
  FakeEnvironment env;
  RecordingOutbox outbox;
  zyn::ScopedService<Corvane::DOEnvironment> useEnv{Corvane::DOEnvironmentSlot(), env};
  zyn::ScopedService<Corvane::DOOutbox> useOutbox{Corvane::DOOutboxSlot(), outbox};
  QuietHooks hooks;
  zyn::ScopedService<Corvane::StationHooks> useHooks{Corvane::StationHooksSlot(), hooks};
  Corvane::_DOC_Station stations{Station::kClassId};
  Corvane::_DOC_Session sessions{Session::kClassId};
  Corvane::_DOC_PromotionReferee referees{Corvane::PromotionReferee::kClassId};
  Corvane::DOCore core;
};

// The role follows the session object that exists at the moment: none, then one created here, then
// none again after its deletion, then one that arrived from station 2. Deleting the hosted one
// first matters because both share one handle.
TEST_F(SessionTest, TheLocalRoleIsNoneBeforeASessionMasterOnItsCreatorAndDuplicaWhereItArrived) {
  EXPECT_EQ(Session::GetLocalRole(), Session::kRoleNone);
  EXPECT_EQ(Session::GetInstance(), nullptr);
  Session* hosted = HostSession();
  EXPECT_EQ(Session::GetInstance(), hosted);
  EXPECT_EQ(Session::GetLocalRole(), Session::kRoleMaster);
  hosted->DeleteMain();
  EXPECT_EQ(Session::GetLocalRole(), Session::kRoleNone);
  JoinedSession();
  EXPECT_EQ(Session::GetLocalRole(), Session::kRoleDuplica);
}

TEST_F(SessionTest, ANameIsCutTo127CharactersAndTheDataSetsReadBackAsWritten) {
  Session* s = HostSession();
  // 200 characters go in and 127 are kept. The cut name is also what the dataset round trip below
  // compares, so a longer name would not go unnoticed there.
  s->SetSessionName(Corvane::String(std::u16string(200, u'n').c_str()));
  EXPECT_EQ(s->m_dsSessionInfo.m_szSessionName.Length(), 127u);
  s->m_dsSessionInfo.m_uiSessionID = 0xCAFEF00D;
  s->m_dsSessionInfo.m_dohRootMulticastGroup = DOHandle(0x1234);
  s->m_dsSessionDiscoveryDescription.m_szAttributes = "mode=duel|map=harbour|";
  s->m_dsSessionDiscoveryDescription.m_szSessionDiscoveryType = "LAN";
  s->SetSessionState(Session::kTerminating);
  s->SetUserDefinedState(77);
  EXPECT_EQ(Session::GetSessionState(), Session::kTerminating);

  Corvane::Buffer buffer;
  Corvane::ByteStream stream(&buffer);
  // The copy is a bare Session that is neither published nor in the store, so whatever it holds
  // afterwards can only have come from the stream.
  sessions.WriteAllDataSets(*s, StationHandle(2), stream);
  stream.Seek(0);
  Session copy;
  sessions.ReadAllDataSets(copy, stream);
  EXPECT_EQ(copy.m_dsSessionInfo.m_szSessionName, s->m_dsSessionInfo.m_szSessionName);
  EXPECT_EQ(copy.m_dsSessionInfo.m_uiSessionID, 0xCAFEF00Du);
  EXPECT_EQ(copy.m_dsSessionInfo.m_dohRootMulticastGroup, DOHandle(0x1234));
  EXPECT_EQ(copy.m_dsSessionDiscoveryDescription.m_szAttributes, Corvane::String("mode=duel|map=harbour|"));
  EXPECT_EQ(copy.m_dsSessionDiscoveryDescription.m_szSessionDiscoveryType, Corvane::String("LAN"));
  EXPECT_EQ(copy.m_dsSessionState.m_bySessionState, Session::kTerminating);
  EXPECT_EQ(copy.m_dsUserDefinedState.m_uiUserDefinedState, 77u);
  // Equal positions show that the reader took exactly what the writer put out. A field written but
  // not read, or read with another width, would leave a difference even if the values above
  // happened to match.
  EXPECT_EQ(stream.GetPosition(), buffer.GetLength());
}

TEST_F(SessionTest, RetrieveURLsGivesAStationsURLsAndAnEmptyListForAnUnknownStation) {
  Session* s = HostSession();
  Station* two = AddStation(2);
  two->SetURL(0, "prudp:/address=127.0.0.1;port=9103");
  // Slot 1 is left unset on purpose: the answer must skip it and list two URLs, slot 0 first and
  // slot 2 second.
  two->SetURL(2, "prudp:/address=127.0.0.2;port=9104");
  uint32_t outcome = 0;
  auto known = Call(*s, sessions.GetRetrieveURLsID(), StationHandle(2).GetValue(), &outcome);
  EXPECT_EQ(outcome, Corvane::kOutcomeCallSuccess);
  Corvane::StationURLList urls;
  ASSERT_TRUE(ReadReturn(sessions.GetRetrieveURLsID(), known, &urls));
  ASSERT_EQ(urls.size(), 2u);
  EXPECT_EQ(urls.front().GetURL(), two->GetURL(0));
  EXPECT_EQ(urls.back().GetURL(), two->GetURL(2));

  auto unknown = Call(*s, sessions.GetRetrieveURLsID(), StationHandle(9).GetValue(), &outcome);
  EXPECT_EQ(outcome, Corvane::kOutcomeCallSuccess);
  // An unknown station is not an error. The call succeeds and its return data is just a 32-bit
  // count of zero.
  EXPECT_EQ(unknown, (std::vector<unsigned char>{0, 0, 0, 0}));
  ASSERT_TRUE(ReadReturn(sessions.GetRetrieveURLsID(), unknown, &urls));
  EXPECT_TRUE(urls.empty());

  // An answer cut short leaves the caller's list as it was; no list reads into none.
  urls.emplace_back(Corvane::String("prudp:/address=127.0.0.3;port=1"));
  // Three bytes are taken from the end, so the count still says two and the first URL is intact,
  // but the second is incomplete. The read must fail as a whole and keep the one URL already in
  // the list instead of leaving it half filled.
  known.resize(known.size() - 3);
  EXPECT_FALSE(ReadReturn(sessions.GetRetrieveURLsID(), known, &urls));
  EXPECT_EQ(urls.size(), 1u);
  EXPECT_TRUE(ReadReturn(sessions.GetRetrieveURLsID(), unknown, nullptr));
}

// Three situations in turn: with no session the request is refused before it starts; on the master
// it is answered from the local store; on a duplica it becomes a message to the session master.
TEST_F(SessionTest, ACallerAsksTheSessionMasterForURLsOrReadsThemHereOnTheMaster) {
  using Request = Corvane::SessionMethodCalls::URLRequest;
  Corvane::StationURLList urls;
  {
    Corvane::RMCContext call(DOHandle(), false);
    EXPECT_EQ(Corvane::SessionMethodCalls::RetrieveURLs(call, StationHandle(2), &urls), Request::kNoSession);
  }
  Session* hosted = HostSession();
  AddStation(2)->SetURL(1, "prudp:/address=127.0.0.1;port=9103");
  {
    Corvane::RMCContext call(DOHandle(), false);
    EXPECT_EQ(Corvane::SessionMethodCalls::RetrieveURLs(call, StationHandle(2), &urls), Request::kStarted);
    // On the master the call has already succeeded when RetrieveURLs returns, and nothing was
    // sent. A caller must therefore be ready for a finished context straight after a started
    // request.
    EXPECT_EQ(call.GetState(), Corvane::CallContext::kSucceeded);
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls.front().GetURL(), Corvane::String("prudp:/address=127.0.0.1;port=9103"));
    EXPECT_TRUE(outbox.Sent("MESSAGE").empty());
  }
  hosted->DeleteMain();
  JoinedSession();
  urls.clear();
  Corvane::RMCContext call(DOHandle(), false);
  // Station 9 is the station asked about and is unknown here, yet the request still starts: only
  // the session master, station 2, decides what is known.
  ASSERT_EQ(Corvane::SessionMethodCalls::RetrieveURLs(call, StationHandle(9), &urls), Request::kStarted);
  auto sent = outbox.Sent("MESSAGE");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].station, StationHandle(2));  // the session master
  EXPECT_EQ(call.GetState(), Corvane::CallContext::kCallInProgress);
  // The answer is built by hand in the order the caller reads it: outcome word, number of URLs,
  // then each URL as a string. Rewinding it lets ProcessResponse read from the outcome.
  Corvane::ByteStream answer;
  answer.AppendValue(Corvane::kOutcomeCallSuccess);
  answer.AppendValue<uint32_t>(1);
  answer.AppendString(u"prudp:/address=127.0.0.4;port=7");
  answer.Seek(0);
  call.ProcessResponse(answer);
  EXPECT_EQ(call.GetState(), Corvane::CallContext::kSucceeded);
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls.front().GetURL(), Corvane::String("prudp:/address=127.0.0.4;port=7"));
}

TEST_F(SessionTest, DeparturesAreGrantedToOtherStationsAtOnceAndToTheMasterOnlyOnceTheyAreGone) {
  Session* s = HostSession();
  uint32_t outcome = 0;
  const uint16_t sync = sessions.GetSynchronizeTerminationID();
  // Without a referee nothing is left to hand over: granted and not listed.
  EXPECT_EQ(Call(*s, sync, StationHandle(2).GetValue(), &outcome), (std::vector<unsigned char>{1}));
  EXPECT_TRUE(s->GetLeavingStations().empty());

  AddReferee();
  Station* a = AddStation(2);
  AddStation(3);
  EXPECT_TRUE(s->ExecuteSynchronizeTermination(StationHandle(2)));
  EXPECT_TRUE(s->ExecuteSynchronizeTermination(StationHandle(3)));
  EXPECT_EQ(s->GetLeavingStations(), (std::vector<DOHandle>{StationHandle(2), StationHandle(3)}));
  // The master asks for its own departure and is refused as long as a station it has granted is
  // still in the store. With stations 2 and 3 granted, deleting only 2 is not enough; the grant
  // comes after 3 is gone as well.
  EXPECT_FALSE(s->ExecuteSynchronizeTermination(StationHandle(1)));  // A is still there
  a->DeleteMain();
  Station* b = static_cast<Station*>(core.GetStore().Find(StationHandle(3)));
  EXPECT_FALSE(s->ExecuteSynchronizeTermination(StationHandle(1)));  // B is still there
  b->DeleteMain();
  EXPECT_TRUE(s->ExecuteSynchronizeTermination(StationHandle(1)));
  EXPECT_EQ(s->GetTerminatingStation(), StationHandle(1));

  // A departing master is waited for, then forgotten.
  Station* c = AddStation(4);
  s->SetDepartingMaster(StationHandle(4));
  // Station 5 has no object here and would otherwise be granted at once. It is held back only
  // because station 4, the departing master, is still in the store.
  EXPECT_FALSE(s->ExecuteSynchronizeTermination(StationHandle(5)));
  c->DeleteMain();
  EXPECT_TRUE(s->ExecuteSynchronizeTermination(StationHandle(5)));

  bool granted = false;
  ASSERT_TRUE(ReadReturn(sync, {1}, &granted));
  EXPECT_TRUE(granted);
  // An empty response has no byte for the answer, so the read reports failure instead of passing
  // off a default as a refusal.
  EXPECT_FALSE(ReadReturn(sync, {}, &granted));
}

TEST_F(SessionTest, ADuplicaOfTheSessionGrantsNoDeparture) {
  AddReferee();
  Session* s = JoinedSession();
  // The referee is present, so the refusal comes from the session being a duplica and not from a
  // missing referee. The station is not noted as leaving either.
  EXPECT_FALSE(s->ExecuteSynchronizeTermination(StationHandle(3)));
  EXPECT_TRUE(s->GetLeavingStations().empty());
}

TEST_F(SessionTest, LeavingTheSessionFailsEveryOtherStationsConnectionInModeZeroAndOnlyOnTheMasterInModeOne) {
  struct Case {
    uint32_t mode;
    bool master;
    size_t faults;
  };
  // Three other stations take part in each case, so a case yields either three faults or none.
  // Mode 0 fails them on master and duplica alike, mode 1 only on the master, and mode 2 does not
  // even there.
  const Case cases[] = {{0, true, 3}, {0, false, 3}, {1, true, 3}, {1, false, 0}, {2, true, 0}};
  const uint32_t modeBefore = Corvane::GetConnectionMode();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.master ? " master" : " duplica"));
    Corvane::SetConnectionMode(c.mode);
    // The environment collects faults over the whole test, so they are cleared to keep one case's
    // count out of the next.
    env.endPointFaults.clear();
    Session* s = c.master ? HostSession() : JoinedSession();
    for (uint32_t id = 2; id <= 4; ++id) AddStation(id)->SetState(Station::kParticipating);
    if (c.master) {
      // On the master the leave arrives as a call from station 2, which also checks that it
      // answers success with no return data. The duplica runs the method directly. Both must end
      // with the session left and terminating.
      uint32_t outcome = 0;
      EXPECT_TRUE(Call(*s, sessions.GetLeaveSessionID(), 0, &outcome).empty());
      EXPECT_EQ(outcome, Corvane::kOutcomeCallSuccess);
    } else {
      s->ExecuteLeaveSession();
    }
    EXPECT_TRUE(s->HasLeft());
    EXPECT_EQ(Session::GetSessionState(), Session::kTerminating);
    ASSERT_EQ(env.endPointFaults.size(), c.faults);
    for (const auto& [station, reason] : env.endPointFaults) EXPECT_EQ(reason, 5u);
    // Each case creates the session and stations 2 to 4 under the same handles, so everything from
    // this case has to be gone before the next one starts.
    std::vector<DuplicatedObject*> left;
    for (DuplicatedObject* o : core.GetStore().GetAll()) left.push_back(o);
    for (DuplicatedObject* o : left) o->DeleteMain();
  }
  Corvane::SetConnectionMode(modeBefore);
}

TEST_F(SessionTest, AJoinIsApprovedUnlessTheHookDecidesAndAskedAgainWithTheSameOperation) {
  using Corvane::JoinSessionOperation;
  using Corvane::SessionOperations;
  Station* joiner = AddStation(5);
  JoinSessionOperation join(joiner);
  EXPECT_EQ(join.GetID(), 15);
  // A join starts out with the denied outcome, so one that nobody has decided does not read as
  // accepted.
  EXPECT_EQ(join.GetOutcome().GetCode(), JoinSessionOperation::kJoinDenied);
  SessionOperations::AskApproval(join);  // no hook: approved
  EXPECT_EQ(join.GetDecision(), JoinSessionOperation::kApproved);

  // The hook lambda captures nothing, so it can only record through static variables. They outlive
  // the test body, which is why the counter is set back explicitly before use.
  static int asked = 0;
  static const JoinSessionOperation* seen = nullptr;
  asked = 0;
  auto previous = SessionOperations::SetJoinApprovalHook([](JoinSessionOperation& j) {
    seen = &j;
    // The first question is put off by 250 and the second is denied with a code of the hook's own.
    // That code must replace the default outcome, and both questions must come with the very same
    // operation object.
    if (++asked == 1) return j.AskAgainAfter(250);
    j.Deny(Corvane::Result(0x80640007u));
  });
  EXPECT_EQ(previous, nullptr);
  SessionOperations::AskApproval(join);
  EXPECT_EQ(join.GetDecision(), JoinSessionOperation::kAskAgain);
  EXPECT_EQ(join.GetRetryDelay(), 250u);
  SessionOperations::AskApproval(join);
  EXPECT_EQ(seen, &join);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(join.GetDecision(), JoinSessionOperation::kDenied);
  EXPECT_EQ(join.GetOutcome().GetCode(), 0x80640007u);
  // Setting a hook returns the one it replaces. Putting the earlier one back therefore returns the
  // lambda, which is not null, and leaves no hook behind for later tests.
  EXPECT_NE(SessionOperations::SetJoinApprovalHook(previous), nullptr);

  static std::vector<std::string> heard;
  heard.clear();
  auto begin = SessionOperations::SetOperationBeginHook(
      [](Corvane::SessionOperation& op) { heard.push_back(std::string("begin ") + op.GetName()); });
  auto end = SessionOperations::SetOperationEndHook(
      [](Corvane::SessionOperation& op) { heard.push_back(std::string("end ") + op.GetName()); });
  Corvane::LeaveSessionOperation leave(joiner);
  EXPECT_EQ(leave.GetID(), 16);
  SessionOperations::ReportOperationBegin(join);
  SessionOperations::ReportOperationEnd(leave);
  EXPECT_EQ(heard, (std::vector<std::string>{"begin JoinSession", "end LeaveSession"}));
  SessionOperations::SetOperationBeginHook(begin);
  SessionOperations::SetOperationEndHook(end);
}

}  // namespace
}  // namespace objects_test

namespace objects_test {
namespace {

/// A discovery protocol that counts what the session asks of it.
class CountingProtocol : public Corvane::SessionDiscoveryProtocol {
 public:
  const char16_t* GetName() const override { return u"LAN"; }
  void StartDiscovery() override {}
  void Activate(const Corvane::SessionDescription&) override { ++activations; }
  int activations = 0;
};

// Adds a discovery protocol as the current one, so that the effect of publishing, joining and
// promotion on the discovery table can be seen. The product tag is global, so it is saved and put
// back.
class SessionDiscoveryHooksTest : public SessionTest {
 protected:
  SessionDiscoveryHooksTest() : savedTag_(Corvane::GetProductTag()) {
    Corvane::SetProductTag(u"VN9");
    Table().AddProtocol(&protocol, true);
  }
  ~SessionDiscoveryHooksTest() override { Corvane::SetProductTag(savedTag_); }
  Corvane::SessionDiscoveryTable& Table() { return core.GetSessionDiscoveryTable(); }
  static std::u16string Text(const Corvane::String& s) { return s.IsNull() ? u"" : s.GetText(); }

  CountingProtocol protocol;
  const char16_t* savedTag_;
};

TEST_F(SessionDiscoveryHooksTest, ThePublishedSessionCarriesTheDescriptionAndTellsDiscoveryItIsMastered) {
  Table().GetDescription().SetOrigin(u"LAN");
  Table().GetDescription().SetDetail(u"lobby");
  Table().GetDescription().SetAttribute(u"MapID", u"3");
  Station* local = AddStation(1);
  local->SetURL(0, u"prudp:/address=127.0.0.1;port=5000");
  // The station's URL says port 5000 while the environment reports 6100. The two differ so that
  // the check on the host URL below shows which one ends up in the description.
  env.publicPort = 6100;
  Session* session = HostSession();
  EXPECT_TRUE(Table().HasSession());
  EXPECT_TRUE(Table().IsSessionMaster());
  // Publishing copied the table's description into the session: attributes as name=value pairs
  // each closed by a bar, the origin as the discovery type and the detail as the context. The
  // description therefore has to be filled before the session is published.
  EXPECT_EQ(Text(session->m_dsSessionDiscoveryDescription.m_szAttributes), u"MapID=3|");
  EXPECT_EQ(Text(session->m_dsSessionDiscoveryDescription.m_szSessionDiscoveryType), u"LAN");
  EXPECT_EQ(Text(session->m_dsSessionDiscoveryDescription.m_szSessionDiscoveryContext), u"lobby");

  // The description names the product, the kit and this station on the protocol's port.
  session->m_dsSessionInfo.m_uiSessionID = 4711;
  session->SetSessionName(u"harbour");
  session->RefreshDiscoveryDescription(true);
  const Corvane::SessionDescription& d = Table().GetDescription();
  EXPECT_EQ(Text(d.GetProductName()), u"VN9");
  EXPECT_EQ(d.GetSecondNumber(), Corvane::NetKitProductInfo::kVersion);
  EXPECT_EQ(d.GetThirdNumber(), Corvane::NetKitProductInfo::kBuild);
  EXPECT_EQ(Text(d.GetSessionName()), u"harbour");
  EXPECT_EQ(d.GetFourthNumber(), 4711u);
  const Corvane::StationURL host(d.GetHostURL());
  EXPECT_EQ(host.GetAddress(), Corvane::String(u"127.0.0.1"));
  EXPECT_EQ(host.GetPortNumber(), 6100);

  // A change of the game's attributes goes out in dataset 1, with the session id.
  outbox.sent.clear();
  Table().GetDescription().SetAttribute(u"Mode", u"2");
  // Data flows the other way round from the refresh above: there the session id was copied into
  // the description, here the description's fourth number becomes the session id once
  // DescriptionChanged is called.
  Table().GetDescription().SetFourthNumber(99);
  Table().DescriptionChanged();
  EXPECT_EQ(Text(session->m_dsSessionDiscoveryDescription.m_szAttributes), u"MapID=3|Mode=2|");
  EXPECT_EQ(session->m_dsSessionInfo.m_uiSessionID, 99u);
}

TEST_F(SessionDiscoveryHooksTest, ADuplicaFillsTheDescriptionFromTheSessionAndBecomesMasterByPromotion) {
  AddStation(1);
  Station* host = AddStation(2);
  // Arrive is not used because it stores the object at once. The datasets must be filled before
  // the store operation runs, since that is when the session copies them into the discovery
  // description.
  DuplicatedObject* d = DuplicatedObject::MakeDuplica(SessionHandle(), Corvane::MasterStationRef(StationHandle(2), 1));
  auto* session = static_cast<Session*>(d);
  session->m_dsSessionDiscoveryDescription.m_szAttributes = u"MapID=5|";
  session->m_dsSessionDiscoveryDescription.m_szSessionDiscoveryType = u"LAN";
  Corvane::AddToStoreOperation add(d, StationHandle(2), false);
  ASSERT_TRUE(Corvane::ExecuteOperation(*d, add));
  EXPECT_TRUE(Table().HasSession());
  EXPECT_FALSE(Table().IsSessionMaster());
  char16_t map[8] = {};
  EXPECT_TRUE(Table().GetDescription().GetAttribute(u"MapID", map, 8));
  EXPECT_EQ(std::u16string(map), u"5");
  EXPECT_EQ(Text(Table().GetDescription().GetOrigin()), u"LAN");

  // The host leaves and this station takes the session over: discovery announces it from
  // here, and the leaving host is waited for before this station's own departure.
  host->SetLeaving();
  // Mastership moves from station 2 to station 1, and the new master reference carries 2 where the
  // arriving duplica had 1.
  Corvane::ChangeMasterStationOperation promote(session, StationHandle(2), StationHandle(2),
                                                Corvane::MasterStationRef(StationHandle(1), 2), {},
                                                Corvane::ChangeMasterStationOperation::kReasonFaultRecovery);
  ASSERT_TRUE(Corvane::ExecuteOperation(*session, promote));
  ASSERT_TRUE(session->IsADuplicationMaster());
  EXPECT_TRUE(Table().IsSessionMaster());
  EXPECT_EQ(protocol.activations, 1);
  EXPECT_NE(session->GetBecameMasterAt(), Corvane::Time{0});
  AddReferee();
  // Station 3 is unknown here and would be granted. The refusal shows that the promotion itself
  // recorded station 2 as the departing master, since this test never calls SetDepartingMaster and
  // station 2's object is still in the store.
  EXPECT_FALSE(session->ExecuteSynchronizeTermination(StationHandle(3)));  // the departing host is still here
}

}  // namespace
}  // namespace objects_test
