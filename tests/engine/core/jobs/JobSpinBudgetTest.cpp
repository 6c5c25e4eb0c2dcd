#include "engine/core/jobs/JobSpinBudget.h"

#include <gtest/gtest.h>

#include "engine/core/jobs/JobWake.h"

namespace {

TEST(JobSpinBudgetTest, WorkersLookLongAndRunTogetherOnlyWhileEachHasAProcessorBesideTheAdders) {
  struct Case {
    uint32_t processors;
    uint32_t workers;
    std::chrono::microseconds spinTime;
    uint32_t spinners;
    uint32_t runners;
  };
  const Case cases[] = {
      {8, 5, zyn::kJobSpinTime, 5, 5},       // the default count on eight processors
      {8, 7, zyn::kJobSpinTime, 7, 7},       // every processor busy, none shared
      {8, 8, zyn::kJobShortSpinTime, 5, 7},  // one worker more than there is room for
      {8, 12, zyn::kJobShortSpinTime, 5, 7}, // an eight-processor mask under a fifteen-processor count
      {4, 5, zyn::kJobShortSpinTime, 1, 3},
      {2, 5, zyn::kJobShortSpinTime, 1, 1},  // a small affinity mask under a large machine's count
      {2, 1, zyn::kJobSpinTime, 1, 1},
      {1, 4, zyn::kJobShortSpinTime, 0, 1},  // the adder's processor only: nobody spins, one runs
      {0, 2, zyn::kJobShortSpinTime, 0, 1},  // a mask the system could not tell
      {4, 0, zyn::kJobSpinTime, 0, 0},
  };
  for (const Case& c : cases) {
    const zyn::JobSpinBudget budget = zyn::JobSpinBudgetFor(c.processors, c.workers);
    EXPECT_EQ(budget.spinTime, c.spinTime) << c.processors << " processors, " << c.workers << " workers";
    EXPECT_EQ(budget.spinners, c.spinners) << c.processors << " processors, " << c.workers << " workers";
    EXPECT_EQ(budget.runners, c.runners) << c.processors << " processors, " << c.workers << " workers";
  }
}

TEST(JobSpinBudgetTest, TheProcessHasAtLeastOneProcessor) { EXPECT_GE(zyn::ProcessorsOfThisProcess(), 1u); }

TEST(JobSpinBudgetTest, NoMoreWorkersSpinThanTheBudgetAllows) {
  zyn::JobWake wake;
  EXPECT_FALSE(wake.TryBeginSpin(0));
  ASSERT_TRUE(wake.TryBeginSpin(2));
  ASSERT_TRUE(wake.TryBeginSpin(2));
  EXPECT_FALSE(wake.TryBeginSpin(2));
  wake.EndSpin();
  EXPECT_TRUE(wake.TryBeginSpin(2));
  wake.EndSpin();
  wake.EndSpin();
}

}  // namespace
