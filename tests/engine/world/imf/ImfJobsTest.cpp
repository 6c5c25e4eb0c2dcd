/*
 * Drives the IMF job ring with fake instancing services that log calls and count tree steps
 * instead of building anything. Tests queue jobs for unit parts, run them under a budget and then
 * check the log, the pending count or a job's state. A job can name a second unit besides its own,
 * and both count when an unload decides which jobs to abort. The ring is shared by the whole
 * process, so the fixture clears it before and after each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/world/imf/ImfJobs.h"
#include "engine/world/units/UnitRelocationHooks.h"
#include "tests/support/ImfFixtures.h"

namespace {

class RecordingInstancing final : public zyn::ImfInstancingServices {
 public:
  void MakeRenderObject(zyn::UnitImfRecord& record, zyn::StreamUnit& unit) override {
    log.push_back("make " + std::to_string(unit.unitId) + ":" + std::to_string(record.bitIndex));
  }
  uint32_t QueryOverlaps(const zyn::UnitImfRecord& record, uint16_t (&keys)[kMaxOverlaps]) override {
    // The keys tell which record they came from: record 0 yields 1, 2 and record 1 yields 101,
    // 102. overlapKeys must not exceed kMaxOverlaps, the size of the array.
    for (uint32_t i = 0; i < overlapKeys; ++i) keys[i] = static_cast<uint16_t>(record.bitIndex * 100 + i + 1);
    return overlapKeys;
  }
  bool StepGroupTree(zyn::ImfWorkRecord& work) override {
    ++treeSteps;
    groupKeys.push_back(work.groupKey);
    // The step count runs over all trees together, so this suits a caller that finishes one tree
    // before starting the next. With stepsPerTree at 2, every second call reports a finished tree.
    return treeSteps % stepsPerTree == 0;
  }
  void RefreshRecord(zyn::UnitImfRecord& record, zyn::StreamUnit&) override {
    log.push_back("refresh " + std::to_string(record.bitIndex));
  }
  void NotifyNode(zyn::UnitImfRecord& record, zyn::StreamUnit&) override {
    log.push_back("node " + std::to_string(record.bitIndex));
  }

  uint32_t overlapKeys = 0;
  int stepsPerTree = 1;
  int treeSteps = 0;
  std::vector<uint16_t> groupKeys;
  std::vector<std::string> log;
};

class ImfJobsTest : public ::testing::Test {
 protected:
  ImfJobsTest() { zyn::GetImfJobs().Clear(); }
  ~ImfJobsTest() override { zyn::GetImfJobs().Clear(); }

  RecordingInstancing services;
  zyn::ScopedService<zyn::ImfInstancingServices> use{zyn::ImfInstancingServicesSlot(), services};
  zyn::ImfJobs& jobs = zyn::GetImfJobs();
};

TEST(ImfJobBudgetTest, UnlimitedNeverStopsZeroCostPassesAndAnExhaustedBudgetStopsTheRun) {
  zyn::ImfJobBudget unlimited;
  EXPECT_TRUE(unlimited.Allows(1000000));
  zyn::ImfJobBudget none;
  // With a budget of 0 the first check that has a cost still passes, because it only takes the
  // stamp; the second finds the budget used up and clears running. A cost of 0 passes before and
  // after that.
  none.budget = 0;
  EXPECT_TRUE(none.Allows(0));
  EXPECT_TRUE(none.Allows(5));  // the first check takes the stamp
  EXPECT_TRUE(none.running);
  EXPECT_FALSE(none.Allows(5));
  EXPECT_FALSE(none.running);
  EXPECT_TRUE(none.Allows(0));
}

// In states 0 and 3 a job uses just the two units it names. In 4 and 5 it also answers true for c,
// which it does not name, and in 6 it uses none, not even its own.
TEST(ImfJobTest, UsesUnitByState) {
  zyn::StreamUnit a, b, c;
  zyn::ImfJob job;
  job.Init(nullptr, 0, &a, 0, &b);
  const struct {
    uint32_t state;
    bool usesA, usesC;
  } cases[] = {{0, true, false}, {3, true, false}, {4, true, true}, {5, true, true}, {6, false, false}};
  for (const auto& k : cases) {
    job.state = k.state;
    EXPECT_EQ(job.UsesUnit(&a), k.usesA) << k.state;
    EXPECT_EQ(job.UsesUnit(&b), k.usesA) << k.state;
    EXPECT_EQ(job.UsesUnit(&c), k.usesC) << k.state;
  }
}

TEST_F(ImfJobsTest, APartJobNeedsItsFileAndRecordsAndRunsThroughItsStates) {
  ::test::ImfListUnit unit(0, 40, {{.part = 1}, {.part = 1}, {.part = 2}}, false);
  // Part 0 is active but has no records, part 2 has a record but is not loaded, and part 1 has two
  // records and is loaded. Only part 1 can therefore yield a job.
  unit.SetParts(3, {1, 2, 0}, {1});
  zyn::QueueUnitPartImfJob(unit.Unit(), 0);  // no IMF records
  zyn::QueueUnitPartImfJob(unit.Unit(), 2);  // its file has not arrived
  EXPECT_EQ(jobs.PendingCount(), 0u);

  zyn::QueueUnitPartImfJob(unit.Unit(), 1);
  EXPECT_EQ(jobs.PendingCount(), 1u);
  // Two records with two keys each give four work records, whose keys are checked at the end.
  services.overlapKeys = 2;
  jobs.Run(zyn::ImfJobBudget::kUnlimited);
  EXPECT_EQ(jobs.PendingCount(), 0u);
  const std::vector<std::string> expected = {"make 40:0", "make 40:1", "refresh 0", "refresh 1", "node 0", "node 1"};
  EXPECT_EQ(services.log, expected);
  EXPECT_EQ(services.groupKeys, (std::vector<uint16_t>{1, 2, 101, 102}));  // a work record per overlap key
}

TEST_F(ImfJobsTest, SkippedRunsAndAFullRingRunsThePendingJobsFirst) {
  ::test::ImfListUnit unit(0, 40, {{.part = 1}}, false);
  unit.SetParts(2, {1}, {1});
  // The first two runs are used up by the skip count without touching the job; the third does the
  // work.
  jobs.SetSkipCount(2);
  zyn::QueueUnitPartImfJob(unit.Unit(), 1);
  jobs.Run(5);
  jobs.Run(5);
  EXPECT_EQ(jobs.PendingCount(), 1u);
  jobs.Run(5);
  EXPECT_EQ(jobs.PendingCount(), 0u);

  // The ring holds one job fewer than kRing, here 31.
  for (uint32_t i = 0; i < zyn::ImfJobs::kRing - 1; ++i) zyn::QueueUnitPartImfJob(unit.Unit(), 1);
  EXPECT_EQ(jobs.PendingCount(), 31u);
  services.log.clear();
  // With no room left, queueing first runs the 31 waiting jobs and then adds the new one, which is
  // the single job still pending. Each finished job left one "make 40:0" line, so 31 are counted.
  zyn::QueueUnitPartImfJob(unit.Unit(), 1);
  EXPECT_EQ(jobs.PendingCount(), 1u);  // the 31 ran to completion first
  int made = 0;
  for (const std::string& line : services.log) made += line == "make 40:0" ? 1 : 0;
  EXPECT_EQ(made, 31);
}

TEST_F(ImfJobsTest, AnArrivingUnitQueuesTheActiveLoadedPartsOfTheOthersNotItsOwn) {
  ::test::ImfListUnit first(0, 10, {{.part = -1}, {.part = 0}, {.part = 1}}, false);
  // Of the parts set up here, the first unit offers -1 and 0 and the second offers -1, which makes
  // the three jobs expected below. The arriving unit's own part is left out.
  first.SetParts(2, {-1, 0, 1}, {-1, 0});  // part 1 active but not loaded
  ::test::ImfListUnit second(1, 20, {{.part = -1}}, false);
  second.SetParts(1, {-1}, {-1});
  ::test::ImfListUnit arriving(2, 30, {{.part = -1}}, false);
  arriving.SetParts(1, {-1}, {-1});
  int cellGroup = 0;
  zyn::QueueImfJobsForArrivingUnit(arriving.Unit());  // no cell group yet
  EXPECT_EQ(jobs.PendingCount(), 0u);
  // Until the unit has a cell group the call queues nothing, as the check above shows; with one
  // set, the same call queues the jobs.
  arriving.Unit().cellGroup = &cellGroup;
  zyn::QueueImfJobsForArrivingUnit(arriving.Unit());
  ASSERT_EQ(jobs.PendingCount(), 3u);
  const struct {
    zyn::StreamUnit* unit;
    int32_t part;
  } expected[] = {{&first.Unit(), -1}, {&first.Unit(), 0}, {&second.Unit(), -1}};
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(jobs.Job(i).unit, expected[i].unit) << i;
    EXPECT_EQ(jobs.Job(i).part, expected[i].part) << i;
    EXPECT_EQ(jobs.Job(i).secondUnit, &arriving.Unit()) << i;
  }
}

TEST_F(ImfJobsTest, AUnitsUnloadAbortsTheJobsThatUseIt) {
  ::test::ImfListUnit first(0, 10, {{.part = -1}}, false);
  first.SetParts(1, {-1}, {-1});
  ::test::ImfListUnit second(1, 20, {{.part = -1}}, false);
  second.SetParts(1, {-1}, {-1});
  int cellGroup = 0;
  second.Unit().cellGroup = &cellGroup;
  zyn::QueueUnitPartImfJob(first.Unit(), -1);
  zyn::QueueImfJobsForArrivingUnit(second.Unit());  // the first unit's default part, second unit named
  zyn::QueueUnitPartImfJob(second.Unit(), -1);
  ASSERT_EQ(jobs.PendingCount(), 3u);
  // Two of the three jobs go: the second unit's own, and the first unit's job that names it as
  // second unit. The first unit's plain job stays and is the one run afterwards.
  jobs.AbortUnitJobs(second.Unit());
  EXPECT_EQ(jobs.PendingCount(), 1u);
  jobs.Run(zyn::ImfJobBudget::kUnlimited);
  EXPECT_EQ(services.log.front(), "make 10:0");
}

TEST_F(ImfJobsTest, GroupsBeyondSixteenWorkRecordsAreBuiltAtOnce) {
  std::vector<::test::ImfRecordSpec> specs(5, ::test::ImfRecordSpec{.part = 1});
  ::test::ImfListUnit unit(0, 40, specs, false);
  unit.SetParts(2, {1}, {1});
  services.overlapKeys = 4;  // 20 groups
  services.stepsPerTree = 2;
  zyn::QueueUnitPartImfJob(unit.Unit(), 1);
  jobs.Run(zyn::ImfJobBudget::kUnlimited);
  // Five records with four keys make 20 groups, and two steps each give 40. The job keeps only 16
  // work records, so the other four groups are stepped to their end without one.
  EXPECT_EQ(services.treeSteps, 40);
  EXPECT_EQ(jobs.Job(0).workCount, 16u);
}

TEST_F(ImfJobsTest, AForcedReleaseAbortsTheUnitsJobsAndFinishesOthersMidBuild) {
  ::test::ImfListUnit building(0, 10, {{.part = -1}}, false);
  building.SetParts(1, {-1}, {-1});
  ::test::ImfListUnit leaving(1, 20, {{.part = -1}}, false);
  leaving.SetParts(1, {-1}, {-1});
  services.overlapKeys = 2;  // two grouped trees: a zero budget stops after the first step
  zyn::QueueUnitPartImfJob(building.Unit(), -1);
  zyn::QueueUnitPartImfJob(leaving.Unit(), -1);
  // The zero budget lets one tree step through and then stops, leaving the first job in the middle
  // of its trees and the second not yet begun.
  jobs.Run(0);
  ASSERT_EQ(jobs.Job(0).state, 4u);  // building its trees
  EXPECT_EQ(services.treeSteps, 1);

  zyn::ReleaseUnitPartImfJobs(leaving.Unit(), -1, false);  // the part's own job only
  EXPECT_EQ(jobs.PendingCount(), 1u);
  EXPECT_EQ(jobs.Job(0).state, 4u);
  zyn::QueueUnitPartImfJob(leaving.Unit(), -1);
  // Forcing also runs the other unit's half-built job to its end, in line with UsesUnit, where a
  // job in state 4 counts as using every unit. The remaining tree takes the second step, and the
  // node notice comes last.
  zyn::ReleaseUnitPartImfJobs(leaving.Unit(), -1, true);
  EXPECT_EQ(jobs.PendingCount(), 0u);
  EXPECT_EQ(services.treeSteps, 2);
  EXPECT_EQ(services.log.back(), "node 0");
}

TEST_F(ImfJobsTest, TheRelocationsStepQueuesTheOthersJobsAndALevelUnitRunsThemAll) {
  ::test::ImfListUnit staying(0, 10, {{.part = -1}}, false);
  staying.SetParts(1, {-1}, {-1});
  ::test::ImfListUnit arriving(1, 20, {{.part = -1}}, false);
  int cellGroup = 0;
  arriving.Unit().cellGroup = &cellGroup;
  zyn::UnitRelocationHooks& hooks = zyn::UnitRelocationHooksSlot().Get();
  // With false the call only queues, so the job is still there to be inspected.
  hooks.QueueImfJobsForArrivingUnit(arriving.Unit(), false);
  ASSERT_EQ(jobs.PendingCount(), 1u);
  EXPECT_EQ(jobs.Job(0).secondUnit, &arriving.Unit());
  jobs.SetSkipCount(1);  // a budgeted run would wait; a level unit's does not
  // With true the jobs are run to the end within the call, both the one queued above and the one
  // added now, so none is pending despite the skip count.
  hooks.QueueImfJobsForArrivingUnit(arriving.Unit(), true);
  EXPECT_EQ(jobs.PendingCount(), 0u);
  EXPECT_EQ(services.log.front(), "make 10:0");
}

}  // namespace
