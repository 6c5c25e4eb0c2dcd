// The components of the NetComponent file: their ids, the wire forms of their datasets
// (fields in name order, the loot record in declaration order, the profiles in the game's
// form with their counts held to one byte), the weapon's container arguments and the
// calls of the flag, consumable and loot components.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/components/neighbours/NetComponentNeighbour.h"
#include "game/net/components/NetComponentTwins.h"
#include "game/net/components/NetConsumableComponent.h"
#include "game/net/components/NetFlagComponent.h"
#include "game/net/components/NetFlagMatch.h"
#include "game/net/components/NetInteractComponent.h"
#include "game/components/interact/LootComponent.h"
#include "game/net/components/NetLootComponent.h"
#include "game/net/components/NetProfileData.h"
#include "game/net/components/NetProjectileComponent.h"
#include "game/net/components/NetWeaponComponent.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/objects/DOClass.h"
#include "net/objects/ObjectErrors.h"
#include "net/objects/protocol/RMCContext.h"
#include "tests/game/net/GeneratedClassWorld.h"
#include "tests/game/net/WireTestBytes.h"
#include "tests/net/objects/ObjectWorld.h"

namespace {

using Corvane::DOClass;

// Exercises six component classes, at ids 63 to 68, through their class data, the bytes of their
// datasets and calls, and what received calls and game requests do to the twins. Several tests
// feed the bytes they wrote back through Read or Dispatch, to show that sender and receiver agree
// on the form. In the later tests it matters who holds the master: a master applies a change
// itself, while a duplica asks for it or ignores it. The outbox and the last error code collect
// everything a test does, so they are reset before a step that is measured.
constexpr uint32_t kObjectRootId = 39;
constexpr uint32_t kWeaponComponentId = 63;
constexpr uint32_t kProjectileComponentId = 64;
constexpr uint32_t kInteractComponentId = 65;
constexpr uint32_t kFlagComponentId = 66;
constexpr uint32_t kConsumableComponentId = 67;
constexpr uint32_t kLootComponentId = 68;

// Builds a profile whose contents follow from the two counts: identifiers run from 100 upwards, so
// the last of three is 102 and the one at index 254 is 354. A timed entry takes 12 bytes, a
// four-byte number and an eight-byte value.
zyn::NetProfileData Profile(bool enabled, uint32_t timed, uint32_t identifiers) {
  zyn::NetProfileData profile;
  profile.m_enabled = enabled;
  for (uint32_t i = 0; i < timed; ++i) profile.m_timedEntries.PushBack({static_cast<int32_t>(i), 0x0102030405060708u + i});
  for (uint32_t i = 0; i < identifiers; ++i) profile.m_identifiers.PushBack(100 + i);
  return profile;
}

class NetComponentTest : public ::testing::Test, public test::GeneratedClassWorld {
 protected:
  NetComponentTest() {
    InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kObjectRootId);
    // The weapon component stands at offset 5 of its file, so the file begins at 58 and the other
    // five classes follow up to 68.
    InitFileAt(Corvane::GetNetComponent_DDLDeclarations(), kWeaponComponentId - 5);
  }
};

TEST_F(NetComponentTest, TheSixClassesTakeOffsetsFiveToTenAndNameTheirOwnDatasetsFromIndexTwo) {
  struct Case {
    uint32_t id;
    uint32_t staticId;
    const char16_t* name;
    const char16_t* dataset2;
  };
  // The expected id and the class's own static id are separate columns, so that a class registered
  // at another offset is noticed even if its name is right.
  const Case cases[] = {
      {kWeaponComponentId, Corvane::_DO_NetWeaponComponent::StaticClassId(), u"NetWeaponComponent", u"NetWeaponAmmo"},
      {kProjectileComponentId, Corvane::_DO_NetProjectileComponent::StaticClassId(), u"NetProjectileComponent",
       u"NetProjectileAttachmentData"},
      {kInteractComponentId, Corvane::_DO_NetInteractComponent::StaticClassId(), u"NetInteractComponent",
       u"NetInteractComponentData"},
      {kFlagComponentId, Corvane::_DO_NetFlagComponent::StaticClassId(), u"NetFlagComponent", u"NetFlagData"},
      {kConsumableComponentId, Corvane::_DO_NetConsumableComponent::StaticClassId(), u"NetConsumableComponent",
       u"NetConsumableData"},
      {kLootComponentId, Corvane::_DO_NetLootComponent::StaticClassId(), u"NetLootComponent", u"NetLootData"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.staticId, c.id);
    DOClass& k = *DOClass::FromClassID(c.id);
    EXPECT_EQ(std::u16string(k.GetClassName()), c.name);
    EXPECT_EQ(std::u16string(k.GetDataSetName(1)), u"NetComponentOwner");
    EXPECT_EQ(std::u16string(k.GetDataSetName(2)), c.dataset2);
    // Two datasets of its own is the most a class here has, at 2 and 3, so 4 is past the end for
    // all six.
    EXPECT_EQ(std::u16string(k.GetDataSetName(4)), u"Invalid dataset index");
  }
  // These two classes have a second dataset, which the table has no column for.
  EXPECT_EQ(std::u16string(DOClass::FromClassID(kWeaponComponentId)->GetDataSetName(3)), u"NetWeaponHeatLevel");
  EXPECT_EQ(std::u16string(DOClass::FromClassID(kProjectileComponentId)->GetDataSetName(3)), u"NetProjectileData");
}

TEST_F(NetComponentTest, DatasetsTravelInTheOrderOfTheirFieldNames) {
  auto* weapon = Master<zyn::NetWeaponComponent>(kWeaponComponentId, 1);
  weapon->m_SelectedAmmo.m_Type = 2;
  weapon->m_SelectedAmmo.m_Loadout = 1;
  // The loadout of 1 comes before the type of 2, although the type was set first: neither the
  // order of assignment nor that of the values plays a part.
  EXPECT_EQ(UpdateBytes(*weapon, weapon->m_SelectedAmmo), (std::vector<unsigned char>{1, 0, 0, 0, 2, 0, 0, 0}));

  auto* projectile = Master<zyn::NetProjectileComponent>(kProjectileComponentId, 2);
  Corvane::_DS_NetProjectileAttachmentData& attachment = projectile->ds_ProjectileAttachmentData;
  attachment.m_bAttached = true;
  attachment.m_AttachedToHandle = Corvane::DOHandle(0x0A0B0C0D);
  // Two different bytes, so their order shows below as 02 01.
  attachment.m_Segment = 0x0102;
  attachment.m_RelativeX = attachment.m_RelativeY = attachment.m_RelativeZ = 0.0f;
  attachment.m_RotX = attachment.m_RotY = 0.0f;
  attachment.m_RotZ = 1.0f;
  const std::vector<unsigned char> bytes = UpdateBytes(*projectile, attachment);
  // A handle of 4, six floats of 4, a segment of 2 and a flag of 1 make 31.
  ASSERT_EQ(bytes.size(), 31u);
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 4), (std::vector<unsigned char>{0x0D, 0x0C, 0x0B, 0x0A}));
  // Names are compared by character code, where capitals come before small letters. That is why
  // m_bAttached follows m_Segment and closes the record.
  EXPECT_EQ(std::vector<unsigned char>(bytes.end() - 7, bytes.end()),
            (std::vector<unsigned char>{0x00, 0x00, 0x80, 0x3F, 0x02, 0x01, 0x01}));  // rotation z, segment, attached

  auto* consumable = Master<zyn::NetConsumableComponent>(kConsumableComponentId, 3);
  Corvane::NetConsumableData& data = consumable->ds_ConsumableData;
  data.m_drainRate = 1.0f;
  data.m_fillRate = 2.0f;
  data.m_lastRefillQuantity = 0.5f;
  data.m_lastRefillTimeMs = 7;
  data.m_wasFillInterrupted = true;
  // Four fields of 4 bytes and the flag make 17. The floats are 1.0f, 2.0f and 0.5f.
  EXPECT_EQ(UpdateBytes(*consumable, data),
            (std::vector<unsigned char>{0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x3F,  //
                                        0x07, 0x00, 0x00, 0x00, 0x01}));

  // The loot record keeps its declaration order: category, subtype, amount.
  auto* loot = Master<zyn::NetLootComponent>(kLootComponentId, 4);
  Corvane::DDLClassMetaType<Corvane::NetLootItem> item;
  item.value.category = 3;
  item.value.subtype = 0x11223344;
  item.value.amount = 0x0506;
  loot->ds_LootData.m_Items.PushBack(item);
  Corvane::Buffer buffer;
  Corvane::ByteStream stream(&buffer);
  ASSERT_TRUE(loot->ds_LootData.Write(stream, true));
  // After the marker and the count of 1 come the category in one byte, the subtype in four and the
  // amount in two. Order by name would have put the amount first.
  EXPECT_EQ(test::StreamBytes(stream),
            (std::vector<uint8_t>{0x01, 0x01, 0, 0, 0, 0x03, 0x44, 0x33, 0x22, 0x11, 0x06, 0x05}));
}

TEST_F(NetComponentTest, AProfileTakesItsFlagTwoOneByteCountsAndItsEntriesAndRoundTripsInTheContainer) {
  auto* interact = Master<zyn::NetInteractComponent>(kInteractComponentId, 5);
  interact->m_Data.m_profiles.PushBack(Profile(true, 2, 3));
  Corvane::Buffer buffer;
  Corvane::ByteStream stream(&buffer);
  ASSERT_TRUE(interact->m_Data.Write(stream, true));
  const std::vector<uint8_t> bytes = test::StreamBytes(stream);
  // The list's marker and count take 5 bytes. The profile takes 39: a flag, a count, two entries
  // of 12, a count and three identifiers of 4.
  ASSERT_EQ(bytes.size(), 5u + 39u);
  EXPECT_EQ(bytes[5], 0x01);   // enabled
  EXPECT_EQ(bytes[6], 0x02);   // two timed entries
  // The second count has no fixed place: it follows the timed entries, here 2 * 12 = 24 bytes
  // after position 7.
  EXPECT_EQ(bytes[7 + 24], 0x03);  // three identifiers
  EXPECT_EQ(bytes.back(), 0x00);   // 102 >> 24

  zyn::NetInteractComponent duplica;
  // Writing leaves the stream at its end, so it is set back before the same bytes are read.
  stream.Seek(0);
  ASSERT_TRUE(duplica.m_Data.Read(stream));
  EXPECT_TRUE(duplica.m_Data.m_profiles.IsEqual(interact->m_Data.m_profiles));

  // A journal entry carries a profile too.
  interact->m_Data.m_profiles.PushBack(Profile(false, 0, 1));
  Corvane::Buffer journalBuffer;
  Corvane::ByteStream journal(&journalBuffer);
  ASSERT_TRUE(interact->m_Data.Write(journal, false));
  // The new profile takes 7 bytes: flag, a count of 0, a count of 1 and one identifier. The sum
  // has room for one profile only, so the first, already written whole, is not repeated.
  EXPECT_EQ(test::StreamBytes(journal).size(), 1u + 4u + 1u + 4u + (3u + 4u) + 4u);
  journal.Seek(0);
  ASSERT_TRUE(duplica.m_Data.Read(journal));
  // The journal carries just the change, so the lists match only because this duplica read the
  // whole list before.
  EXPECT_TRUE(duplica.m_Data.m_profiles.IsEqual(interact->m_Data.m_profiles));
}

TEST_F(NetComponentTest, AProfileArrayPastTwoHundredAndFiftyFiveEntriesArrivesCutAtThatManyNotWrapped) {
  // 255 is the most a one-byte count can hold. Unlimited, 256 would be written as 0 and 300 as 44.
  for (uint32_t length : {255u, 256u, 300u}) {
    SCOPED_TRACE(length);
    zyn::NetInteractComponent master;
    master.m_Data.m_profiles.PushBack(Profile(true, length, length));
    Corvane::Buffer buffer;
    Corvane::ByteStream stream(&buffer);
    ASSERT_TRUE(master.m_Data.Write(stream, true));
    zyn::NetInteractComponent duplica;
    stream.Seek(0);
    ASSERT_TRUE(duplica.m_Data.Read(stream));
    ASSERT_EQ(duplica.m_Data.m_profiles.Size(), 1u);
    EXPECT_EQ(duplica.m_Data.m_profiles[0].m_timedEntries.Count(), 255u);
    // The entries have to be cut along with their count. Surplus timed entries in the stream would
    // be taken for the identifier count and the identifiers after it.
    EXPECT_EQ(duplica.m_Data.m_profiles[0].m_identifiers.Count(), 255u);
    // The last one kept is 100 + 254, so the cut drops the end of the array and not its beginning.
    EXPECT_EQ(duplica.m_Data.m_profiles[0].m_identifiers[254], 354u);
  }
}

TEST_F(NetComponentTest, AProfileTheMessageCannotHoldRefusesTheWholeContainer) {
  zyn::NetInteractComponent duplica;
  // The duplica starts with one profile holding one timed entry, so a read that was applied only
  // in part would change one of the two counts checked below.
  duplica.m_Data.m_profiles.PushBack(Profile(true, 1, 0));
  const std::vector<std::vector<uint8_t>> refused = {
      {0x01, 0x01, 0, 0, 0, 0x01, 0x02, 0, 0, 0, 0},        // two timed entries, no bytes for them
      {0x01, 0x01, 0, 0, 0, 0x01, 0x00},                    // no identifier count
      {0x01, 0x02, 0, 0, 0, 0x01, 0x00, 0x00},              // two profiles, one sent
      {0x00, 0x01, 0, 0, 0, 0x08, 0, 0, 0, 0, 0x01, 0x05},  // a journal entry whose profile is cut
  };
  for (const std::vector<uint8_t>& bytes : refused) {
    Corvane::Buffer buffer;
    Corvane::ByteStream stream(&buffer);
    test::FillStream(stream, bytes);
    // In the third case the first profile is complete and could be read, yet it is not taken over:
    // the list changes as a whole or not at all.
    EXPECT_FALSE(duplica.m_Data.Read(stream));
    ASSERT_EQ(duplica.m_Data.m_profiles.Size(), 1u);
    EXPECT_EQ(duplica.m_Data.m_profiles[0].m_timedEntries.Count(), 1u);
  }
}

TEST_F(NetComponentTest, TheWeaponsContainerArgumentsTravelWholeAndReachTheGameAsCopies) {
  auto* weapon = Master<zyn::NetWeaponComponent>(kWeaponComponentId, 6);
  Corvane::MemberVector<int32_t> instances;
  Corvane::MemberVector<int8_t> primitives;
  Corvane::MemberVector<int8_t> indices;
  Corvane::MemberVector<Corvane::DDLClassMetaType<zyn::NetVector3>> offsets;
  Corvane::MemberVector<int8_t> hits;
  Corvane::RMCContext* call = OneWay();
  EXPECT_TRUE(weapon->RMC_FireWithHit(*call, instances, primitives, indices, offsets, hits));
  call->Release();
  // Five empty containers, each a marker of 1 and a count of 0, make 25 bytes. An empty container
  // is still written, since the reader expects all five.
  const std::vector<unsigned char> empty = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0};
  EXPECT_EQ(SentArguments(25), empty);

  instances.PushBack(0x44);
  primitives.PushBack(2);
  indices.PushBack(3);
  Corvane::DDLClassMetaType<zyn::NetVector3> offset;
  offset.value.m_x = 1.0f;
  offset.value.m_y = 0.0f;
  offset.value.m_z = 0.0f;
  offsets.PushBack(offset);
  hits.PushBack(1);
  call = OneWay();
  EXPECT_TRUE(weapon->RMC_FireWithHit(*call, instances, primitives, indices, offsets, hits));
  call->Release();
  // To the 25 bytes come one element for each container: 4 for the instance, 1 for the primitive,
  // 1 for the index, 12 for the offset and 1 for the hit.
  const std::vector<unsigned char> oneHit = SentArguments(25 + 4 + 1 + 1 + 12 + 1);
  ASSERT_FALSE(oneHit.empty());
  EXPECT_EQ(oneHit[0], 0x01);
  EXPECT_EQ(oneHit[1], 0x01);  // one element
  // The bytes the stub wrote go in unchanged, so this also shows that the stub and the receiving
  // side agree.
  EXPECT_EQ(Dispatch(*weapon, u"RMC_FireWithHit", std::vector<uint8_t>(oneHit.begin(), oneHit.end())),
            Corvane::kOutcomeCallSuccess);
  // A count the arguments cannot hold is refused before the game hears of it.
  EXPECT_EQ(Dispatch(*weapon, u"RMC_FireWithHit", {1, 9, 0, 0, 0, 1, 2}), Corvane::kOutcomeErrorInvalidParameters);

  zyn::NetVector3 position;
  position.m_x = position.m_y = position.m_z = 0.0f;
  call = OneWay();
  EXPECT_TRUE(weapon->RMC_RopeAttached(*call, 5, -1, 6, position));
  call->Release();
  // The projectile in four bytes, the part as a signed byte where -1 is 0xFF, the target in four
  // and the zero position in twelve make 21.
  const std::vector<unsigned char> rope = {5, 0, 0, 0, 0xFF, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(SentArguments(21), rope);
  // Received, it waits as the pending rope attachment until the next frame.
  EXPECT_EQ(Dispatch(*weapon, u"RMC_RopeAttached", std::vector<uint8_t>(rope.begin(), rope.end())),
            Corvane::kOutcomeCallSuccess);
  EXPECT_TRUE(weapon->GetPendingRope().pending);
  EXPECT_EQ(weapon->GetPendingRope().projectileId, 5);
  EXPECT_EQ(weapon->GetPendingRope().partIndex, -1);
  EXPECT_EQ(weapon->GetPendingRope().target, 6u);
  // PostUpdate ends the wait, so one received attachment is not handled again in later frames.
  weapon->PostUpdate();
  EXPECT_FALSE(weapon->GetPendingRope().pending);
}

TEST_F(NetComponentTest, TheTraceOfAMemberPrintsItsScalarsAndAnswersFalseForContainers) {
  auto* weapon = Master<zyn::NetWeaponComponent>(kWeaponComponentId, 7);
  weapon->m_SelectedAmmo.m_Type = 12;
  weapon->m_SelectedAmmo.m_Loadout = 3;
  DOClass& weapons = *DOClass::FromClassID(kWeaponComponentId);
  Corvane::String text;
  EXPECT_TRUE(weapons.TraceMember(*weapon, u"m_SelectedAmmo", u"m_Type", text));
  EXPECT_EQ(std::u16string(text.GetText()), u"12");
  // A name the dataset does not have is answered with false, the same answer a container gets
  // below.
  EXPECT_FALSE(weapons.TraceMember(*weapon, u"m_SelectedAmmo", u"m_Nothing", text));

  auto* flag = Master<zyn::NetFlagComponent>(kFlagComponentId, 8);
  flag->ds_FlagData.m_OwnerIntroHandle = objects_test::StationHandle(2);
  Corvane::String holder;
  EXPECT_TRUE(DOClass::FromClassID(kFlagComponentId)->TraceMember(*flag, u"ds_FlagData", u"m_OwnerIntroHandle", holder));
  // The number is the handle in hexadecimal: station 2 has the value 0x00C00002.
  EXPECT_EQ(std::u16string(holder.GetText()), u"Station c00002");
  auto* loot = Master<zyn::NetLootComponent>(kLootComponentId, 9);
  EXPECT_FALSE(DOClass::FromClassID(kLootComponentId)->TraceMember(*loot, u"ds_LootData", u"m_Items", text));
}

TEST_F(NetComponentTest, TheFlagConsumableAndLootCallsActOnTheMasterAsTheirGameMethodsSay) {
  auto* flag = Master<zyn::NetFlagComponent>(kFlagComponentId, 10);
  Corvane::RMCContext* call = OneWay();
  // Messages sent earlier stay in the outbox, so the call is measured by the difference.
  const size_t before = world.outbox.Sent("MESSAGE").size();
  EXPECT_TRUE(flag->RMC_Captured(*call));
  call->Release();
  ASSERT_EQ(world.outbox.Sent("MESSAGE").size(), before + 1);
  // The call above went out to others. Handing the same call in as received is what sets the
  // captured state tested here.
  EXPECT_EQ(Dispatch(*flag, u"RMC_Captured", {}), Corvane::kOutcomeCallSuccess);
  EXPECT_TRUE(flag->IsCaptured());
  EXPECT_EQ(Dispatch(*flag, u"RMC_Reset", {}), Corvane::kOutcomeCallSuccess);
  EXPECT_FALSE(flag->IsCaptured());
  // The four bytes are station 2's handle 0x00C00002, low byte first.
  EXPECT_EQ(Dispatch(*flag, u"RMC_Capture", {0x02, 0x00, 0xC0, 0x00}), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(flag->GetCaptor(), objects_test::StationHandle(2));

  auto* consumable = Master<zyn::NetConsumableComponent>(kConsumableComponentId, 11);
  EXPECT_EQ(Dispatch(*consumable, u"RMC_SetQuantity", {0x00, 0x00, 0x80, 0x3F}), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(Dispatch(*consumable, u"RMC_AddQuantity", {0x00, 0x00, 0x00, 0x3F}), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(Dispatch(*consumable, u"RMC_SetFillRate", {0x00, 0x00, 0x00, 0x40}), Corvane::kOutcomeCallSuccess);
  // 1.0 was set and 0.5 added.
  EXPECT_EQ(consumable->GetQuantity(), 1.5f);
  EXPECT_EQ(consumable->GetFillRate(), 2.0f);
  // Values that are no finite number are refused: NaN, then infinity.
  EXPECT_EQ(Dispatch(*consumable, u"RMC_AddQuantity", {0x00, 0x00, 0xC0, 0x7F}), Corvane::kOutcomeCallSuccess);
  // The outcome is success even for a refused value, since it tells that the call was delivered.
  // The unchanged quantity and rate below show the refusal.
  EXPECT_EQ(Dispatch(*consumable, u"RMC_SetFillRate", {0x00, 0x00, 0x80, 0x7F}), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(consumable->GetQuantity(), 1.5f);
  EXPECT_EQ(consumable->GetFillRate(), 2.0f);
  auto* duplica = Duplica<zyn::NetConsumableComponent>(kConsumableComponentId, 12);
  EXPECT_EQ(Dispatch(*duplica, u"RMC_SetQuantity", {0x00, 0x00, 0x80, 0x3F}), Corvane::kOutcomeCallSuccess);
  // A duplica receiving the call leaves its quantity alone, for the master decides it. The caller
  // is not told: the outcome is success here too.
  EXPECT_EQ(duplica->GetQuantity(), 0.0f);
  duplica->DeleteMain();

  auto* loot = Master<zyn::NetLootComponent>(kLootComponentId, 13);
  // The code keeps its last value until something overwrites it, so an old one could pass for the
  // result.
  Corvane::SignalErrorCode(0);
  // The handle is well formed and of the right class, but no object 99 exists. That is an empty
  // reference, not a wrong class.
  loot->RMC_RequestLoot(Corvane::DOHandle::Make(kLootComponentId, 99).GetValue());  // nothing there
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kWarningEmptyReference);
  // This handle does resolve, so the class check is what refuses it.
  loot->RMC_RequestLoot(objects_test::StationHandle(2).GetValue());  // a station, no player
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorWrongClass);
  // Neither failed request may leave an entry behind.
  EXPECT_TRUE(loot->GetLootedBy().empty());
}

TEST_F(NetComponentTest, TheMatchsFlagSideChecksItsHandlesAndSendsThroughTheFlagTwin) {
  zyn::LeastMatchNeighbour offline;
  zyn::NetFlagMatch match(offline);
  auto* flag = Master<zyn::NetFlagComponent>(kFlagComponentId, 30);
  const uint32_t handle = flag->GetHandle().GetValue();
  Corvane::SignalErrorCode(0);
  // Zero names no object and gives the same warning as a handle that does not resolve.
  EXPECT_FALSE(match.NetFlagValid(0));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kWarningEmptyReference);
  EXPECT_FALSE(match.NetFlagValid(objects_test::StationHandle(2).GetValue()));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorWrongClass);
  EXPECT_TRUE(match.NetFlagValid(handle));
  // The flag was made on this station, so its master is here.
  EXPECT_TRUE(match.NetFlagSettledMaster(handle));
  // The carrier goes out as the dataset; the reset as a call to the duplicas.
  world.outbox.sent.clear();
  // Without a carrier the dataset is sent all the same, so the duplicas learn that nobody carries
  // the flag.
  match.SetNetCarrier(handle, nullptr);
  EXPECT_EQ(world.outbox.Sent("UPDATE").size(), 1u);
  match.SendReset(handle);
  EXPECT_EQ(world.outbox.Sent("MESSAGE").size(), 1u);
  // Only a duplica's holder asks the master to move the flag's home.
  match.SetNetPosition(handle, {1.0f, 2.0f, 3.0f, 0.0f});
  // This side holds the master, so the count stays at the one message of the reset.
  EXPECT_EQ(world.outbox.Sent("MESSAGE").size(), 1u);
  // One component that is not a number is enough to refuse the whole position, and the old one
  // stays.
  flag->RMC_SetResetPosition(zyn::ToNetVector({std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(flag->GetResetPosition()[0], 0.0f) << "a broken position is refused";
  // A duplica whose carrier no longer resolves forgets it.
  auto* copy = Duplica<zyn::NetFlagComponent>(kFlagComponentId, 31);
  // No flag with the number 4000 exists, so the handle is set but cannot be resolved, as after a
  // carrier has gone.
  copy->ds_FlagData.m_OwnerIntroHandle = Corvane::DOHandle::Make(kFlagComponentId, 4000);
  // The duplica clears the handle by itself, without waiting for an update from the master.
  copy->PreUpdate();
  EXPECT_TRUE(copy->ds_FlagData.m_OwnerIntroHandle.IsEmpty());
  copy->DeleteMain();
}

TEST_F(NetComponentTest, AConsumableChangeIsAppliedOnItsMasterAndAskedOfItElsewhere) {
  zyn::LeastNetComponentNeighbour offline;
  zyn::NetComponentTwins twins(offline);
  auto* consumable = Master<zyn::NetConsumableComponent>(kConsumableComponentId, 32);
  const uint32_t handle = consumable->GetHandle().GetValue();
  twins.RequestConsumable(handle, zyn::ConsumableRequest::kSetAmount, 4.0f);
  twins.RequestConsumable(handle, zyn::ConsumableRequest::kSubtractAmount, 1.5f);
  twins.RequestConsumable(handle, zyn::ConsumableRequest::kSetGainRate, 0.5f);
  // An infinite amount would swallow every later addition or subtraction, so it is dropped before
  // it becomes a request.
  twins.RequestConsumable(handle, zyn::ConsumableRequest::kAddAmount, std::numeric_limits<float>::infinity());
  // 4.0 - 1.5 = 2.5.
  EXPECT_EQ(consumable->GetQuantity(), 2.5f) << "set, then a subtraction; the infinite addition asked nothing";
  EXPECT_EQ(consumable->GetFillRate(), 0.5f);
  EXPECT_TRUE(world.outbox.Sent("MESSAGE").empty()) << "the master applies its own changes";
  // Requests name their twin by handle, so the duplica has to be in the store to be found.
  auto* copy = StoredDuplica<zyn::NetConsumableComponent>(kConsumableComponentId, 33);
  twins.RequestConsumable(copy->GetHandle().GetValue(), zyn::ConsumableRequest::kSetDecayRate, 2.0f);
  EXPECT_EQ(world.outbox.Sent("MESSAGE").size(), 1u) << "a duplica asks its master";
  // The duplica does not apply the change ahead of the answer: its rate stays as it was until the
  // master's state arrives.
  EXPECT_EQ(copy->GetDrainRate(), 0.0f);
  // The count below is still the one message from the duplica's request.
  twins.RequestConsumable(0, zyn::ConsumableRequest::kSetAmount, 1.0f);  // names nothing: nothing
  EXPECT_EQ(world.outbox.Sent("MESSAGE").size(), 1u);
}

TEST_F(NetComponentTest, LootItemsTravelInOrderAndKindsAboveFourAreSkipped) {
  zyn::LootComponent host;
  // An item is its kind, its reference and its count, so this is kind 0, reference 7, three of
  // them.
  host.items.PushBack({0, 7, 3});
  host.items.PushBack({5, 9, 1});  // no such kind
  host.items.PushBack({4, 2, 6});
  auto* loot = Master<zyn::NetLootComponent>(kLootComponentId, 14);
  loot->PublishItems(host);
  ASSERT_EQ(loot->ds_LootData.m_Items.Size(), 2u);
  // Publishing fills the list and asks for the update, but the sending itself is left to the next
  // UpdateDataSet.
  EXPECT_TRUE(loot->ds_LootData.IsUpdateRequested());
  // The publisher filters kinds on its side, so a bad one is put into the dataset directly to
  // reach the check on the receiving side.
  Corvane::DDLClassMetaType<Corvane::NetLootItem> broken;
  broken.value.category = -1;
  loot->ds_LootData.m_Items.PushBack(broken);

  zyn::LootComponent client;
  // The client begins with an item the host does not have, which shows that the list is replaced
  // and not added to.
  client.items.PushBack({1, 1, 1});
  loot->ApplyItems(client);
  ASSERT_EQ(client.items.Count(), 2u) << "the client's list is the host's, without the broken item";
  EXPECT_EQ(client.items[0].reference, 7u);
  EXPECT_EQ(client.items[0].count, 3u);
  // Kind 4 is the highest one accepted, and it moves up to index 1 because the item of kind 5 was
  // left out.
  EXPECT_EQ(client.items[1].kind, 4u);
  EXPECT_EQ(client.items[1].count, 6u);
}

}  // namespace
