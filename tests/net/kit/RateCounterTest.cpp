#include "net/kit/statistics/RateCounter.h"

#include <gtest/gtest.h>

#include "net/kit/time/KitClock.h"
#include "tests/net/kit/ManualTimeSource.h"

namespace {

// Kit time is set by hand: At(t) makes the kit clock read t milliseconds.
class RateCounterTest : public ::testing::Test {
 protected:
  RateCounterTest() {
    Corvane::ResetKitTime();
    base_ = source_.now;
    Corvane::GetKitTime();  // 1
  }
  void At(uint64_t t) { source_.now = base_ + t - 1; }

  kit_test::ManualTimeSource source_;
  Corvane::ScopedKitTimeSource use_{&source_};
  uint64_t base_ = 0;
};

TEST_F(RateCounterTest, TheWindowHoldsTheLastSecondAndTheTotalEverything) {
  Corvane::RateCounter counter(u"bits sent", 0, false);
  counter.Add(5, 1000);
  counter.Add(7, 1050);
  EXPECT_EQ(counter.GetBucket(0), 12u);
  At(1050);
  EXPECT_EQ(counter.GetValue(Corvane::RateCounter::kWindowSum), 12u);
  At(2100);
  EXPECT_EQ(counter.GetValue(Corvane::RateCounter::kWindowSum), 0u);
  EXPECT_EQ(counter.GetValue(Corvane::RateCounter::kTotal), 12u);
  EXPECT_EQ(counter.GetTotal(), 12u);
}

TEST_F(RateCounterTest, OnlyTheSlicesBetweenTwoAdditionsAreCleared) {
  Corvane::RateCounter counter(u"packets", 0, false);
  counter.Add(1, 2750);  // bucket 7
  counter.Add(2, 2950);  // bucket 9
  counter.Add(4, 3100);  // bucket 1, past the wrap: 0 and 1 cleared, 7 and 9 kept
  EXPECT_EQ(counter.GetBucket(7), 1u);
  EXPECT_EQ(counter.GetBucket(9), 2u);
  EXPECT_EQ(counter.GetBucket(1), 4u);
  counter.Add(8, 3720);  // bucket 7 again, 700 ms later: 2 to 7 cleared
  EXPECT_EQ(counter.GetBucket(7), 8u);
  EXPECT_EQ(counter.GetBucket(9), 2u);
  At(3720);
  EXPECT_EQ(counter.GetValue(Corvane::RateCounter::kWindowSum), 14u);
  counter.Add(16, 4720);  // a second later: every bucket cleared first
  At(4720);
  EXPECT_EQ(counter.GetValue(Corvane::RateCounter::kWindowSum), 16u);
  EXPECT_EQ(counter.GetValue(Corvane::RateCounter::kTotal), 31u);
}

// The window's sum is kept as additions come, not summed again: it must still be the sum of
// the buckets after additions at one time, in passing slices, past the wrap, a second or
// more apart, and at a time before the last one (which clears every bucket).
TEST_F(RateCounterTest, TheWindowSumIsAlwaysTheSumOfTheBuckets) {
  Corvane::RateCounter counter(u"updates", 0, false);
  const struct {
    uint32_t value;
    uint64_t time;
  } additions[] = {{3, 120}, {4, 120}, {5, 180}, {6, 260}, {7, 990}, {8, 1010}, {9, 1150}, {1, 2149},
                   {2, 2150}, {3, 3600}, {4, 3550}, {5, 3550}, {0, 3700}, {0xFFFFFFF0u, 3720}, {0x20, 3790}};
  for (const auto& addition : additions) {
    counter.Add(addition.value, addition.time);
    At(addition.time);
    const uint32_t window = counter.GetValue(Corvane::RateCounter::kWindowSum);
    uint32_t buckets = 0;
    for (uint32_t i = 0; i < Corvane::RateCounter::kBucketCount; ++i) buckets += counter.GetBucket(i);
    EXPECT_EQ(window, buckets) << "after " << addition.time;
  }
}

TEST_F(RateCounterTest, MinimumAndMaximumStartAfterTheFirstSecond) {
  Corvane::RateCounter counter(u"lost", 500, false);
  counter.Add(3, 900);
  counter.Add(3, 1500);  // exactly a second after the start: not yet
  At(1500);
  EXPECT_EQ(counter.GetValue(Corvane::RateCounter::kMinimum), Corvane::RateCounter::kNoMinimum);
  EXPECT_EQ(counter.GetValue(Corvane::RateCounter::kMaximum), 0u);
  counter.Add(4, 1600);
  At(1600);
  EXPECT_EQ(counter.GetValue(Corvane::RateCounter::kMaximum), 10u);
  EXPECT_EQ(counter.GetValue(Corvane::RateCounter::kMinimum), 10u);
  At(5600);
  EXPECT_EQ(counter.GetValue(Corvane::RateCounter::kMinimum), 0u);  // the empty window read now
  EXPECT_EQ(counter.GetValue(Corvane::RateCounter::kMaximum), 10u);
}

TEST_F(RateCounterTest, RateIsTheTotalOverWholeSecondsAndKindsAboveFiveAreRefused) {
  Corvane::RateCounter counter(u"received", 1, false);
  counter.Add(10, 300);
  At(1001);  // one second since the start: no rate yet
  EXPECT_EQ(counter.GetRate(), 0.0f);
  At(3500);  // 3 whole seconds
  counter.Add(1, 3500);
  EXPECT_FLOAT_EQ(counter.GetRate(), 11.0f / 3.0f);
  EXPECT_EQ(counter.GetValue(Corvane::RateCounter::kAveragePerSecond), 4u);  // 3.67 rounded
  uint32_t value = 99;
  EXPECT_TRUE(counter.GetValue(Corvane::RateCounter::kNothing, value));
  EXPECT_EQ(value, 0u);
  EXPECT_FALSE(counter.GetValue(6, value));
}

TEST_F(RateCounterTest, CountersJoinTheListInOrderAndLeaveWhenNotStatic) {
  const uint32_t before = Corvane::RateCounter::GetCount();
  auto* first = new Corvane::RateCounter(u"<transport unknown>", 1, false);
  Corvane::RateCounter second(u"<transport unknown>", 1, false);
  second.SetName(u"bits received");
  EXPECT_EQ(Corvane::RateCounter::GetCount(), before + 2);
  EXPECT_EQ(second.GetSequenceNumber(), first->GetSequenceNumber() + 1);
  EXPECT_EQ(first->GetNext(), &second);
  EXPECT_EQ(second.GetName(), u"bits received");
  delete first;
  EXPECT_EQ(Corvane::RateCounter::GetCount(), before + 1);
  bool found = false;
  for (Corvane::RateCounter* c = Corvane::RateCounter::GetFirst(); c != nullptr; c = c->GetNext()) found |= c == &second;
  EXPECT_TRUE(found);
}

}  // namespace
