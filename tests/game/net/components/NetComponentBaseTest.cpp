// The generated component classes: their ids and datasets by index, the wire forms of the
// health, armour and flammable datasets, the owner that travels only with the creation, and
// the flammable component's call.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/net/components/NetComponent.h"
#include "game/net/components/NetDestructibleComponent.h"
#include "game/net/components/NetFlammableComponent.h"
#include "game/net/components/NetHealthComponent.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/objects/DOClass.h"
#include "tests/game/net/GeneratedClassWorld.h"
#include "tests/game/net/WireTestBytes.h"
#include "tests/net/objects/ObjectWorld.h"

namespace {

using Corvane::DOClass;

// Checks four component classes by their class data and their exact bytes: a dataset is filled on
// a master and sent with UpdateDataSet, or written straight into a stream, and the result is
// compared byte by byte. The classes sit at ids 70 to 73 above a root class at 39, and the fixture
// places both declaration files so that these ids come out. Datasets differ in when they are sent:
// health waits for RequestUpdate, the destructible state goes without one, and the owner is left
// out of updates.
constexpr uint32_t kRootId = 39;
constexpr uint32_t kComponentId = 70;
constexpr uint32_t kHealthId = 71;
constexpr uint32_t kDestructibleId = 72;
constexpr uint32_t kFlammableId = 73;

class NetComponentBaseTest : public ::testing::Test, public test::GeneratedClassWorld {
 protected:
  NetComponentBaseTest() {
    InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kRootId);
    // The first component stands at offset 1 of its file, so the file begins at 69.
    InitFileAt(Corvane::GetNetComponentBase_DDLDeclarations(), kComponentId - 1);
  }
  // Nothing is taken out of the outbox, so the count grows over a test until sent is cleared.
  std::vector<objects_test::SentMessage> Updates() { return world.outbox.Sent("UPDATE"); }
};

TEST_F(NetComponentBaseTest, TheFourClassesHaveTheirIdsAndNumberTheirOwnDatasetsAfterTheOwner) {
  EXPECT_EQ(Corvane::_DO_NetComponent::StaticClassId(), kComponentId);
  EXPECT_EQ(Corvane::_DO_NetHealthComponent::StaticClassId(), kHealthId);
  EXPECT_EQ(Corvane::_DO_NetDestructibleComponent::StaticClassId(), kDestructibleId);
  EXPECT_EQ(Corvane::_DO_NetFlammableComponent::StaticClassId(), kFlammableId);
  struct Case {
    uint32_t classId;
    uint8_t index;
    const char16_t* name;
  };
  // An index one past a class's last dataset is listed too: the plain component has none of its
  // own, so 2 is already invalid there, while health has two and ends at 4.
  const Case cases[] = {
      {kComponentId, 1, u"NetComponentOwner"},       {kComponentId, 2, u"Invalid dataset index"},
      {kHealthId, 1, u"NetComponentOwner"},          {kHealthId, 2, u"NetComponentHealthData"},
      {kHealthId, 3, u"NetHealthArmor"},             {kHealthId, 4, u"Invalid dataset index"},
      {kDestructibleId, 2, u"NetDestructibleComponentState"}, {kFlammableId, 2, u"NetFlammableComponentData"},
  };
  for (const Case& c : cases) {
    // The index is widened for the message because a uint8_t would be printed as a character.
    EXPECT_EQ(std::u16string(DOClass::FromClassID(c.classId)->GetDataSetName(c.index)), c.name)
        << c.classId << " " << int{c.index};
  }
  EXPECT_TRUE(DOClass::FromClassID(kHealthId)->IsAKindOf(kComponentId));
  EXPECT_TRUE(DOClass::FromClassID(kHealthId)->IsAKindOf(kRootId));
  // Both derive from the plain component, but siblings are not a kind of each other.
  EXPECT_FALSE(DOClass::FromClassID(kHealthId)->IsAKindOf(kFlammableId));
}

TEST_F(NetComponentBaseTest, HealthIs20BytesWithTheVulnerableTimeLastAndGoesOutOnlyWhenAsked) {
  auto* health = Master<zyn::NetHealthComponent>(kHealthId, 5);
  health->m_Data.m_DBNDHitPoints = 1;
  health->m_Data.m_HitPoints = 2;
  health->m_Data.m_VulnerableDuration = 3;
  // Each byte differs, so a swapped byte order would show.
  health->m_Data.m_VulnerableTime = 0x0807060504030201;
  health->UpdateDataSet(&health->m_Data, Corvane::Time{1});
  // Changed fields alone send nothing; the dataset has to be asked for.
  EXPECT_TRUE(Updates().empty());
  EXPECT_TRUE(health->m_Data.RequestUpdate());
  health->UpdateDataSet(&health->m_Data, Corvane::Time{2});
  ASSERT_EQ(Updates().size(), 1u);
  // Three integers of 4 bytes and the time of 8 make 20.
  EXPECT_EQ(Updates()[0].bytes, (std::vector<unsigned char>{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0,  //
                                                             1, 2, 3, 4, 5, 6, 7, 8}));
  health->UpdateDataSet(&health->m_Data, Corvane::Time{3});
  EXPECT_EQ(Updates().size(), 1u);  // once per request
}

TEST_F(NetComponentBaseTest, ARequestMadeWithNoDuplicaWaitsForTheFirstUpdateThatFindsOne) {
  // The object is created and published by hand so that no station holds a duplica yet. One made
  // with Master already has somewhere to send its updates.
  auto* health = static_cast<zyn::NetHealthComponent*>(
      Corvane::DuplicatedObject::CreateWithID(world.local, kHealthId, 6));
  ASSERT_TRUE(health->Publish(0));
  world.outbox.sent.clear();
  // True does not mean that something was sent. The same result comes back with no request, with
  // no receiver and after a real send, so the outbox has to be looked at as well.
  EXPECT_TRUE(health->UpdateDataSet(&health->m_Data)) << "not asked: nothing to send, and no fault";
  EXPECT_TRUE(Updates().empty());

  EXPECT_TRUE(health->m_Data.RequestUpdate());
  EXPECT_TRUE(health->UpdateDataSet(&health->m_Data));
  EXPECT_TRUE(Updates().empty()) << "no station to send to";
  EXPECT_TRUE(health->m_Data.IsUpdateRequested()) << "the request stays";

  objects_test::ObjectWorld::Duplicate(*health, objects_test::StationHandle(2));
  // Creating the duplica may have sent messages, which must not be counted as the update.
  world.outbox.sent.clear();
  EXPECT_TRUE(health->UpdateDataSet(&health->m_Data));
  EXPECT_EQ(Updates().size(), 1u);
  EXPECT_FALSE(health->m_Data.IsUpdateRequested()) << "sent, then cleared";
  EXPECT_TRUE(health->UpdateDataSet(&health->m_Data));
  EXPECT_EQ(Updates().size(), 1u);
}

TEST_F(NetComponentBaseTest, AnArmourListOfNPiecesGoesWholeAsFivePlusFiveBytesEach) {
  auto* health = Master<zyn::NetHealthComponent>(kHealthId, 6);
  Corvane::DDLClassMetaType<Corvane::NetArmorState> piece;
  piece.value.m_enabled = true;
  piece.value.m_HitPoints = 40;
  for (int i = 0; i < 3; ++i) health->m_dsArmor.m_ArmorVec.PushBack(piece);
  Corvane::Buffer buffer;
  Corvane::ByteStream stream(&buffer);
  // The true asks for the whole list, which the leading 0x01 announces to the reader.
  ASSERT_TRUE(health->m_dsArmor.Write(stream, true));
  const std::vector<uint8_t> bytes = test::StreamBytes(stream);
  // A marker of 1 byte, a count of 4 and three pieces of 5 make 20.
  ASSERT_EQ(bytes.size(), 1u + 4u + 5u * 3u);
  // The marker, the count of 3, then the first piece: enabled, and 40 hit points in four bytes.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10),
            (std::vector<uint8_t>{0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 40, 0, 0, 0}));
}

TEST_F(NetComponentBaseTest, TheOwnerTravelsWithTheCreationAndNeverInAnUpdate) {
  auto* destructible = Master<zyn::NetDestructibleComponent>(kDestructibleId, 7);
  EXPECT_FALSE(destructible->mDestructibleState.mbDestroyed);
  EXPECT_FALSE(destructible->mDestructibleState.mbDestroyedChildren);
  destructible->m_ComponentOwner.m_Handle = Corvane::DOHandle(0x0A0B0C0D);
  // The owner has just been changed and still nothing goes out, so a duplica keeps the owner it
  // was created with.
  destructible->UpdateDataSet(&destructible->m_ComponentOwner, Corvane::Time{1});
  EXPECT_TRUE(Updates().empty());
  destructible->mDestructibleState.mbDestroyed = true;
  destructible->UpdateDataSet(&destructible->mDestructibleState, Corvane::Time{2});
  ASSERT_EQ(Updates().size(), 1u);
  EXPECT_EQ(Updates()[0].bytes, (std::vector<unsigned char>{0x01, 0x00}));
  // A creation: its own dataset 2, then the owner of dataset 1.
  Corvane::Buffer buffer;
  Corvane::ByteStream stream(&buffer);
  DOClass::FromClassID(kDestructibleId)->WriteAllDataSets(*destructible, objects_test::StationHandle(2), stream);
  // Each dataset's bytes follow a 0x01: first the two flags 01 00, then the handle 0x0A0B0C0D, low
  // byte first.
  EXPECT_EQ(test::StreamBytes(stream),
            (std::vector<uint8_t>{0x01, 0x01, 0x00, 0x01, 0x0D, 0x0C, 0x0B, 0x0A}));
}

TEST_F(NetComponentBaseTest, TheFlammableDataGoesTransitionFirstAndItsCallReachesTheGame) {
  auto* flammable = Master<zyn::NetFlammableComponent>(kFlammableId, 8);
  // The arguments are the state it leaves, then the transition as a signed byte, so 0xFF is -1.
  EXPECT_EQ(Dispatch(*flammable, u"RMC_RequestStateTransition", {0x02, 0xFF}), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(flammable->mFlammableData.mFromBurnState, 2);
  EXPECT_EQ(flammable->mFlammableData.mBurnStateTransition, -1);
  Corvane::Buffer buffer;
  Corvane::ByteStream stream(&buffer);
  ASSERT_TRUE(flammable->mFlammableData.Write(stream, false));
  // The dataset turns the call's order round, because its fields are written by name and
  // mBurnStateTransition sorts before mFromBurnState.
  EXPECT_EQ(test::StreamBytes(stream), (std::vector<uint8_t>{0xFF, 0x02}));
}

}  // namespace
