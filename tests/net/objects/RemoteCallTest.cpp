// The caller's side of remote method calls: where each flag set sends the call and what
// an invalid one answers, one-way completion, the retry on a new master, answers read
// into their slots, NoCancel destruction, restarts, arguments that cannot be written, and
// the failure record of protocol calls.

#include <gtest/gtest.h>

#include <functional>

#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/streams/qBuffer.h"
#include "net/objects/calls/CallRegister.h"
#include "net/objects/protocol/ObjDupMessages.h"
#include "net/objects/protocol/ProtocolCallContext.h"
#include "net/objects/protocol/RMCContext.h"
#include "tests/net/objects/ObjectWorld.h"

namespace objects_test {
namespace {

using Corvane::CallContext;
using Corvane::RMCContext;

// Drives RMCContext from the caller's side in a world of three stations, where station 1 is the
// local one and station 2 masters the fixture's duplica. A call is given its flags, prepared, then
// sent; what it sends is recorded in the world's outbox, and the tests play the remote end by
// handing outcomes back through ProcessResponse or ProcessCallOutcome. A prepared call sits in the
// call register under a nonzero id until it ends, so several tests finish by comparing the
// register's count with the one taken at set-up. Answers that must arrive while the caller is
// blocked are queued as scheduler jobs.
constexpr uint16_t kMethod = 9;
constexpr uint32_t kDuplicaId = 7;
constexpr uint32_t kReturned = 0xA11CE;


/// The thing class answers its method's one return value.
class AnsweringClass : public TestClass {
 public:
  AnsweringClass() : TestClass(kThingClass, u"Thing") {}
  // Handles kMethod alone and returns false for other methods. The value is extracted straight
  // into return slot 0, so the caller must have registered a uint32_t there that is still alive
  // when the answer is processed.
  bool ReadRMCReturn(Corvane::RMCReturn& call) override {
    if (call.GetMethodID() != kMethod) return false;
    return call.GetResponseStream()->ExtractValue(*static_cast<uint32_t*>(call.GetReturnSlot(0)));
  }
};

/// The response stream of an RMC_RESPONSE after its call id: the outcome, then the values.
std::unique_ptr<Corvane::ByteStream> Answer(uint32_t outcome, std::initializer_list<uint32_t> values = {}) {
  // The outcome has to come first, since the values are read only after it. The stream is handed
  // back as the appends left it, so a reader seeks to 0 first.
  auto stream = std::make_unique<Corvane::ByteStream>();
  stream->AppendValue<uint32_t>(outcome);
  for (uint32_t v : values) stream->AppendValue<uint32_t>(v);
  return stream;
}

class RemoteCallTest : public ::testing::Test {
 protected:
  RemoteCallTest() {
    world.AddStation(1);
    world.AddStation(2);
    world.AddStation(3);
    duplica = DuplicatedObject::MakeDuplica(DOHandle::Make(kThingClass, kDuplicaId),
                                            Corvane::MasterStationRef(StationHandle(2), 2));
    // The duplica arrives through an operation, as if station 2 had sent it. Calls name their
    // target by handle, and one whose object is not here fails with kOutcomeErrorObjectNotFound.
    Corvane::AddToStoreOperation arrive(duplica, StationHandle(2), false);
    Corvane::ExecuteOperation(*duplica, arrive);
    // Taken last, so that calls started by the set-up itself are included. A later count equal to
    // this one means the test's own call has left the register.
    fetches = calls.GetCount();
  }
  // Builds a new vector each time, so a count or an index reflects the outbox at that moment.
  std::vector<SentMessage> Messages() const { return world.outbox.Sent("MESSAGE"); }
  void Answer(RMCContext& call, uint32_t outcome, std::initializer_list<uint32_t> values = {}) {
    // Qualified because inside the class the member Answer hides the free function of the same
    // name.
    auto stream = objects_test::Answer(outcome, values);
    stream->Seek(0);
    call.ProcessResponse(*stream);
  }

  DispatchedCore kit;
  ObjectWorld world;
  // Declared after kit because it is built on kit's scheduler. Members are destroyed in reverse
  // order, so the register goes before the scheduler does.
  Corvane::CallRegister calls{kit.GetScheduler()};
  DuplicatedObject* duplica = nullptr;
  /// The calls of the world itself: the local station's own object, added here, fetches.
  size_t fetches = 0;
};

TEST_F(RemoteCallTest, EachFlagSetReachesItsTargetsOrFailsWithItsOutcomeAndSendsNothing) {
  // The local station masters this object, which gives the duplicas target somewhere to go; the
  // fixture's own duplica serves the row where that target is refused.
  DuplicatedObject* master = world.AddThing(5);
  ObjectWorld::Duplicate(*master, StationHandle(2));
  ObjectWorld::Duplicate(*master, StationHandle(3));
  // An empty station handle means that no station is named and the flags alone choose the targets.
  // The reached list is compared in order: the row naming station 3 plus the local station expects
  // 3 before 1.
  struct Case {
    const char* what;
    DOHandle object;
    DOHandle station;
    uint32_t flags;
    uint32_t outcome;
    std::vector<uint32_t> reached;  // station object ids, in order
  };
  const DOHandle remote = duplica->PeekHandle();
  const DOHandle local = master->PeekHandle();
  using C = CallContext;
  const Case cases[] = {
      {"one way to the master", remote, {}, C::kOneWay | C::kToMaster, Corvane::kOutcomeSuccess, {2}},
      {"one way to the duplicas", local, {}, C::kOneWay | C::kToDuplicas, Corvane::kOutcomeSuccess, {2, 3}},
      {"one way to every station", remote, {}, C::kOneWay | C::kToAllStations, Corvane::kOutcomeSuccess, {1, 2, 3}},
      {"one way to a station and the local one", remote, StationHandle(3), C::kOneWay | C::kToLocalStation,
       Corvane::kOutcomeSuccess, {3, 1}},
      {"no target", remote, {}, C::kOneWay, 0x8006000Au, {}},
      {"unreliable with an answer", remote, {}, C::kUnreliable | C::kToMaster, Corvane::kOutcomeErrorInvalidParameters, {}},
      {"several targets with an answer", remote, {}, C::kToAllStations, Corvane::kOutcomeErrorInvalidParameters, {}},
      {"master only without the master", remote, StationHandle(2), C::kOneWay | C::kMasterOnly,
       Corvane::kOutcomeErrorInvalidParameters, {}},
      {"duplicas of a duplica", remote, {}, C::kOneWay | C::kToDuplicas, Corvane::kOutcomeErrorInvalidParameters, {}},
      {"a station not in the session", remote, StationHandle(9), C::kOneWay, Corvane::kOutcomeErrorStationNotReached, {}},
      {"the master of an object not here", DOHandle::Make(kThingClass, 99), {}, C::kOneWay | C::kToMaster,
       Corvane::kOutcomeErrorObjectNotFound, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The outbox is shared by all rows; without this, messages of an earlier row would count as
    // reached stations in the next.
    world.outbox.sent.clear();
    RMCContext call(c.station, false);
    call.AddFlags(c.flags);
    // Preparing succeeds even for the rows with unusable flags or targets. The refusal comes only
    // from Send, so the id is nonzero here in each case.
    ASSERT_TRUE(call.PrepareCall(c.object, kMethod));
    EXPECT_NE(call.GetCallID(), 0);
    EXPECT_EQ(call.Send(), Corvane::IsSuccessCode(c.outcome));
    EXPECT_EQ(call.GetState(), Corvane::IsSuccessCode(c.outcome) ? C::kSucceeded : C::kFailed);
    EXPECT_EQ(call.GetOutcome().GetCode(), c.outcome);
    // Completed either way: the register let go.
    EXPECT_EQ(call.GetCallID(), 0);
    EXPECT_EQ(calls.GetCount(), fetches);
    std::vector<uint32_t> reached;
    for (const SentMessage& m : Messages()) reached.push_back(m.station.GetObjectId());
    EXPECT_EQ(reached, c.reached);
  }
}

TEST_F(RemoteCallTest, TheMessageCarriesTheCallHeaderAndTheSendOptionsFollowTheFlags) {
  RMCContext call(DOHandle(), false);
  call.AddFlags(CallContext::kOneWay | CallContext::kToMaster | CallContext::kMarkPackets | CallContext::kSendImmediately);
  ASSERT_TRUE(call.PrepareCall(duplica->PeekHandle(), kMethod));
  // Read before Send, because a one-way call completes inside it and its id is then 0 again.
  const uint16_t id = call.GetCallID();
  // Arguments go in after PrepareCall, which puts them behind the call header; the reading below
  // takes them in that order.
  call.GetMessage()->AppendValue<uint32_t>(kReturned);
  ASSERT_TRUE(call.Send());
  ASSERT_EQ(Messages().size(), 1u);
  // A copy, not a reference: Messages() returns a temporary vector, and a reference to its element
  // would dangle after this statement.
  const SentMessage sent = Messages()[0];
  // Compared for equality, so an extra option would fail too. Reliable sending is expected without
  // a flag asking for it; kUnreliable would have to be set to change that.
  EXPECT_EQ(sent.extra, Corvane::DOOutbox::kSendReliable | Corvane::DOOutbox::kSendMarked |
                            Corvane::DOOutbox::kSendImmediately);
  Corvane::Buffer* buffer = new Corvane::Buffer;
  buffer->Write(sent.bytes.data(), static_cast<uint32_t>(sent.bytes.size()));
  Corvane::ByteStream in(buffer);
  // Gives up the creator's reference. From here on the stream's own reference keeps the buffer
  // alive.
  buffer->Release();
  in.Seek(Corvane::kMessageTypeOffset);
  uint8_t type = 0;
  Corvane::RMCCallHeader header;
  uint32_t argument = 0;
  // The extractions must run in wire order, and && guarantees it: type byte, call header, then the
  // argument. A short message stops the chain at the first failed read.
  ASSERT_TRUE(in.ExtractValue(type) && Corvane::ReadRMCCall(in, header) && in.ExtractValue(argument));
  EXPECT_EQ(type, Corvane::kMessageRMCCall);
  EXPECT_EQ(header.callId, id);
  EXPECT_EQ(header.flags, call.GetFlags());
  EXPECT_EQ(header.source, world.local);
  EXPECT_EQ(header.target, duplica->PeekHandle());
  EXPECT_EQ(header.methodId, kMethod);
  EXPECT_EQ(argument, kReturned);
}

TEST_F(RemoteCallTest, ARoleRefusalGoesAgainToTheNewMasterOnlyWithRetryOnWrongMaster) {
  for (const bool retry : {true, false}) {
    SCOPED_TRACE(retry ? "retry" : "no retry");
    world.outbox.sent.clear();
    // The first pass leaves station 3 as master, so the second has to start from station 2 again.
    duplica->SetMasterStation(Corvane::MasterStationRef(StationHandle(2), 2));
    RMCContext call(DOHandle(), false);
    call.AddFlags(CallContext::kToMaster | (retry ? CallContext::kRetryOnWrongMaster : 0));
    ASSERT_TRUE(call.PrepareCall(duplica->PeekHandle(), kMethod));
    ASSERT_TRUE(call.Send());
    EXPECT_EQ(call.GetState(), CallContext::kCallInProgress);
    EXPECT_EQ(call.GetTargetStation(), StationHandle(2));
    // The object moved on before the call reached it.
    duplica->SetMasterStation(Corvane::MasterStationRef(StationHandle(3), 3));
    // The refusal is handled within this call: by the time it returns, the call has either failed
    // or already been sent again.
    Answer(call, Corvane::kOutcomeErrorInvalidRole);
    if (!retry) {
      EXPECT_EQ(call.GetState(), CallContext::kFailed);
      EXPECT_EQ(call.GetOutcome().GetCode(), 0x80060005u);
      EXPECT_EQ(Messages().size(), 1u);
      continue;
    }
    EXPECT_EQ(call.GetState(), CallContext::kCallInProgress);
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[1].station, StationHandle(3));
    // The retry repeats the same bytes, call id and flags included; only the receiving station
    // differs.
    EXPECT_EQ(Messages()[1].bytes, Messages()[0].bytes);
    EXPECT_EQ(call.GetTargetStation(), StationHandle(3));
    Answer(call, Corvane::kOutcomeCallSuccess);
    EXPECT_EQ(call.GetState(), CallContext::kSucceeded);
    EXPECT_EQ(call.GetOutcome().GetCode(), Corvane::kOutcomeCallSuccess);
  }
}

TEST_F(RemoteCallTest, ASynchronousCallWaitsForItsAnswerAndReadsTheReturnValueIntoItsSlot) {
  // Must live until the answer has been processed, as its ReadRMCReturn is what moves the value
  // into the slot.
  AnsweringClass answering;
  // The one call in these tests built with true as its second argument; Call() below returns only
  // once the final answer is in.
  RMCContext call(DOHandle(), true);
  call.AddFlags(CallContext::kToMaster | CallContext::kRetryOnWrongMaster);
  ASSERT_TRUE(call.PrepareCall(duplica->PeekHandle(), kMethod));
  uint32_t answer = 0;
  call.AddReturnSlot(&answer);
  // The first answer refuses for the role after the master moved; the second carries the value.
  world.outbox.onSent = [&](const SentMessage& message) {
    // The message is already in the outbox when onSent runs, so the count is 1 for the first send
    // and 2 for the retry. It is taken now, since the job runs later.
    const bool first = Messages().size() == 1;
    // Queued rather than answered on the spot, because onSent runs while the call is still being
    // sent. The station is copied since the message reference need not outlast onSent; the
    // captured locals do last, as Call() blocks meanwhile.
    kit.GetScheduler().Queue(new RunJob([&, first, station = message.station] {
      if (first) {
        duplica->SetMasterStation(Corvane::MasterStationRef(StationHandle(3), 3));
        // A refusal for missing authority leads to a retry just as the invalid role does in the
        // test above.
        Answer(call, Corvane::kOutcomeErrorNoAuthority);
      } else {
        EXPECT_EQ(station, StationHandle(3));
        Answer(call, Corvane::kOutcomeCallSuccess, {kReturned});
      }
    }));
  };
  EXPECT_TRUE(call.Call());
  // The lambda refers to locals of this test while the world outlives them, so it is removed
  // before they go.
  world.outbox.onSent = nullptr;
  EXPECT_EQ(answer, kReturned);
  EXPECT_EQ(Messages().size(), 2u);
  EXPECT_EQ(calls.GetCount(), fetches);
}

TEST_F(RemoteCallTest, OutcomesAndAnswersEndTheCallAsTheyShould) {
  struct Case {
    const char* what;
    std::function<void(RMCContext&)> answer;
    CallContext::State state;
    uint32_t outcome;
  };
  // A failure code is kept as the call's outcome, as with 0x80010006, whereas ProcessCallOutcome
  // with 0x00060001 is expected to leave kOutcomeSuccess. The empty stream lacks even the outcome,
  // which counts as invalid parameters.
  const Case cases[] = {
      {"call outcome success", [](RMCContext& c) { c.ProcessCallOutcome(StationHandle(2), 0x00060001u); },
       CallContext::kSucceeded, Corvane::kOutcomeSuccess},
      {"call outcome refusal", [](RMCContext& c) { c.ProcessCallOutcome(StationHandle(2), 0x80010006u); },
       CallContext::kFailed, 0x80010006u},
      {"target station gone", [](RMCContext& c) { c.OnTargetStationDisconnect(); }, CallContext::kFailed,
       Corvane::kOutcomeErrorTargetStationDisconnect},
      {"answer cut short", [](RMCContext& c) {
         Corvane::ByteStream empty;
         c.ProcessResponse(empty);
       },
       CallContext::kFailed, Corvane::kOutcomeErrorInvalidParameters},
      {"dispatch failed", [this](RMCContext& c) { Answer(c, 0x80060007u); }, CallContext::kFailed, 0x80060007u},
  };
  // Measured before any call exists. A call in progress must raise it, and a finished one must
  // bring it back although the context itself is still in scope.
  const uint16_t references = duplica->GetTotalReferences();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RMCContext call(DOHandle(), false);
    call.AddFlags(CallContext::kToMaster);
    ASSERT_TRUE(call.PrepareCall(duplica->PeekHandle(), kMethod));
    ASSERT_TRUE(call.Send());
    EXPECT_GT(duplica->GetTotalReferences(), references);
    c.answer(call);
    EXPECT_EQ(call.GetState(), c.state);
    EXPECT_EQ(call.GetOutcome().GetCode(), c.outcome);
    // The ended call, still kept, names its target without holding it.
    EXPECT_EQ(duplica->GetTotalReferences(), references);
    EXPECT_EQ(call.GetTargetObject(), duplica->PeekHandle());
    EXPECT_EQ(calls.GetCount(), fetches);
    // A timeout of 0 is enough: the call has ended, so there is nothing to wait for.
    EXPECT_TRUE(call.Wait(0));
  }
}

TEST_F(RemoteCallTest, AOneWayFireAndForgetCallRunsItsCallbacksAndLetsItselfGo) {
  // On the heap because kReleaseOnCompletion makes the call give up its own reference, which
  // destroys it. The pointer must not be used once Send has run.
  auto* call = new RMCContext(DOHandle(), false);
  int completed = 0;
  call->AddFlags(CallContext::kOneWay | CallContext::kToMaster | CallContext::kReleaseOnCompletion);
  ASSERT_TRUE(call->PrepareCall(duplica->PeekHandle(), kMethod));
  // Registered before Send, since a one-way call completes inside it. The count goes to a local
  // variable, which can still be read after the call is gone.
  call->RegisterCallback([](CallContext* c, void* n) {
    EXPECT_EQ(c->GetState(), CallContext::kSucceeded);
    EXPECT_EQ(c->GetOutcome().GetCode(), Corvane::kOutcomeSuccess);
    ++*static_cast<int*>(n);
  }, &completed, true);
  EXPECT_TRUE(call->Send());  // the last reference goes with the completion
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(calls.GetCount(), fetches);
}

TEST_F(RemoteCallTest, RestartingResetsAFinishedCallAndAStartedOneCannotBePreparedAgain) {
  RMCContext call(DOHandle(), false);
  call.AddFlags(CallContext::kToMaster);
  ASSERT_TRUE(call.PrepareCall(duplica->PeekHandle(), kMethod));
  const uint16_t first = call.GetCallID();
  // Cleared so that the code read below can only come from the refused PrepareCall.
  Corvane::SignalErrorCode(0);
  // The call is already in progress once prepared, even before Send. A second preparation is
  // refused and leaves the id as it was.
  EXPECT_FALSE(call.PrepareCall(duplica->PeekHandle(), kMethod));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorInvalidOperation);
  EXPECT_EQ(call.GetCallID(), first);
  call.Send();
  call.ProcessCallOutcome(StationHandle(2), 0x80060004u);
  call.RegisterCallback([](CallContext*, void*) {}, nullptr, true);
  // Once ended, the same context may be prepared again. It then gets a new id, loses its callbacks
  // and forgets its old failure, so nothing of the first run is taken for a result of the second.
  ASSERT_TRUE(call.PrepareCall(duplica->PeekHandle(), kMethod));
  EXPECT_EQ(call.GetState(), CallContext::kCallInProgress);
  EXPECT_EQ(call.GetCallbackCount(), 0u);
  EXPECT_EQ(call.GetOutcome().GetCode(), Corvane::kOutcomeUnknown);
  EXPECT_NE(call.GetCallID(), first);
}

TEST_F(RemoteCallTest, ANoCancelCallDestroyedInProgressWaitsForItsAnswerAndOthersEndCancelled) {
  // Outside both blocks, because the callbacks write to it while the calls are being destroyed at
  // the closing braces.
  CallContext::State ended = CallContext::kIdle;
  auto remember = [](CallContext* c, void* state) { *static_cast<CallContext::State*>(state) = c->GetState(); };
  {
    RMCContext call(DOHandle(), false);
    call.AddFlags(CallContext::kToMaster | CallContext::kNoCancel);
    ASSERT_TRUE(call.PrepareCall(duplica->PeekHandle(), kMethod));
    call.RegisterCallback(remember, &ended, true);
    ASSERT_TRUE(call.Send());
    // Has to be queued before the block ends: the destructor waits for an answer, and this job is
    // what supplies it.
    kit.GetScheduler().Queue(new RunJob([&] { Answer(call, Corvane::kOutcomeCallSuccess); }));
  }  // blocks (driving the scheduler) until the answer
  EXPECT_EQ(ended, CallContext::kSucceeded);
  {
    RMCContext call(DOHandle(), false);
    call.AddFlags(CallContext::kToMaster);
    ASSERT_TRUE(call.PrepareCall(duplica->PeekHandle(), kMethod));
    call.RegisterCallback(remember, &ended, true);
    // No answer is queued this time. Without kNoCancel the destructor does not wait; it ends the
    // call as cancelled and still runs the callback.
    ASSERT_TRUE(call.Send());
  }
  EXPECT_EQ(ended, CallContext::kCancelled);
  EXPECT_EQ(calls.GetCount(), fetches);
}

TEST_F(RemoteCallTest, AnArgumentTooLongForItsCountFailsTheCallAtSendWithNothingSent) {
  Corvane::qBuffer big(0, 0);
  // 0x10000 is 65536 bytes, one more than a 16-bit count can express; the buffer of 0xFFFF bytes
  // is the longest that fits.
  const std::vector<unsigned char> bytes(0x10000, 0x5A);
  ASSERT_TRUE(big.Append(bytes.data(), bytes.size()));
  Corvane::qBuffer fits(0, 0);
  ASSERT_TRUE(fits.Append(bytes.data(), 0xFFFF));
  for (const Corvane::qBuffer* argument : {&fits, &big}) {
    world.outbox.sent.clear();
    RMCContext call(DOHandle(), false);
    call.AddFlags(CallContext::kOneWay | CallContext::kToMaster);
    ASSERT_TRUE(call.PrepareCall(duplica->PeekHandle(), kMethod));
    // Nothing is reported here. An argument that cannot be written shows up only when Send returns
    // false.
    call.AppendArgument(*argument);
    const bool sent = argument == &fits;
    EXPECT_EQ(call.Send(), sent);
    EXPECT_EQ(call.GetOutcome().GetCode(), sent ? Corvane::kOutcomeSuccess : Corvane::kOutcomeErrorInvalidParameters);
    EXPECT_EQ(Messages().size(), sent ? 1u : 0u);
  }
}

TEST_F(RemoteCallTest, AFailedProtocolCallClearsTheCallersFlagAndCopiesItsOutcomeOnce) {
  Corvane::ProtocolCallContext call;
  bool ok = true;
  Corvane::Result why;
  uint32_t value = 0;
  // The flag, the result and the slot belong to the caller and are written through these pointers,
  // so they must outlive the run.
  call.SetFailureFlag(&ok);
  call.SetFailureResult(&why);
  call.AddReturnSlot(&value);
  ASSERT_TRUE(call.Start());
  call.SetFailure(Corvane::Result(0x80010002u));
  EXPECT_FALSE(ok);
  EXPECT_EQ(why.GetCode(), 0x80010002u);
  // Forgotten after the failure: a second run's failure reaches neither.
  ok = true;
  ASSERT_TRUE(call.Start());  // resets to Idle first, which forgets the slots
  EXPECT_EQ(call.GetReturnSlotCount(), 0u);
  // The flag was set back to true, so a write through a forgotten pointer would show. The result
  // likewise keeps the first code, 0x80010002, and not this one.
  call.SetFailure(Corvane::Result(0x8001000Bu));
  EXPECT_TRUE(ok);
  EXPECT_EQ(why.GetCode(), 0x80010002u);
}

}  // namespace
}  // namespace objects_test
