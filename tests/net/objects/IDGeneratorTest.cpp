// ID generators: a duplica's local ranges come from its master in answer to a request made
// before the current range runs out; the master allocates from its master range, skips
// ids when it takes over, and every class gets a generator when a session is created.

#include <gtest/gtest.h>

#include <cstring>

#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/Log.h"
#include "net/objects/IDGenerator.h"
#include "net/objects/RMCReturn.h"
#include "tests/net/kit/RecordingLogDevice.h"
#include "tests/net/objects/ObjectWorld.h"

namespace objects_test {
namespace {

using Corvane::IDGenerator;

class IDGeneratorTest : public ::testing::Test {
 protected:
  /// The generator of the thing class, mastered by station 2, arrived here.
  IDGenerator* ArrivedGenerator() {
    DuplicatedObject* d = DuplicatedObject::MakeDuplica(DOHandle::Make(IDGenerator::kClassId, kThingClass),
                                                        Corvane::MasterStationRef(StationHandle(2), 2));
    Corvane::AddToStoreOperation arrive(d, StationHandle(2), false);
    Corvane::ExecuteOperation(*d, arrive);
    return static_cast<IDGenerator*>(d);
  }
  /// The master's answer to the oldest open range request.
  void Answer(uint32_t begin, uint32_t end) { world.outbox.AnswerCall({begin, end}); }
  size_t Requests() const { return world.outbox.Sent("CALL").size(); }

  ObjectWorld world;
  Corvane::_DOC_IDGenerator generators{IDGenerator::kClassId};
};

TEST_F(IDGeneratorTest, ADuplicaAsksItsMasterOnArrivalAndHandsOutTheAnsweredRange) {
  world.AddStation(2);
  IDGenerator* g = ArrivedGenerator();
  ASSERT_EQ(Requests(), 1u);  // asked as soon as it was in the store
  auto call = world.outbox.Sent("CALL")[0];
  EXPECT_EQ(call.station, StationHandle(2));
  EXPECT_EQ(world.outbox.callMethods[0], generators.GetRequestRangeID());
  EXPECT_EQ(call.bytes, (std::vector<unsigned char>{0, 1, 0, 0}));  // 256 ids asked for
  uint32_t id = 99;
  EXPECT_FALSE(g->GenerateID(&id, 0));  // nothing yet, and no second request
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(Requests(), 1u);

  Answer(1000, 1256);
  EXPECT_FALSE(g->IsRequestInProgress());
  for (uint32_t expected = 1000; expected < 1000 + 192; ++expected) {
    ASSERT_TRUE(g->GenerateID(&id, 0));
    ASSERT_EQ(id, expected);
  }
  EXPECT_EQ(g->GetLocalEnd() - g->GetLocalCurrent(), 64u);
  EXPECT_EQ(Requests(), 1u);  // 64 left: no request
  ASSERT_TRUE(g->GenerateID(&id, 0));
  EXPECT_EQ(Requests(), 2u);  // 63 left: the next range is asked for
  Answer(5000, 5256);
  for (int i = 0; i < 63; ++i) g->GenerateID(&id, 0);
  ASSERT_TRUE(g->GenerateID(&id, 0));
  EXPECT_EQ(id, 5000u);  // the next range follows the used-up one
}

TEST_F(IDGeneratorTest, TheMasterAllocatesFromItsRangeAndAnswersTheEmptyRangeWhenItRunsShort) {
  auto* g = static_cast<IDGenerator*>(DuplicatedObject::CreateWithID(world.local, IDGenerator::kClassId, kThingClass));
  ASSERT_TRUE(g->Publish(0));
  ASSERT_TRUE(g->SetMasterRange(0x3FFFFE, 10));  // either order
  EXPECT_EQ(g->GetMasterRange().next, 10u);
  EXPECT_EQ(g->GetMasterRange().end, IDGenerator::kLastIdEnd);
  uint32_t id = 0;
  ASSERT_TRUE(g->GenerateID(&id, 0));
  EXPECT_EQ(id, 10u);
  EXPECT_EQ(Requests(), 0u);  // a master asks nobody
  EXPECT_EQ(g->GetMasterRange().next, 10u + IDGenerator::kRangeSize);

  g->GetMasterRange().next = 1000;
  g->GetMasterRange().end = 1100;
  uint32_t begin = 1;
  uint32_t end = 1;
  ASSERT_TRUE(g->AllocateFromMaster(256, &begin, &end));
  EXPECT_EQ(begin, 0u);
  EXPECT_EQ(end, 0u);
  EXPECT_EQ(g->GetMasterRange().next, 1000u);
}

TEST_F(IDGeneratorTest, AStationThatBecomesMasterSkipsTheIdsItsPredecessorMayHaveGiven) {
  world.AddStation(2);
  IDGenerator* g = ArrivedGenerator();
  EXPECT_FALSE(g->SetMasterRange(1, 2));  // not on a duplica
  g->GetMasterRange().next = 1000;
  g->GetMasterRange().end = IDGenerator::kLastIdEnd;
  Answer(1, 1);  // the answer to the arrival's request: nothing
  Corvane::ChangeMasterStationOperation change(g, DOHandle(), StationHandle(2), Corvane::MasterStationRef(world.local, 3),
                                               {}, Corvane::ChangeMasterStationOperation::kReasonFaultRecovery);
  ASSERT_TRUE(Corvane::ExecuteOperation(*g, change));
  ASSERT_TRUE(g->IsADuplicationMaster());
  EXPECT_EQ(g->GetMasterRange().next, 1250u);
  uint32_t begin = 0;
  uint32_t end = 0;
  g->AllocateFromMaster(256, &begin, &end);
  EXPECT_EQ(begin, 1250u);
  EXPECT_EQ(end, 1506u);
}

TEST_F(IDGeneratorTest, TheMasterServesARangeRequestAndTheRangeTravelsAsDatasetOne) {
  world.AddStation(2);
  auto* g = static_cast<IDGenerator*>(DuplicatedObject::CreateWithID(world.local, IDGenerator::kClassId, kThingClass));
  ASSERT_TRUE(g->Publish(0));
  ObjectWorld::Duplicate(*g, StationHandle(2));
  world.outbox.sent.clear();
  ASSERT_TRUE(g->SetMasterRange(300, 2000));
  auto updates = world.outbox.Sent("UPDATE");
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0].extra & 0xFF, IDGenerator::kRangeDataSet);
  EXPECT_EQ(updates[0].bytes, (std::vector<unsigned char>{0x2C, 1, 0, 0, 0xD0, 7, 0, 0}));
  EXPECT_EQ(std::u16string(generators.GetDataSetName(1)), u"Range");

  auto* call = new Corvane::CallMethodOperation(g, generators.GetRequestRangeID(), StationHandle(2), 4);
  call->GetArguments().AppendValue<uint32_t>(100);
  call->GetArguments().Seek(0);
  Corvane::CallMethodOperation::RunReceived(call);
  auto responses = world.outbox.Sent("RESPONSE");
  ASSERT_EQ(responses.size(), 1u);
  // Success, then the 100 ids from the start of the master range.
  EXPECT_EQ(responses[0].bytes, (std::vector<unsigned char>{0x01, 0, 0x06, 0, 0x2C, 1, 0, 0, 0x90, 1, 0, 0}));
  EXPECT_EQ(g->GetMasterRange().next, 400u);
}

TEST_F(IDGeneratorTest, ASessionGivesEveryClassAGeneratorThatGoesOnFromItsSequentialIds) {
  uint32_t id = 0;
  ASSERT_TRUE(world.things.GenerateObjectID(&id, 0));
  ASSERT_TRUE(world.things.GenerateObjectID(&id, 0));
  EXPECT_EQ(id, 2u);  // sequential before any generator
  ASSERT_TRUE(IDGenerator::CreateAll());
  uint32_t highest = Corvane::DOClass::GetHighestClassID();
  IDGenerator* things = IDGenerator::Find(kThingClass);
  ASSERT_NE(things, nullptr);
  EXPECT_TRUE(things->IsADuplicationMaster());
  // The generators' own class starts above the ids the generators themselves take.
  EXPECT_EQ(IDGenerator::Find(IDGenerator::kClassId)->GetMasterRange().next, highest + 1);
  ASSERT_TRUE(world.things.GenerateObjectID(&id, 0));
  EXPECT_EQ(id, 3u);  // the generator goes on where the counter stood
  EXPECT_EQ(world.things.GetNextSequentialID(), Corvane::DOClass::kSequentialRetired);
  EXPECT_TRUE(IDGenerator::CreateAll());  // none is made twice
  EXPECT_EQ(IDGenerator::Find(kThingClass), things);
}

TEST_F(IDGeneratorTest, TheClassReadsAnAnswersTwoIdsWholeAndLeavesOtherMethodsAndShortAnswersUnread) {
  // Two ids into the caller's two places; a null place reads one and drops it.
  Corvane::Buffer buffer;
  Corvane::ByteStream stream(&buffer);
  for (uint32_t word : {700u, 956u, 1u}) stream.AppendValue(word);
  stream.Seek(0);
  Corvane::RMCReturn call(generators.GetRequestRangeID());
  uint32_t end = 0;
  call.AddReturnSlot(nullptr);
  call.AddReturnSlot(&end);
  EXPECT_FALSE(generators.ReadRMCReturn(call));  // no answer yet
  call.SetResponseStream(&stream);
  ASSERT_TRUE(generators.ReadRMCReturn(call));
  EXPECT_EQ(end, 956u);
  EXPECT_EQ(stream.GetPosition(), 8u);  // only its own two words taken

  // A method of another class, or of none, is not this class's to read.
  stream.Seek(0);
  Corvane::RMCReturn foreign(static_cast<uint16_t>(generators.GetRequestRangeID() + 1));
  foreign.SetResponseStream(&stream);
  EXPECT_FALSE(generators.ReadRMCReturn(foreign));
  EXPECT_EQ(stream.GetPosition(), 0u);

  // An answer cut short: the next range stays as it was and the request fails.
  world.AddStation(2);
  IDGenerator* g = ArrivedGenerator();
  ASSERT_TRUE(g->IsRequestInProgress());
  world.outbox.AnswerCall({2000});
  EXPECT_EQ(g->GetNextBegin(), 0u);
  EXPECT_EQ(g->GetNextEnd(), 0u);
  ASSERT_NE(g->GetRequest(), nullptr);
  EXPECT_EQ(g->GetRequest()->GetState(), Corvane::CallContext::kFailed);
  EXPECT_EQ(g->GetRequest()->GetOutcome().GetCode(), Corvane::kOutcomeErrorInvalidParameters);
  // The next request asks again and its whole answer is taken.
  ASSERT_TRUE(g->RequestRange());
  Answer(2000, 2256);
  EXPECT_EQ(g->GetNextBegin(), 2000u);
  EXPECT_EQ(g->GetNextEnd(), 2256u);
}

TEST_F(IDGeneratorTest, AGeneratorIsTracedOnlyWhenEveryAskedFlagIsTraced) {
  IDGenerator* g = ArrivedGenerator();
  constexpr uint32_t kAsked = 0x41;
  kit_test::ScopedLogRecording events(Corvane::EventLog::GetInstance(), Corvane::kLogInfo);
  {
    kit_test::ScopedLogRecording traces(Corvane::TraceLog::GetInstance(), 0x40);
    g->Trace(kAsked);  // bit 0x1 is not traced
    EXPECT_TRUE(events.Lines().empty());
  }
  kit_test::ScopedLogRecording traces(Corvane::TraceLog::GetInstance(), kAsked);
  g->Trace(kAsked);
  EXPECT_FALSE(events.Lines().empty());
}

TEST(RMCReturnTest, ANullOrMissingSlotIsAScratchBlockSizedToTheRestOfTheResponse) {
  Corvane::Buffer buffer;
  Corvane::ByteStream stream(&buffer);
  for (int i = 0; i < 5; ++i) stream.AppendValue<uint32_t>(7);
  stream.Seek(0);
  uint32_t kept = 0;
  Corvane::RMCReturn call;
  call.AddReturnSlot(&kept);
  call.AddReturnSlot(nullptr);
  EXPECT_EQ(call.GetReturnSlot(0), &kept);
  void* none = call.GetReturnSlot(1);  // no response yet: still a place to write a word
  ASSERT_NE(none, nullptr);
  std::memset(none, 0, sizeof(uint64_t));
  call.SetResponseStream(&stream);
  auto* scratch = static_cast<unsigned char*>(call.GetReturnSlot(1));
  std::memset(scratch, 0, 20);  // the whole rest fits (AddressSanitizer checks the bound)
  auto* beyond = static_cast<unsigned char*>(call.GetReturnSlot(5));
  std::memset(beyond, 0, 20);
}

}  // namespace
}  // namespace objects_test
