// The collectible and bonus-content nodes on a local player with her record and profile,
// against a small collectible table (an ordered group of three, a loose collectible) and a
// region manager that counts what it is told.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "game/components/interact/LootComponent.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerLevelSteps.h"
#include "game/player/records/PlayerList.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/progression/CollectibleTable.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/regions/RegionManager.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace nodetest {
namespace collectible_nodes {

using zyn::AGValue;

// Drives the collectible, bonus-content and loot nodes (373 to 377) by building a node from raw
// record bytes, writing to its inputs, draining the graph and comparing the outputs sent. The
// results are also read back from the player's collectible flags, her profile statistics, the
// events on her instance and the calls made to the fake regions. The base fixture puts its fakes
// into the process-wide service slots and creates the player, and its destructor clears the player
// lists again. The loot fixture builds on the same player and adds a chest. Values must be written
// before the signal that uses them, since the signal makes the node act.
constexpr uint32_t kPlayerId = 500;
constexpr int32_t kOrderedGroup = 1;
constexpr int32_t kRegion = 7;
// The profile's single-player statistics of found kind-0 and kind-1 collectibles.
constexpr uint32_t kKindZeroStatistic = 27;
constexpr uint32_t kKindOneStatistic = 30;

// Indexes 2, 3 and 4 form an ordered group (kinds 0, 0, 1, all counted by their region);
// 9 is a loose kind-0 collectible its region does not count; nothing else exists.
class SmallTable final : public zyn::CollectibleTable {
 public:
  // Indexes 2 and 3 return the same entry object, so an entry pointer does not tell which index
  // was asked for. Index 5 gives null although it has a flag byte, which lets a test separate "no
  // such collectible" from "index out of range".
  const zyn::CollectibleEntry* Find(int32_t index) override {
    switch (index) {
      case 2: case 3: return &groupKindZero_;
      case 4: return &groupKindOne_;
      case 9: return &loose_;
      default: return nullptr;
    }
  }
  const zyn::CollectibleGroup* FindGroup(int32_t group) override { return group == kOrderedGroup ? &group_ : nullptr; }
  int32_t FindGroupByName(const char*) override { return zyn::CollectibleEntry::kNoGroup; }
  const zyn::CollectibleGroup* FindList(uint32_t) override { return nullptr; }

 private:
  // The first value is the kind and the second tells whether the region counts it: loose_ has 0
  // there, so giving 9 raises the profile statistic but adds nothing to the region.
  zyn::CollectibleEntry groupKindZero_ = {0, 1, 0, kOrderedGroup};
  zyn::CollectibleEntry groupKindOne_ = {1, 1, 0, kOrderedGroup};
  zyn::CollectibleEntry loose_ = {0, 0, 0, zyn::CollectibleEntry::kNoGroup};
  // The group lists 3 members in the order 2, 3, 4. Giving 4 therefore also marks 2 and 3, while
  // giving 2 marks nothing else.
  zyn::CollectibleGroup group_ = {1, 0, 3, {2, 3, 4}};
};

class CountingRegions final : public zyn::CollectibleRegions {
 public:
  // Puts every instance in region 7, so a region in the log is fixed and only the kind varies. The
  // lookups are counted apart from the counts because the node asks for the region even when the
  // collectible is held already.
  int32_t GetInstanceRegion(const zyn::Instance&) override {
    ++lookups;
    return kRegion;
  }
  // Logged as "region/kind": a kind-1 collectible gives "7/1".
  void AddCollectedCount(int32_t region, uint32_t kind) override {
    counts.push_back(std::to_string(region) + "/" + std::to_string(kind));
  }
  int lookups = 0;
  std::vector<std::string> counts;
};

// Counts the events of a name on the player.
class EventCounter final : public zyn::EventListener {
 public:
  explicit EventCounter(const char* event)
      : EventListener(event, kPlayerId, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate) {}
  void HandleEvent(zyn::EventId, zyn::Msg*) override { ++count; }
  int count = 0;
};

class CollectibleNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // Members are initialised before this body runs, so the fake table and the fake regions are
  // already in their slots here.
  CollectibleNodesTest() {
    zyn::InitEventSystem();
    zyn::CollectibleRegions::Create();
    zyn::Instance& hero = world.Add(kPlayerId);
    // The player flag and the record bytes are in place before CreatePlayer is handed the
    // instance.
    hero.flags |= zyn::Instance::kPlayerFlag;
    record_.Attach(hero);
    player = zyn::GetPlayerList().CreatePlayer(hero);
    // A constructor cannot use the ASSERT macros, because they return from the function. A failure
    // is only noted here, and tests that depend on the profile assert it themselves.
    EXPECT_EQ(zyn::GetPlayerInfoList().AcquireLocal(0, &info), 0u);
    profile = player->GetProfile();
  }
  // The destructor body runs before the members are destroyed, so the player lists are emptied
  // while the world and the record bytes they were built on still exist.
  ~CollectibleNodesTest() override {
    zyn::GetPlayerList().Clear();
    zyn::GetPlayerInfoList().ReleaseAll();
    zyn::PlayerProfileManager::Destroy();
  }

  uint8_t Byte(int index) const { return info->traits.Collectibles().flags[index]; }
  int32_t Statistic(uint32_t index) const { return profile->GetProfileData()->set0.values[index]; }
  // The giver in full or simple mode for the player, its collectible fed by a link.
  void BuildGiver(int32_t mode) { Build(374, Record().U32(0, kPlayerId).I32(12, mode).I32(16, -1), mode == 0 ? 6 : 4, mode == 0 ? 6 : 3); }
  // The index goes in before the signal, so it is in place when the node acts. An index of -1
  // travels as 0xFFFFFFFF.
  void Give(int32_t index) {
    Write(2, AGValue::Unsigned(static_cast<uint32_t>(index)));
    Write(0, AGValue::Signal());
    Drain();
  }

  ::test::InstanceWorld world;
  test_player::PlayerRecordBytes record_;
  zyn::Player* player = nullptr;
  zyn::PlayerInfo* info = nullptr;
  zyn::PlayerProfile* profile = nullptr;
  SmallTable table;
  CountingRegions regions;
  // Members initialise in declaration order, so this must stay above useRegions_; below it, the
  // reference would bind to the fake and the test with the game's regions would test nothing.
  zyn::CollectibleRegions& gameRegions_ = zyn::CollectibleRegionsSlot().Get();  // before the fake
  // Declared after the fakes they install, so they are destroyed first and the slots let go of
  // table and regions while both still exist.
  zyn::ScopedService<zyn::CollectibleTable> useTable_{zyn::CollectibleTableSlot(), table};
  zyn::ScopedService<zyn::CollectibleRegions> useRegions_{zyn::CollectibleRegionsSlot(), regions};
};

// Members 2 and 3 are marked found along the way but are not counted: the region log gets just
// "7/1" for 4 itself, and only the kind-1 statistic goes from 0 to 1.
TEST_F(CollectibleNodesTest, GivingTheLastOfAnOrderedGroupFindsTheEarlierOnesCountsItAndCompletesTheGroup) {
  ASSERT_NE(profile, nullptr);
  BuildGiver(0);
  EventCounter given("OnGiveCollectible");
  Give(4);
  EXPECT_EQ(Byte(2) & 1, 1);
  EXPECT_EQ(Byte(3) & 1, 1);
  EXPECT_EQ(Byte(4) & 1, 1);
  EXPECT_EQ(Byte(5), 0);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1})) << "the group is complete; no model to load";
  EXPECT_EQ(regions.counts, (std::vector<std::string>{"7/1"}));
  EXPECT_EQ(Statistic(kKindOneStatistic), 1);
  EXPECT_EQ(profile->GetProfileData()->set0.changed, 1);
  EXPECT_EQ(given.count, 1);

  // Clear drops the outputs sent, not the running totals. After the second give the event count
  // and the region lookups therefore stand at 2, while the statistic and the region log stay at 1.
  Clear();
  Give(4);
  EXPECT_EQ(Statistic(kKindOneStatistic), 1) << "held already: no counter changes";
  EXPECT_EQ(regions.counts.size(), 1u);
  EXPECT_EQ(given.count, 2) << "but the event still goes out";
  EXPECT_EQ(regions.lookups, 2) << "and the region is still asked";
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1}));
}

// In simple mode output 0 means collected and output 1 means the group is complete, and completion
// is sent first, hence {1, 0} for 9. The kind-0 statistic goes from 1 to 2 because 9 is also of
// kind 0, whether or not its region counts it.
TEST_F(CollectibleNodesTest, AGroupIsCompleteOnlyWhenEveryMemberIsFound) {
  BuildGiver(1);
  Give(2);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "simple mode: collected, the group still open";
  EXPECT_EQ(Statistic(kKindZeroStatistic), 1);
  EXPECT_EQ(Byte(3), 0);
  Clear();
  Give(9);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0})) << "a loose collectible completes alone";
  EXPECT_EQ(regions.counts, (std::vector<std::string>{"7/0"})) << "2's region counted it, 9's does not";
  EXPECT_EQ(Statistic(kKindZeroStatistic), 2);
}

// With the game's regions: the collectible counts in the region of the unit she stands in.
TEST_F(CollectibleNodesTest, TheRegionOfHerUnitCountsTheCollectible) {
  constexpr int32_t kQuay = 11;
  constexpr uint32_t kCoast = 0x51;
  packer::UnitSource source;
  source.unitId = kQuay;
  source.regionKey = kCoast;
  const ::test::LowPlacedLayout quay(packer::LayOutUnitData(source));
  zyn::ResetStreamUnits();
  zyn::StreamUnit& unit = zyn::GetStreamUnits()[0];
  unit.unitId = kQuay;
  unit.state = zyn::StreamUnit::kLoaded;
  // Points into the bytes held by quay, so quay has to live until the stream units are reset at
  // the end of the test.
  unit.unitData = quay.As<zyn::UnitData>(0);
  zyn::RegionDataRecord regionData[2] = {};
  // The matching key is put in the second record, behind a different one, so the counter checks
  // show that the region is found by key and not by position.
  regionData[0].key = 0x40;
  regionData[1].key = kCoast;
  zyn::RegionManager& manager = zyn::RegionManager::GetInstance();
  manager.InitFromGameFlow(regionData, 2);
  // Completes the path the count takes: the player's current unit 11 leads to the loaded stream
  // unit, its data carries region key 0x51, and that key selects the counter.
  zyn::CreateStreamComponent(*player->instance)->currentUnitId = kQuay;
  // Takes the place of the fixture's fake for this test only; leaving the scope puts the fake
  // back.
  zyn::ScopedService<zyn::CollectibleRegions> useGame(zyn::CollectibleRegionsSlot(), gameRegions_);

  BuildGiver(1);
  Give(2);
  EXPECT_EQ(manager.GetCounter(kCoast, zyn::kRegionCounterA), 1u);
  EXPECT_EQ(manager.GetCounter(0x40, zyn::kRegionCounterA), 0u);
  // The region manager and the stream units are process-wide, so both are renewed before the local
  // region records and unit bytes go out of scope.
  zyn::RegionManager::Create();
  zyn::ResetStreamUnits();
}

TEST_F(CollectibleNodesTest, GivingNothingForBadIndexesOrPlayers) {
  BuildGiver(0);
  for (int32_t index : {-1, 5, 256, 100000}) {
    SCOPED_TRACE(index);
    Give(index);
    EXPECT_TRUE(sent.empty());
  }
  // With only two inputs there is no input 2, so the index comes from the record. Index 2 is a
  // valid one, which leaves the unknown player as the sole reason for silence.
  Rebuild(374, Record().U32(0, 12345).I32(16, 2), 2, 6);  // no such player
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Byte(2), 0);
  // The full mode takes its unlinked index from offset 16 and ignores offset 4: 9 is given and 3
  // is not.
  Rebuild(374, Record().U32(0, kPlayerId).U32(4, 3).I32(16, 9), 2, 6);  // no link into input 2
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Byte(9) & 1, 1) << "the record's unlinked index";
  EXPECT_EQ(Byte(3), 0);
}

// Input 3 marks the collectible seen and fires output 2 only on the change. The testing node then
// answers on output 0 for found or output 1 for not found, followed by the seen value on output 2.
TEST_F(CollectibleNodesTest, MarkingSeenFiresOnceAndTheTestReadsFoundAndSeen) {
  // In simple mode the unlinked index sits at offset 4, so this node works on 9.
  Build(374, Record().U32(0, kPlayerId).U32(4, 9).I32(12, 1), 4, 3);
  Write(3, AGValue::Signal());
  Drain();
  Write(3, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2})) << "newly seen, once";

  struct Case {
    int32_t index;
    std::vector<uint32_t> outputs;
    uint32_t seen;
  };
  // Found but not seen. Index 9 is the opposite, seen but never given, so the cases prove that the
  // two states are kept apart.
  info->traits.Collectibles().flags[3] = 1;
  const Case cases[] = {{9, {1, 2}, 1}, {3, {0, 2}, 0}, {4, {1, 2}, 0}, {-1, {}, 0}, {256, {}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    Rebuild(375, Record().U32(0, kPlayerId).I32(8, c.index), 2, 3);  // no link into input 2
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), c.outputs);
    // Bad indexes send nothing, and On(2)[0] would then read past an empty list.
    if (!c.outputs.empty()) {
      // Only the low byte is compared; the upper bytes of the word are not part of what is
      // checked.
      EXPECT_EQ(On(2)[0].words[0] & 0xFF, c.seen);
    }
  }
}

// The testing node fires output 0 for unlocked and output 1 for locked. Id 17 is unlocked by the
// first part and stays so, because rebuilding the node does not touch the profile; 0xFFFF counts
// as unlocked without having been given, and 600 as locked.
TEST_F(CollectibleNodesTest, ContentUnlocksOnceWithANoticeAndTheTestKnowsTheAlwaysAndNeverIds) {
  ASSERT_NE(profile, nullptr);
  EventCounter notices("uiplus_notify");
  Build(376, Record().U32(0, kPlayerId).I32(4, 2).U16(8, 17), 2, 1);
  Write(0, AGValue::Signal());
  Drain();
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "already unlocked the second time";
  EXPECT_EQ(notices.count, 1);
  EXPECT_TRUE(profile->IsContentUnlocked(17));

  struct Case {
    uint32_t id;
    uint32_t expected;
  };
  for (const Case& c : {Case{17, 0}, Case{18, 1}, Case{0xFFFF, 0}, Case{600, 1}}) {
    SCOPED_TRACE(c.id);
    Rebuild(377, Record().U32(0, kPlayerId).U16(8, static_cast<uint16_t>(c.id)), 3, 2);
    Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{c.expected}));
  }
  // The record's 18 is locked and would fire output 1, so output 0 can only come from the written
  // 17.
  Rebuild(377, Record().U32(0, kPlayerId).U16(8, 18), 3, 2);
  Write(2, AGValue::Unsigned(17));
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0})) << "a written id replaces the record's";
}

// Adds a chest with one item to the player fixture, for the node that gives loot or asks about it.
// The chest keeps its contents between calls while the node is rebuilt for each, so a test's steps
// build on one another.
class LootNodeTest : public CollectibleNodesTest {
 protected:
  static constexpr uint32_t kChestId = 510;
  static constexpr uint32_t kExperienceKind = 1;
  LootNodeTest() {
    // The component array is process-wide. It is constructed afresh before the chest is made and
    // again in the destructor, so no loot component carries over into another test.
    zyn::LootComponentArray().Construct("LootComponentArray");
    chest = zyn::CreateLootComponent(world.Add(kChestId), &noTables_);  // generated at birth, empty
    if (chest != nullptr) chest->items.PushBack({kExperienceKind, 0, 40});
  }
  ~LootNodeTest() override { zyn::LootComponentArray().Construct("LootComponentArray"); }
  /// Fires input 0 (give) or 1 (ask) at the chest for one player; the outputs sent.
  std::vector<uint32_t> Loot(uint32_t input, uint32_t who) {
    // Rebuilding also drops the outputs of the call before, which is why each result is just {1,
    // 2, 0} without a Clear.
    Rebuild(373, Record().U32(0, kChestId).U32(4, who).U8(8, 1), 4, 3);
    Write(input, AGValue::Signal());
    Drain();
    return Outputs();
  }
  // Reads the last value sent on the output. It is also false when nothing was sent, so the tests
  // check the list of outputs first.
  bool Said(uint32_t output) const { return !On(output).empty() && On(output).back().words[0] != 0; }

  const zyn::LootBlock noTables_{};
  zyn::LootComponent* chest = nullptr;
};

// Output 1 tells whether there was loot for her, output 2 whether the container is empty now, and
// output 0 closes the answer. Asking gives true and false, giving gives true and true, and giving
// again gives false.
TEST_F(LootNodeTest, AskingLeavesTheLootAndGivingEmptiesTheContainer) {
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(Loot(1, kPlayerId), (std::vector<uint32_t>{1, 2, 0}));
  EXPECT_TRUE(Said(1)) << "she could take it";
  EXPECT_FALSE(Said(2));
  EXPECT_EQ(chest->items.Count(), 1u) << "asking takes nothing out";

  EXPECT_EQ(Loot(0, kPlayerId), (std::vector<uint32_t>{1, 2, 0}));
  EXPECT_TRUE(Said(1));
  EXPECT_TRUE(Said(2)) << "the container is empty now";
  EXPECT_TRUE(chest->items.IsEmpty());

  EXPECT_EQ(Loot(0, kPlayerId), (std::vector<uint32_t>{1, 2, 0}));
  EXPECT_FALSE(Said(1)) << "nothing left to give";
}

// The first half has a good chest and a bad receiver, the second a good receiver and a bad
// container. The chest must still hold its one item after both.
TEST_F(LootNodeTest, NothingWithoutAPlayerOrAContainer) {
  world.Add(511);  // neither a player nor a container
  EXPECT_TRUE(Loot(0, 511).empty());
  Rebuild(373, Record().U32(0, 511).U32(4, kPlayerId), 4, 3);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_TRUE(Outputs().empty());
  EXPECT_EQ(chest->items.Count(), 1u);
}

}  // namespace collectible_nodes
}  // namespace nodetest
