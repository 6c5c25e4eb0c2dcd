// The region manager: stages, ammunition pacing, hunting quotas, counters, completion, the
// save blocks and the check of a loaded region table.
#include "game/player/regions/RegionManager.h"

#include <gtest/gtest.h>

#include <cstddef>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/hash/NameHash.h"
#include "engine/file/LocalizedText.h"
#include "game/shell/data/GameFlowData.h"
#include "tools/packer/archives/BankWriters.h"
#include "tools/packer/archives/ByteLayout.h"

namespace region_manager_test {

using zyn::RegionManager;

constexpr uint32_t kFirst = 0x1111, kSecond = 0x2222;
const uint32_t kArrows = zyn::NameHash("Ammo", "Arrows").Value();
const uint32_t kShells = zyn::NameHash("Ammo", "Shells").Value();
const uint32_t kNone = zyn::NameHash("Ammo", "None").Value();

// Two regions: the first with three stages, two pacing steps and two camps; the second
// without tables.
struct RegionTable {
  // In each entry the three numbers in braces are the quotas of loot types 3, 4 and 5, and the
  // last number is the last pacing step the stage may reach. A quota of -1 ties the type to
  // another one: type 5 to type 3 in stage 0, and type 3 to type 5 in stage 1.
  zyn::RegionStageEntry stages[3] = {{0, 10, 0, 20, {2, 5, -1}, 0}, {1, 11, 0, 21, {-1, 0, 3}, 5},
                                     {2, 12, 0, 22, {0, 0, 0}, -1}};
  // Item, drops and the number of requests they are spread over: 3 drops of arrows in 10 requests,
  // then 1 of shells in 2.
  zyn::RegionPacingEntry pacing[2] = {{kArrows, 3, 10}, {kShells, 1, 2}};
  uint32_t camps[2] = {501, 502};
  uint32_t objectives[1] = {601};
  zyn::RegionDataRecord regions[2] = {};

  // The lists point into this same struct, so it must not be copied or moved once built. Keeping
  // everything in one block also lets it serve as a loaded record in the table check.
  RegionTable() {
    zyn::RegionDataRecord& first = regions[0];
    first.key = kFirst;
    first.nameTextId = 40;
    first.countsForCompletion = 1;
    first.mapValues[0] = 1.5f;
    first.totals[zyn::kRegionCounterA] = 4;
    first.totals[zyn::kRegionCounterB] = 2;
    first.totals[zyn::kRegionCounterF] = 2;
    first.lootCaps[0] = 10;
    first.lootCaps[2] = 4;
    first.pacing = {pacing, 2};
    first.stages = {stages, 3};
    first.baseCamps = {camps, 2};
    first.objectives = {objectives, 1};
    regions[1].key = kSecond;
  }
};

class FakeRegionServices final : public zyn::RegionServices {
 public:
  CampCount CountCamp(uint32_t camp) override { return camp == 501 ? CampCount::kFound : CampCount::kLeftOut; }
  Progress GetObjectiveProgress(uint32_t) override { return {1, 2}; }
  void RevealOnMap(uint32_t key) override { revealed.push_back(key); }
  void CountDiscoveredRegion() override { ++discovered; }
  void RecheckCacheAwards() override { ++rechecks; }
  std::vector<uint32_t> revealed;
  int discovered = 0;
  int rechecks = 0;
};

class HuntedOut final : public zyn::EventListener {
 public:
  // Bound to no instance. The event is handled while it is raised, so count is up to date as soon
  // as the loot call returns.
  HuntedOut()
      : zyn::EventListener(RegionManager::kHuntedOutEvent, static_cast<const zyn::Instance*>(nullptr), &Heard, 0, 0,
                           kRegistered | kImmediate) {}
  int count = 0;

 private:
  static void Heard(zyn::EventListener* listener, zyn::EventId, zyn::Msg*) { ++static_cast<HuntedOut*>(listener)->count; }
};

class RegionManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    zyn::InitEventSystem();
    RegionManager::Create();
    regions().InitFromGameFlow(table->regions, 2);
  }
  void TearDown() override { RegionManager::Create(); }
  static RegionManager& regions() { return RegionManager::GetInstance(); }

  std::unique_ptr<RegionTable> table = std::make_unique<RegionTable>();
  FakeRegionServices services;
  zyn::ScopedService<zyn::RegionServices> useServices{zyn::RegionServicesSlot(), services};
};

TEST_F(RegionManagerTest, InitCopiesTheFirstStageAndAnUnknownKeyMeansRegionZero) {
  const zyn::RegionRecord* record = regions().GetRecord(kFirst);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->stageValue1, 10u);
  EXPECT_EQ(record->stageValue2, 20u);
  // The stage allows step 0, but no request has started one yet, hence -1. The 10 remaining is the
  // span of the first step.
  EXPECT_EQ(record->lastPacingStep, 0);
  EXPECT_EQ(record->pacingStep, -1);
  EXPECT_EQ(record->pacingRemaining, 10u);
  EXPECT_EQ(record->nameTextId, 40);
  EXPECT_EQ(record->mapValues[0], 1.5f);
  // A key that is not in the table gives the first region's record instead of null, so callers
  // can't use this to test whether a key exists.
  EXPECT_EQ(regions().GetRecord(0xDEAD), record);
  EXPECT_EQ(regions().GetRegionKey(1), kSecond);
  EXPECT_EQ(regions().GetRegionKey(2), 0u);
  EXPECT_EQ(regions().GetRecord(kSecond)->pacingStep, -1);
  EXPECT_STREQ(regions().GetRegionName(kFirst), zyn::GetLocalizedString(40));
  RegionManager::Create();
  EXPECT_STREQ(regions().GetRegionName(kFirst), "") << "no regions: no name";
}

TEST_F(RegionManagerTest, PacingDropsExactlyItsCountOverItsSpanAndPeeksChangeNothing) {
  int arrows = 0;
  for (int i = 0; i < 10; ++i) {
    // Compares the whole record byte by byte, so a peek that advanced any count or choice kept
    // there would show, not just a changed request count.
    const zyn::RegionRecord before = *regions().GetRecord(kFirst);
    regions().GetRegionLootItem(kFirst, true);
    EXPECT_EQ(std::memcmp(&before, regions().GetRecord(kFirst), sizeof before), 0) << "a peek at " << i;
    const uint32_t item = regions().GetRegionLootItem(kFirst, false);
    EXPECT_TRUE(item == kArrows || item == kNone);
    arrows += item == kArrows ? 1 : 0;
  }
  // Which requests drop is left open, but over the full span of 10 they must add up to 3.
  EXPECT_EQ(arrows, 3) << "3 of 10";
  EXPECT_EQ(regions().GetRecord(kFirst)->pacingRequests, 10u);
  EXPECT_TRUE(regions().IsRegionQuotaExhausted(kFirst, RegionManager::kPacingType));
  EXPECT_EQ(regions().GetRegionQuotaFraction(kFirst, RegionManager::kPacingType), 1.0f);
  EXPECT_EQ(regions().GetRegionLootItem(kFirst, false), kNone) << "the stage's last step is used up";

  // Stage 1 allows step 1, as its 5 is cut to the table's last index. The request count starts
  // over, and the 2 requests of the shells step open.
  regions().SetRegionStage(kFirst, 1);
  EXPECT_EQ(regions().GetRecord(kFirst)->pacingRequests, 0u) << "a stage with another last step";
  int shells = 0;
  for (int i = 0; i < 2; ++i) shells += regions().GetRegionLootItem(kFirst, false) == kShells ? 1 : 0;
  EXPECT_EQ(shells, 1) << "the next step";
  EXPECT_EQ(regions().GetRecord(kFirst)->pacingStep, 1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(regions().GetRegionLootItem(kFirst, false), kNone) << "past the last step";
  EXPECT_EQ(regions().GetRegionLootItem(kSecond, false), kNone) << "no pacing";
}

TEST_F(RegionManagerTest, HuntingQuotasGrantWhatIsLeftAndRaiseHuntedOut) {
  HuntedOut heard;
  EXPECT_EQ(regions().GiveRegionLoot(kFirst, 3, 5, true), 2u);
  EXPECT_EQ(regions().GetRecord(kFirst)->huntingUsed[0], 0u) << "a peek counts nothing";
  EXPECT_EQ(regions().GiveRegionLoot(kFirst, 3, 5, false), 2u);
  EXPECT_EQ(heard.count, 2);
  EXPECT_TRUE(regions().IsRegionQuotaExhausted(kFirst, 3));
  EXPECT_EQ(regions().GiveRegionLoot(kFirst, 3, 4, false), 1u) << "hunted out: still 1";
  EXPECT_EQ(heard.count, 3);
  EXPECT_EQ(regions().GiveRegionLoot(kFirst, 5, 3, false), 1u) << "tied to type 3, which is used up";
  EXPECT_EQ(regions().GiveRegionLoot(kFirst, 4, 3, false), 3u);
  EXPECT_FLOAT_EQ(regions().GetRegionQuotaFraction(kFirst, 4), 0.6f);

  // Types 0 to 2 have a cap per request instead of a quota, so earlier grants take nothing away.
  // An amount of 0 asks for the whole cap: type 0 gives 10 for 0, 3 for 3 and 10 for 20. Type 1
  // has a cap of 0, and types 6 and 7 give nothing.
  const struct {
    uint32_t type, amount, granted;
  } caps[] = {{0, 0, 10}, {0, 3, 3}, {0, 20, 10}, {1, 5, 0}, {2, 9, 4}, {6, 5, 0}, {7, 0, 0}};
  for (const auto& c : caps)
    EXPECT_EQ(regions().GiveRegionLoot(kFirst, c.type, c.amount, false), c.granted) << c.type << " " << c.amount;

  regions().SetRegionStage(kFirst, 1);  // type 3 tied to type 5 (quota 3, 1 used)
  EXPECT_EQ(regions().GiveRegionLoot(kFirst, 3, 7, false), 7u) << "unlimited while type 5 is open";
}

TEST_F(RegionManagerTest, RaisingFromStageZeroCountsADiscoveryOnceAndStagesOnlyRise) {
  regions().SetRegionStage(kFirst, 1);
  EXPECT_EQ(services.discovered, 1);
  EXPECT_EQ(regions().GetStageValue1(kFirst), 11u);
  EXPECT_EQ(regions().GetRecord(kFirst)->lastPacingStep, 1) << "step 5 kept below the table's count";
  regions().SetRegionStage(kFirst, 1);
  regions().SetRegionStage(kFirst, 0);
  EXPECT_EQ(services.discovered, 1);
  EXPECT_EQ(regions().GetRegionStage(kFirst), 1);
  regions().SetRegionStage(kFirst, 9);
  EXPECT_EQ(regions().GetRecord(kFirst)->stageEntry, 0u) << "no entry of stage 9: the first";
  regions().SetStageValue2(kFirst, 3);
  EXPECT_EQ(regions().GetStageValue2(kFirst), 3u);
}

TEST_F(RegionManagerTest, CompletionCountsFlaggedRegionsOnly) {
  regions().IncrementCounter(kFirst, zyn::kRegionCounterA);
  regions().IncrementCounter(kFirst, zyn::kRegionCounterF);
  regions().IncrementCounter(kFirst, zyn::kRegionCounterH);
  // Three counters were raised, but just the cache counter F, now 1 of 2, triggers a recheck.
  EXPECT_EQ(services.rechecks, 1) << "a cache within the total";
  EXPECT_EQ(regions().GetCounterTotal(kFirst, zyn::kRegionCounterF), 2u);
  EXPECT_EQ(regions().GetCounterTotal(kFirst, zyn::kRegionCounterH), 0u);
  regions().SetRegionStage(kFirst, 2);
  // found 1 + 1 + 1 + camp 501 + objective 1 = 5; total 4 + 2 + 2 + one camp + 2 = 11.
  EXPECT_FLOAT_EQ(regions().GetCompletionPercent(), 50.0f * 5.0f / 11.0f + 50.0f);
  uint32_t found = 0, total = 0;
  regions().CountCaches(&found, &total);
  EXPECT_EQ(found, 1u);
  EXPECT_EQ(total, 2u);

  // The flag is changed in the table, so the table is handed over again. No region counts any
  // more, and the percentage must come out as 0 rather than as 0 / 0.
  table->regions[0].countsForCompletion = 0;
  regions().InitFromGameFlow(table->regions, 2);
  EXPECT_EQ(regions().GetCompletionPercent(), 0.0f) << "no flagged region";
  regions().RevealRegionOnMap(kSecond);
  EXPECT_EQ(services.revealed, (std::vector<uint32_t>{kSecond}));
}

TEST_F(RegionManagerTest, SaveBlocksRoundTripAndBadHeadsAreRefused) {
  regions().IncrementCounter(kSecond, zyn::kRegionCounterG);
  regions().GetRegionLootItem(kFirst, false);
  // A filler that shows which bytes the write left alone: the first 8 belong to the save entry,
  // the region count follows at byte 8, and the 112-byte records start at 12.
  constexpr uint8_t kEntryHead = 0xAB;
  std::vector<uint8_t> full(regions().GetFullBlockSize(), kEntryHead);
  ASSERT_EQ(full.size(), 12u + 2 * 112u);
  ASSERT_TRUE(regions().WriteFullBlock(full.data(), static_cast<uint32_t>(full.size())));
  EXPECT_EQ(std::vector<uint8_t>(full.begin(), full.begin() + 8), std::vector<uint8_t>(8, kEntryHead))
      << "the save entry's own head stays";
  std::vector<uint8_t> compact(regions().GetCompactBlockSize());
  // Two records of 36 bytes with no head, so the block itself doesn't say how many regions it
  // holds.
  ASSERT_EQ(compact.size(), 72u);
  ASSERT_TRUE(regions().WriteCompactBlock(compact.data(), static_cast<uint32_t>(compact.size())));

  // Starts the records afresh, so the counts checked next can come only from the block.
  regions().InitFromGameFlow(table->regions, 2);
  ASSERT_TRUE(regions().ReadCompactBlock(compact.data(), static_cast<uint32_t>(compact.size())));
  EXPECT_EQ(regions().GetCounter(kSecond, zyn::kRegionCounterG), 1u);
  EXPECT_EQ(regions().GetRecord(kFirst)->pacingRequests, 1u);
  EXPECT_FALSE(regions().ReadCompactBlock(compact.data(), 71));

  std::vector<uint8_t> bad = full;
  // 33 is over the limit, which the table check refuses too. 3 is within it, but needs 12 + 3 *
  // 112 = 348 bytes where the block has 236.
  const uint32_t tooMany[] = {33, 3};
  for (const uint32_t count : tooMany) {
    std::memcpy(bad.data() + 8, &count, 4);
    EXPECT_FALSE(regions().ReadFullBlock(bad.data(), static_cast<uint32_t>(bad.size()))) << count;
  }
  EXPECT_FALSE(regions().ReadFullBlock(full.data(), 11));
  EXPECT_EQ(regions().GetRegionCount(), 2u) << "refused blocks change nothing";

  // A full block brings back the records without a region table. The pacing steps are not in it,
  // so requests drop nothing.
  RegionManager::Create();
  ASSERT_TRUE(regions().ReadFullBlock(full.data(), static_cast<uint32_t>(full.size())));
  EXPECT_EQ(regions().GetRegionCount(), 2u);
  EXPECT_EQ(regions().GetCounter(kSecond, zyn::kRegionCounterG), 1u);
  EXPECT_EQ(regions().GetRegionLootItem(kFirst, false), kNone) << "a save without its data paces nothing";
}

// A pacing step read back from a save below "none yet" counts as none yet: the next request
// starts the table's first step instead of reading before the table.
TEST_F(RegionManagerTest, AStepSavedBelowNoneYetStartsAtTheFirstStep) {
  std::vector<uint8_t> compact(regions().GetCompactBlockSize());
  ASSERT_TRUE(regions().WriteCompactBlock(compact.data(), static_cast<uint32_t>(compact.size())));
  const int32_t broken = -5;
  // The compact block has no head, so the field's offset in the record is also its offset in the
  // block for the first region.
  std::memcpy(compact.data() + offsetof(zyn::RegionCompactRecord, pacingStep), &broken, sizeof broken);
  ASSERT_TRUE(regions().ReadCompactBlock(compact.data(), static_cast<uint32_t>(compact.size())));
  const uint32_t item = regions().GetRegionLootItem(kFirst, false);
  EXPECT_TRUE(item == kArrows || item == kNone);
  EXPECT_EQ(regions().GetRecord(kFirst)->pacingStep, 0);
}

TEST_F(RegionManagerTest, TheTableCheckRefusesCountsAndListsOutsideTheRecord) {
  // The struct plays the loaded record: each list has to lie between base and base + size. The
  // regions array is its last member, so a third region already runs past the end.
  const auto* base = reinterpret_cast<const uint8_t*>(table.get());
  const uint32_t size = sizeof(RegionTable);
  EXPECT_EQ(zyn::ValidateRegionTable(table->regions, 2, base, size), nullptr);
  EXPECT_NE(zyn::ValidateRegionTable(table->regions, 33, base, size), nullptr);
  EXPECT_NE(zyn::ValidateRegionTable(table->regions, 3, base, size), nullptr) << "past the record";
  table->regions[0].stages.count = 1000;
  EXPECT_NE(zyn::ValidateRegionTable(table->regions, 2, base, size), nullptr);
  table->regions[0].stages.count = 3;
  // 0x40000000 entries of 4 bytes make 2^32 bytes, which is 0 in 32-bit arithmetic, so the check
  // must not multiply in 32 bits.
  table->regions[1].objectives = {table->objectives, 0x40000000};
  EXPECT_NE(zyn::ValidateRegionTable(table->regions, 2, base, size), nullptr);

  // A refused table also drops the two regions loaded before. With no regions at all a lookup
  // gives null, not the first region's record.
  regions().InitFromGameFlow(table->regions, 33);
  EXPECT_EQ(regions().GetRegionCount(), 0u) << "refused";
  EXPECT_EQ(regions().GetRecord(kFirst), nullptr);
}

TEST_F(RegionManagerTest, ThePackedGameFlowRecordCarriesItsRegions) {
  packer::GameFlowSource flow;
  packer::RegionSource coast;
  coast.key = kFirst;
  coast.countsForCompletion = 1;
  coast.totals[zyn::kRegionCounterA] = 3;
  coast.stages = {{0, 7, 8, {1, 2, 3}, 0}, {1, 9, 10, {-1, 0, -1}, 4}};
  coast.pacing = {{kArrows, 2, 5}};
  packer::RegionSource cliffs;
  cliffs.key = kSecond;
  flow.regions = {coast, cliffs};
  packer::ObjectContents object;
  packer::WriteGameFlowRecord(flow, &object);
  packer::ByteLayout layout;
  layout.bytes = object.record;
  layout.pointers = object.recordPointers;
  const auto size = static_cast<uint32_t>(layout.bytes.size());
  // The pointers are written as addresses inside this buffer, so it must stay in place from then
  // on. The copy has to come before FixUpPointers, whose work it would overwrite.
  std::unique_ptr<uint8_t[]> placed(new uint8_t[size]);
  std::memcpy(placed.get(), layout.bytes.data(), size);
  layout.FixUpPointers(placed.get());

  const auto* data = reinterpret_cast<const zyn::GameFlowData*>(placed.get());
  ASSERT_EQ(zyn::ValidateRegionTable(data->regions.Get(), data->regionCount, placed.get(), size), nullptr);
  ASSERT_EQ(data->regionCount, 2u);
  regions().InitFromGameFlow(data->regions.Get(), data->regionCount);
  EXPECT_EQ(regions().GetStageValue1(kFirst), 7u);
  EXPECT_EQ(regions().GetCounterTotal(kFirst, zyn::kRegionCounterA), 3u);
  EXPECT_EQ(regions().GetRecord(kFirst)->pacingRemaining, 5u);
  regions().SetRegionStage(kFirst, 1);
  EXPECT_EQ(regions().GetRecord(kFirst)->lastPacingStep, 0) << "step 4 clamped to the one-step table";
  EXPECT_EQ(regions().GetRegionKey(1), kSecond);

  // One byte less is enough to be refused, so the check reaches the very end of the last list.
  EXPECT_NE(zyn::ValidateRegionTable(data->regions.Get(), data->regionCount, placed.get(), size - 1), nullptr)
      << "the last pacing table runs past a shorter record";
}

}  // namespace region_manager_test
