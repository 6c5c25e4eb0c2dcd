// The inventory's loaded records (item definitions, inventory data) packed by the packer's
// writers and read back in place, broken ones refused; and the saved inventory record, whose
// counts outside the record refuse the load.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/components/inventory/InventoryData.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/components/inventory/SavedInventoryData.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/items/InventoryDataWriter.h"
#include "tools/packer/objects/items/ItemDefinitionWriter.h"

namespace zyn {
namespace inventory_data_test {

// Fills the lists that the tests below read back or break, with mostly distinct values, so a field
// read from the wrong offset does not match by chance. The holstered record is not given, and the
// read-back test expects it to come out as zeros rather than as a plain record.
packer::ItemDefinitionContents Quiver() {
  packer::ItemDefinitionContents item;
  item.fields.itemKind = 4;
  item.fields.sameObjectMode = 1;
  item.fields.reattachBone = 17;
  item.fields.allowOnFlagged = 1;
  // The second number is the animation id that reads back as 300; the entry sits at index 1, so
  // the read also depends on the entry size.
  item.fields.animations[1] = {2, 300};
  item.fields.equipped = packer::PlainStateRecord();
  item.fields.equipped.enterEvent = 0xABCD;
  item.fields.equipped.priority = 3;
  item.fields.stowed = packer::PlainStateRecord();
  item.fields.stowed.visible = 0;
  item.fields.stowed.alternateOnVariant = 1;
  item.fields.linkedSlotKey = 9;
  item.animSet = {{40, 0, 1}};
  item.alternateKeys = {1};
  item.secondAlternateKeys = {2, 3};
  MemberStateRecord event = packer::PlainStateRecord();
  event.animation = 12;
  // Two equal events: the read-back and the broken listener case both use index 1, which is
  // reached only if the record size is right in the writer and the reader.
  item.animEvents = {event, event};
  item.slotKeys = {0, 1};
  item.stowTraits = {6};
  item.capacityBonuses = {{0x51, 10, kGrantNoTrait}};
  // kNoCapability is stored as an ordinary entry: the count reads back as 2, so it neither ends
  // the list nor is dropped.
  item.capabilities = {3, kNoCapability};
  item.name = "Quiver";
  item.names = {0x77, 0x78};
  item.memberData = {0x51};
  item.hasGrips = true;
  item.grips.hasGrip[0] = 1;
  return item;
}

// Every list has at least one entry, so raising a count or moving a pointer in the broken cases
// has something to spoil.
packer::InventoryDataContents Hunter() {
  packer::InventoryDataContents inventory;
  inventory.capacityGrants = {{0x51, 12, kGrantNoTrait}, {0x52, 4, 7}};
  inventory.defaultCounts = {{0x51, 20, 0}};
  inventory.ammoGrants = {{0x51, 6, kGrantNoTrait}};
  inventory.firstItems = {300, 0};
  inventory.secondItems = {301};
  // The second set has no keys, and it is the one the default index names, so a default set with
  // an empty key list has to be accepted.
  inventory.slotSets = {{5, {0x51, 0x52}}, {6, {}}};
  // 1 is the last valid index for two sets; the broken cases use 2 to step just past it.
  inventory.defaultSlotSet = 1;
  return inventory;
}

template <typename Contents, typename Append>
::test::PlacedLayout Place(const Contents& contents, Append append) {
  // The writer is passed in, so item definitions and inventory blocks take the same route: written
  // into a growing byte layout, then placed in memory where their 32-bit pointers can be followed.
  packer::ByteLayout layout;
  append(layout, contents);
  // The result is built directly in the caller's variable, so the placed bytes are not copied
  // after their pointers have been set to addresses within them.
  return ::test::PlacedLayout(layout);
}

::test::PlacedLayout PlaceItem(const packer::ItemDefinitionContents& item) {
  return Place(item, packer::AppendItemDefinition);
}
::test::PlacedLayout PlaceInventory(const packer::InventoryDataContents& inventory) {
  return Place(inventory, packer::AppendInventoryData);
}

TEST(ItemDefinitionTest, PackedDefinitionReadsBackInPlace) {
  const ::test::PlacedLayout placed = PlaceItem(Quiver());
  const ItemDefinition& item = *placed.As<ItemDefinition>(0);
  const char* why = "";
  // This must be an ASSERT: the lines below follow the stored pointers and counts, which may be
  // read only once the check has accepted them.
  ASSERT_TRUE(ItemDefinitionFits(&item, placed.data(), placed.size(), &why)) << why;
  EXPECT_EQ(item.itemKind, 4);
  EXPECT_EQ(item.sameObjectMode, 1u);
  EXPECT_EQ(item.reattachBone, 17);
  EXPECT_EQ(item.animations[1].animation, 300);
  EXPECT_EQ(item.equipped.enterEvent, 0xABCDu);
  EXPECT_EQ(item.equipped.priority, 3);
  // Quiver() never sets this animation; -1 is what PlainStateRecord() leaves in it.
  EXPECT_EQ(item.equipped.animation, -1);
  EXPECT_EQ(item.stowed.visible, 0);
  EXPECT_EQ(item.holstered.visible, 0) << "not given: zeros";
  EXPECT_EQ(item.linkedSlotKey, 9);
  // Each count is asserted before its list is indexed, so a wrong count ends the test instead of
  // reading beyond the list.
  ASSERT_EQ(item.animSetCount, 1u);
  EXPECT_EQ(item.animSet[0].variable, 40);
  // The alternative lists sit in the Stowed record's middle, at bytes 352 and 364.
  uint32_t count352 = 0;
  // Reads the count at a fixed byte offset instead of through the struct. If the struct's fields
  // moved, writer and reader would still agree with each other, and this line would be the one to
  // fail.
  memcpy(&count352, placed.At(352), sizeof count352);
  EXPECT_EQ(count352, 1u);
  ASSERT_EQ(item.stowed.secondAlternateKeys.count, 2u);
  EXPECT_EQ(item.stowed.secondAlternateKeys.keys[1], 3u);
  ASSERT_EQ(item.animEventCount, 2u);
  EXPECT_EQ(item.animEvents[1].animation, 12);
  ASSERT_EQ(item.slotKeys.count, 2u);
  EXPECT_EQ(item.slotKeys.keys[1], 1u);
  EXPECT_STREQ(item.name.Get(), "Quiver");
  ASSERT_EQ(item.nameCount, 2u);
  EXPECT_EQ(item.names[1], 0x78u);
  ASSERT_EQ(item.stowTraitCount, 1);
  EXPECT_EQ(item.stowTraits[0], 6);
  ASSERT_EQ(item.capacityBonusCount, 1u);
  EXPECT_EQ(item.capacityBonuses[0].count, 10);
  ASSERT_EQ(item.capabilityCount, 2u);
  EXPECT_EQ(item.capabilities[1], kNoCapability);
}

TEST(InventoryDataTest, PackedBlockReadsBackInPlace) {
  const ::test::PlacedLayout placed = PlaceInventory(Hunter());
  const InventoryData& data = *placed.As<InventoryData>(0);
  const char* why = "";
  // The entries below are reached through pointers in the placed block, so a refusal has to stop
  // the test here.
  ASSERT_TRUE(InventoryDataFits(&data, placed.data(), placed.size(), &why)) << why;
  ASSERT_EQ(data.capacityGrants.count, 2u);
  EXPECT_EQ(data.capacityGrants.entries[1].trait, 7);
  ASSERT_EQ(data.defaultCounts.count, 1u);
  EXPECT_EQ(data.defaultCounts.entries[0].count, 20);
  ASSERT_EQ(data.startingItems.ammoGrants.count, 1u);
  EXPECT_EQ(data.startingItems.ammoGrants.entries[0].count, 6);
  // The second id is 0 and still counts as an entry: the list is measured by its count, not ended
  // by a zero.
  ASSERT_EQ(data.startingItems.firstItems.count, 2u);
  EXPECT_EQ(data.startingItems.firstItems.ids[0], 300);
  EXPECT_EQ(data.startingItems.secondItems.ids[0], 301);
  EXPECT_EQ(data.defaultListener, nullptr);
  ASSERT_EQ(data.slotSetCount, 2u);
  EXPECT_EQ(data.slotSets[0].ammoKeys[1], 0x52u);
  EXPECT_EQ(data.slotSets[1].ammoKeyCount, 0u);
  EXPECT_EQ(data.defaultSlotSet, 1);
}

TEST(InventoryDataTest, EmptyBlockFits) {
  const ::test::PlacedLayout placed = PlaceInventory({});
  const char* why = "";
  EXPECT_TRUE(InventoryDataFits(placed.As<InventoryData>(0), placed.data(), placed.size(), &why)) << why;
  // With no sets there is no valid index, and kNoSlotSet is accepted as the default. Other values
  // outside the sets are not, as the -7 case below shows.
  EXPECT_EQ(placed.As<InventoryData>(0)->defaultSlotSet, kNoSlotSet);
}

// A broken record: what is changed after placing, and the record the refusal names.
template <typename Record>
struct BrokenCase {
  // Printed when an expectation fails, to tell which row of the table broke.
  const char* name;
  // Edits the placed record directly, after the packer is done, so it can produce states the
  // writer would not be asked to write.
  std::function<void(Record&)> breakIt;
  // Text that must occur somewhere in the refusal message; it need not be the whole message.
  const char* named;
};

// The first address after the placed bytes, as the 32-bit word a Ptr32 holds. The narrowing keeps
// the address intact only while the placement lies below 4 GiB.
uint32_t Past(const ::test::PlacedLayout& placed) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(placed.data() + placed.size()));
}

TEST(ItemDefinitionTest, BrokenDefinitionsAreRefusedNamingTheRecord) {
  // Two kinds of damage: counts too large for the record, and pointers holding small words such as
  // 4, 8 or 16, which are not null yet lie outside the placed bytes. Huge counts also guard the
  // size arithmetic: 1 << 31 entries of 2 bytes come to 0 in 32 bits, so a wrapped product would
  // look like an empty list.
  const BrokenCase<ItemDefinition> cases[] = {
      {"animation set count", [](ItemDefinition& i) { i.animSetCount = 1u << 28; }, "animation set"},
      {"slot keys count", [](ItemDefinition& i) { i.slotKeys.count = 100; }, "slot-key list"},
      {"alternative keys count", [](ItemDefinition& i) { i.stowed.secondAlternateKeys.count = 0xFFFFFFFFu; },
       "slot-key list"},
      {"state record listener",
       [](ItemDefinition& i) { i.holstered.listener = Ptr32<const void>::FromWord(4); }, "state record"},
      {"animation-event count", [](ItemDefinition& i) { i.animEventCount = 100; }, "animation-event records"},
      {"animation-event listener", [](ItemDefinition& i) {
         const_cast<MemberStateRecord&>(i.animEvents[1]).listener = Ptr32<const void>::FromWord(8);
       }, "animation-event record's listener"},
      {"effect record", [](ItemDefinition& i) { i.dropEffect = Ptr32<const void>::FromWord(16); }, "effect record"},
      {"stow traits", [](ItemDefinition& i) { i.stowTraitCount = 0xFFFF; }, "stow traits"},
      {"capacity bonuses", [](ItemDefinition& i) { i.capacityBonusCount = 1000; }, "capacity bonuses"},
      {"capabilities", [](ItemDefinition& i) { i.capabilityCount = 1u << 31; }, "capabilities"},
      {"name", [](ItemDefinition& i) { i.name = Ptr32<const char>::FromWord(4); }, "name"},
      {"name list", [](ItemDefinition& i) { i.nameCount = 1000; }, "name list"},
      {"carried slots", [](ItemDefinition& i) { i.carriedSlotCount = 0x10000; }, "carried-slot list"},
      {"grip override set",
       [](ItemDefinition& i) { i.gripOverrides = Ptr32<const ItemGripOverrideSet>::FromWord(4); }, "grip override set"},
      {"member data", [](ItemDefinition& i) { i.memberDataCount = 1000; }, "member data"},
      {"attachment kind", [](ItemDefinition& i) { i.attachment.ownKind = 3; }, "attachment record"},
      {"attachment bone flag", [](ItemDefinition& i) { i.attachment.bonesAllowed = 2; }, "attachment record"},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, because the break is written into the placed bytes and would
    // otherwise make the next case fail for the wrong reason.
    const ::test::PlacedLayout placed = PlaceItem(Quiver());
    c.breakIt(*placed.As<ItemDefinition>(0));
    // Starts as an empty string, not null, because std::string is built from it below even if the
    // check left it alone.
    const char* why = "";
    EXPECT_FALSE(ItemDefinitionFits(placed.As<ItemDefinition>(0), placed.data(), placed.size(), &why)) << c.name;
    // Being refused is not enough: without the name, a case could pass because some other check
    // happened to fail.
    EXPECT_NE(std::string(why).find(c.named), std::string::npos) << c.name << ": " << why;
    EXPECT_NE(std::string(why).find("item definition"), std::string::npos) << c.name;
  }
  const ::test::PlacedLayout placed = PlaceItem(Quiver());
  const char* why = "";
  // One byte less than the fixed part, so the record's own fields do not fit, whatever its lists
  // say.
  EXPECT_FALSE(ItemDefinitionFits(placed.As<ItemDefinition>(0), placed.data(), sizeof(ItemDefinition) - 1, &why));
  EXPECT_FALSE(ItemDefinitionFits(placed.As<ItemDefinition>(0), placed.data(), placed.size() - 2, &why))
      << "the last list cut";
}

TEST(ItemDefinitionTest, NameWhoseTerminatorIsCutIsRefused) {
  packer::ItemDefinitionContents item;
  item.name = "Bow";  // written last, its zero ending the record
  // Placed once and checked with two sizes, so the cut is the sole difference between the accepted
  // and the refused call.
  const ::test::PlacedLayout placed = PlaceItem(item);
  const char* why = "";
  EXPECT_TRUE(ItemDefinitionFits(placed.As<ItemDefinition>(0), placed.data(), placed.size(), &why)) << why;
  // The name takes four bytes, B, o, w and the zero. One byte less leaves the three letters inside
  // the record and the zero outside, so checking the start of the name alone would miss it.
  EXPECT_FALSE(ItemDefinitionFits(placed.As<ItemDefinition>(0), placed.data(), placed.size() - 1, &why));
  EXPECT_NE(std::string(why).find("name"), std::string::npos) << why;
}

TEST(InventoryDataTest, BrokenBlocksAreRefusedNamingTheRecord) {
  // The first count is 1 << 30: entries whose size is a multiple of 4 bytes then total 0 in 32-bit
  // arithmetic. The last two rows cover both ends of the default index, with 2 against sets 0 and
  // 1, and a negative number that is not kNoSlotSet.
  const BrokenCase<InventoryData> cases[] = {
      {"capacity grants", [](InventoryData& d) { d.capacityGrants.count = 1u << 30; }, "capacity grants"},
      {"default counts", [](InventoryData& d) { d.defaultCounts.count = 9; }, "default counts"},
      {"starting ammunition", [](InventoryData& d) { d.startingItems.ammoGrants.count = 500; }, "starting-item"},
      {"first items", [](InventoryData& d) { d.startingItems.firstItems.count = 0xFFFFFFFFu; }, "starting-item"},
      {"second items pointer",
       [](InventoryData& d) { d.startingItems.secondItems.ids = Ptr32<const uint16_t>::FromWord(2); },
       "starting-item"},
      {"default listener", [](InventoryData& d) { d.defaultListener = Ptr32<const void>::FromWord(64); },
       "default listener"},
      {"slot sets", [](InventoryData& d) { d.slotSetCount = 40; }, "slot sets"},
      {"slot set keys", [](InventoryData& d) {
         const_cast<InventorySlotSet&>(d.slotSets[0]).ammoKeyCount = 1000;
       }, "ammunition keys"},
      {"default slot set past the sets", [](InventoryData& d) { d.defaultSlotSet = 2; }, "default slot set"},
      {"default slot set negative", [](InventoryData& d) { d.defaultSlotSet = -7; }, "default slot set"},
  };
  for (const auto& c : cases) {
    // Placed anew each time, since one case even writes through to a slot set outside the block's
    // fixed part.
    const ::test::PlacedLayout placed = PlaceInventory(Hunter());
    c.breakIt(*placed.As<InventoryData>(0));
    const char* why = "";
    EXPECT_FALSE(InventoryDataFits(placed.As<InventoryData>(0), placed.data(), placed.size(), &why)) << c.name;
    EXPECT_NE(std::string(why).find(c.named), std::string::npos) << c.name << ": " << why;
  }
  const ::test::PlacedLayout placed = PlaceInventory(Hunter());
  const char* why = "";
  EXPECT_FALSE(InventoryDataFits(placed.As<InventoryData>(0), placed.data(), sizeof(InventoryData) - 4, &why));
  auto* data = placed.As<InventoryData>(0);
  // The pointer equals the end address while the count is still 2. A check that allows a start
  // equal to the end must also add the length of the entries.
  data->capacityGrants.entries = Ptr32<const InventoryGrantEntry>::FromWord(Past(placed));
  EXPECT_FALSE(InventoryDataFits(data, placed.data(), placed.size(), &why)) << "grants just past the end";
}

// Counts at their maximum, with values in the last elements: index 49 of 50 slots and 63 of 64
// ammunition entries. A copy that stops early loses them.
SavedInventoryRecord FullRecord() {
  SavedInventoryRecord record = {};
  record.slotCount = kSavedInventorySlots;
  record.selectedKey = 300;
  record.objectIds[49] = 301;
  record.weaponValues[49] = 5;
  record.ammoCount = kSavedInventoryAmmo;
  record.ammo[63] = {0x51, 12, 0};
  return record;
}

TEST(SavedInventoryTest, RecordReadsBackWithCountsWithinIt) {
  const SavedInventoryRecord record = FullRecord();
  // Sixteen bytes more than the record: a longer buffer is accepted, whereas one that is a byte
  // short is refused further down.
  std::vector<uint8_t> bytes(sizeof record + 16);
  memcpy(bytes.data(), &record, sizeof record);
  SavedInventoryRecord read = {};
  ASSERT_TRUE(ReadSavedInventory(bytes.data(), bytes.size(), 7, &read));
  EXPECT_EQ(read.selectedKey, 300u);
  EXPECT_EQ(read.objectIds[49], 301u);
  EXPECT_EQ(read.weaponValues[49], 5);
  EXPECT_EQ(read.ammo[63].count, 12);
  SavedInventoryRecord empty = {};
  // Zero slots and zero ammunition are valid counts, so a record of zeros loads.
  EXPECT_TRUE(CheckSavedInventory(empty, 7));
}

TEST(SavedInventoryTest, CountsOutsideTheRecordRefuseTheLoad) {
  struct Case {
    const char* name;
    int32_t slotCount;
    int32_t ammoCount;
  };
  // Each count is tried one past its limit and below zero while the other is valid. 0x7FFFFFFF is
  // the largest 32-bit signed value, which would overflow if the check added to it before
  // comparing.
  const Case cases[] = {
      {"51 slots", kSavedInventorySlots + 1, 0},   {"negative slots", -1, 0},
      {"huge slots", 0x7FFFFFFF, 0},               {"65 ammunition entries", 0, kSavedInventoryAmmo + 1},
      {"negative ammunition", 3, -5},              {"both", 1000, 1000},
  };
  for (const Case& c : cases) {
    SavedInventoryRecord record = FullRecord();
    record.slotCount = c.slotCount;
    record.ammoCount = c.ammoCount;
    EXPECT_FALSE(CheckSavedInventory(record, 7)) << c.name;
    SavedInventoryRecord read = {};
    // The reader has to apply the same count check itself; a caller that goes straight to it must
    // not receive a bad record.
    EXPECT_FALSE(ReadSavedInventory(&record, sizeof record, 7, &read)) << c.name;
  }
  const SavedInventoryRecord record = FullRecord();
  SavedInventoryRecord read = {};
  EXPECT_FALSE(ReadSavedInventory(&record, sizeof record - 1, 7, &read)) << "a short save";
  // No bytes at all is a refusal, like any size below the record's.
  EXPECT_FALSE(ReadSavedInventory(nullptr, 0, 7, &read));
}

}  // namespace inventory_data_test
}  // namespace zyn
