// Datasets on their way: filters that decide, one UPDATE for the whole duplication set,
// constant datasets only inside the whole object, upon-request datasets once per request,
// and updates read on the duplicas.

#include <gtest/gtest.h>

#include "net/kit/errors/LastError.h"
#include "net/kit/log/Log.h"
#include "net/objects/ObjectErrors.h"
#include "tests/net/kit/RecordingLogDevice.h"
#include "tests/net/objects/ObjectWorld.h"
#include "tests/support/DatasetObject.h"

namespace objects_test {
namespace {

using objects_support::DatasetObject;
using Bytes = std::vector<unsigned char>;

constexpr uint32_t kDatasetClass = 22;
constexpr Corvane::Time kNoTime{0};

// Works on one published master with several kinds of dataset, and reads from the outbox what went
// to which station.
class DataSetTest : public ::testing::Test {
 protected:
  // Both stations exist from the start, but neither is in the master's duplication set until
  // DuplicateToBoth puts it there.
  DataSetTest() {
    s2 = world.AddStation(2);
    s3 = world.AddStation(3);
    master = static_cast<DatasetObject*>(DuplicatedObject::CreateWithID(world.local, kDatasetClass, 1));
    master->Publish(0);
  }
  void DuplicateToBoth() {
    ObjectWorld::Duplicate(*master, s2->PeekHandle());
    ObjectWorld::Duplicate(*master, s3->PeekHandle());
    // Duplicating sends the whole object to each station. Dropping those messages leaves only what
    // the test itself causes.
    world.outbox.sent.clear();
  }

  // Declared before world, so the class exists when the constructor creates the master and is
  // destroyed only after the world.
  objects_support::DatasetObjectClass classObject{kDatasetClass};
  ObjectWorld world;
  DuplicatedObject* s2 = nullptr;
  DuplicatedObject* s3 = nullptr;
  DatasetObject* master = nullptr;
};

TEST_F(DataSetTest, NobodyToSendToMeansNothingIsBuiltOrCounted) {
  master->plain.a = 4;
  // Having nobody to send to is not an error. The call succeeds, but no message is built and the
  // counter stays at 0.
  EXPECT_TRUE(master->UpdateDataSet(&master->plain, kNoTime));
  EXPECT_EQ(world.outbox.updateMessages, 0);
  EXPECT_EQ(master->plain.updatesSent, 0u);
}

TEST_F(DataSetTest, OneUpdateGoesToEveryStationOfTheDuplicationSet) {
  DuplicateToBoth();
  master->plain.a = 0x01020304;
  master->plain.b = 1.0f;
  EXPECT_TRUE(master->UpdateDataSet(&master->plain, kNoTime));
  // The message is built once and sent twice: updateMessages counts the messages, while sent has
  // an entry for each station.
  EXPECT_EQ(world.outbox.updateMessages, 1);
  ASSERT_EQ(world.outbox.sent.size(), 2u);
  EXPECT_EQ(world.outbox.sent[0].station, s2->PeekHandle());
  EXPECT_EQ(world.outbox.sent[1].station, s3->PeekHandle());
  // The low byte holds the dataset index and the send flags start at bit 8; the shift binds
  // tighter than the |.
  EXPECT_EQ(world.outbox.sent[0].extra, DatasetObject::kPlain | Corvane::DOOutbox::kSendReliable << 8);
  // Fields go low byte first: 0x01020304 becomes 04 03 02 01, and 1.0f, whose bits are 0x3F800000,
  // becomes 00 00 80 3F.
  EXPECT_EQ(world.outbox.sent[0].bytes, (Bytes{0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3F}));
  // The counter goes up per station, so one update to two stations gives 2.
  EXPECT_EQ(master->plain.updatesSent, 2u);
}

// The counting filter passes every update and is not asked; a filter added after it still
// decides.
TEST_F(DataSetTest, AFilterAfterOneThatPassesEverythingStillRefuses) {
  DuplicateToBoth();
  // Filters sit on the class's descriptor and so apply to every object of the class. The fixture
  // builds a new class for each test, so this one does not reach the others.
  classObject.GetDataSetDescriptor(DatasetObject::kPlain)->AddGlobalUpdateFilter(new Corvane::ConstFilter());
  master->plain.a = 5;
  // A refusal by a filter still returns true; it shows only in that nothing is built, sent or
  // counted.
  EXPECT_TRUE(master->UpdateDataSet(&master->plain, kNoTime));
  EXPECT_EQ(world.outbox.updateMessages, 0);
  EXPECT_EQ(master->plain.updatesSent, 0u);
}

TEST_F(DataSetTest, AConstantDatasetTravelsOnlyInsideTheWholeObject) {
  // Set before duplicating, since a later update of the constant dataset sends nothing.
  master->constant.id = 0xAB;
  master->plain.a = 7;
  DuplicateToBoth();
  EXPECT_TRUE(master->UpdateDataSet(&master->constant, kNoTime));
  EXPECT_TRUE(world.outbox.sent.empty());

  // Station 4 gets a connection but no station object, so it can be sent to without becoming a
  // member of the duplication set.
  world.env.connections[StationHandle(4).GetValue()] = Corvane::DOEnvironment::Connection::kConnected;
  ObjectWorld::Duplicate(*master, StationHandle(4));  // not resident: sent, but joins no set
  ASSERT_EQ(world.outbox.sent.size(), 1u);
  const Bytes& whole = world.outbox.sent[0].bytes;
  // Each dataset follows a byte of 1: eight bytes of plain with a = 7 and b = 0, four of constant
  // with 0xAB, and two of requested, still 0. Together 3 + 8 + 4 + 2 = 17 bytes.
  EXPECT_EQ(whole, (Bytes{1, 7, 0, 0, 0, 0, 0, 0, 0, 1, 0xAB, 0, 0, 0, 1, 0, 0}));
  // The station that receives it reads every dataset, the constant one with them.
  Corvane::Buffer buffer;
  Corvane::ByteStream stream(&buffer);
  stream.Append(whole.data(), static_cast<uint32_t>(whole.size()));
  stream.Seek(0);
  // Takes object id 2 because the master already stands in the same store as 1.
  auto* copy = static_cast<DatasetObject*>(DuplicatedObject::MakeDuplica(DOHandle::Make(kDatasetClass, 2),
                                                                         Corvane::MasterStationRef(s2->PeekHandle(), 2)));
  // The stream travels with the operation, so the datasets are read as part of the object's
  // arrival.
  Corvane::AddToStoreOperation arrive(copy, s2->PeekHandle(), false, &stream);
  ASSERT_TRUE(Corvane::ExecuteOperation(*copy, arrive));
  EXPECT_EQ(copy->constant.id, 0xABu);
  EXPECT_EQ(copy->plain.a, 7);
}

TEST_F(DataSetTest, AnUponRequestDatasetGoesOnceAfterItsRequest) {
  DuplicateToBoth();
  master->requested.value = 9;
  // Without a request the call succeeds and sends nothing, although the value has changed.
  EXPECT_TRUE(master->UpdateDataSet(&master->requested, kNoTime));
  EXPECT_TRUE(world.outbox.sent.empty());
  master->requested.RequestUpdate();
  EXPECT_TRUE(master->UpdateDataSet(&master->requested, kNoTime));
  ASSERT_EQ(world.outbox.sent.size(), 2u);
  // Equal to the index alone, so no send flag is set, unlike the plain dataset with its reliable
  // flag.
  EXPECT_EQ(world.outbox.sent[0].extra, uint32_t{DatasetObject::kRequested});  // unreliable
  // One update uses up the request, for all stations together. The call after it therefore adds
  // nothing to the two messages.
  EXPECT_FALSE(master->requested.IsUpdateRequested());
  EXPECT_TRUE(master->UpdateDataSet(&master->requested, kNoTime));
  EXPECT_EQ(world.outbox.sent.size(), 2u);

  // Every dataset at once: the plain one goes, the constant and the unrequested do not.
  world.outbox.sent.clear();
  EXPECT_TRUE(master->UpdateDataSet(nullptr, kNoTime));
  ASSERT_EQ(world.outbox.sent.size(), 2u);
  // Masks off the send flags to compare the index alone.
  EXPECT_EQ(world.outbox.sent[0].extra & 0xFF, DatasetObject::kPlain);
}

TEST_F(DataSetTest, UpdatesAreTheMastersAndRefreshesTheDuplicas) {
  auto* copy = static_cast<DatasetObject*>(DuplicatedObject::MakeDuplica(DOHandle::Make(kDatasetClass, 3),
                                                                         Corvane::MasterStationRef(s2->PeekHandle(), 2)));
  Corvane::AddToStoreOperation arrive(copy, s2->PeekHandle(), false);
  Corvane::ExecuteOperation(*copy, arrive);
  // Gives the copy a station to send to, so the empty outbox below comes from the refusal and not
  // from an empty set.
  ObjectWorld::Duplicate(*copy, s3->PeekHandle());
  world.outbox.sent.clear();
  EXPECT_FALSE(copy->UpdateDataSet(&copy->plain, kNoTime));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorNeedsMaster);
  EXPECT_TRUE(world.outbox.sent.empty());
  EXPECT_TRUE(copy->RefreshDataSet(nullptr, kNoTime));
  // The reverse of the update: a refresh belongs to duplicas, so the master refuses it even for
  // null, which stands for all datasets.
  EXPECT_FALSE(master->RefreshDataSet(nullptr, kNoTime));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorNeedsDuplica);
  // Belongs to no object. It is tried on the master, where the role check passes and only the
  // unknown dataset can make the call fail.
  Corvane::DataSet stranger;
  EXPECT_FALSE(master->UpdateDataSet(&stranger, kNoTime));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorUnknownDataSet);
  EXPECT_EQ(std::u16string(classObject.GetDataSetName(9)), u"Invalid dataset index");
  EXPECT_EQ(std::u16string(classObject.GetDataSetName(DatasetObject::kPlain)), u"plain");
}

TEST_F(DataSetTest, ADuplicaReadsItsUpdatesAndLogsAnIndexItDoesNotKnow) {
  auto* copy = static_cast<DatasetObject*>(DuplicatedObject::MakeDuplica(DOHandle::Make(kDatasetClass, 4),
                                                                         Corvane::MasterStationRef(s2->PeekHandle(), 2)));
  Corvane::AddToStoreOperation arrive(copy, s2->PeekHandle(), false);
  Corvane::ExecuteOperation(*copy, arrive);
  Corvane::ByteStream stream;
  // Written in the layout of the plain dataset, a 32-bit integer and then a float, since the bytes
  // carry no field names.
  stream.AppendValue<int32_t>(-5);
  stream.AppendValue<float>(2.5f);
  stream.Seek(0);
  Corvane::UpdateDataSetOperation update(copy, s2->PeekHandle(), false, DatasetObject::kPlain, &stream);
  ASSERT_TRUE(Corvane::ExecuteOperation(*copy, update));
  EXPECT_EQ(copy->plain.a, -5);
  EXPECT_EQ(copy->plain.b, 2.5f);

  // Started after the good update, so that update's lines are not in the recording.
  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogDebug);
  Corvane::UpdateDataSetOperation unknown(copy, s2->PeekHandle(), false, 9, &stream);
  // An unknown index does not fail the operation. It is logged, and the object keeps the values of
  // the last good update.
  EXPECT_TRUE(Corvane::ExecuteOperation(*copy, unknown));
  ASSERT_FALSE(recording.Lines().empty());
  EXPECT_NE(recording.Lines().back().find(u"Received an update message for an invalid DataSet (9)"), std::u16string::npos);
  EXPECT_EQ(copy->plain.a, -5);
}

}  // namespace
}  // namespace objects_test
