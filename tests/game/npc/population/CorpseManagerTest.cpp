// The corpse manager: groups from their settings, scores and their order, the limits and when
// the reduced ones apply, trimming, released records and the record flags.
#include "game/npc/population/CorpseManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/memory/MemorySystem.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/markers/MarkerRegistry.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/NpcWorld.h"

namespace {

constexpr uint32_t kBodies = 7;
constexpr uint32_t kBeasts = 9;

// Two groups' settings where loaded settings keep them: on the game heap.
class HeapCorpseSettings {
 public:
  HeapCorpseSettings()
      : records(static_cast<CorpseGroupSettings*>(zyn::GameHeap().Alloc(2 * sizeof(CorpseGroupSettings), zyn::kMemMisc))) {
    // Zeroing leaves reducedBelowRate at 0 until a test raises it.
    std::memset(records, 0, 2 * sizeof(CorpseGroupSettings));
    for (uint32_t i = 0; i < 2; ++i) {
      CorpseGroupSettings& s = records[i];
      s.groupKey = i == 0 ? kBodies : kBeasts;
      s.ageScore = 1.0f;
      // Far above any score reached by ageing here, so no corpse goes for its score alone.
      s.removalScore = 1e30f;
      // Both limits exceed the 32 corpses a group can hold, so normally just that capacity forces
      // a removal.
      s.softLimit = 100;
      s.hardLimit = 100;
      s.reducedSoftLimit = 1;
      s.reducedHardLimit = 2;
      s.rateWindowSeconds = 1.0f;
      // Below this age a corpse does not yet score by its age; the manager rates it near -100000
      // instead.
      s.settleSeconds = 5.0f;
      s.recordTemplate.gatherRadius = 60.0f;
    }
  }
  ~HeapCorpseSettings() { zyn::GameHeap().Free(records); }
  // Two copies would free the same block twice.
  HeapCorpseSettings(const HeapCorpseSettings&) = delete;
  HeapCorpseSettings& operator=(const HeapCorpseSettings&) = delete;
  CorpseGroupSettings* records;
};

class CorpseManagerTest : public ::testing::Test {
 protected:
  // The manager is a single shared object, so whatever an earlier test left is dropped before this
  // one starts.
  CorpseManagerTest() { manager.Shutdown(); }
  ~CorpseManagerTest() override {
    // Runs before the settings member frees its records, so the manager is shut down while they
    // still exist.
    manager.Shutdown();
    zyn::GetMarkerRegistry().Clear();
  }
  // Kept out of the constructor so that a test can edit the settings first.
  void Start() { manager.Initialise(settings.records, 2); }
  zyn::Instance& Body(float x = 0.0f) { return world.AddInstance(nextId++, {x, 0.0f, 0.0f, 0.0f}); }
  // Dereferences the lookup, so it is valid once Start has made the group and not before.
  const CorpseGroup& Bodies() const { return *manager.FindGroup(kBodies); }
  std::vector<uint32_t> Order() const {
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < Bodies().count; ++i) ids.push_back(Bodies().corpses[i].corpse.uniqueId);
    return ids;
  }

  test::NpcWorld world;
  HeapCorpseSettings settings;
  CorpseManager& manager = CorpseManager::Get();
  uint32_t nextId = 300;
};

TEST_F(CorpseManagerTest, EachKeyMakesOneGroupAndACorpseOffersARegisteredRecord) {
  settings.records[1].groupKey = kBodies;  // the second record's key is taken: no group
  Start();
  EXPECT_EQ(manager.GroupCount(), 1u);
  EXPECT_TRUE(manager.adaptiveLimits);
  zyn::Instance& body = Body(40.0f);
  // The second record was given the first one's key, so no group has kBeasts and the corpse is
  // ignored without an error.
  manager.AddCorpse(&body, kBeasts, false);
  EXPECT_EQ(Bodies().count, 0u) << "no group of that key";
  manager.AddCorpse(&body, kBodies, false);
  manager.AddCorpse(&body, kBodies, false);
  ASSERT_EQ(Bodies().count, 1u) << "a corpse is held once";
  EXPECT_NE(body.flags & zyn::Instance::kCorpse, 0u);
  zyn::SquadMarker* record = manager.FindRecordByInstanceId(body.handle.uniqueId);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(manager.FindRecordByInstanceId(0), nullptr);
  EXPECT_FLOAT_EQ(record->gatherRadius, 60.0f) << "a copy of the template";
  EXPECT_FLOAT_EQ(record->frame[12], 40.0f) << "at the corpse";
  // The registry files the record under the corpse's unique id, so the same number finds it there
  // and in the manager.
  EXPECT_EQ(zyn::GetMarkerRegistry().Find(static_cast<int32_t>(body.handle.uniqueId)), record);
  manager.ClearGroup(kBodies);
  EXPECT_EQ(Bodies().count, 0u);
  EXPECT_EQ(zyn::GetMarkerRegistry().Count(), 0u) << "its record leaves the registry";
}

TEST_F(CorpseManagerTest, AYoungCorpseSortsFirstAndIsRemovedLast) {
  Start();
  zyn::Instance& old = Body();
  manager.AddCorpse(&old, kBodies, false);
  // Milliseconds: the old corpse is now 10 s old, past the 5 s of settling, and scores 10 x 1.0.
  // The young one, at age 0, has the strongly negative score and so comes first.
  world.clock.now += 10000;
  zyn::Instance& young = Body();
  manager.AddCorpse(&young, kBodies, false);
  manager.Update();
  EXPECT_EQ(Order(), (std::vector<uint32_t>{young.handle.uniqueId, old.handle.uniqueId}));
  EXPECT_LT(Bodies().corpses[0].score, -99990.0f);
  EXPECT_FLOAT_EQ(Bodies().corpses[1].score, 10.0f) << "ten seconds at one a second";
}

TEST_F(CorpseManagerTest, AddingTheThirtyThirdRemovesTheHighestScoreFirst) {
  Start();
  std::vector<zyn::Instance*> bodies;
  for (uint32_t i = 0; i < CorpseGroup::kMostCorpses; ++i) {
    bodies.push_back(&Body());
    manager.AddCorpse(bodies.back(), kBodies, false);
    world.clock.now += 1000;  // the earlier ones are older
  }
  // Makes even the last corpse 11 s old and the first 42 s, so all have settled and are ranked by
  // age alone.
  world.clock.now += 10000;
  // Scores and order are brought up to date here; the last entry is the next to go.
  manager.Update();
  const uint32_t worst = Bodies().corpses[CorpseGroup::kMostCorpses - 1].corpse.uniqueId;
  EXPECT_EQ(worst, bodies.front()->handle.uniqueId) << "the oldest scores highest";
  // The group is full, so the add itself makes room at once, with no Update in between.
  manager.AddCorpse(&Body(), kBodies, false);
  EXPECT_EQ(Bodies().count, CorpseGroup::kMostCorpses);
  EXPECT_EQ(manager.FindRecordByInstanceId(worst), nullptr);
  EXPECT_TRUE(bodies.front()->IsDying()) << "queued for removal";
}

TEST_F(CorpseManagerTest, ALowUpdateRateBringsTheReducedLimitsFromTheNextWindow) {
  settings.records[0].reducedBelowRate = 20.0f;  // below the starting 30 a second; the test steps two a second
  Start();
  for (uint32_t i = 0; i < 3; ++i) manager.AddCorpse(&Body(), kBodies, false);
  manager.Update();
  EXPECT_EQ(Bodies().softLimit, 100u) << "still the first window";
  EXPECT_EQ(Bodies().count, 3u);
  // Just past the window of 1 s. The two updates in it are far below the 20 a second asked for, so
  // the reduced limits of 1 and 2 take over; three corpses exceed 2 and are trimmed to 1.
  world.clock.now += 1001;
  manager.Update();
  EXPECT_EQ(Bodies().softLimit, 1u);
  EXPECT_EQ(Bodies().hardLimit, 2u);
  EXPECT_EQ(Bodies().count, 1u) << "trimmed below the reduced hard limit";
  // The rate is as low as before, so the return to 100 at the next window comes from this switch
  // alone.
  manager.adaptiveLimits = false;
  world.clock.now += 1001;
  manager.Update();
  EXPECT_EQ(Bodies().softLimit, 100u) << "without adaptive limits the rate does not count";
}

TEST_F(CorpseManagerTest, AReleasedRecordOfACorpseSeenMomentsAgoKeepsTheCorpse) {
  Start();
  zyn::Instance& body = Body();
  manager.AddCorpse(&body, kBodies, false);
  world.clock.now += 6000;  // settled: scored normally
  test::StepLog log;
  test::StationNetwork network(log);
  network.role = NpcNetRole::kHost;
  {
    // The network fake is in place just for the one update, which stamps the corpse as seen; no
    // later update renews that time.
    zyn::ScopedService<NpcNetwork> online(NpcNetworkSlot(), network);
    manager.Update();  // online without a sensor: seen now
  }
  zyn::SquadMarker* record = manager.FindRecordByInstanceId(body.handle.uniqueId);
  world.clock.now += 100;
  EXPECT_FALSE(manager.ReleaseRecord(record, true)) << "seen 0.1 s ago";
  EXPECT_EQ(Bodies().count, 1u);
  // Now 0.3 s since it was seen, which is long enough; 0.1 s was not.
  world.clock.now += 200;
  EXPECT_TRUE(manager.ReleaseRecord(record, true));
  EXPECT_EQ(Bodies().count, 0u);
  EXPECT_FALSE(manager.ReleaseRecord(record, false)) << "no group holds it any more";
}

TEST_F(CorpseManagerTest, RecordFlagsTakeBitNumbersAndIgnoreBitsOutsideTheWord) {
  Start();
  zyn::Instance& body = Body();
  manager.AddCorpse(&body, kBodies, false);
  const zyn::SquadMarker* record = manager.FindRecordByInstanceId(body.handle.uniqueId);
  // A set or clear of -1 means none, and 32, 40 and -7 change nothing. Setting bit number 3 fills
  // the whole word, and setting comes before clearing: 0x6 with set 3 and clear 1 becomes
  // 0xFFFFFFFF, then 0xFFFFFFFD. Clearing can reach further than the named bit: 0x10 with set 2
  // and clear 4 ends at 0x0, without bit 2.
  const struct {
    uint32_t before;
    int32_t set, clear;
    uint32_t after;
  } cases[] = {
      {0x0, 0, -1, 0x1},          {0x1, -1, 0, 0x0},   {0x0, 5, 2, 0x20},       {0x10, 2, 4, 0x0},
      {0x0, 3, -1, 0xFFFFFFFFu},  {0x6, 3, 1, 0xFFFFFFFDu}, {0x6, 1, 3, 0x2},   {0x0, 32, -1, 0x0},
      {0x1, -1, 40, 0x1},         {0x1, -7, -1, 0x1},
  };
  for (const auto& c : cases) {
    // Writes the starting value straight into the entry, so each case begins independent of the
    // one before; the cast is needed because Bodies() gives a const view.
    const_cast<CorpseGroup&>(Bodies()).corpses[0].flags = c.before;
    manager.SetRecordFlags(record, c.set, c.clear);
    EXPECT_EQ(Bodies().corpses[0].flags, c.after) << c.set << " " << c.clear;
  }
}

TEST(CorpseGroupSettingsTest, RecordsAreTakenOnlyWholeInsideTheSectionWithUsableNumbers) {
  HeapCorpseSettings settings;
  const char* why = nullptr;
  const size_t size = 2 * sizeof(CorpseGroupSettings);
  // Two records fill the section exactly, which is accepted, and the same pointer comes back.
  // Claiming three would run one record past the end.
  EXPECT_EQ(AsCheckedCorpseGroupSettings(settings.records, 2, settings.records, size, &why), settings.records);
  EXPECT_EQ(AsCheckedCorpseGroupSettings(settings.records, 3, settings.records, size, &why), nullptr);
  EXPECT_STREQ(why, "corpse groups: the records lie outside the section");
  // The bad number is in the second record, so checking the first alone would miss it.
  settings.records[1].ageScore = std::nanf("");
  EXPECT_EQ(AsCheckedCorpseGroupSettings(settings.records, 2, settings.records, size, &why), nullptr);
  EXPECT_STREQ(why, "corpse groups: a score, rate or window is not a usable number");
}

}  // namespace
