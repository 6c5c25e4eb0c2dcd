// The inventory's read side: the current and selected weapons, item kinds in map order,
// whether a weapon can be used, the ammunition key's place in the slot sets, the side of an
// item, and the walks over every item.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <utility>

#include "engine/core/hash/NameHash.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/resource/ResolveObject.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryNodeRegistry.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/components/inventory/LoadoutNameFilter.h"
#include "tests/game/components/inventory/InventoryFixtures.h"
#include "tests/support/DrawableFakes.h"

namespace inventory_test {

using zyn::InventoryComponent;
using zyn::MemberState;

using InventoryQueries = InventoryWorld;

// The two slot keys point at different kinds so that each query shows which key it reads.
// GetEquippedWeapon follows currentSlotKey, while GetSecondaryWeapon, GetCurrentSlotItemType,
// GetCurrentAmmoKey and CurrentSlotHoldsItemType follow selectedSlotKey, whatever "Current" in
// their names suggests.
TEST_F(InventoryQueries, CurrentAndSelectedSlotsAnswerForTheirWeapons) {
  InventoryComponent& hero = Character(1);
  Instance& bow = Item(10, 300, Definition(PlainItem(1)));
  Instance& rope = Item(11, 301, Definition(PlainItem(2)));
  // Only the bow gets a fake weapon. The rope is an ordinary carried item, which is what separates
  // the weapon queries from the plain item queries below.
  weapons.Make(bow).ammoKey = 0x51;
  hero.AddItem(&bow, true);
  hero.AddItem(&rope, true);
  hero.currentSlotKey = 300;
  hero.selectedSlotKey = 301;
  EXPECT_EQ(hero.GetEquippedWeapon(), &bow);
  EXPECT_EQ(hero.GetEquippedWeaponItemType(), 1);
  EXPECT_EQ(hero.GetSecondaryWeapon(), nullptr) << "the rope is no weapon";
  EXPECT_EQ(hero.GetCurrentSlotItemType(), 2);
  // The selected rope has no weapon to name an ammunition key, so the answer falls back to the
  // hash of "Ammo". Once slot 300 is selected, the bow's own 0x51 comes back instead.
  EXPECT_EQ(hero.GetCurrentAmmoKey(), zyn::NameHash("Ammo", "").Value());
  EXPECT_TRUE(hero.CurrentSlotHoldsItemType(2));
  EXPECT_FALSE(hero.CurrentSlotHoldsItemType(1));
  hero.selectedSlotKey = 300;
  EXPECT_EQ(hero.GetSecondaryWeapon(), &bow);
  EXPECT_EQ(hero.GetCurrentAmmoKey(), 0x51u);
  EXPECT_TRUE(hero.HasWeaponItemOfType(1));
  EXPECT_FALSE(hero.HasWeaponItemOfType(2));
  // Minus one is no wildcard here: a weapon is carried and the answer is still false.
  // SelectNextOfKind, in contrast, takes -1 as any kind.
  EXPECT_FALSE(hero.HasWeaponItemOfType(-1));
  EXPECT_TRUE(hero.HasItemOfType(2));
  EXPECT_FALSE(hero.HasItemOfType(3));
  EXPECT_TRUE(hero.HasWeaponTakingAmmo(0x51));
  EXPECT_FALSE(hero.HasWeaponTakingAmmo(0x52));
}

// A weapon fed from the inventory needs either a held count of its ammunition or a round already
// loaded; one that is not fed ignores the count. So 3 held passes, 0 held with a loaded round
// passes, and 0 held with nothing loaded fails. A suspended object fails even when its ammunition
// would do.
TEST_F(InventoryQueries, WeaponIsUsableWhenCarriedActiveAndAbleToShoot) {
  struct Case {
    const char* name;
    bool fed;
    uint16_t count;
    bool loaded;
    bool suspended;
    bool usable;
  };
  const Case cases[] = {
      {"ammunition of its own", false, 0, false, false, true},
      {"fed, some held", true, 3, false, false, true},
      {"fed, none held, a round loaded", true, 0, true, false, true},
      {"fed, none held, nothing loaded", true, 0, false, false, false},
      {"suspended object", false, 0, false, true, false},
  };
  uint32_t id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The character and the bow each take a fresh id in every case (1 and 2, then 3 and 4),
    // because all cases share one fixture world and must not meet each other's instances.
    InventoryComponent& hero = Character(id++);
    Instance& bow = Item(id++, 300, Definition(PlainItem(1)));
    FakeWeapon& weapon = weapons.Make(bow);
    weapon.ammoKey = 0x51;
    weapon.fedFromInventory = c.fed;
    weapon.loadedRound = c.loaded;
    hero.AddItem(&bow, true);
    // The entry is inserted even for a count of 0, so the empty cases test a held count of zero
    // rather than a missing key. The key has to equal the weapon's ammoKey, or the count would not
    // be the one looked up.
    hero.ammoCounts.FindOrInsert(0x51) = c.count;
    // The flag sits on the item's object component, not on the fake weapon, so this case fails
    // although the weapon itself could shoot.
    if (c.suspended) zyn::GetObjectComponent(&bow)->stateFlags |= zyn::ObjectComponent::kSuspended;
    EXPECT_EQ(hero.IsWeaponItemUsable(&bow, nullptr), c.usable);
    EXPECT_EQ(hero.IsInstanceUsable(&bow), c.usable);
    // The bow is the only item this character carries, so the search must agree with the two
    // direct tests: it finds the bow exactly when the bow is usable.
    EXPECT_EQ(hero.FindWeaponWithAmmo(nullptr), c.usable ? &bow : nullptr);
  }
  InventoryComponent& other = Character(id++);
  Instance& loose = Item(id++, 300, Definition(PlainItem(1)));
  weapons.Make(loose);
  EXPECT_FALSE(other.IsWeaponItemUsable(&loose, nullptr)) << "not carried";
  Instance& rope = Item(id++, 301, Definition(PlainItem(2)));
  // The same rope is asked about before and after AddItem. Only the carrying changes between the
  // two answers, which shows that an item without a weapon still has to be in this inventory.
  EXPECT_FALSE(other.IsInstanceUsable(&rope));
  other.AddItem(&rope, true);
  EXPECT_TRUE(other.IsInstanceUsable(&rope)) << "no weapon: its object has a slot";
  EXPECT_FALSE(other.IsInstanceUsable(nullptr));
}

TEST_F(InventoryQueries, FindWeaponWithAmmoPrefersTheSelectedKind) {
  InventoryComponent& hero = Character(1);
  Instance& bow = Item(10, 300, Definition(PlainItem(1)));
  Instance& sling = Item(11, 301, Definition(PlainItem(2)));
  weapons.Make(bow);
  weapons.Make(sling);
  hero.AddItem(&bow, true);
  hero.AddItem(&sling, true);
  // This guards the next expectation: if the map walked slot 301 first, finding the bow would say
  // nothing about the order of the search.
  ASSERT_EQ(SlotOrder(hero).front(), 300u);
  EXPECT_EQ(hero.FindWeaponWithAmmo(nullptr), &bow) << "nothing selected: the first in map order";
  // Both weapons are usable, so only the selection can move the answer from slot 300 to slot 301.
  hero.selectedSlotKey = 301;
  EXPECT_EQ(hero.FindWeaponWithAmmo(nullptr), &sling);
}

TEST_F(InventoryQueries, AmmunitionKeyIndexComesFromTheSlotSetOfTheSelectedKind) {
  packer::InventoryDataContents contents;
  contents.slotSets = {{1, {0x51, 0x52}}, {9, {0x60, 0x51, 0x70}}};
  // This is an index into slotSets, not a kind: 1 picks the set listed for kind 9, where 0x70
  // stands at position 2. The bow's own kind 1 is matched against the first number of a set and is
  // searched before the default.
  contents.defaultSlotSet = 1;
  InventoryComponent& hero = Character(1, Data(contents));
  Instance& bow = Item(10, 300, Definition(PlainItem(1)));
  hero.AddItem(&bow, true);
  hero.selectedSlotKey = 300;
  EXPECT_EQ(hero.GetCurrentAmmoKeyIndex(0x52), 1);
  EXPECT_EQ(hero.GetCurrentAmmoKeyIndex(0x70), 2) << "not in the kind's set: the default set";
  EXPECT_EQ(hero.GetCurrentAmmoKeyIndex(0x99), INT32_MAX) << "nowhere: the largest integer, not -1";
  contents.defaultSlotSet = zyn::kNoSlotSet;
  // The data is built again from the changed contents for a second character with nothing
  // selected. Key 0x51 is present in both sets, yet neither may be searched now, so the not-found
  // value comes back.
  InventoryComponent& other = Character(2, Data(contents));
  EXPECT_EQ(other.GetCurrentAmmoKeyIndex(0x51), INT32_MAX) << "no selected kind and no default set";
}

// With nothing selected, a nonzero holsterOnTake in the definition puts an item on the active
// side. Two things override it: being the item of the selected slot, and being of the kind that
// the selected item links to.
TEST_F(InventoryQueries, ActiveSideIsTheDefinitionsUnlessSelectedOrLinked) {
  InventoryComponent& hero = Character(1);
  packer::ItemDefinitionContents sword = PlainItem(1);
  sword.fields.holsterOnTake = 1;
  packer::ItemDefinitionContents bow = PlainItem(2);
  // Despite the field's name the value is a kind: 3 is the quiver's kind, while the quiver's slot
  // key is 302.
  bow.fields.linkedSlotKey = 3;
  packer::ItemDefinitionContents quiver = PlainItem(3);
  quiver.fields.holsterOnTake = 1;
  Instance& swordItem = Item(10, 300, Definition(sword));
  Instance& bowItem = Item(11, 301, Definition(bow));
  Instance& quiverItem = Item(12, 302, Definition(quiver));
  weapons.Make(bowItem);
  for (Instance* item : {&swordItem, &bowItem, &quiverItem}) hero.AddItem(item, true);
  EXPECT_TRUE(hero.IsActiveSideItem(&swordItem));
  EXPECT_TRUE(hero.IsActiveSideItem(&quiverItem));
  EXPECT_FALSE(hero.IsActiveSideItem(&bowItem));
  EXPECT_FALSE(hero.IsActiveSideItem(nullptr));
  hero.selectedSlotKey = 301;  // the bow, linked to kind 3
  // Selecting the bow takes only the linked quiver off the active side. The sword has the same
  // holsterOnTake but is neither selected nor linked, so it stays.
  EXPECT_FALSE(hero.IsActiveSideItem(&quiverItem));
  EXPECT_TRUE(hero.IsActiveSideItem(&swordItem));
  hero.selectedSlotKey = 300;
  EXPECT_FALSE(hero.IsActiveSideItem(&swordItem)) << "the selected slot's item";
}

TEST_F(InventoryQueries, KindQueriesWalkSlotsInMapOrderAndItemsInSlotOrder) {
  InventoryComponent& hero = Character(1);
  const zyn::ItemDefinition* arrow = Definition(PlainItem(6));
  Instance& first = Item(10, 37, arrow);  // bucket 3
  Instance& second = Item(11, 37, arrow);
  Instance& later = Item(12, 40, arrow);  // bucket 6
  // The item of the later bucket goes in first, so a walk in order of insertion would find it
  // before the others and fail the expectations below. Within slot 37 the order of adding does
  // count: first comes before second.
  for (Instance* item : {&later, &first, &second}) hero.AddItem(item, true);
  EXPECT_EQ(hero.FindItemInstanceOfType(6), &first);
  EXPECT_EQ(hero.FindItemInstanceOfType(5), nullptr);
  Member(first).state = MemberState::kStowed;
  // The first item found is stowed while the second of the same kind is still equipped, and the
  // kind as a whole still answers ready.
  EXPECT_TRUE(hero.IsItemOfTypeReady(6));
  // Each member's own state is copied to its committedState, so two items in one slot can commit
  // different values.
  hero.CommitItemStates();
  EXPECT_EQ(Member(first).committedState, MemberState::kStowed);
  EXPECT_EQ(Member(second).committedState, MemberState::kEquipped);
  zyn::CollectedObjectData collected;
  hero.CollectItemObjectData(collected);
  // Three entries come from two slots: every item adds one, not every slot. Both items of slot 37
  // precede the one of slot 40, which puts later at index 2.
  ASSERT_EQ(collected.count, 3u);
  EXPECT_EQ(collected.entries[0], first.objectData);
  EXPECT_EQ(collected.entries[2], later.objectData);
}

TEST_F(InventoryQueries, FirstUsableLoadoutIsZeroForNullAndMinusOneWithoutWeapon) {
  InventoryComponent& hero = Character(1);
  Instance& rope = Item(10, 301, Definition(PlainItem(2)));
  Instance& bow = Item(11, 300, Definition(PlainItem(1)));
  weapons.Make(bow);
  // Zero has two meanings, no item at all and the first loadout of a weapon, so a caller that must
  // tell them apart has to test the pointer itself. None of these items was added to the hero; the
  // query does not need them to be carried.
  EXPECT_EQ(hero.GetFirstUsableLoadout(nullptr), 0);
  EXPECT_EQ(hero.GetFirstUsableLoadout(&rope), -1);
  EXPECT_EQ(hero.GetFirstUsableLoadout(&bow), 0);
}

namespace definition_queries {

// An item of a kind with an id, a name (none when null) and a flag byte.
packer::ItemDefinitionContents NamedItem(int32_t kind, int32_t id, const char* name, uint8_t flag) {
  packer::ItemDefinitionContents item = PlainItem(kind);
  item.fields.itemId = id;
  item.fields.flagByte = flag;
  // A null name leaves the contents as PlainItem made them, which is how the tests get a
  // definition without a name.
  if (name != nullptr) item.name = name;
  return item;
}

}  // namespace definition_queries

TEST_F(InventoryQueries, ItemsAreFoundByTheirDefinitionsIdNameAndFlag) {
  using definition_queries::NamedItem;
  InventoryComponent& hero = Character(1);
  Instance& bow = Item(10, 300, Definition(NamedItem(1, 41, "Hunting Bow", 1)));
  Instance& rope = Item(11, 301, Definition(NamedItem(2, 42, nullptr, 0)));
  Instance& spare = Item(12, 302, Definition(NamedItem(3, 43, "Spare", 7)));
  Instance& second = Item(13, 302, Definition(NamedItem(3, 44, "Second", 5)));
  // Spare goes in before second, which makes it the first item of the shared slot 302. The id,
  // name and flag queries below all depend on that order.
  for (Instance* item : {&bow, &rope, &spare, &second}) hero.AddItem(item, true);
  // The expectations for id 44 and for flag 7 mean something only if both items really share a
  // slot, so this is settled before the table runs.
  ASSERT_EQ(hero.FindSlot(302)->itemCount, 2u) << "the two items of object 302 share its slot";
  struct Case {
    int32_t id;
    const Instance* found;
    const char* name;
  };
  const Case cases[] = {
      {41, &bow, "Hunting Bow"},
      {42, &rope, zyn::kNoItemName},  // found, but without a name
      {43, &spare, "Spare"},
      {44, nullptr, zyn::kNoItemName},  // only the slots' first items are looked at
      {99, nullptr, zyn::kNoItemName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(hero.FindItemById(c.id), c.found);
    // An unknown id and a found item without a name give the same text, as ids 99 and 42 show.
    // Only FindItemById tells the two apart.
    EXPECT_STREQ(hero.GetItemNameById(c.id), c.name);
  }
  EXPECT_EQ(hero.GetSlotOfTypeFlag(1), 1);
  // Zero is the flag byte of the rope's definition here, but also the answer for a kind that has
  // no slot, so a zero does not prove that the kind is carried.
  EXPECT_EQ(hero.GetSlotOfTypeFlag(2), 0);
  EXPECT_EQ(hero.GetSlotOfTypeFlag(3), 7) << "the slot's first item answers";
  EXPECT_EQ(hero.GetSlotOfTypeFlag(9), 0) << "no slot of the kind";
}

TEST_F(InventoryQueries, DefinitionValueTableAnswersEntrySixOutsideItsRange) {
  packer::ItemDefinitionContents contents = PlainItem(1);
  // Each entry holds 100 plus its index, so a returned value tells which entry was read: 106 can
  // only come from entry 6.
  for (uint32_t i = 0; i < zyn::kItemValueEntries; ++i) contents.fields.values[i] = static_cast<int32_t>(100 + i);
  Instance& bow = Item(10, 300, Definition(contents));
  // The pairs test both edges of the table: 25 is the last index with an entry of its own, and 26
  // as well as -1 already turn to entry 6. The largest integer checks that a far index is caught
  // the same way.
  const std::pair<int32_t, int32_t> cases[] = {{0, 100}, {6, 106}, {25, 125}, {26, 106}, {-1, 106}, {INT_MAX, 106}};
  for (const auto& [index, value] : cases) {
    const int32_t* entry = InventoryComponent::GetItemDefinitionValue(&bow, index);
    ASSERT_NE(entry, nullptr) << index;
    EXPECT_EQ(*entry, value) << index;
  }
  Instance& plain = Make(20);
  // Null is the answer for an instance without an inventory member or for no instance, not for a
  // bad index. A caller therefore has to check the instance, whatever index it passes.
  EXPECT_EQ(InventoryComponent::GetItemDefinitionValue(&plain, 0), nullptr) << "no member";
  EXPECT_EQ(InventoryComponent::GetItemDefinitionValue(nullptr, 0), nullptr);
}

// The two queries apply the same test to different slots: GetEquippedFlaggedItem reads
// currentSlotKey and GetCurrentFlaggedItem reads selectedSlotKey. An item must be a weapon and
// carry the flag, and either one alone gives null.
TEST_F(InventoryQueries, FlaggedItemIsAFlaggedWeaponInTheSelectedOrCurrentSlot) {
  using definition_queries::NamedItem;
  struct Case {
    const char* name;
    bool weapon;
    uint8_t flag;
    bool flagged;
  };
  const Case cases[] = {
      {"flagged weapon", true, 1, true},
      {"unflagged weapon", true, 0, false},
      {"flagged plain item", false, 1, false},
  };
  uint32_t id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InventoryComponent& hero = Character(id++);
    Instance& gun = Item(id++, 300, Definition(NamedItem(1, 41, nullptr, c.flag)));
    // The rope is flagged in every case but never made a weapon, so its slot must answer null and
    // shows that the flag alone is not enough.
    Instance& rope = Item(id++, 301, Definition(NamedItem(2, 42, nullptr, 1)));
    if (c.weapon) weapons.Make(gun);
    hero.AddItem(&gun, true);
    hero.AddItem(&rope, true);
    hero.currentSlotKey = 300;
    hero.selectedSlotKey = 301;
    EXPECT_EQ(hero.GetEquippedFlaggedItem(), c.flagged ? &gun : nullptr);
    EXPECT_EQ(hero.GetCurrentFlaggedItem(), nullptr) << "the selected rope is no weapon";
    // Exchanging the keys moves the gun from the current to the selected slot without touching the
    // items, so the two answers must trade places.
    std::swap(hero.currentSlotKey, hero.selectedSlotKey);
    EXPECT_EQ(hero.GetCurrentFlaggedItem(), c.flagged ? &gun : nullptr);
    EXPECT_EQ(hero.GetEquippedFlaggedItem(), nullptr);
  }
}

TEST_F(InventoryQueries, RequiredNameMustBeInTheDefinitionsNameList) {
  packer::ItemDefinitionContents contents = PlainItem(1);
  contents.names = {0x71, 0x72};
  InventoryComponent& hero = Character(1);
  Instance& bow = Item(10, 300, Definition(contents));
  weapons.Make(bow);
  hero.AddItem(&bow, true);
  const uint32_t listed = 0x72;
  const uint32_t unlisted = 0x73;
  // A null pointer means that no name is required. With a name given, the bow also has to list it:
  // 0x72 is in its list and passes, 0x73 is not and fails although the weapon could shoot.
  EXPECT_TRUE(hero.IsWeaponItemUsable(&bow, nullptr));
  EXPECT_TRUE(hero.IsWeaponItemUsable(&bow, &listed));
  EXPECT_FALSE(hero.IsWeaponItemUsable(&bow, &unlisted));
  EXPECT_EQ(hero.FindWeaponWithAmmo(&listed), &bow);
  EXPECT_EQ(hero.FindWeaponWithAmmo(&unlisted), nullptr);
}

namespace item_animation {

struct Sent {
  const Instance* to = nullptr;
  uint32_t id = 0;
  uint16_t number = 0;
  const Instance* target = nullptr;
};
// The message handler is a plain function with no context argument, so the last message is left in
// a global. It outlives a single send and has to be cleared before each one that is checked.
Sent g_sent;

void Capture(Instance* instance, uint32_t id, const void* data) {
  // The data is read as HolderAttachData whatever the id is, so this handler suits only an object
  // that receives messages of that layout. The id is recorded for the test to check.
  const auto* command = static_cast<const zyn::HolderAttachData*>(data);
  // The animation number travels in the bone field and the target in the holder field, so an equip
  // shows up here as number 61 with the owner as target.
  g_sent = {instance, id, command->bone, command->holder};
}

}  // namespace item_animation

TEST_F(InventoryQueries, ItemAnimationSendsTheEquipOrUnequipNumberWithTheOwnerAsTarget) {
  using item_animation::g_sent;
  packer::ItemDefinitionContents contents = PlainItem(1);
  contents.fields.equipAnimation = 61;
  contents.fields.unequipAnimation = 62;
  InventoryComponent& hero = Character(1);
  Instance& bow = Item(10, 300, Definition(contents));
  // The handler is put on the item, not on its owner: the item receives the message, and the owner
  // is only named inside it.
  zyn::GetObjectComponent(&bow)->handlers.message = item_animation::Capture;
  for (const bool equip : {true, false}) {
    // Without this reset the second pass could succeed on what the first one left behind. The same
    // goes for the null item below, where an untouched record is the proof that nothing was sent.
    g_sent = {};
    hero.PlayItemAnimation(&bow, equip);
    EXPECT_EQ(g_sent.to, &bow);
    EXPECT_EQ(g_sent.id, zyn::kMsgReattach);
    EXPECT_EQ(g_sent.number, equip ? 61 : 62);
    EXPECT_EQ(g_sent.target, hero.owner);
  }
  g_sent = {};
  hero.PlayItemAnimation(nullptr, true);
  EXPECT_EQ(g_sent.to, nullptr) << "nothing sent without an item";
}

// Objects of a family (an object kind) for the carried-object and holder queries.
class KindedObjects {
 public:
  // The object of a kind is made on first request and reused afterwards, so equal kinds give equal
  // pointers. They stay valid only while this helper lives, which is why a test keeps it as a
  // local beside the instances that use it.
  const zyn::ObjectData* Of(uint16_t kind) {
    auto& object = objects_[kind];
    if (object == nullptr) {
      object = std::make_unique<Kinded>();
      object->tag = {0, kind, zyn::ObjectFamilyTag::kTag};
      // The data points at the tag in the same allocation. Holding each pair through a unique_ptr
      // keeps that address fixed while the map grows.
      object->data.familyRecord = &object->tag;
    }
    return &object->data;
  }

 private:
  struct Kinded {
    zyn::ObjectFamilyTag tag;
    zyn::ObjectData data;
  };
  std::map<uint16_t, std::unique_ptr<Kinded>> objects_;
};

TEST_F(InventoryQueries, CarriedObjectsAreFoundByTheirObjectKind) {
  KindedObjects kinds;
  InventoryComponent& hero = Character(1);
  Instance& crate = Make(20);
  crate.objectData = kinds.Of(50);
  Instance& torch = Make(21);
  torch.objectData = kinds.Of(35);
  Instance& bare = Make(22);  // no tagged record: kind 0
  hero.slotReferences[1] = crate.handle;
  hero.slotReferences[2] = torch.handle;
  hero.slotReferences[3] = bare.handle;
  // Nine is none of the positions filled above, so a changed index shows that the query wrote it
  // and an unchanged one that it did not.
  uint32_t index = 9;
  EXPECT_EQ(hero.FindCarriedObjectOfKind(35, &index), &torch);
  EXPECT_EQ(index, 2u);
  EXPECT_EQ(hero.FindCarriedObjectOfKind(50, nullptr), &crate);
  // An object without a tagged record counts as kind 0 and can be searched for as such. Position
  // 0, which was not filled, does not pass for one: the answer is position 3.
  EXPECT_EQ(hero.FindCarriedObjectOfKind(0, &index), &bare);
  EXPECT_EQ(index, 3u);
  index = 9;
  EXPECT_EQ(hero.FindCarriedObjectOfKind(2, &index), nullptr);
  EXPECT_EQ(index, 9u) << "untouched when none is found";
}

// The order of choice is: null without a current slot; the first portable's holder if that is a
// composite; the second portable's holder if the first is free and the second is allowed;
// otherwise the current slot's item.
TEST_F(InventoryQueries, EquippedHolderIsTheCompositeHoldingTheFirstPortableOrTheCurrentItem) {
  KindedObjects kinds;
  InventoryComponent& hero = Character(1);
  Instance& bow = Item(10, 300, Definition(PlainItem(1)));
  Instance& rope = Item(11, 301, Definition(PlainItem(2)));
  weapons.Make(bow);
  hero.AddItem(&bow, true);
  hero.AddItem(&rope, true);
  Instance& turret = Make(30);  // a mounted gun: a composite (kind 2) holding the first portable
  turret.objectData = kinds.Of(2);
  Instance& npc = Make(31);
  npc.objectData = kinds.Of(130);
  // The turret is a weapon and the npc is not, so GetEquippedHolderWeapon can be told from
  // GetEquippedHolder when a holder is the answer.
  weapons.Make(turret);
  Instance& first = Make(20);
  Instance& second = Make(21);
  zyn::PortableComponent* firstPortable = zyn::CreatePortableComponent(first, nullptr);
  zyn::PortableComponent* secondPortable = zyn::CreatePortableComponent(second, nullptr);
  ASSERT_NE(firstPortable, nullptr);
  ASSERT_NE(secondPortable, nullptr);
  hero.slotReferences[0] = first.handle;
  hero.slotReferences[1] = second.handle;
  // The second portable is held by the npc in every case. Its kind 130 is no composite, yet the
  // last case returns it, so the test for kind 2 applies to the first portable's holder only.
  secondPortable->holder = npc.handle;

  struct Case {
    const char* name;
    uint32_t currentSlot;
    const Instance* firstHolder;
    bool allowSecond;
    const Instance* expected;
  };
  const Case cases[] = {
      {"no current slot", 0, &turret, true, nullptr},
      {"first held by a composite", 300, &turret, true, &turret},
      {"first held by another kind: the current item", 300, &npc, true, &bow},
      {"first held by another kind, plain current item", 301, &npc, false, &rope},
      {"first free, second not allowed: the current item", 300, nullptr, false, &bow},
      {"first free: the second's holder", 300, nullptr, true, &npc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hero.currentSlotKey = c.currentSlot;
    // No holder in the table becomes an empty handle, which is what makes the first portable free.
    // It is set anew in each case because the characters and portables are shared by all of them.
    firstPortable->holder = c.firstHolder != nullptr ? c.firstHolder->handle : zyn::InstanceHandle{};
    EXPECT_EQ(hero.GetEquippedHolder(c.allowSecond), c.expected);
    // Of the possible answers only the turret and the bow have a fake weapon. When the holder
    // query gives the rope or the npc, the weapon query must give null instead of looking further.
    const bool weapon = c.expected == &turret || c.expected == &bow;
    EXPECT_EQ(hero.GetEquippedHolderWeapon(c.allowSecond), weapon ? c.expected : nullptr);
  }
}

TEST_F(InventoryQueries, KindMatchLooksAtTheFirstItemOfTheValueOnly) {
  KindedObjects kinds;
  InventoryComponent& hero = Character(1);
  packer::ItemDefinitionContents arrows = PlainItem(1);
  // Both items share the value 7, so the value alone cannot decide between them and the order of
  // the slots has to.
  arrows.fields.kindMatchValue = 7;
  Instance& quiver = Item(10, 300, Definition(arrows));
  Instance& spare = Item(11, 301, Definition(arrows));
  hero.AddItem(&quiver, true);
  hero.AddItem(&spare, true);
  const zyn::ObjectData* first = kinds.Of(48);
  const zyn::ObjectData* second = kinds.Of(21);
  // The first item of value 7 in map order is the one the answer depends on.
  Instance* firstInOrder = hero.GetSlotInstance(SlotOrder(hero)[0]);
  Instance* secondInOrder = hero.GetSlotInstance(SlotOrder(hero)[1]);
  // The kinds are handed out by the order read from the map, not by item, so the test holds
  // whichever of slots 300 and 301 comes first.
  firstInOrder->objectData = first;
  secondInOrder->objectData = second;
  EXPECT_TRUE(hero.ItemKindMatches(7, 48));
  EXPECT_FALSE(hero.ItemKindMatches(7, 21)) << "a later item of the value does not count";
  EXPECT_FALSE(hero.ItemKindMatches(8, 48)) << "no item of the value";
}

TEST_F(InventoryQueries, TheFirstSlotOfKindFifteenIsUsedAsTheCarriedHealthBag) {
  FakeNotices notices;
  zyn::ScopedService<zyn::InventoryNotices> useNotices(zyn::InventoryNoticesSlot(), notices);
  InventoryComponent& hero = Character(1);
  EXPECT_EQ(hero.UseGearKind15(3), 0u) << "none carried";
  Instance& rope = Item(10, 300, Definition(PlainItem(2)));
  hero.AddItem(&rope, true);
  EXPECT_EQ(hero.UseGearKind15(3), 0u);
  Instance& bag = Item(11, 301, Definition(PlainItem(15)));
  hero.AddItem(&bag, true);
  // The three calls differ only in what is carried: nothing, a kind 2 item, then a kind 15 item as
  // well. The first two return 0, and the last returns what the notice answered.
  EXPECT_EQ(hero.UseGearKind15(3), 1u) << "the use's answer";
  using Use = std::pair<const Instance*, uint32_t>;
  // Exactly one entry is expected, so the two earlier calls must not have reached the notices. The
  // argument 3 arrives unchanged beside the bag.
  EXPECT_EQ(notices.healthBags, (std::vector<Use>{{&bag, 3}}));
}

// Drawables in tables of their own, emptied before and after.
struct DrawableTables {
  // The stage is a member, so it exists before this body runs and is destroyed only after the
  // destructor's body. Both constructions of the tables therefore happen while it is alive.
  DrawableTables() { Construct(); }
  ~DrawableTables() { Construct(); }
  static void Construct() {
    zyn::DrawableTable().Construct("DrawableArray");
    zyn::MeshComponentTable().Construct("MeshComponentArray");
  }
  ::test::DrawableStage stage;
};

TEST_F(InventoryQueries, RenderValueReachesEveryItemsModel) {
  DrawableTables tables;
  InventoryComponent& hero = Character(1);
  const zyn::ItemDefinition* arrow = Definition(PlainItem(1));
  Instance& first = Item(10, 300, arrow);
  Instance& second = Item(11, 300, arrow);
  Instance& bare = Item(12, 301, Definition(PlainItem(2)));  // no drawable: skipped
  for (Instance* item : {&first, &second, &bare}) hero.AddItem(item, true);
  ::test::FakeRenderModel models[2] = {::test::FakeRenderModel(1), ::test::FakeRenderModel(1)};
  Instance* drawn[2] = {&first, &second};
  for (int i = 0; i < 2; ++i) {
    zyn::InstanceDrawable* drawable = zyn::InstanceDrawable::Create(*drawn[i]);
    ASSERT_NE(drawable, nullptr);
    drawable->overrideModel = &models[i];
  }
  hero.SetItemsRenderValue(0.25f);
  EXPECT_EQ(models[0].overlayValue, 0.25f);
  EXPECT_EQ(models[1].overlayValue, 0.25f) << "every item of the slot, not only its first";
  // The models are locals of this test and end before the tables do, since tables was declared
  // first. Clearing the pointers keeps the drawables from naming models that no longer exist.
  for (Instance* item : drawn) zyn::InstanceDrawable::Of(item)->overrideModel = nullptr;
}

TEST(InventoryNodeRegistry, ResolvingMarksTheRegistrationsOfTheResourceAndAGoneObjectIsForgotten) {
  // Only the addresses matter. Two separate variables are never at the same address, so the equal
  // values do not blur which object is watched.
  const int watched = 0;
  const int other = 0;
  zyn::InventoryNodeRegistration a{.resourceId = 7, .watchedObject = &watched};
  zyn::InventoryNodeRegistration b{.resourceId = 8, .watchedObject = &other};
  zyn::InventoryNodeRegistration c{.resourceId = 7, .watchedObject = &watched};
  // The registry is shared by the whole program, so the counts are compared with what was listed
  // before this test instead of with zero.
  const uint32_t before = zyn::InventoryNodeRegistry::Count();
  for (zyn::InventoryNodeRegistration* registration : {&a, &b, &c, &a}) zyn::InventoryNodeRegistry::Add(*registration);
  EXPECT_EQ(zyn::InventoryNodeRegistry::Count(), before + 3) << "listed once";

  zyn::ResolveObject resolved;  // a file without entries: the default resolve has nothing to own
  zyn::InventoryNodeRegistry::OnResolve(nullptr, 7, 0, &resolved);
  EXPECT_EQ(a.state, zyn::kInventoryNodeResolved);
  EXPECT_EQ(b.state, 0u);
  EXPECT_EQ(c.state, zyn::kInventoryNodeResolved);

  // Forgetting an object clears the pointer in every registration that watches it, here a and c,
  // and leaves b alone. It does not unlist them; Remove does that at the end.
  zyn::InventoryNodeRegistry::ForgetObject(&watched);
  EXPECT_EQ(a.watchedObject, nullptr);
  EXPECT_EQ(b.watchedObject, &other);
  EXPECT_EQ(c.watchedObject, nullptr);

  zyn::InventoryNodeRegistry::Remove(b);
  // Removing a registration that is no longer listed is allowed and changes nothing.
  zyn::InventoryNodeRegistry::Remove(b);
  b.state = 0;
  zyn::InventoryNodeRegistry::OnResolve(nullptr, 8, 0, &resolved);
  EXPECT_EQ(b.state, 0u) << "no longer listed";
  // The registry marks the registrations themselves, and these are locals, so all of them must be
  // unlisted before the test returns.
  zyn::InventoryNodeRegistry::Remove(a);
  zyn::InventoryNodeRegistry::Remove(c);
  EXPECT_EQ(zyn::InventoryNodeRegistry::Count(), before);
}

TEST_F(InventoryQueries, LoadoutNameFilterAdmitsPlayersByTheirSelectedLoadoutsName) {
  FakePlayers players;
  zyn::ScopedService<zyn::PlayerNeighbour> usePlayers(zyn::PlayerNeighbourSlot(), players);
  InventoryComponent& hero = Character(1);
  InventoryComponent& npc = Character(2);
  // Only the hero's owner is listed as a player. The npc is therefore let through without any
  // record, while the hero without a record is refused.
  players.players = {hero.owner};
  Instance& bow = Item(10, 300, Definition(PlainItem(1)));
  hero.AddItem(&bow, true);
  hero.currentSlotKey = 300;
  zyn::WeaponLoadout loadouts[2] = {};
  loadouts[0].requirements[0] = 7;   // the name byte
  loadouts[1].requirements[0] = 8;
  // The accepted 7 stands in the second byte here and the first byte is 8, so this loadout is
  // refused. A filter that searched all the requirement bytes would let it pass.
  loadouts[1].requirements[1] = 7;   // a later requirement byte is not the name
  const uint8_t accepted[] = {3, 7};
  const zyn::LoadoutNameFilterRecord record = {accepted, 2};
  struct Case {
    const char* name;
    const Instance* who;
    const zyn::LoadoutNameFilterRecord* filter;
    const zyn::WeaponLoadout* selected;
    bool allowed;
  };
  const Case cases[] = {
      {"null", nullptr, &record, &loadouts[0], false},
      {"not a player", npc.owner, nullptr, nullptr, true},
      {"no filter record", hero.owner, nullptr, &loadouts[0], false},
      {"accepted name", hero.owner, &record, &loadouts[0], true},
      {"name not accepted", hero.owner, &record, &loadouts[1], false},
      {"no selected loadout", hero.owner, &record, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The filter gets to the loadout through the weapon of the bow in the current slot. A weapon
    // with no selected loadout has no name to test, and the player is admitted.
    weapons.Make(bow).selected = c.selected;
    zyn::LoadoutNameFilter filter;
    filter.record = c.filter;
    EXPECT_EQ(filter.Allows(c.who), c.allowed);
  }
}

}  // namespace inventory_test
