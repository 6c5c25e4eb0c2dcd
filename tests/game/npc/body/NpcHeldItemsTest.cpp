// What an NPC picks up, lets go of and makes in its hands, and what its weapon in slot 0 is
// good for: attaching to a bone's segment (members learn their holder instead), releasing a
// composite's sections last first, birthing a held object, an unusable weapon, the rope
// arrow it holds and the one stuck in it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/hash/NameHash.h"
#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/body/NpcBodyStats.h"
#include "game/npc/body/NpcHeldItemWorld.h"
#include "game/npc/body/NpcRopeArrows.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/WeaponDataWriter.h"

namespace test {
namespace {

// Records every collision group switched on; births the object the test names.
class RecordingItemWorld final : public NpcHeldItemWorld {
 public:
  // The offset makes a segment differ from its bone number, so a test sees whether the bone was
  // translated: bone 4 becomes segment 104.
  int32_t SegmentOfBone(const zyn::Instance&, int32_t bone) override { return bone + 100; }
  void EnableCollisionGroup(zyn::Instance& item, int32_t group, int32_t kind) override {
    // Group and kind are packed into one number to keep each entry a comparable pair: group 1 with
    // kind 5 is stored as 105.
    enabled.push_back({item.uniqueId, group * 100 + kind});
  }
  zyn::Instance* InstanceOfNetObject(uint32_t) override { return nullptr; }
  zyn::Instance* BirthAttached(zyn::Instance&, uint32_t resourceId) override {
    // Recorded before the answer, so a birth that yields nothing is counted as well.
    births.push_back(resourceId);
    return born;
  }
  // Compared by address. With no usable object named, no section can match, since a reference has
  // no null address.
  bool UsableAsHeldItem(const zyn::Instance& section) override { return &section == usable; }

  std::vector<std::pair<uint32_t, int32_t>> enabled;  ///< {item, group x 100 + kind}
  std::vector<uint32_t> births;
  zyn::Instance* born = nullptr;
  const zyn::Instance* usable = nullptr;
};

// Holds a world to spawn in, the recording item world put in force for the test, and one set of
// weapon data that the weapons made here share. The recorder is declared before the service that
// refers to it, so it is destroyed after it.
class NpcHeldItemsTest : public ::testing::Test {
 protected:
  NpcHeldItemsTest() { EmptyArrays(); }
  ~NpcHeldItemsTest() override { EmptyArrays(); }
  // The component arrays are shared by the whole program, so they are constructed anew before and
  // after each test; otherwise a member or weapon from one test could be found by the next.
  static void EmptyArrays() {
    zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
    zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
  }
  // Uses EXPECT because ASSERT returns without a value and cannot stand in a method that returns
  // one.
  NpcComponent& Npc() {
    NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
    EXPECT_NE(npc, nullptr);
    return *npc;
  }
  zyn::WeaponComponent& WeaponOn(zyn::Instance& item) {
    zyn::WeaponComponent* weapon =
        zyn::CreateWeaponComponent(item.handle.slotIndex, item.handle.uniqueId, weaponData.As<zyn::WeaponData>(0));
    EXPECT_NE(weapon, nullptr);
    return *weapon;
  }
  // Builds a bow whose single loadout has four ammunition slots, the fewest that give an index 3,
  // and names rope arrows in that last slot. It is static because it initialises a member and
  // needs nothing from the fixture.
  static PlacedLayout RopeBowData() {
    packer::WeaponDataContents bow;
    packer::WeaponLoadoutContents loadout;
    loadout.ammoSlots.resize(4);
    loadout.ammoSlots[3].fields.inventoryName = zyn::NameHash("Ammo", "ArrowRope").Value();
    bow.loadouts.push_back(loadout);
    packer::ByteLayout layout;
    packer::AppendWeaponData(layout, bow);
    return PlacedLayout(layout);
  }

  NpcWorld world;
  RecordingItemWorld items;
  zyn::ScopedService<NpcHeldItemWorld> useItems{NpcHeldItemWorldSlot(), items};
  PlacedLayout weaponData = RopeBowData();
};

TEST_F(NpcHeldItemsTest, AnItemHangsAtTheBonesSegmentAndAMemberLearnsItsHolder) {
  NpcComponent& npc = Npc();
  // Both the NPC and the crate get a hierarchy component before the attachment, which is recorded
  // as a parent and a segment on the crate's side.
  zyn::HierarchyComponent::Create(*npc.instance);
  zyn::Instance& crate = world.AddInstance(20, {});
  zyn::HierarchyComponent* links = zyn::HierarchyComponent::Create(crate);
  ASSERT_NE(links, nullptr);
  npc.AttachItem(crate, 4, false);
  EXPECT_EQ(links->parent, npc.instance);
  EXPECT_EQ(links->parentSegment, 104) << "the bone's segment";
  EXPECT_TRUE(items.enabled.empty()) << "collision left as it is";

  zyn::Instance& bow = world.AddInstance(21, {});
  zyn::ItemDefinition definition = {};
  zyn::InventoryMemberComponent* member = zyn::CreateInventoryMemberComponent(bow, &definition);
  ASSERT_NE(member, nullptr);
  npc.weaponIds[NpcComponent::kCurrentWeaponEntry] = 3;
  // The bow carries a member component and no hierarchy of its own, so the attachment shows in the
  // member's holder. The last argument asks for collision, which is why group 1 is switched on for
  // item 21 and was not for the crate.
  npc.AttachItem(bow, 4, true);
  EXPECT_EQ(member->holder, npc.instance->handle);
  EXPECT_EQ(member->slotVariant, 1) << "not the primary weapon";
  EXPECT_EQ(items.enabled, (std::vector<std::pair<uint32_t, int32_t>>{{21, 100 + NpcHeldItemWorld::kAnyPrimitiveKind}}));
}

TEST_F(NpcHeldItemsTest, ACompositeIsReleasedSectionsLastFirstThenItself) {
  NpcComponent& npc = Npc();
  zyn::Instance& crate = world.AddInstance(30, {});
  auto* composite = new zyn::UberObjectComposite(crate, /*deferBuild=*/true);  // the user data owns it
  zyn::Instance& lid = world.AddInstance(31, {});
  zyn::Instance& base = world.AddInstance(32, {});
  composite->sections = {lid.handle, base.handle};
  // The count runs on across releases, so the test compares the difference, 3 for the crate and
  // its two sections, and not a total.
  const uint32_t releasedBefore = GetNpcBodyStats().itemsReleased;
  npc.ReleaseItems(&crate, false, 3.5f, 1.0f);
  EXPECT_EQ(GetNpcBodyStats().itemsReleased, releasedBefore + 3) << "each piece counts for the run";
  std::vector<uint32_t> order;
  // Each piece makes two entries in a row; dropping repeats of the last item leaves one number per
  // piece, in the order of release. The sections were listed as 31, 32, so 32 comes first and the
  // crate, 30, last.
  for (const auto& [item, group] : items.enabled)
    if (order.empty() || order.back() != item) order.push_back(item);
  EXPECT_EQ(order, (std::vector<uint32_t>{32, 31, 30}));
  EXPECT_EQ(items.enabled.size(), 6u) << "each piece: group 1 of every kind and of kind 5";
  // Releasing nothing is allowed and switches on no collision: the count stays at 3 pieces x 2
  // entries.
  npc.ReleaseItems(nullptr, false, 0.0f, 0.0f);
  EXPECT_EQ(items.enabled.size(), 6u);
}

TEST_F(NpcHeldItemsTest, AReleasedWeaponIsThrownOrDestroyedAndAMemberMayGoBackToItsOwner) {
  NpcComponent& npc = Npc();
  zyn::Instance& bow = world.AddInstance(20, {});
  zyn::Instance& hunter = world.AddInstance(21, {});
  zyn::ItemDefinition definition = {};
  zyn::InventoryMemberComponent* member = zyn::CreateInventoryMemberComponent(bow, &definition);
  zyn::WeaponComponent& weapon = WeaponOn(bow);
  // The hand-over goes to this holder, so it must be set before the release; the member's own
  // holder is the NPC at that point.
  weapon.previousHolder = hunter.handle;
  member->SetHolder(npc.instance, false);

  npc.handOverToPreviousOwner = true;
  npc.ReleaseItems(&bow, false, 40.0f, 2.0f);
  EXPECT_EQ(member->holder, hunter.handle) << "handed back";
  EXPECT_EQ(weapon.carryState, zyn::kWeaponStateFree) << "thrown";
  EXPECT_EQ(weapon.dropSpeedLimits[0], 40.0f);

  npc.handOverToPreviousOwner = false;
  // The first release left the hunter as holder, so the bow is put back in the NPC's hands before
  // the second.
  member->SetHolder(npc.instance, false);
  // With the hand-over off, the hunter gets nothing although the weapon still names it as previous
  // holder; the second argument has the bow destroyed instead of thrown.
  npc.ReleaseItems(&bow, true, 0.0f, 0.0f);
  EXPECT_EQ(member->holder, (zyn::InstanceHandle{})) << "no owner";
  EXPECT_TRUE(bow.IsDying()) << "destroyed";
}

TEST_F(NpcHeldItemsTest, AHeldObjectIsBornOnALiveNpcAndItsUsableSectionIsHeld) {
  NpcComponent& npc = Npc();
  EXPECT_EQ(npc.SpawnHeldObject(5), nullptr) << "the resource names nothing";
  zyn::Instance& torch = world.AddInstance(40, {});
  items.born = &torch;
  EXPECT_EQ(npc.SpawnHeldObject(5), &torch);
  auto* composite = new zyn::UberObjectComposite(torch, /*deferBuild=*/true);
  zyn::Instance& shaft = world.AddInstance(41, {});
  zyn::Instance& flame = world.AddInstance(42, {});
  composite->sections = {shaft.handle, flame.handle};
  // The shaft comes first in the list but is not usable, so the search has to pass over it to
  // reach the flame.
  items.usable = &flame;
  EXPECT_EQ(npc.SpawnHeldObject(5), &flame) << "the first section usable as a held item";
  items.usable = nullptr;
  EXPECT_EQ(npc.SpawnHeldObject(5), &torch) << "none usable: the object itself";
  npc.active = false;
  EXPECT_EQ(npc.SpawnHeldObject(5), nullptr) << "an inactive NPC makes nothing";
  // Four calls were made while the NPC was active, the one that yielded nothing included. The
  // inactive call is refused before a birth is asked for, so it adds none.
  EXPECT_EQ(items.births.size(), 4u);
}

TEST_F(NpcHeldItemsTest, TheWeaponIsUnusableWithoutAmmunitionUnlessTheNpcIsWeaponless) {
  NpcComponent& npc = Npc();
  EXPECT_TRUE(npc.IsWeaponUnusable()) << "nothing in slot 0";
  zyn::Instance& bow = world.AddInstance(20, {});
  zyn::WeaponComponent& weapon = WeaponOn(bow);
  npc.SetItemSlot(0, &bow);
  struct Case {
    int32_t loaded;
    bool unlimited;
    bool unusable;
  };
  // A loaded count of -1 is as unusable as 0, and unlimited ammunition makes the weapon usable
  // even with 0 loaded.
  for (const Case c : {Case{0, false, true}, Case{-1, false, true}, Case{3, false, false}, Case{0, true, false}}) {
    weapon.loadedShots = c.loaded;
    weapon.unlimited = c.unlimited;
    EXPECT_EQ(npc.IsWeaponUnusable(), c.unusable) << c.loaded << " " << c.unlimited;
  }
}

TEST_F(NpcHeldItemsTest, TheRopeArrowIsACategoryFourteenWeaponWithRopeArrowsInSlotThree) {
  NpcComponent& npc = Npc();
  zyn::Instance& bow = world.AddInstance(20, {});
  WeaponOn(bow);
  zyn::ItemDefinition definition = {};
  definition.itemKind = 14;
  ASSERT_NE(zyn::CreateInventoryMemberComponent(bow, &definition), nullptr);
  EXPECT_FALSE(npc.HasRopeArrow()) << "slot 0 empty";
  // The same bow passes once it is in slot 0, so the refusal here is due to the slot alone and not
  // to its category or ammunition.
  npc.SetItemSlot(1, &bow);
  EXPECT_FALSE(npc.HasRopeArrow()) << "only slot 0 counts";
  npc.SetItemSlot(0, &bow);
  EXPECT_TRUE(npc.HasRopeArrow());
  // The member refers to this definition and keeps no copy of the category, so the change shows at
  // once with the bow still in slot 0. The definition must outlive the member's use.
  definition.itemKind = 13;
  EXPECT_FALSE(npc.HasRopeArrow()) << "another category";
}

TEST_F(NpcHeldItemsTest, AnNpcKeepsTheRopeArrowStuckInItAsItsLiveProjectile) {
  NpcComponent& npc = Npc();
  zyn::Instance& arrow = world.AddInstance(50, {});
  zyn::Instance& post = world.AddInstance(51, {});
  // Declared before the parts that wrap it, so it outlives them. Questions the rope arrow parts do
  // not handle are passed on to it, as the damage scale of 1 shows.
  zyn::LeastProjectileImpactParts least;
  NpcRopeArrowParts parts(least);
  // The post is an instance without an NPC, so the call must pass without storing the arrow
  // anywhere.
  parts.SetNpcRopeArrow(post, arrow);  // no NPC: nothing to keep
  parts.SetNpcRopeArrow(*npc.instance, arrow);
  EXPECT_EQ(npc.liveProjectile, arrow.handle);
  EXPECT_EQ(parts.WeaponDamageScale(post), 1.0f) << "other questions go on to the parts in force";
}

TEST(NpcWeaponlessTest, AWeaponlessCreatureNeverHasAnUnusableWeapon) {
  // The added flags line is what sets this creature apart. It holds nothing in slot 0, which makes
  // the weapon of an ordinary NPC unusable, yet here the answer is false.
  NpcWorld creatures{std::string(kSentryLines) + "npc flags 2048\n"};
  NpcComponent* npc = creatures.Spawn(11, {0, 0, 0, 0});
  ASSERT_NE(npc, nullptr);
  EXPECT_FALSE(npc->IsWeaponUnusable());
}

}  // namespace
}  // namespace test
