/*
 * Checks how a character's traits follow from an item's class in the progression data, the table
 * of gained traits and the capabilities component. FakePlayers and Session supply the data and the
 * online state through service slots, while capabilities go into the real component array. The
 * plain lookup comes first, then the queries built on traits: requirement lists, upgrade chains,
 * holders, scales and highlights. The fixture constructs the shared capabilities array before and
 * after a test and installs both fakes before a query runs. The last test does without the
 * fixture, so no fake answers it.
 */
#include "game/components/Traits.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/LootQueries.h"
#include "game/components/TraitGates.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/components/neighbours/PlayerNeighbour.h"
#include "tests/support/InstanceFixtures.h"

namespace traits_test {

using zyn::Instance;

// Progression data of a few items and one chain, and the players' trait tables.
class FakePlayers final : public zyn::PlayerNeighbour {
 public:
  Instance* LocalPlayer() override { return nullptr; }
  bool IsPlayer(const Instance& instance) override { return (instance.flags & Instance::kPlayerFlag) != 0; }
  uint32_t PlayerCount() override { return 1; }
  // An item outside the data returns false and leaves `itemClass` untouched, so a caller may read
  // the class only after true.
  bool ProgressionItemClass(uint32_t item, int32_t& itemClass) override {
    const auto found = classes.find(item);
    if (found == classes.end()) return false;
    itemClass = found->second;
    return true;
  }
  uint32_t UpgradeChainCount(uint32_t kind) override { return kind == kChain ? static_cast<uint32_t>(chain.size()) : 0; }
  // An unknown kind or an index past the end gives kNoItem instead of reading outside the vector.
  uint16_t UpgradeChainItem(uint32_t kind, uint32_t index) override {
    return kind == kChain && index < chain.size() ? chain[index] : kNoItem;
  }
  // The key pairs the player's address with the item, so one player's entry says nothing about
  // another's. The player flag isn't looked at: a test can list the npc here and see that the
  // caller rules it out.
  bool PlayerHasGainedTrait(const Instance& player, uint32_t item) override {
    return gained.count({&player, item}) != 0;
  }
  zyn::PlayerInteractState* InteractStateOf(const Instance&) override { return nullptr; }
  void InteractProfileRemoved(Instance&, const void*) override {}

  static constexpr uint32_t kChain = 1;
  std::map<uint32_t, int32_t> classes;
  std::vector<uint16_t> chain;
  std::set<std::pair<const Instance*, uint32_t>> gained;
};

// One switch drives both answers: whoever is in a session here is also its host.
class Session final : public zyn::NetworkNeighbour {
 public:
  bool InSession() override { return online; }
  bool IsOwnedHere(const Instance&) override { return true; }
  bool IsHost() override { return online; }
  void QueueInstanceCallback(Instance&, zyn::ISavableComponent&) override {}
  bool online = false;
};

constexpr uint32_t kCapabilityItem = 10;  // class 2
constexpr uint32_t kSharedItem = 11;      // class 4
constexpr uint32_t kSharedItem5 = 13;     // class 5
constexpr uint32_t kGainedItem = 12;      // class 1
constexpr uint32_t kMissingItem = 99;     // not in the data

class Traits : public ::testing::Test {
 protected:
  // The capabilities array is global. Constructing it here and again in the destructor keeps
  // components of this test's instances from being found by the next one.
  Traits() : usePlayers_(zyn::PlayerNeighbourSlot(), players), useSession_(zyn::NetworkNeighbourSlot(), session) {
    zyn::CapabilitiesComponentArray().Construct("CapabilitiesComponentArray");
    // The chain's items are of class 1, so holding one of them means an entry in `gained`, not a
    // capability.
    players.classes = {{kCapabilityItem, 2}, {kSharedItem, 4}, {kSharedItem5, 5}, {kGainedItem, 1},
                       {20, 1}, {21, 1}, {22, 1}};
    players.chain = {20, 21, 22};
    player.flags = Instance::kPlayerFlag;
  }
  ~Traits() override { zyn::CapabilitiesComponentArray().Construct("CapabilitiesComponentArray"); }

  // Finds before it creates, so repeated calls for one owner add to the same component: the player
  // ends up with items 11 and 13 together.
  zyn::CapabilitiesComponent& Capabilities(Instance& owner) {
    zyn::CapabilitiesComponent* found = zyn::FindCapabilitiesComponent(&owner);
    return found != nullptr ? *found : *zyn::CreateCapabilitiesComponent(owner, nullptr);
  }

  FakePlayers players;
  Session session;
  ::test::InstanceWorld world;
  Instance& player = world.Add(1);
  Instance& npc = world.Add(2);

 private:
  // Declared after the fakes, and so destroyed before them; the slots don't outlast the objects
  // they refer to.
  zyn::ScopedService<zyn::PlayerNeighbour> usePlayers_;
  zyn::ScopedService<zyn::NetworkNeighbour> useSession_;
};

// Class 1 counts through the player's gained table and class 2 through the capability, online or
// not. Classes 4 and 5 count as a capability just while online. The entries set up below include
// ones in the wrong place, such as class 2 item 10 in the gained table, to show that they are
// ignored.
TEST_F(Traits, ClassDecidesWhereAnItemIsLookedUpOnlineAndOffline) {
  Capabilities(player).items.Add(kSharedItem);
  Capabilities(player).items.Add(kSharedItem5);
  Capabilities(npc).items.Add(kCapabilityItem);
  Capabilities(npc).items.Add(kSharedItem5);
  players.gained.insert({&player, kCapabilityItem});  // a class 2 item is never a gained trait
  players.gained.insert({&player, kGainedItem});
  players.gained.insert({&npc, kGainedItem});  // a non-player has no trait table

  struct Case {
    const Instance* who;
    uint32_t item;
    bool online;
    bool has;
  };
  const Case cases[] = {
      {&player, kSharedItem, true, true},    // class 4 as a capability counts online
      {&player, kSharedItem, false, false},  // ... and not offline
      {&player, kSharedItem5, true, true},   // class 5 alike
      {&player, kSharedItem5, false, false},
      {&npc, kSharedItem5, true, true},      // a non-player's capability counts online too
      {&npc, kSharedItem5, false, false},
      {&player, kCapabilityItem, false, false},
      {&npc, kCapabilityItem, false, true},
      {&npc, kCapabilityItem, true, true},
      {&player, kGainedItem, false, true},
      {&player, kGainedItem, true, true},
      {&npc, kGainedItem, false, false},
      {nullptr, kGainedItem, false, false},
      {&player, kMissingItem, false, false},
  };
  for (const Case& c : cases) {
    session.online = c.online;
    EXPECT_EQ(zyn::CharacterHasTrait(c.who, c.item), c.has)
        << "item " << c.item << (c.online ? " online" : " offline") << (c.who == &npc ? " npc" : "");
  }
}

// The other way to hold a class 4 item: no capability is added here, so the gained table alone has
// to be enough.
TEST_F(Traits, SharedItemGainedForGoodCountsOnlineWithoutTheCapability) {
  players.gained.insert({&player, kSharedItem});
  session.online = true;
  EXPECT_TRUE(zyn::CharacterHasTrait(&player, kSharedItem));
}

// The second field turns a requirement round: 0 asks for the trait, 1 forbids it. All entries up
// to the given count must hold, so the same list fails with count 2 and passes with count 0, where
// nothing is read.
TEST_F(Traits, RequirementListsWithNegationAndNonPlayers) {
  players.gained.insert({&player, kGainedItem});
  const zyn::TraitRequirement needs[] = {{kGainedItem, 0}};
  const zyn::TraitRequirement forbids[] = {{kGainedItem, 1}};
  const zyn::TraitRequirement needsMissing[] = {{kGainedItem, 0}, {kMissingItem, 0}};
  EXPECT_TRUE(zyn::CharacterMeetsTraitRequirements(player, needs, 1));
  EXPECT_FALSE(zyn::CharacterMeetsTraitRequirements(player, forbids, 1));
  EXPECT_FALSE(zyn::CharacterMeetsTraitRequirements(player, needsMissing, 2));
  EXPECT_TRUE(zyn::CharacterMeetsTraitRequirements(player, needsMissing, 0));
  EXPECT_TRUE(zyn::CharacterMeetsTraitRequirements(npc, needsMissing, 2));  // a non-player passes
}

// The level is the position of the highest held item plus one, and the next upgrade is the item
// after it. Holding just 21, at index 1 of {20, 21, 22}, gives level 2 and next item 22.
TEST_F(Traits, ChainLevelsAndNextUpgrades) {
  struct Case {
    std::vector<uint32_t> held;
    uint16_t next;
    int32_t level;
  };
  const Case cases[] = {
      {{}, 20, 0},
      {{21}, 22, 2},  // the highest held decides, even with a gap below it
      {{20, 21, 22}, zyn::kNoTraitItem, 3},
      {{22}, zyn::kNoTraitItem, 3},
  };
  for (const Case& c : cases) {
    // The gained set lasts for the whole loop; without the clear, items of an earlier case would
    // raise the level of a later one.
    players.gained.clear();
    for (uint32_t item : c.held) players.gained.insert({&player, item});
    EXPECT_EQ(zyn::GetNextUpgradeInChain(&player, FakePlayers::kChain), c.next);
    EXPECT_EQ(zyn::GetUpgradeChainLevel(FakePlayers::kChain, &player), c.level);
  }
  EXPECT_EQ(zyn::GetUpgradeChainLevel(FakePlayers::kChain, nullptr), 0);
  EXPECT_EQ(zyn::GetNextUpgradeInChain(&player, 14), zyn::kNoTraitItem);  // an empty chain
}

// The empty list is answered before the holder matters. With a list, the holder must be found and
// must have every item in it: 12 and 20 pass, 12 and 21 don't.
TEST_F(Traits, AnItemNeedsItsHoldersTraitsUnlessItNeedsNone) {
  players.gained.insert({&player, kGainedItem});
  players.gained.insert({&player, 20});
  const uint16_t both[] = {kGainedItem, 20};
  const uint16_t oneMissing[] = {kGainedItem, 21};
  const zyn::InstanceHandle gone = {0, 0};
  EXPECT_TRUE(zyn::HolderHasRequiredTraits(gone, {}));  // usable even when its holder is gone
  EXPECT_FALSE(zyn::HolderHasRequiredTraits(gone, both));
  EXPECT_TRUE(zyn::HolderHasRequiredTraits(zyn::HandleOf(&player), both));
  EXPECT_FALSE(zyn::HolderHasRequiredTraits(zyn::HandleOf(&player), oneMissing));
}

// The order of the list decides, not the size of the scale: 20 isn't held, so 21 gives 3, and 22
// is neither preferred nor multiplied in. A scale of 1 is the answer when nothing matches.
TEST_F(Traits, TheFirstHeldTraitGivesTheScale) {
  players.gained.insert({&player, 21});
  players.gained.insert({&player, 22});
  const zyn::TraitScale scales[] = {{20, 2.0f}, {21, 3.0f}, {22, 4.0f}};
  EXPECT_EQ(zyn::GetTraitScale(&player, scales), 3.0f);
  EXPECT_EQ(zyn::GetTraitScale(&npc, scales), 1.0f);
  EXPECT_EQ(zyn::GetTraitScale(&player, {}), 1.0f);
}

class LootOf final : public zyn::LootQueries {
 public:
  // Whatever isn't listed has loot, so a corpse needs an entry here only when it should count as
  // emptied.
  bool HasLootToGive(const Instance& instance) override { return looted.count(&instance) == 0; }
  std::set<const Instance*> looted;
};

// The trait is asked for only when there is a player as viewer and a required item. Lacking it,
// the viewer still sees a corpse that has loot, so both corpses carry the same flag and differ
// just in `looted`.
TEST_F(Traits, HighlightsNeedTheViewersTraitUnlessTheTargetIsDownWithLoot) {
  LootOf loot;
  zyn::ScopedService<zyn::LootQueries> useLoot(zyn::LootQueriesSlot(), loot);
  players.gained.insert({&player, kGainedItem});
  Instance& corpse = world.Add(3);
  corpse.flags = Instance::kCorpse;
  Instance& emptyCorpse = world.Add(4);
  emptyCorpse.flags = Instance::kCorpse;
  loot.looted.insert(&emptyCorpse);

  struct Case {
    const Instance* viewer;
    const Instance* target;
    uint32_t item;
    bool shown;
  };
  const Case cases[] = {
      {nullptr, &npc, 20, true},                       // no viewer
      {&npc, &npc, 20, true},                          // not a player
      {&player, &npc, zyn::kNoRequiredTrait, true},    // no trait needed
      {&player, &npc, kGainedItem, true},              // the viewer has it
      {&player, &npc, 20, false},                      // lacks it: a live target stays dark
      {&player, &corpse, 20, true},                    // ... a corpse with loot shows
      {&player, &emptyCorpse, 20, false},              // ... one without loot does not
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zyn::HighlightTraitGate(c.viewer, c.target, c.item), c.shown) << "item " << c.item;
  }
}

// A plain test without the fixture: no fake is installed, so the queries must give "no trait" and
// level 0 even for an instance flagged as a player.
TEST(TraitsWithoutPlayerCode, NoProgressionDataMeansNoTrait) {
  Instance someone;
  someone.flags = Instance::kPlayerFlag;
  EXPECT_FALSE(zyn::CharacterHasTrait(&someone, kGainedItem));
  EXPECT_EQ(zyn::GetUpgradeChainLevel(0, &someone), 0);
}

}  // namespace traits_test
