// The generated inventory class: its four datasets by index with their protocols, filters
// and counters, the creation and journal forms of its item array, the container fix-up
// after a change of master, its remote calls and their dispatch on master and duplica.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/net/inventory/NetInventory.h"
#include "game/net/wire/GeneratedCalls.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOOperations.h"
#include "net/objects/protocol/RMCContext.h"
#include "tests/game/net/GeneratedClassWorld.h"
#include "tests/game/net/WireTestBytes.h"
#include "tests/net/objects/ObjectWorld.h"

namespace {

using Corvane::DOClass;
using Corvane::DOHandle;

// NetObject's id, and NetInventory's after it: the counter plus the class's place.
constexpr uint32_t kInventoryRootId = 39;
// This gives 43. The constructor below starts the inventory's declarations at 42, and the class
// takes the next number.
constexpr uint32_t kInventoryClassId = kInventoryRootId + 4;

using Item = Corvane::DDLClassMetaType<Corvane::NetInventoryItem>;

// On the wire such an item takes five bytes, four for the handle and one for the flag, as the
// expected byte lists below show.
Item MakeItem(uint32_t handle, bool ready) {
  Item item;
  item.value.m_hInstance = DOHandle(handle);
  item.value.m_bReady = ready;
  return item;
}

// The constructor registers NetObject's declarations before those of the inventory, whose class
// counts NetObject among its kinds. Every test therefore finds both classes under the fixed ids.
class NetInventoryTest : public ::testing::Test, public test::GeneratedClassWorld {
 protected:
  NetInventoryTest() {
    InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kInventoryRootId);
    InitFileAt(Corvane::GetNetInventory_DDLDeclarations(), kInventoryClassId - 1);
  }
  // The result is dereferenced at once, so this may be called only after the constructor has
  // registered the inventory's declarations.
  DOClass& Class() { return *DOClass::FromClassID(kInventoryClassId); }
  /// A published master inventory of the local station whose duplicas station 2 holds.
  zyn::NetInventory* MasterInventory() { return Master<zyn::NetInventory>(kInventoryClassId, 7); }
};

TEST_F(NetInventoryTest, DatasetsAreNumberedByMemberNameWithTheirProtocolsFiltersAndCounters) {
  struct Case {
    uint8_t index;
    const char16_t* name;
  };
  // The numbers follow the members m_AmmoArray, m_CurrentItem, m_Data and m_Items in alphabetical
  // order. Sorting by the dataset names instead would put NetInventoryArray second, not fourth.
  for (const Case& c : {Case{1, u"NetInventoryAmmoArray"}, Case{2, u"NetInventoryCurrent"}, Case{3, u"NetInventoryData"},
                        Case{4, u"NetInventoryArray"}, Case{0, u"Invalid dataset index"},
                        Case{5, u"Invalid dataset index"}}) {
    EXPECT_EQ(std::u16string(Class().GetDataSetName(c.index)), c.name) << int{c.index};
    // 0 and 5 lie just outside the range and have only the fallback name to check.
    if (c.index >= 1 && c.index <= 4) {
      ASSERT_NE(Class().GetDataSetDescriptor(c.index), nullptr);
      EXPECT_NE(Class().GetDataSetDescriptor(c.index)->GetUpdateProtocol(), nullptr);
    }
  }
  EXPECT_TRUE(Class().IsAKindOf(kInventoryClassId));
  EXPECT_TRUE(Class().IsAKindOf(kInventoryRootId));  // NetObject's, though its object holds another id
  EXPECT_TRUE(Class().IsAKindOf(Corvane::RootDO::kClassId));
  EXPECT_TRUE(zyn::NetInventoryArray::Statistics().Exists());
  EXPECT_TRUE(Corvane::NetInventoryData::Statistics().Exists());
  // With the argument 1 the call takes the counters away again, so the checks that they exist have
  // to come first.
  Class().RegisterUpdateProtocols(1);
  EXPECT_FALSE(zyn::NetInventoryArray::Statistics().Exists());
  EXPECT_FALSE(zyn::NetInventoryAmmoArray::Statistics().Exists());
}

TEST_F(NetInventoryTest, ACreationWritesEveryDatasetInIndexOrderWithTheItemsWhole) {
  zyn::NetInventory* inventory = MasterInventory();
  // The four bytes differ, so the expected list shows their order: 04 03 02 01, lowest first.
  inventory->m_CurrentItem.m_Item = 0x01020304;
  inventory->m_Data.m_hOwner = DOHandle(0x0A0B0C0D);
  inventory->m_Items.m_Vec.PushBack(MakeItem(0x11, true));
  inventory->m_Items.m_Vec.PushBack(MakeItem(0x22, false));
  Corvane::Buffer buffer;
  Corvane::ByteStream stream(&buffer);
  // Each dataset starts with a presence byte. The two arrays add a byte for the whole form and a
  // 32-bit count, so the sizes are 6, 5, 5 and 6 + 2 * 5 bytes, 32 in all.
  Class().WriteAllDataSets(*inventory, objects_test::StationHandle(2), stream);
  const std::vector<uint8_t> expected = {
      0x01, 0x01, 0x00, 0x00, 0x00, 0x00,                    // 1: present, whole, no ammunition
      0x01, 0x04, 0x03, 0x02, 0x01,                          // 2: the item in hand
      0x01, 0x0D, 0x0C, 0x0B, 0x0A,                          // 3: the owner
      0x01, 0x01, 0x02, 0x00, 0x00, 0x00,                    // 4: present, whole, two items
      0x11, 0x00, 0x00, 0x00, 0x01, 0x22, 0x00, 0x00, 0x00, 0x00,
  };
  EXPECT_EQ(test::StreamBytes(stream), expected);

  // A duplica reads it all back.
  auto* duplica = static_cast<zyn::NetInventory*>(Class().CreateObject());
  // Writing left the position at the end of the stream; without the rewind the duplica would find
  // nothing to read.
  stream.Seek(0);
  Class().ReadAllDataSets(*duplica, stream);
  EXPECT_EQ(duplica->m_CurrentItem.m_Item, 0x01020304u);
  EXPECT_EQ(duplica->m_Data.m_hOwner, DOHandle(0x0A0B0C0D));
  ASSERT_EQ(duplica->m_Items.m_Vec.Size(), 2u);
  EXPECT_TRUE(duplica->m_Items.m_Vec.IsEqual(inventory->m_Items.m_Vec));
  // This object came straight from CreateObject, so the test hands it back to the class itself.
  Class().DeleteObject(duplica);
}

TEST_F(NetInventoryTest, AnUpdateOfOneAppendedItemCarriesOneJournalEntryAndIsCounted) {
  zyn::NetInventory* inventory = MasterInventory();
  // The counter belongs to the class and not to this inventory, so the test compares the increase
  // and not the total.
  const uint32_t before = zyn::NetInventoryArray::Statistics().GetMessages()->GetTotal();
  inventory->m_Items.m_Vec.PushBack(MakeItem(0x33, true));
  EXPECT_TRUE(inventory->UpdateDataSet(&inventory->m_Items, Corvane::Time{1}));
  const std::vector<objects_test::SentMessage> updates = world.outbox.Sent("UPDATE");
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0].extra & 0xFF, 4u);  // the dataset index
  // The first byte tells the forms apart: 0 for a journal, 1 for the whole array. Here it is a
  // journal with one entry, the append operation and its position, the five bytes of the item and
  // four closing bytes, 19 in all.
  const std::vector<unsigned char> expected = {0x00, 0x01, 0x00, 0x00, 0x00,                    // journal, one entry
                                               0x08, 0x00, 0x00, 0x00, 0x00,                    // append at 0
                                               0x33, 0x00, 0x00, 0x00, 0x01,                    // the item
                                               0x01, 0x00, 0x00, 0x00};                         // extra 1
  EXPECT_EQ(updates[0].bytes, expected);
  EXPECT_EQ(zyn::NetInventoryArray::Statistics().GetMessages()->GetTotal(), before + 1);
}

TEST_F(NetInventoryTest, AfterAChangeOfMasterTheContainersForgetTheirJournalsSoTheNextUpdateIsWhole) {
  zyn::NetInventory* inventory = MasterInventory();
  inventory->m_Items.m_Vec.PushBack(MakeItem(0x44, false));
  // The ammunition array gets an entry as well, so both containers have a change behind them when
  // the master changes.
  inventory->m_AmmoArray.m_Vec.PushBack({});
  Corvane::ChangeMasterStationOperation change(inventory, world.local, objects_test::StationHandle(2),
                                               Corvane::MasterStationRef(world.local, 3), {}, 0);
  // The hook runs on both sides of the operation, and only the call after it may touch the
  // journals; the check in between pins that down.
  inventory->DataSetOperationHook(change, Corvane::kHookBefore);
  EXPECT_TRUE(inventory->m_Items.m_Vec.IsJournalValid());  // nothing before the change
  inventory->DataSetOperationHook(change, Corvane::kHookAfter);
  // A journal is of use only to a receiver whose copy matches the state the journal starts from.
  // Once it is invalid, the next update has to carry everything.
  EXPECT_FALSE(inventory->m_Items.m_Vec.IsJournalValid());
  EXPECT_FALSE(inventory->m_AmmoArray.m_Vec.IsJournalValid());
  EXPECT_TRUE(inventory->UpdateDataSet(&inventory->m_Items, Corvane::Time{1}));
  const std::vector<objects_test::SentMessage> updates = world.outbox.Sent("UPDATE");
  // Calling back() on an empty vector is undefined, so the test stops here if nothing was sent.
  ASSERT_FALSE(updates.empty());
  // The same kind of change, one appended item, began with 0x00 in the previous test, where the
  // journal was still valid.
  EXPECT_EQ(updates.back().bytes.front(), 0x01);  // whole
}

TEST_F(NetInventoryTest, AnUpdateTheItemsCannotHoldIsRefusedAndChangesNothing) {
  zyn::NetInventory* inventory = MasterInventory();
  inventory->m_Items.m_Vec.PushBack(MakeItem(0x55, true));
  Corvane::Buffer buffer;
  Corvane::ByteStream stream(&buffer);
  // The count FF FF 00 00 reads as 65535, which at five bytes an item would need 327675 bytes,
  // while only five follow.
  test::FillStream(stream, {0x01, 0xFF, 0xFF, 0x00, 0x00, 0x55, 0x00, 0x00, 0x00, 0x01});  // 65535 items, one sent
  EXPECT_FALSE(Class().ReadDataSet(*inventory, stream, 4));
  // The item added beforehand is still there, so the list was not emptied or resized for the
  // announced count before the read was refused.
  ASSERT_EQ(inventory->m_Items.m_Vec.Size(), 1u);
  // An index no class of the chain has reads nothing.
  stream.Seek(0);
  EXPECT_FALSE(Class().ReadDataSet(*inventory, stream, 5));
}

TEST_F(NetInventoryTest, TheStubsWriteTheirArgumentsAndTheDispatchReachesTheGameOnTheMasterOnly) {
  zyn::NetInventory* inventory = MasterInventory();
  Corvane::RMCContext* call = OneWay();
  // This overload takes the call context and writes the arguments: 7 in four bytes, -2 as FE FF in
  // two, and the flag in one.
  EXPECT_TRUE(inventory->RMC_GiveAmmo(*call, 7, -2, true));
  call->Release();
  EXPECT_EQ(SentArguments(7), (std::vector<unsigned char>{0x07, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0x01}));

  EXPECT_EQ(Dispatch(*inventory, u"RMC_GiveItem", {0x09, 0x00, 0x00, 0x00, 0x01}), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(Dispatch(*inventory, u"RMC_SetAmmo", {0x03, 0x00, 0x00, 0x00, 0x10, 0x00}), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(Dispatch(*inventory, u"RMC_RequestInventoryReload", {}), Corvane::kOutcomeCallSuccess);
  // Only the item grant enters this queue; the ammunition and reload calls add nothing to it. No
  // update pass has run since, so the grant for handle 9 is still waiting.
  ASSERT_EQ(inventory->GetPendingGrants().size(), 1u);
  EXPECT_EQ(inventory->GetPendingGrants()[0].item, 9u);
  EXPECT_TRUE(inventory->GetPendingGrants()[0].flag);
  // Three bytes do not even fill the four-byte type, the first of the seven bytes this call needs.
  EXPECT_EQ(Dispatch(*inventory, u"RMC_GiveAmmo", {0x03, 0x00, 0x00}), Corvane::kOutcomeErrorInvalidParameters);

  // "RMC_GiveItem" received on a duplica queues nothing.
  auto* duplica = Duplica<zyn::NetInventory>(kInventoryClassId, 8);
  // Success says that the call was read and delivered, not that it had an effect: the duplica
  // gives the same answer as the master but queues nothing.
  EXPECT_EQ(Dispatch(*duplica, u"RMC_GiveItem", {0x09, 0x00, 0x00, 0x00, 0x01}), Corvane::kOutcomeCallSuccess);
  EXPECT_TRUE(duplica->GetPendingGrants().empty());
  duplica->DeleteMain();
}

TEST_F(NetInventoryTest, TheTraceOfAMemberPrintsScalarFieldsAndAnswersFalseForContainers) {
  zyn::NetInventory* inventory = MasterInventory();
  inventory->m_CurrentItem.m_Item = 12;
  Corvane::String text;
  EXPECT_TRUE(Class().TraceMember(*inventory, u"m_CurrentItem", u"m_Item", text));
  // The text is checked before the next two calls, which are given the same string.
  EXPECT_EQ(std::u16string(text.GetText()), u"12");
  // The array exists and the member in the next line does not, yet both give false, so a caller
  // cannot tell the two cases apart by the result.
  EXPECT_FALSE(Class().TraceMember(*inventory, u"m_Items", u"m_Vec", text));
  EXPECT_FALSE(Class().TraceMember(*inventory, u"m_Nothing", u"m_Item", text));
}

}  // namespace
