// The receiving side of the object-duplication protocol: frames checked and queued, each
// message type dispatched in its job (updates only on duplicas, deletions, actions, calls
// answered or not, fetches, bundles ahead of queued work, participants, joins, end of
// stream), what a closing or closed core still processes, messages that wait for a
// station still connecting, a migration ended by its CALL_OUTCOME, and the trace texts.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "net/kit/calls/CallContext.h"
#include "net/kit/components/SystemComponent.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/Log.h"
#include "net/kit/session/AuthenticationInfo.h"
#include "net/kit/streams/Buffer.h"
#include "net/objects/MigrationContext.h"
#include "net/objects/calls/CallRegister.h"
#include "net/objects/calls/DOCallContext.h"
#include "net/objects/protocol/JoinSide.h"
#include "net/objects/protocol/ObjDupMessages.h"
#include "net/objects/protocol/ObjDupProtocol.h"
#include "net/objects/protocol/RMCContext.h"
#include "net/transport/udp/RootTransport.h"
#include "tests/net/kit/RecordingLogDevice.h"
#include "tests/net/objects/ObjectWorld.h"
#include "tests/support/DatasetObject.h"

namespace objects_test {
namespace {

using Corvane::ByteStream;
using Corvane::SystemComponent;
using objects_support::DatasetObject;
using Connection = Corvane::DOEnvironment::Connection;

constexpr uint32_t kReceivingClass = 23;
constexpr uint16_t kCalledMethod = 9;

// Stands in for the joining logic: it keeps the tag sum and first word of each request, and lets a
// test switch the aborted answer on.
class RecordingJoinSide : public Corvane::JoinSide {
 public:
  void QueueJoinRequest(Corvane::EndPoint*, const Corvane::AuthenticationInfo& authentication,
                        const Corvane::JoinData& data) override {
    tagSums.push_back(authentication.GetTagSum());
    words.push_back(data.firstWord);
  }
  bool IsJoinAborted() override { return aborted; }
  // Reads the station list for real, so a welcome whose list is malformed is reported as failed.
  bool ReadWelcome(ByteStream& in, bool) override {
    std::vector<Corvane::StationEntry> stations;
    return Corvane::ReadStationList(in, stations);
  }
  bool aborted = false;
  std::vector<uint32_t> tagSums;
  std::vector<uint32_t> words;
};

// Keeps what the protocol reports about a join, in order of arrival. A redirect shows up twice:
// once among the responses and once with its URL.
class RecordingJoinJob : public Corvane::JoinJob {
 public:
  void OnJoinResponse(uint8_t response, uint32_t first, uint32_t second) override {
    responses.push_back({response, first, second});
  }
  void RedirectTo(const Corvane::String& url) override { redirects.emplace_back(url.GetText()); }
  void OnParticipantsResponse(ByteStream&, bool participating) override { participants.push_back(participating); }
  struct Response {
    uint8_t response;
    uint32_t first, second;
  };
  std::vector<Response> responses;
  std::vector<std::u16string> redirects;
  std::vector<bool> participants;
};

/// A transport that only listens: the ports it refuses are the test's, an automatic
/// port is the next free one from 6000.
class ListeningTransport final : public Corvane::RootTransport {
 public:
  // Port 0 asks for an automatic port. When those are refused the port stays 0 and the call fails.
  // The bound port is written on success only, so a caller must not read it after false.
  bool Listen(uint16_t port, uint16_t* bound, bool, uint32_t) override {
    if (port == 0) port = refuseAutomatic ? 0 : nextAutomatic++;
    if (port == 0 || refused.count(port) != 0) return false;
    listening.insert(port);
    if (bound != nullptr) *bound = port;
    return true;
  }
  bool StopListeningAll() override {
    listening.clear();
    return true;
  }
  // Returns false for a port that was not being listened on.
  bool StopListening(uint16_t port) override { return listening.erase(port) != 0; }
  uint32_t GetNbListeningPorts() override { return static_cast<uint32_t>(listening.size()); }
  bool Send(uint16_t, uint32_t, uint8_t, uint8_t, Corvane::PacketOut*, bool) override { return false; }
  bool ReceiveDatagram(uint16_t, Corvane::Buffer&, const Corvane::InetAddress&) override { return false; }
  int GetSocketHandle(uint16_t) override { return 0; }
  uint32_t GetPacketQuantity() override { return 0; }
  uint64_t GetPacketMemory() override { return 0; }
  void RequestStop() override {}

  std::set<uint16_t> refused;
  std::set<uint16_t> listening;
  bool refuseAutomatic = false;
  uint16_t nextAutomatic = 6000;
};

class ObjDupProtocolTest : public ::testing::Test {
 protected:
  // Station 1 is the local one, as the source station in the traced fetch shows; 2 and 3 play the
  // remote sides.
  ObjDupProtocolTest() {
    world.AddStation(1);
    world.AddStation(2);
    world.AddStation(3);
  }
  /// Frames the message and hands it over as received from the station.
  void Receive(ByteStream& message, DOHandle from) {
    Corvane::Buffer* frame = Corvane::FrameMessage(message);
    protocol.OnReceive(from, frame);
    // This reference ends before the queued job runs, so the caller must not touch the frame again
    // after handing it over.
    frame->Release();
  }
  // Receiving a frame only queues work, so its effects can be checked only after the scheduler has
  // run dry.
  void ReceiveAndRun(ByteStream& message, DOHandle from) {
    Receive(message, from);
    ASSERT_TRUE(kit.RunUntilIdle());
  }
  // Adds a copy whose master is the given station, as if that station had sent it. The store keeps
  // the object; the returned pointer is just for looking at it.
  DatasetObject* AddDuplica(uint32_t id, DOHandle master) {
    auto* copy = static_cast<DatasetObject*>(
        DuplicatedObject::MakeDuplica(DOHandle::Make(kReceivingClass, id), Corvane::MasterStationRef(master, 2)));
    Corvane::AddToStoreOperation arrive(copy, master, false);
    Corvane::ExecuteOperation(*copy, arrive);
    return copy;
  }
  // Writes the dataset's two fields in the order they are read, a and then b. The second is 0.5 in
  // each of these updates.
  std::unique_ptr<ByteStream> PlainUpdate(DOHandle object, int32_t a) {
    auto update = Corvane::NewUpdate(object, DatasetObject::kPlain);
    update->AppendValue<int32_t>(a);
    update->AppendValue<float>(0.5f);
    return update;
  }
  /// The outcome word that opens each recorded response.
  static uint32_t OutcomeOf(const SentMessage& response) {
    // The bytes are copied out rather than cast, since the recorded array need not be aligned for
    // a 32-bit value. The response has to hold at least four bytes.
    uint32_t outcome = 0;
    std::memcpy(&outcome, response.bytes.data(), sizeof outcome);
    return outcome;
  }

  // Registers the class under the id that the tests build handles with. It comes first, so it is
  // there before the world and is destroyed after it.
  objects_support::DatasetObjectClass datasets{kReceivingClass};
  DispatchedCore kit;
  ObjectWorld world;
  // Shares the kit's scheduler, which is why running the kit until idle also runs the jobs this
  // protocol queues.
  Corvane::ObjDupProtocol protocol{kit.GetScheduler()};
  RecordingJoinSide join;
  zyn::ScopedService<Corvane::JoinSide> useJoin{Corvane::JoinSideSlot(), join};
};

TEST_F(ObjDupProtocolTest, AnUpdateChangesADuplicaButNeverAMaster) {
  DatasetObject* copy = AddDuplica(4, StationHandle(2));
  // Created on the local station, which makes this side the master. Updates flow from a master to
  // its copies, so one arriving here must change nothing.
  auto* master = static_cast<DatasetObject*>(DuplicatedObject::CreateWithID(world.local, kReceivingClass, 5));
  master->Publish(0);
  master->plain.a = 1;

  ReceiveAndRun(*PlainUpdate(copy->PeekHandle(), -5), StationHandle(2));
  ReceiveAndRun(*PlainUpdate(master->PeekHandle(), 99), StationHandle(2));
  // No object has this handle. The update has to vanish without creating one or disturbing the
  // others.
  ReceiveAndRun(*PlainUpdate(DOHandle::Make(kReceivingClass, 77), 3), StationHandle(2));  // nobody

  EXPECT_EQ(copy->plain.a, -5);
  EXPECT_FLOAT_EQ(copy->plain.b, 0.5f);
  EXPECT_EQ(master->plain.a, 1);
}

TEST_F(ObjDupProtocolTest, ABadChecksumIsDroppedSilentlyAndAShortFrameIsLoggedAsInvalid) {
  DatasetObject* copy = AddDuplica(4, StationHandle(2));
  kit_test::ScopedLogRecording log(Corvane::EventLog::GetInstance(), Corvane::kLogWarning);
  Corvane::Buffer* frame = Corvane::FrameMessage(*PlainUpdate(copy->PeekHandle(), 8));
  // The last byte of a frame is its checksum, so flipping it leaves the content intact and spoils
  // just the check.
  frame->GetData()[frame->GetLength() - 1] ^= 0xFF;
  protocol.OnReceive(StationHandle(2), frame);
  frame->Release();

  auto* tiny = new Corvane::Buffer(8);
  const unsigned char twoBytes[] = {1, 2};
  tiny->Write(twoBytes, 2);
  // With the checksum this makes three bytes, fewer than the four length bytes and the type need.
  // Since the checksum matches, the frame gets past that check and is refused for its length.
  tiny->AppendChecksum(0);
  // A null sender handle is reported in the log text as the local station.
  protocol.OnReceive(DOHandle(), tiny);
  tiny->Release();
  ASSERT_TRUE(kit.RunUntilIdle());

  EXPECT_EQ(copy->plain.a, 0);
  // Two frames were refused but one line was written: the spoiled checksum leaves no trace in the
  // log.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find(u"Received an invalid message from local station"), std::u16string::npos);
}

TEST_F(ObjDupProtocolTest, ABundleRunsItsMessagesInOrderAheadOfJobsAlreadyQueued) {
  DatasetObject* copy = AddDuplica(4, StationHandle(2));
  std::vector<int32_t> seen;
  auto bundle = std::make_unique<ByteStream>();
  // Three updates of the same field: the last value tells whether the order was kept.
  for (int32_t a : {10, 20, 30}) Corvane::AddToBundle(*bundle, *PlainUpdate(copy->PeekHandle(), a));
  Corvane::CloseBundle(*bundle);
  Receive(*bundle, StationHandle(2));
  // Queued after the bundle's job but before its messages exist.
  kit.GetScheduler().Queue(new RunJob([&] { seen.push_back(copy->plain.a); }));
  auto* watch = new RunJob([&] { seen.push_back(copy->plain.a); });
  // Nothing has run yet, so whatever the watcher sees later was put there by the bundle.
  copy->plain.a = 0;
  // The bundle's job runs first and puts its three messages at the front of the queue, ahead of
  // the watcher. Had they gone to the back, the watcher would have seen 0.
  ASSERT_TRUE(kit.RunUntilIdle());
  watch->Release();
  // The watcher queued behind the bundle saw the last of its three updates applied.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], 30);
  EXPECT_EQ(copy->plain.a, 30);
}

TEST_F(ObjDupProtocolTest, ABundleCutShortRunsTheMessagesWhollyInside) {
  DatasetObject* copy = AddDuplica(4, StationHandle(2));
  auto bundle = std::make_unique<ByteStream>();
  Corvane::AddToBundle(*bundle, *PlainUpdate(copy->PeekHandle(), 10));
  Corvane::AddToBundle(*bundle, *PlainUpdate(copy->PeekHandle(), 20));
  // The second embedded length now runs past the end, and no zero length follows.
  bundle->GetBuffer()->SetLength(bundle->GetBuffer()->GetLength() - 3);
  ReceiveAndRun(*bundle, StationHandle(2));
  // The first update was applied and the damaged second one was not, or the value would be 20. A
  // cut bundle isn't thrown away as a whole.
  EXPECT_EQ(copy->plain.a, 10);
}

// Each call here fails on purpose, so an outcome can be checked without running a method. The
// no-response flag silences failures too.
TEST_F(ObjDupProtocolTest, ACallIsAnsweredWithItsOutcomeUnlessItAsksForNoResponse) {
  struct Case {
    uint32_t flags;
    bool knownObject;
    bool answered;
    uint32_t outcome;
  };
  DatasetObject* copy = AddDuplica(4, StationHandle(2));
  // The known object is a duplica with its master on station 2. A master-only call therefore fails
  // on its role and an authority-only one for lack of authority; the unknown object fails before
  // either question arises.
  const Case cases[] = {
      {0, false, true, Corvane::kOutcomeErrorObjectNotFound},
      {Corvane::kCallFlagNoResponse, false, false, 0},
      {Corvane::kCallFlagMasterOnly, true, true, Corvane::kOutcomeErrorInvalidRole},
      {Corvane::kCallFlagMasterOnly | Corvane::kCallFlagNoResponse, true, false, 0},
      {Corvane::kCallFlagAuthorityOnly, true, true, Corvane::kOutcomeErrorNoAuthority},
  };
  uint16_t callId = 100;
  for (const Case& c : cases) {
    // Leaves just this case's answer in the outbox, so the counts below start from zero.
    world.outbox.sent.clear();
    auto call = Corvane::NewMessage(Corvane::kMessageRMCCall);
    // The fields go in reading order: call id, flags, calling station, target object, method. The
    // id is raised first, so the five cases use 101 to 105.
    call->AppendValue<uint16_t>(++callId);
    call->AppendValue<uint32_t>(c.flags);
    call->AppendValue<uint32_t>(StationHandle(3).GetValue());
    call->AppendValue<uint32_t>(c.knownObject ? copy->PeekHandle().GetValue() : DOHandle::Make(kReceivingClass, 70).GetValue());
    call->AppendValue<uint16_t>(kCalledMethod);
    ReceiveAndRun(*call, StationHandle(3));
    const auto responses = world.outbox.Sent("RESPONSE");
    SCOPED_TRACE(c.flags);
    ASSERT_EQ(responses.size(), c.answered ? 1u : 0u);
    // Without an answer there is no first response to look at below.
    if (!c.answered) continue;
    // The outbox keeps the call id in extra. The answer must carry it back, since the caller finds
    // its waiting call by that id.
    EXPECT_EQ(responses[0].extra, callId);
    EXPECT_EQ(responses[0].station, StationHandle(3));
    EXPECT_EQ(OutcomeOf(responses[0]), c.outcome);
  }
}

TEST_F(ObjDupProtocolTest, AFetchOfAnUnknownObjectIsAnsweredObjectNotFound) {
  // Put together by hand because NewFetch would name the local station as the asker, and here it
  // has to be station 3.
  auto fetch = Corvane::NewMessage(Corvane::kMessageFetch);
  fetch->AppendValue<uint16_t>(12);
  fetch->AppendValue<uint32_t>(DOHandle::Make(kReceivingClass, 70).GetValue());
  fetch->AppendValue<uint32_t>(StationHandle(3).GetValue());
  ReceiveAndRun(*fetch, StationHandle(3));
  const auto answers = world.outbox.Sent("MESSAGE");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].station, StationHandle(3));
  // The answer was recorded as raw bytes, so it is loaded into a new stream and read like a
  // received message.
  ByteStream in;
  in.Append(answers[0].bytes.data(), static_cast<uint32_t>(answers[0].bytes.size()));
  in.Seek(Corvane::kMessageTypeOffset);
  uint8_t type = 0;
  Corvane::CallOutcomeFields told;
  // The type has to be taken first: extracting it moves the stream to the call id, where the
  // reader starts.
  ASSERT_TRUE(in.ExtractValue(type) && Corvane::ReadCallOutcome(in, told));
  EXPECT_EQ(type, Corvane::kMessageCallOutcome);
  EXPECT_EQ(told.callId, 12);
  EXPECT_EQ(told.outcome, Corvane::kOutcomeErrorObjectNotFound);
}

TEST_F(ObjDupProtocolTest, AFetchOfAMasterAddsTheAskingStationToItsDuplicationSet) {
  auto* master = static_cast<DatasetObject*>(DuplicatedObject::CreateWithID(world.local, kReceivingClass, 5));
  // The master is published before it is asked for, so the fetch finds it in the store.
  master->Publish(0);
  auto fetch = Corvane::NewMessage(Corvane::kMessageFetch);
  fetch->AppendValue<uint16_t>(12);
  fetch->AppendValue<uint32_t>(master->PeekHandle().GetValue());
  fetch->AppendValue<uint32_t>(StationHandle(3).GetValue());
  ReceiveAndRun(*fetch, StationHandle(3));
  // Being in the duplication set means that station 3 also gets the later changes, beyond the one
  // copy sent now.
  EXPECT_TRUE(master->GetDuplicationSet().Contains(StationHandle(3)));
  EXPECT_TRUE(world.outbox.Sent("MESSAGE").empty());  // no CALL_OUTCOME now: the object travels
  EXPECT_EQ(world.outbox.Sent("CREATE").size(), 1u);
}

TEST_F(ObjDupProtocolTest, OutcomesAndResponsesCompleteTheirCallsAndUnknownIdsAreIgnored) {
  DatasetObject* copy = AddDuplica(4, StationHandle(2));
  const size_t fetches = protocol.GetCallRegister().GetCount();  // the world's own
  Corvane::RMCContext byOutcome(DOHandle(), false);
  // Sends the call to the object's master, here station 2, which is also the station that answers
  // below.
  byOutcome.AddFlags(Corvane::CallContext::kToMaster);
  ASSERT_TRUE(byOutcome.PrepareCall(copy->PeekHandle(), kCalledMethod));
  ASSERT_TRUE(byOutcome.Send());
  Corvane::RMCContext byResponse(DOHandle(), false);
  byResponse.AddFlags(Corvane::CallContext::kToMaster);
  ASSERT_TRUE(byResponse.PrepareCall(copy->PeekHandle(), kCalledMethod));
  ASSERT_TRUE(byResponse.Send());
  // Both calls wait in the register, on top of the fetches counted before.
  ASSERT_EQ(protocol.GetCallRegister().GetCount(), fetches + 2);

  ReceiveAndRun(*Corvane::NewCallOutcome(999, 0x00060001u), StationHandle(2));  // nobody waits for 999
  // A code with the top bit set, as here, ends the call as failed, and the same code can then be
  // read from the call. 0x00060001, used in other tests, ends one as succeeded.
  ReceiveAndRun(*Corvane::NewCallOutcome(byOutcome.GetCallID(), 0x80060004u), StationHandle(2));
  auto response = Corvane::NewRMCResponse(byResponse.GetCallID());
  // The body of a response opens with the outcome word, which decides the call's final state.
  response->AppendValue<uint32_t>(Corvane::kOutcomeCallSuccess);
  ReceiveAndRun(*response, StationHandle(2));

  EXPECT_EQ(byOutcome.GetState(), Corvane::CallContext::kFailed);
  EXPECT_EQ(byOutcome.GetOutcome().GetCode(), 0x80060004u);
  EXPECT_EQ(byResponse.GetState(), Corvane::CallContext::kSucceeded);
  // Completing a call takes it out of the register, so an answer repeated under the same id would
  // find nobody.
  EXPECT_EQ(protocol.GetCallRegister().GetCount(), fetches);
}

TEST_F(ObjDupProtocolTest, AFetchHearsItsMastersRefusalUnderItsOwnCallIdAndNoOtherCallDoes) {
  DatasetObject* copy = AddDuplica(4, StationHandle(2));
  Corvane::RMCContext other(DOHandle(), false);
  other.AddFlags(Corvane::CallContext::kToMaster);
  ASSERT_TRUE(other.PrepareCall(copy->PeekHandle(), kCalledMethod));
  ASSERT_TRUE(other.Send());
  // A duplica added here fetches the whole object from its master.
  const DOHandle handle = DOHandle::Make(kThingClass, 9);
  DuplicatedObject* half = DuplicatedObject::MakeDuplica(handle, Corvane::MasterStationRef(StationHandle(2), 2));
  Corvane::AddToStoreOperation here(half, world.local, false);
  ASSERT_TRUE(Corvane::ExecuteOperation(*half, here));
  const std::vector<SentMessage> fetches = world.outbox.Sent("FETCH");
  ASSERT_FALSE(fetches.empty());
  ASSERT_EQ(fetches.back().object, handle);
  // The recorded extra of a fetch is its call id, which is 16 bits wide on the wire.
  const auto id = static_cast<uint16_t>(fetches.back().extra);
  Corvane::DOCallContext* fetch = protocol.GetCallRegister().FindPendingFetch(handle, StationHandle(2));
  ASSERT_NE(fetch, nullptr);
  EXPECT_EQ(fetch->GetCallID(), id);  // the id the answer comes back under
  // Fetches and remote calls share one register, so their ids must differ or an answer could end
  // the wrong call.
  EXPECT_NE(id, other.GetCallID());
  // An extra reference, held across the answer, so that the state and outcome can still be read
  // once the register has let the fetch go.
  fetch->AddRef();
  protocol.GetCallRegister().Find(id)->Release();

  // The refusal comes from station 2, the master that was asked, under the fetch's own id.
  ReceiveAndRun(*Corvane::NewCallOutcome(id, Corvane::kOutcomeErrorAccessDenied), StationHandle(2));
  EXPECT_EQ(fetch->GetState(), Corvane::CallContext::kFailed);
  EXPECT_EQ(fetch->GetOutcome().GetCode(), Corvane::kOutcomeErrorAccessDenied);
  fetch->Release();
  fetch->Release();
  EXPECT_EQ(protocol.GetCallRegister().FindPendingFetch(handle, DOHandle()), nullptr);
  // The half-made duplica went with its failed fetch; the other call still waits.
  DuplicatedObject* left = Corvane::DOCore::FindObject(handle);
  // Removal may still be under way: the object is either gone from the store or has already lost
  // its main reference.
  EXPECT_TRUE(left == nullptr || !left->HasFlag(DuplicatedObject::kFlagMainRef));
  EXPECT_EQ(other.GetState(), Corvane::CallContext::kCallInProgress);
}

TEST_F(ObjDupProtocolTest, AMigrationEndsWithTheNewMastersCallOutcomeAndOtherRegisteredCallsHearNone) {
  auto* master = static_cast<DatasetObject*>(DuplicatedObject::CreateWithID(world.local, kReceivingClass, 6));
  ASSERT_TRUE(master->Publish(0));
  // Station 2 gets a copy first, since it is the station that takes over as master.
  ObjectWorld::Duplicate(*master, StationHandle(2));
  auto* migration = new Corvane::MigrationContext(*master, StationHandle(2));
  ASSERT_TRUE(migration->StartMigration());
  // Starting sends the request and returns. The migration stays open until the answer arrives.
  ASSERT_EQ(migration->GetState(), Corvane::CallContext::kCallInProgress);
  const std::vector<SentMessage> sent = world.outbox.Sent("MIGRATE");
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().extra, migration->GetCallID());  // the id the stations answer under
  // Another call of the register hears nothing of the migration's answer.
  Corvane::RMCContext other(DOHandle(), false);
  other.AddFlags(Corvane::CallContext::kToMaster);
  // This call also goes to station 2, the station that answers the migration, so the call id is
  // what keeps the two apart.
  ASSERT_TRUE(other.PrepareCall(AddDuplica(7, StationHandle(2))->PeekHandle(), kCalledMethod));
  ASSERT_TRUE(other.Send());

  // A plain CALL_OUTCOME ends a migration just as it ends a remote call, because both wait in the
  // register under a call id.
  ReceiveAndRun(*Corvane::NewCallOutcome(migration->GetCallID(), 0x00060001u), StationHandle(2));
  EXPECT_EQ(migration->GetState(), Corvane::CallContext::kSucceeded);
  EXPECT_EQ(master->GetMasterStation().GetHandle(), StationHandle(2));  // the copy here follows
  EXPECT_EQ(other.GetState(), Corvane::CallContext::kCallInProgress);
  migration->Release();
}

TEST_F(ObjDupProtocolTest, AClosingCoreSkipsUpdatesButStillCompletesCalls) {
  DatasetObject* copy = AddDuplica(4, StationHandle(2));
  Corvane::RMCContext call(DOHandle(), false);
  call.AddFlags(Corvane::CallContext::kToMaster);
  ASSERT_TRUE(call.PrepareCall(copy->PeekHandle(), kCalledMethod));
  ASSERT_TRUE(call.Send());
  Corvane::RMCContext other(DOHandle(), false);
  other.AddFlags(Corvane::CallContext::kToMaster);
  ASSERT_TRUE(other.PrepareCall(copy->PeekHandle(), kCalledMethod));
  ASSERT_TRUE(other.Send());
  // Both calls were sent before this point; a closing core still has to let them finish, or their
  // callers would wait for nothing.
  world.core.GetCoreState().SetState(SystemComponent::kTerminating, true);

  // The update is dropped, not held back: the value is still 0 after everything else has run.
  ReceiveAndRun(*PlainUpdate(copy->PeekHandle(), 42), StationHandle(2));
  ReceiveAndRun(*Corvane::NewCallOutcome(call.GetCallID(), 0x00060001u), StationHandle(2));
  auto response = Corvane::NewRMCResponse(other.GetCallID());
  response->AppendValue<uint32_t>(Corvane::kOutcomeCallSuccess);
  ReceiveAndRun(*response, StationHandle(2));

  EXPECT_EQ(copy->plain.a, 0);
  EXPECT_EQ(call.GetState(), Corvane::CallContext::kSucceeded);
  EXPECT_EQ(other.GetState(), Corvane::CallContext::kSucceeded);

  // Closed, nothing at all is processed.
  world.core.GetCoreState().SetState(SystemComponent::kTerminated, true);
  Corvane::RMCContext late(DOHandle(), false);
  late.AddFlags(Corvane::CallContext::kToMaster);
  // Back to ready just long enough to prepare and send a call, then closed again, so that the
  // answer is the first thing to meet the closed core.
  world.core.GetCoreState().SetState(SystemComponent::kReady, true);
  ASSERT_TRUE(late.PrepareCall(copy->PeekHandle(), kCalledMethod));
  ASSERT_TRUE(late.Send());
  world.core.GetCoreState().SetState(SystemComponent::kTerminated, true);
  ReceiveAndRun(*Corvane::NewCallOutcome(late.GetCallID(), 0x00060001u), StationHandle(2));
  // The answer was right in id and station, yet the call still waits: in the closed state the
  // message wasn't looked at.
  EXPECT_EQ(late.GetState(), Corvane::CallContext::kCallInProgress);
  // Leaves the core ready again for the fixture's teardown.
  world.core.GetCoreState().SetState(SystemComponent::kReady, true);
}

TEST_F(ObjDupProtocolTest, MessagesOfAConnectingStationWaitForItsConnectionInArrivalOrder) {
  DatasetObject* copy = AddDuplica(4, StationHandle(2));
  // The environment's connection table decides whether a message runs or waits. It is keyed by the
  // raw handle value.
  world.env.connections[StationHandle(2).GetValue()] = Connection::kConnecting;
  protocol.SetJoinJob(nullptr);
  ReceiveAndRun(*PlainUpdate(copy->PeekHandle(), 1), StationHandle(2));
  ReceiveAndRun(*PlainUpdate(copy->PeekHandle(), 2), StationHandle(2));
  ReceiveAndRun(*Corvane::NewParticipantsRequest(), StationHandle(2));  // never waits
  EXPECT_EQ(copy->plain.a, 0);
  // The two updates are held and the participants request isn't. That one was answered at once,
  // which is the single message in the outbox.
  EXPECT_EQ(protocol.GetPostponedCount(StationHandle(2)), 2u);
  EXPECT_EQ(world.outbox.Sent("MESSAGE").size(), 1u);

  // The connection is marked as up first, then the held messages are resumed and run.
  world.env.connections[StationHandle(2).GetValue()] = Connection::kConnected;
  protocol.ResumeStation(StationHandle(2));
  ASSERT_TRUE(kit.RunUntilIdle());
  // 1 was applied before 2. In the reverse order the value would end as 1.
  EXPECT_EQ(copy->plain.a, 2);
  EXPECT_EQ(protocol.GetPostponedCount(StationHandle(2)), 0u);

  world.env.connections[StationHandle(2).GetValue()] = Connection::kConnecting;
  ReceiveAndRun(*PlainUpdate(copy->PeekHandle(), 3), StationHandle(2));
  // Throws away the held update with the value 3, so the resume that follows finds nothing to run
  // and 2 stays.
  protocol.DropPostponed(StationHandle(2));
  protocol.ResumeStation(StationHandle(2));
  ASSERT_TRUE(kit.RunUntilIdle());
  EXPECT_EQ(copy->plain.a, 2);
}

TEST_F(ObjDupProtocolTest, AParticipantsRequestIsAnsweredByTheMasterWhileItsJoinWindowIsOpen) {
  // Builds a request with a URL list of one entry: the count, then the string. Each call gives a
  // new message, so none is sent twice.
  auto request = [&] {
    auto message = Corvane::NewParticipantsRequest();
    message->AppendValue<uint32_t>(1);
    Corvane::AppendWireString(*message, Corvane::String(u"prudp:/address=127.0.0.1;port=9"));
    return message;
  };
  // Reads the newest recorded message, so one must have been sent before. Reading starts right
  // behind the type byte.
  auto answerOf = [&](bool& participating, std::vector<Corvane::URLTexts>& list) {
    const auto sent = world.outbox.Sent("MESSAGE");
    ByteStream in;
    in.Append(sent.back().bytes.data(), static_cast<uint32_t>(sent.back().bytes.size()));
    in.Seek(Corvane::kMessageTypeOffset + 1);
    return Corvane::ReadParticipantsResponse(in, participating, list);
  };
  // Starts as true, so the false expected first has to come from the answer itself.
  bool participating = true;
  std::vector<Corvane::URLTexts> list;
  world.core.GetJoinProcessing().SetState(SystemComponent::kUninitialized, true);
  ReceiveAndRun(*request(), StationHandle(2));
  ASSERT_TRUE(answerOf(participating, list));
  EXPECT_FALSE(participating);
  // An asker turned away while the window is closed is not remembered, so later askers won't be
  // told about it.
  EXPECT_TRUE(protocol.GetParticipants().GetParticipants().empty());

  world.core.GetJoinProcessing().SetState(SystemComponent::kReady, true);
  ReceiveAndRun(*request(), StationHandle(2));
  ASSERT_TRUE(answerOf(participating, list));
  EXPECT_TRUE(participating);
  // The first asker is registered but gets an empty list, because the answer names the other
  // participants and leaves out the asker.
  EXPECT_TRUE(list.empty());
  ReceiveAndRun(*request(), StationHandle(3));
  ASSERT_TRUE(answerOf(participating, list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(std::u16string(list[0][0].GetText()), u"prudp:/address=127.0.0.1;port=9");
  // Both requests carried the same URL and still count as two, so participants are told apart by
  // more than their address.
  EXPECT_EQ(protocol.GetParticipants().GetParticipants().size(), 2u);
}

TEST_F(ObjDupProtocolTest, JoinMessagesReachTheJoinSequence) {
  Corvane::AuthenticationInfo authentication = Corvane::AuthenticationInfo::MakeLocal(7, 8);
  authentication.SetTagSum(1234);
  Corvane::JoinData data;
  data.firstWord = 55;
  // The sender's handle is null, and the request still reaches the join side with its tag sum and
  // first word.
  ReceiveAndRun(*Corvane::NewJoinRequest(authentication, data), DOHandle());
  ASSERT_EQ(join.tagSums.size(), 1u);
  EXPECT_EQ(join.words[0], 55u);

  RecordingJoinJob job;
  auto welcome = Corvane::NewJoinResponse(Corvane::kJoinWelcome);
  // Behind the response byte a welcome carries two station handles, reported to the job as first
  // and second, and then a station list, here with a count of zero.
  welcome->AppendValue<uint32_t>(StationHandle(4).GetValue());
  welcome->AppendValue<uint32_t>(StationHandle(1).GetValue());
  welcome->AppendValue<uint16_t>(0);  // no stations
  ReceiveAndRun(*welcome, DOHandle());  // no join job: ignored
  protocol.SetJoinJob(&job);
  ReceiveAndRun(*welcome, DOHandle());
  ReceiveAndRun(*Corvane::NewJoinResponse(Corvane::kJoinRedirect, Corvane::String(u"prudp:/port=5")), DOHandle());
  // A response that is neither welcome nor redirect is a refusal. Its one word is the error code,
  // handed on as first.
  auto refused = Corvane::NewJoinResponse(7);
  refused->AppendValue<uint32_t>(0x80640003u);
  ReceiveAndRun(*refused, DOHandle());
  // From here on the join counts as aborted, and a welcome that arrives late must not reach the
  // job.
  join.aborted = true;
  ReceiveAndRun(*welcome, DOHandle());
  // The job is a local of this test while the protocol belongs to the fixture, so the pointer has
  // to be cleared before the job goes away.
  protocol.SetJoinJob(nullptr);

  // Five responses arrived and three count: the welcome, the redirect and the refusal. The welcome
  // before a job was set and the one after the abort are missing.
  ASSERT_EQ(job.responses.size(), 3u);
  EXPECT_EQ(job.responses[0].first, StationHandle(4).GetValue());
  EXPECT_EQ(job.responses[0].second, StationHandle(1).GetValue());
  EXPECT_EQ(job.responses[1].response, Corvane::kJoinRedirect);
  EXPECT_EQ(job.responses[1].first, 0u);
  ASSERT_EQ(job.redirects.size(), 1u);
  EXPECT_EQ(job.redirects[0], u"prudp:/port=5");
  EXPECT_EQ(job.responses[2].first, 0x80640003u);
  // A URL too long for the redirect makes the builder return null instead of a shortened address,
  // so callers have to check the result.
  EXPECT_EQ(Corvane::NewJoinResponse(Corvane::kJoinRedirect, Corvane::String(std::u16string(300, u'x').c_str())), nullptr);
}

TEST_F(ObjDupProtocolTest, TracingNamesEveryMessageAsItIsProcessed) {
  struct Case {
    std::unique_ptr<ByteStream> message;
    std::string text;
  };
  // The texts show handles in hexadecimal with the class above the id: 23 shifted left by 22 bits
  // is 5c00000, and id 4 makes it 5c00004.
  const DOHandle object = DOHandle::Make(kReceivingClass, 4);
  // Filled by push_back because a braced list copies its elements, and a case holds a unique_ptr
  // that can only be moved.
  std::vector<Case> cases;
  cases.push_back({PlainUpdate(object, 1), "UPDATE message for object 5c00004 (DatasetObject), dataset 1 (plain)"});
  cases.push_back({Corvane::NewDelete(object), "DELETE message for object DatasetObject 5c00004"});
  cases.push_back({Corvane::NewAction(object, 3), "ACTION message for object DatasetObject 5c00004. MethodID: 3"});
  cases.push_back({Corvane::NewCallOutcome(5, 0x80060004u), "CALL_OUTCOME message for call 5. Outcome is ErrorObjectNotFound"});
  cases.push_back({Corvane::NewRMCResponse(6), "RMC_RESPONSE message RMC_ID: 6"});
  cases.push_back({Corvane::NewFetch(7, object), "FETCH message for object DatasetObject 5c00004, SourceStation: c00001"});
  cases.push_back({Corvane::NewDoProtocolMessage(), "DOPROTOCOL message"});
  cases.push_back({Corvane::NewParticipantsRequest(), "GET_PARTICIPANTS_REQUEST message."});
  cases.push_back({Corvane::NewJoinResponse(3), "JOIN_RESPONSE message. Response is 3"});
  // An end-of-stream message holds one field, the handle of the station it speaks for.
  auto eos = Corvane::NewMessage(Corvane::kMessageEndOfStream);
  eos->AppendValue<uint32_t>(StationHandle(2).GetValue());
  cases.push_back({std::move(eos), "EOS message for station c00002"});
  for (Case& c : cases) {
    Corvane::Buffer* frame = Corvane::FrameMessage(*c.message);
    // The stream keeps its own reference to the frame, so the local one can be given up before the
    // text is made.
    ByteStream framed(frame);
    frame->Release();
    EXPECT_EQ(Corvane::DescribeMessage(framed), c.text);
  }

  kit_test::ScopedLogRecording traces(Corvane::TraceLog::GetInstance(), Corvane::ObjDupProtocol::kTraceMessages);
  // No object has id 70 (hexadecimal 46), yet the trace names its class, because the class is part
  // of the handle.
  ReceiveAndRun(*Corvane::NewDelete(DOHandle::Make(kReceivingClass, 70)), StationHandle(2));
  ASSERT_EQ(traces.Lines().size(), 1u);
  EXPECT_NE(traces.Lines()[0].find(u"DELETE message for object DatasetObject 5c00046"), std::u16string::npos);
}

TEST_F(ObjDupProtocolTest, StartListensOnTheSessionPortElseAnAutomaticOneAndStopReleasesIt) {
  constexpr uint16_t kSessionPort = 5100;
  struct Case {
    bool sessionRefused, automaticRefused;
    bool started;
    uint16_t port;
  };
  // The three cases go down the fallback: the session port is free, then it is refused and the
  // first automatic port is taken, then both are refused and the start fails with port 0.
  for (const Case& c : {Case{false, false, true, kSessionPort}, Case{true, false, true, 6000},
                        Case{true, true, false, 0}}) {
    // A new transport for each case, so automatic ports start again at 6000 and no refusal carries
    // over.
    ListeningTransport transport;
    if (c.sessionRefused) transport.refused.insert(kSessionPort);
    transport.refuseAutomatic = c.automaticRefused;
    // Clears the code left by earlier work. A refused session port alone must leave it at 0, as
    // long as the automatic port works.
    Corvane::SignalErrorCode(0);
    EXPECT_EQ(protocol.Start(transport, kSessionPort), c.started);
    EXPECT_EQ(protocol.GetPort(), c.port);
    EXPECT_EQ(Corvane::GetLastErrorCode(), c.started ? 0u : Corvane::ObjDupProtocol::kErrorCannotStart);
    EXPECT_EQ(transport.GetNbListeningPorts(), c.started ? 1u : 0u);
    // Start is called in all three cases, since it stands on the left of the or. After a failed
    // start either result is accepted; after a good one it must return true without opening a
    // second port, as the next line checks.
    EXPECT_TRUE(protocol.Start(transport, kSessionPort) || !c.started);  // started already: true at once
    EXPECT_EQ(transport.GetNbListeningPorts(), c.started ? 1u : 0u);
    // The protocol outlives this iteration's transport, so it has to let go of it here. After a
    // failed start, stopping is still allowed and changes nothing.
    protocol.Stop();
    EXPECT_EQ(transport.GetNbListeningPorts(), 0u);
    EXPECT_FALSE(protocol.IsStarted());
  }
}

}  // namespace
}  // namespace objects_test
