// A dataset whose field has no wire form (a string of 65535 characters or more): its update
// is not sent, and inside a whole object it goes out absent rather than cut.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/net/generated/NetOwner_DDL.h"
#include "net/objects/DataSetDescriptor.h"
#include "net/objects/UpdateProtocol.h"
#include "tests/game/net/WireTestBytes.h"
#include "tests/net/objects/ObjectWorld.h"

namespace {

constexpr uint8_t kOwnerIndex = 1;

class DataSetMarshallingTest : public ::testing::Test {
 protected:
  DataSetMarshallingTest() {
    world.AddStation(2);
    thing = world.AddThing(1);
    objects_test::ObjectWorld::Duplicate(*thing, objects_test::StationHandle(2));
    descriptor.SetUpdateProtocol(new Corvane::BasicUpdateProtocol<Corvane::NetOwner>());
    owner.m_loginStationID = 5;
  }
  void MakeUnmarshallable() {
    const std::u16string tooLong(65535, u'n');
    owner.m_userName = Corvane::String(tooLong.c_str());
  }

  objects_test::DispatchedCore kit;
  objects_test::ObjectWorld world;
  Corvane::DuplicatedObject* thing = nullptr;
  Corvane::DataSetDescriptor descriptor;
  Corvane::NetOwner owner;
};

TEST_F(DataSetMarshallingTest, AnUpdateThatCannotBeMarshalledIsNotSent) {
  descriptor.Update(*thing, owner, kOwnerIndex, Corvane::Time{1});
  EXPECT_EQ(world.outbox.Sent("UPDATE").size(), 1u);
  MakeUnmarshallable();
  descriptor.Update(*thing, owner, kOwnerIndex, Corvane::Time{2});
  EXPECT_EQ(world.outbox.Sent("UPDATE").size(), 1u);
}

TEST_F(DataSetMarshallingTest, InsideAWholeObjectItGoesOutAbsentAndTheNextDatasetStillReads) {
  MakeUnmarshallable();
  Corvane::Buffer buffer;
  Corvane::ByteStream stream(&buffer);
  descriptor.WriteForStation(*thing, owner, kOwnerIndex, stream, Corvane::Time{1});
  stream.AppendValue<uint8_t>(0x7E);  // what a next dataset would write
  EXPECT_EQ(test::StreamBytes(stream), (std::vector<uint8_t>{0x00, 0x7E}));
  Corvane::NetOwner read;
  read.m_loginStationID = 9;
  stream.Seek(0);
  EXPECT_TRUE(descriptor.ReadWhole(*thing, read, kOwnerIndex, stream));
  EXPECT_EQ(read.m_loginStationID, 9u);  // absent: kept
}

}  // namespace
