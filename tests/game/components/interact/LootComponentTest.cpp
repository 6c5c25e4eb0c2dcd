// Loot: table draws by weight (100 and 50), counts between minimum and maximum, the fallback
// when nothing came, the salvage room rule, test-only calls that change nothing, giving online
// through the master, ammunition for the most or least used weapon by the player's statistics,
// region loot, part visibility once emptied, the emptied-containers counter, multipliers of any
// float, and the saved state read back from a stream that ends early.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/core/random/Random.h"
#include "engine/core/random/RuntimeRand.h"
#include "engine/instance/streaming/StateStreams.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/interact/LootComponent.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryData.h"
#include "tests/game/components/interact/InteractFixtures.h"
#include "tests/game/components/inventory/InventoryFixtures.h"

namespace interact_test {

namespace loot_test {

constexpr uint32_t kArrows = zyn::kLootArrowNormalKey;

// Builds a table entry of kind 0, where the key names what is given. Minimum and maximum are
// passed on unchecked, which lets a test give a maximum below the minimum.
packer::LootEntryContents Item(int32_t weight, uint32_t key, uint32_t minimum, uint32_t maximum) {
  return {.weight = weight, .kind = 0, .reference = 0, .key = key, .minimum = minimum, .maximum = maximum, .trait = {}};
}

}  // namespace loot_test

class LootTest : public InteractWorld {
 protected:
  // The component arrays are global and must be constructed before Looter can create an inventory.
  // The destructor resets the same three, so nothing carries over between tests.
  LootTest() {
    zyn::InventoryComponentArray().Construct("InventoryComponentArray");
    zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
    zyn::CapabilitiesComponentArray().Construct("CapabilitiesComponentArray");
    // Both generators get a fixed seed, which makes the draws, and so the hit counts that the
    // weight test compares, repeatable from run to run.
    zyn::RandomLcgSeed() = 1;
    zyn::RuntimeSeedRand(1);
  }
  ~LootTest() override {
    zyn::InventoryComponentArray().Reset();
    zyn::InventoryMemberComponentArray().Reset();
    zyn::CapabilitiesComponentArray().Reset();
  }
  /// A player with an empty inventory (100 of each key at most).
  zyn::InventoryComponent& Looter(uint32_t id) {
    Instance& player = Player(id, 0.0f, 0.0f);
    player.objectData = &object_;
    zyn::InventoryComponent* inventory = zyn::CreateInventoryComponent(player, &empty_);
    EXPECT_NE(inventory, nullptr);
    return *inventory;
  }
  // Creation goes through CreateLootComponent, so outside a session the returned component already
  // holds its generated items.
  zyn::LootComponent& Chest(uint32_t id, const packer::LootBlockContents& contents) {
    Instance& chest = Thing(id, 0.0f, 0.0f);
    zyn::LootComponent* loot = zyn::CreateLootComponent(chest, Loot(contents));
    EXPECT_NE(loot, nullptr);
    return *loot;
  }
  /// Draws from the one-entry table of the weight `draws` times; how often the entry came.
  uint32_t Hits(int32_t weight, uint32_t draws) {
    packer::LootBlockContents contents;
    contents.tables = {{loot_test::Item(weight, loot_test::kArrows, 1, 1)}};
    const zyn::LootBlock* block = Loot(contents);
    // A bare component with only its block set is enough for drawing. No looter is passed, and a
    // non-null result means that the entry was drawn.
    zyn::LootComponent loot;
    loot.block = block;
    uint32_t hits = 0;
    for (uint32_t i = 0; i < draws; ++i) hits += loot.DrawFromTable(nullptr, block->tables[0]) != nullptr ? 1 : 0;
    return hits;
  }

  // Players keep a pointer to this object, so it is a member of the fixture and not a local of
  // Looter.
  zyn::ObjectData object_;
  zyn::InventoryData empty_ = {};
  // Item definitions are read in place from these layouts. Holding each one through a unique_ptr
  // keeps its address fixed while the vector grows.
  std::vector<std::unique_ptr<::test::PlacedLayout>> definitions_;
};

TEST_F(LootTest, WeightsArePercentagesOfTheTable) {
  EXPECT_EQ(Hits(100, 1000), 1000u) << "weight 100 always comes (the draw 32767 aside)";
  // With 4000 draws at 50 percent about 2000 hits are expected. The standard deviation is about
  // 32, so the limits of 1800 and 2200 leave roughly six deviations on each side.
  const uint32_t half = Hits(50, 4000);
  EXPECT_GT(half, 1800u);
  EXPECT_LT(half, 2200u);
  EXPECT_EQ(Hits(0, 100), 0u) << "weight 0 never comes";
}

TEST_F(LootTest, CountsFallbackAndGeneratedOnce) {
  packer::LootBlockContents contents;
  // Each table is drawn on its own, so two tables whose entries have weight 100 give two items, in
  // table order.
  contents.tables = {{loot_test::Item(100, loot_test::kArrows, 2, 2)},
                     {loot_test::Item(100, zyn::kLootSalvageKey, 3, 1)}};
  zyn::LootComponent& chest = Chest(1, contents);
  ASSERT_TRUE(chest.generated) << "offline this station generates at birth";
  ASSERT_EQ(chest.items.Count(), 2u);
  EXPECT_EQ(chest.items[0].count, 2) << "minimum 2, maximum 2";
  EXPECT_EQ(chest.items[1].count, 3) << "a maximum below the minimum gives the minimum";
  EXPECT_EQ(chest.items[1].reference, zyn::kLootSalvageKey);

  // The only entry is certain to be drawn but has minimum and maximum 0. This shows that the
  // fallback depends on the list ending up empty, not on a failed draw.
  packer::LootBlockContents nothing;
  nothing.tables = {{loot_test::Item(100, loot_test::kArrows, 0, 0)}};
  nothing.fallback = packer::LootFallbackContents{.kind = 1, .reference = 0, .key = 0, .count = 25};
  zyn::LootComponent& body = Chest(2, nothing);
  ASSERT_EQ(body.items.Count(), 1u) << "a count of 0 adds nothing and the fallback comes";
  EXPECT_EQ(body.items[0].kind, 1u);
  EXPECT_EQ(body.items[0].count, 25);
}

TEST_F(LootTest, GivingOfflineEmptiesTheListCountsAndShowsTheEmptiedParts) {
  packer::LootBlockContents contents;
  // The two entries take different ways out: kind 0 goes into the looter's inventory as
  // ammunition, and kind 1 becomes an award of 40 through the services.
  contents.tables = {{loot_test::Item(100, loot_test::kArrows, 5, 5)},
                     {{.weight = 100, .kind = 1, .reference = 0, .key = 0, .minimum = 40, .maximum = 40, .trait = {}}}};
  contents.countsEmptied = 1;
  // Part numbers in the contents count from 1 and reach the service counting from 0. Full part 2
  // is hidden as index 1, empty part 3 is shown as index 2, and -1 produces no call.
  contents.fullParts = {2, -1};
  contents.emptyParts = {3};
  zyn::LootComponent& chest = Chest(1, contents);
  zyn::InventoryComponent& looter = Looter(2);
  zyn::PlayerInteractState& state = players.states[looter.owner];
  state.hasProfile = true;

  // A test-only call must come before the real one: it answers true while the items, the
  // ammunition and the awards stay as they were, and the real call then starts from the full list.
  EXPECT_TRUE(chest.GiveTo(looter.owner, /*testOnly=*/true, false, false));
  EXPECT_EQ(chest.items.Count(), 2u) << "test-only removes nothing";
  EXPECT_EQ(looter.GetAmmoCount(loot_test::kArrows), 0);
  EXPECT_TRUE(services.awards.empty()) << "nor awards anything";

  EXPECT_TRUE(chest.GiveTo(looter.owner, false, false, false));
  EXPECT_TRUE(chest.items.IsEmpty());
  EXPECT_EQ(looter.GetAmmoCount(loot_test::kArrows), 5);
  EXPECT_EQ(services.awards, (std::vector<std::string>{"LootComponent GiveLootItem:40"}));
  EXPECT_EQ(state.emptiedContainers, 1u);
  EXPECT_EQ(state.collectedArrows, 5u);
  EXPECT_EQ(services.parts, (std::vector<std::pair<int32_t, bool>>{{1, false}, {2, true}}));
  EXPECT_FALSE(chest.GiveTo(looter.owner, false, false, false)) << "nothing left";
  EXPECT_FALSE(chest.GiveTo(nullptr, false, false, false));
}

TEST_F(LootTest, CollectedArrowsCountOnlyTheRoomLeft) {
  packer::LootBlockContents contents;
  contents.tables = {{loot_test::Item(100, loot_test::kArrows, 10, 10)}};
  zyn::LootComponent& quiver = Chest(1, contents);
  zyn::InventoryComponent& looter = Looter(2);
  players.states[looter.owner].hasProfile = true;
  // Filling the inventory to three below its maximum leaves room for 3 of the 10 arrows offered,
  // and the statistic counts those 3.
  looter.AddAmmo(loot_test::kArrows, looter.GetAmmoMax(loot_test::kArrows) - 3, false);
  EXPECT_TRUE(quiver.GiveTo(looter.owner, false, false, false));
  EXPECT_EQ(players.states[looter.owner].collectedArrows, 3u);
}

// The factor itself is cut to a whole number before multiplying, not the product: 2.7 becomes 2
// and 3 items give 6, where cutting 8.1 would give 8. Likewise -0.5 becomes 0, and NaN also gives
// nothing. For 1.0e38 the test only requires that the inventory's maximum is respected.
TEST_F(LootTest, MultipliersAreTruncatedAndOutOfRangeFactorsStayDefined) {
  const struct {
    float factor;
    int32_t given;  ///< arrows given for an item of 3; -1: whatever the inventory holds at most
  } cases[] = {{2.7f, 6}, {-0.5f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}, {1.0e38f, -1}};
  uint32_t id = 10;
  for (const auto& c : cases) {
    packer::LootBlockContents contents;
    contents.tables = {{loot_test::Item(100, loot_test::kArrows, 3, 3)}};
    contents.multipliers = {{c.factor, zyn::LootTraitCondition::kNoTrait, 0, 0, 0}};
    // The id moves on for the chest and again for the looter, so each factor is tested with a full
    // chest and an empty inventory.
    zyn::LootComponent& quiver = Chest(id++, contents);
    zyn::InventoryComponent& looter = Looter(id++);
    quiver.GiveTo(looter.owner, false, false, false);
    const int32_t held = looter.GetAmmoCount(loot_test::kArrows);
    if (c.given >= 0)
      EXPECT_EQ(held, c.given) << c.factor;
    else
      EXPECT_LE(held, looter.GetAmmoMax(loot_test::kArrows)) << c.factor;
  }
}

TEST_F(LootTest, SalvagePassesTheRoomTestAndTheInventoryConditionsRefuseOtherKeys) {
  packer::LootBlockContents contents;
  contents.needsRoom = 1;
  contents.tables = {{loot_test::Item(100, zyn::kLootSalvageKey, 1, 1)}, {loot_test::Item(100, loot_test::kArrows, 1, 1)}};
  zyn::InventoryComponent& looter = Looter(2);
  Instance& body = Thing(1, 0.0f, 0.0f);
  // Being in a session while the component is created holds back generation. Leaving it before
  // Generate lets the list be made for a known looter, whose inventory the room test can then
  // examine.
  network.inSession = true;  // generated by the first looter, not at birth
  zyn::LootComponent& loot = *zyn::CreateLootComponent(body, Loot(contents));
  EXPECT_FALSE(loot.generated);
  network.inSession = false;
  // Both entries have weight 100, so both would come without the room test. The arrows are dropped
  // because this looter carries no weapon that uses them.
  loot.Generate(looter.owner);
  ASSERT_EQ(loot.items.Count(), 1u) << "no weapon takes arrows: only the salvage";
  EXPECT_EQ(loot.items[0].reference, zyn::kLootSalvageKey);
}

TEST_F(LootTest, OnlineGivingAsksTheMasterAndRemovesNothingHere) {
  packer::LootBlockContents contents;
  contents.tables = {{loot_test::Item(100, zyn::kLootSalvageKey, 4, 4)}};
  zyn::LootComponent& chest = Chest(1, contents);
  zyn::InventoryComponent& looter = Looter(2);
  // The session starts only after the chest has been created, so its list was already generated
  // offline and the calls below are about giving alone.
  network.inSession = true;
  EXPECT_FALSE(chest.GiveTo(looter.owner, false, false, false)) << "online without a replicated object";
  // Giving online needs a network handle. With one set, the call answers true once the request is
  // sent, but the item stays listed until the replay.
  chest.netHandle = 0x00400001;
  EXPECT_TRUE(chest.GiveTo(looter.owner, false, false, false));
  EXPECT_EQ(netComponents.lootRequests, 1u);
  EXPECT_EQ(chest.items.Count(), 1u);
  EXPECT_TRUE(chest.GiveTo(looter.owner, true, false, false));
  EXPECT_EQ(netComponents.lootRequests, 1u) << "test-only sends nothing";
  // The replay is the step that really gives: it empties the list and makes the grant, where the
  // earlier call only asked for it.
  EXPECT_TRUE(chest.GiveTo(looter.owner, false, /*replay=*/true, false)) << "the master replays the request";
  EXPECT_TRUE(chest.items.IsEmpty());
  EXPECT_EQ(netComponents.grants, (std::vector<std::string>{"salvage:4"}));
}

TEST_F(LootTest, KindsNeverGivenStayInTheList) {
  zyn::LootComponent loot;
  zyn::InventoryComponent& looter = Looter(2);
  loot.owner = &Thing(1, 0.0f, 0.0f);
  // The list is filled by hand and marked as generated, since this component has no loot block to
  // draw from.
  loot.generated = true;
  // Items are written as kind, reference and count. None of these three can be given, so the call
  // answers false and leaves each one in place.
  loot.items.PushBack({2, 3, 1});  // ammunition by weapon use, unknown reference
  loot.items.PushBack({5, 0, 1});  // unknown kind
  loot.items.PushBack({2, 0, 6});  // most used weapon: the player has none
  EXPECT_FALSE(loot.GiveTo(looter.owner, false, false, false));
  EXPECT_EQ(loot.items.Count(), 3u);
}

TEST_F(LootTest, AmmunitionByUseGoesToTheWeaponItsStatisticsCountMostOrLeast) {
  zyn::PortableComponentArray().Construct("PortableComponentArray");
  zyn::StatsComponentArray().Construct("StatsComponentArray");
  inventory_test::FakeWeapons weapons;
  // The fake weapons are declared before this scoped registration and are therefore destroyed
  // after it, so the slot does not refer to a dead object at the end of the test.
  zyn::ScopedService<zyn::ItemWeaponAccess> useWeapons(zyn::ItemWeaponAccessSlot(), weapons);
  zyn::InventoryComponent& looter = Looter(2);
  // A bow (type 14), a type-0 and a type-1 weapon, each fed by its own ammunition.
  constexpr int32_t kTypes[] = {14, 0, 1};
  constexpr uint32_t kKeys[] = {0x14, 0x10, 0x11};
  // Sized once up front because each weapon keeps a pointer to its element; growing the vector
  // later could move the elements.
  std::vector<zyn::ObjectData> objects(3);
  for (uint32_t i = 0; i < 3; ++i) {
    Instance& weapon = Thing(10 + i, 0.0f, 0.0f);
    objects[i].objectId = 300 + i;
    weapon.objectData = &objects[i];
    packer::ByteLayout layout;
    packer::AppendItemDefinition(layout, inventory_test::PlainItem(kTypes[i]));
    definitions_.push_back(std::make_unique<::test::PlacedLayout>(layout));
    ASSERT_NE(zyn::CreateInventoryMemberComponent(weapon, definitions_.back()->As<zyn::ItemDefinition>(0)), nullptr);
    weapons.Make(weapon).ammoKey = kKeys[i];
    looter.AddItem(&weapon, false);
  }
  zyn::LootComponent loot;
  loot.owner = &Thing(1, 0.0f, 0.0f);
  // Without statistics the bow's type is found first, so its ammunition is given.
  EXPECT_TRUE(loot.GiveAmmoForMostUsedWeapon(*looter.owner, 1, false)) << "no statistics: the first type found";
  EXPECT_EQ(looter.GetAmmoCount(kKeys[0]), 1);

  zyn::StatsComponent* stats = zyn::CreateStatsComponent(*looter.owner);
  ASSERT_NE(stats, nullptr);
  const struct {
    uint32_t bowUse, firstUse, secondUse;  // counters 6, 10 and 14
    bool most;
    // For uses 5, 9 and 2 the most used is the type-0 weapon with 9 and the least used the type-1
    // weapon with 2. In the last case the bow has 0 and the other two tie at 3, so the earlier of
    // them, type 0, wins.
    uint32_t key;
  } cases[] = {
      {5, 9, 2, true, kKeys[1]},
      {5, 9, 2, false, kKeys[2]},
      {4, 4, 4, true, kKeys[0]},  // ties keep the earlier type
      {4, 4, 4, false, kKeys[0]},
      {0, 3, 3, true, kKeys[1]},
  };
  for (const auto& c : cases) {
    stats->counters[6] = c.bowUse;
    stats->counters[10] = c.firstUse;
    stats->counters[14] = c.secondUse;
    // The same ammunition is given in several cases and adds up, so each case compares with the
    // count just before it instead of a fixed total.
    const int32_t before = looter.GetAmmoCount(c.key);
    EXPECT_TRUE(c.most ? loot.GiveAmmoForMostUsedWeapon(*looter.owner, 2, false)
                       : loot.GiveAmmoForLeastUsedWeapon(*looter.owner, 2, false));
    EXPECT_EQ(looter.GetAmmoCount(c.key), before + 2) << c.bowUse << " " << c.firstUse << " " << c.secondUse
                                                      << (c.most ? " most" : " least");
  }
  // These two arrays were constructed in this test alone, and the LootTest destructor does not
  // reset them.
  zyn::StatsComponentArray().Reset();
  zyn::PortableComponentArray().Reset();
}

TEST_F(LootTest, RegionLootByReference) {
  zyn::InventoryComponent& looter = Looter(2);
  zyn::LootComponent loot;
  loot.owner = &Thing(1, 0.0f, 0.0f);
  services.regionReward = 0;
  EXPECT_FALSE(loot.GiveRegionLoot(*looter.owner, {3, 0, 1}, false, false)) << "the region has nothing";
  services.regionReward = 7;
  // Reference 1 gives salvage, and the amount is the region's reward of 7, not the item's count of
  // 1.
  EXPECT_TRUE(loot.GiveRegionLoot(*looter.owner, {3, 1, 1}, false, false));
  EXPECT_EQ(looter.GetAmmoCount(zyn::kLootSalvageKey), 7);
  // Reference 3 becomes an award. The item's count of 9 is passed to the region's take, as the
  // pair {5, 9} shows, while the amount awarded is again the reward of 7.
  EXPECT_TRUE(loot.GiveRegionLoot(*looter.owner, {3, 3, 9}, false, false));
  EXPECT_EQ(services.awards, (std::vector<std::string>{"LootComponent GiveRegionLootItem:7"}));
  // The first pair comes from the refused call above: the region is asked even when it turns out
  // to have nothing.
  EXPECT_EQ(services.regionTakes, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1, 0}, {5, 9}}));
  // The reward is still 7 here, so this refusal does not come from an empty reward.
  EXPECT_FALSE(loot.GiveRegionLoot(*looter.owner, {3, 6, 1}, false, false)) << "the region's item list is empty";
  EXPECT_FALSE(loot.GiveRegionLoot(*looter.owner, {3, 7, 1}, false, false)) << "an unknown reference";
}

TEST_F(LootTest, SavedStateRoundTripsAndAShortStreamKeepsWhatWasRead) {
  zyn::LootComponent saved;
  saved.generated = true;
  saved.items.PushBack({0, loot_test::kArrows, 5});
  saved.items.PushBack({1, 0, 30});
  // A writer without a buffer only measures, so saving twice, first to size and then to write,
  // gives a buffer of exactly the right length.
  zyn::StateWriter sizing(nullptr, 0);
  saved.SaveState(sizing);
  // The layout is one byte for the generated flag, four for the item count, then a fixed number of
  // bytes for each item.
  EXPECT_EQ(sizing.Length(), 1u + 4u + 2 * zyn::LootComponent::kSavedItemBytes);
  std::vector<uint8_t> bytes(sizing.Length());
  zyn::StateWriter writer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  saved.SaveState(writer);
  ASSERT_FALSE(writer.Failed());

  zyn::LootComponent whole;
  zyn::StateReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
  whole.LoadState(reader);
  ASSERT_EQ(whole.items.Count(), 2u);
  EXPECT_TRUE(whole.generated);
  EXPECT_EQ(whole.items[1].count, 30);

  zyn::LootComponent cut;
  // Dropping three bytes cuts into the second item only. The saved count still says 2, so loading
  // has to stop at the end of the data and keep the first item.
  zyn::StateReader shortReader(bytes.data(), static_cast<uint32_t>(bytes.size() - 3));
  cut.LoadState(shortReader);
  ASSERT_EQ(cut.items.Count(), 1u) << "the second item ran past the end";
  EXPECT_EQ(cut.items[0].reference, loot_test::kArrows);

  // Bytes 1 to 4 hold the item count, right after the flag byte. Setting them all to 0xFF claims
  // 4294967295 items, yet only the two present in the stream are loaded.
  bytes[1] = 0xFF;  // a count far beyond the stream
  bytes[2] = bytes[3] = bytes[4] = 0xFF;
  zyn::LootComponent huge;
  zyn::StateReader hugeReader(bytes.data(), static_cast<uint32_t>(bytes.size()));
  huge.LoadState(hugeReader);
  EXPECT_EQ(huge.items.Count(), 2u);
}

}  // namespace interact_test
