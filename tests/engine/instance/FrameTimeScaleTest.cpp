// The frame time scale over a timing record of the test's own, and the time budget.
#include "engine/instance/FrameTimeScale.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/instance/TimeBudget.h"

namespace zyn {
namespace {

struct TimingRecord {
  float scale = 0, fixedPoint = 0, factorA = 0, factorB = 0;
  uint32_t integer = 0;
  // Hands out pointers into this record, so the record must stay in place for as long as a scale
  // writes through them.
  FrameTimeScale::Timing Fields() { return {&scale, &fixedPoint, &integer, {&factorA, &factorB}}; }
};

TEST(FrameTimeScaleTest, ResetWithoutARecordOnlyKeepsOne) {
  FrameTimeScale scale;
  scale.Set(0.25f);  // no record: nothing to write
  // Without a record the current scale reads as 1, so that is what gets saved and the 0.25 is
  // lost.
  scale.Save();
  EXPECT_EQ(scale.GetSaved(), 1.0f);
  EXPECT_EQ(scale.Get(), 1.0f);
  scale.Reset();
  EXPECT_EQ(scale.GetSaved(), 1.0f);
  EXPECT_FALSE(scale.HasTiming());
}

TEST(FrameTimeScaleTest, WritesTheRecordsScalesAndKeepsOne) {
  TimingRecord record;
  FrameTimeScale scale;
  scale.Install(record.Fields());  // installing resets the record
  EXPECT_EQ(record.scale, 1.0f);
  EXPECT_EQ(record.fixedPoint, 4096.0f);
  EXPECT_EQ(record.integer, 4096u);
  EXPECT_EQ(record.factorA, 1.0f);
  EXPECT_EQ(record.factorB, 1.0f);

  scale.Set(0.5f);
  EXPECT_EQ(record.scale, 0.5f);
  // The fixed-point field is the scale times 4096, so 0.5 gives 2048.
  EXPECT_EQ(record.fixedPoint, 2048.0f);
  EXPECT_EQ(record.integer, 4096u) << "Set leaves the integer scale";
  scale.Save();
  scale.Set(2.0f);
  EXPECT_EQ(scale.Get(), 2.0f);
  // Brings back the 0.5 saved above, not the 2.0 set since.
  scale.Restore();
  EXPECT_EQ(record.scale, 0.5f);

  // Spoils the fields that Set leaves alone, to show that Reset writes them too; the saved 0.5
  // also goes back to 1.
  record.factorA = record.factorB = 3.0f;
  record.integer = 1;
  scale.Reset();
  EXPECT_EQ(record.scale, 1.0f);
  EXPECT_EQ(record.fixedPoint, 4096.0f);
  EXPECT_EQ(record.integer, 4096u);
  EXPECT_EQ(record.factorA, 1.0f);
  EXPECT_EQ(scale.GetSaved(), 1.0f);
}

TEST(TimeBudgetTest, NoLimitNeverRunsOutAndALimitDoes) {
  TimeBudget unlimited(0);
  TimeBudget tiny(1);
  TimeBudget generous(3'600'000'000u);  // an hour
  // A sleep of at least 2 ms is far beyond the budget of one microsecond and far short of the
  // hour, while a limit of 0 means no limit.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_FALSE(unlimited.IsUsedUp());
  EXPECT_TRUE(tiny.IsUsedUp());
  EXPECT_GE(tiny.ElapsedMicroseconds(), 1000u);
  EXPECT_FALSE(generous.IsUsedUp());
}

}  // namespace
}  // namespace zyn
