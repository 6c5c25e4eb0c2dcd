// The dead-reckoning model: where samples go in the three-sample window (late, equal, ahead
// of the clock), the direct segments a master jumps onto, the convergence of a duplica from
// the value it shows, resets and jumps, and the kinds game code may set.

#include "game/net/extrapolation/PHBDRModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/net/extrapolation/EDataSetTemplate.h"
#include "game/net/extrapolation/PHBDRSampleTimes.h"
#include "game/net/instances/NetExtrapolatedPos.h"
#include "net/kit/errors/LastError.h"

namespace {

using Corvane::PHBDRModel;
using Corvane::PHBDRParams;
using Corvane::PHBDRSampleTimes;
using Corvane::SampleState;
using Corvane::Time;
namespace Kind = Corvane::UpdateKind;

// Wraps a count of milliseconds, so that every time below reads as a plain number.
constexpr Time T(uint64_t ms) { return Time{ms}; }

/// Times with samples at 1000, 1100 and 1200.
PHBDRSampleTimes ThreeSamples() {
  // Each sample is added with the clock at its own time, so none is ahead of it and all are
  // appended, leaving both gaps at 100 and the newest time at 1200. A failure here shows up in the
  // test that called the helper.
  PHBDRSampleTimes times;
  for (uint64_t t : {1000u, 1100u, 1200u}) EXPECT_EQ(times.Add(T(t), Kind::kOrdinary, false, T(t)), SampleState::kAppend);
  return times;
}

// A late sample may change the gaps but not the newest time. 1150 pushes out the oldest and leaves
// 1100, 1150, 1200, so both gaps are 50. 1050 takes the place of 1000 and leaves 1050, 1100, 1200,
// so only the first gap shrinks.
TEST(PHBDRSampleTimesTest, LateSamplesGoInsideTheWindowOrAreDropped) {
  struct Case {
    uint64_t time;
    SampleState state;
    int32_t firstGap;
    int32_t lastGap;
  };
  const Case cases[] = {
      {1200, SampleState::kIgnore, 100, 100},              // the newest's time
      {1150, SampleState::kInsertBeforeNewest, 50, 50},    // after the middle one
      {1100, SampleState::kIgnore, 100, 100},              // the middle's time
      {1050, SampleState::kReplaceOldest, 50, 100},        // after the oldest one
      {1000, SampleState::kIgnore, 100, 100},              // not after the oldest
      {900, SampleState::kIgnore, 100, 100},
  };
  for (const Case& c : cases) {
    // Add changes the window, so each case starts from a new one. The clock at 2000 is past every
    // sample, which keeps deferral out of these cases.
    PHBDRSampleTimes times = ThreeSamples();
    EXPECT_EQ(times.Add(T(c.time), Kind::kOrdinary, false, T(2000)), c.state) << c.time;
    EXPECT_EQ(times.firstGap, c.firstGap) << c.time;
    EXPECT_EQ(times.lastGap, c.lastGap) << c.time;
    EXPECT_EQ(times.lastTime.value, 1200u);
  }
}

TEST(PHBDRSampleTimesTest, StopsAndResetsCollapseTheGapsAndAFirstSampleLeavesThemUnset) {
  PHBDRSampleTimes first;
  // The sample at 500 is ahead of a clock at 0, yet it is appended: with no sample known there is
  // nothing for it to wait behind. One sample makes no gap, and -1 marks that.
  EXPECT_EQ(first.Add(T(500), Kind::kOrdinary, true, T(0)), SampleState::kAppend);
  EXPECT_EQ(first.KnownSamples(), 1u);
  EXPECT_EQ(first.lastGap, -1);

  PHBDRSampleTimes stopped = ThreeSamples();
  EXPECT_EQ(stopped.Add(T(1300), Kind::kStop, false, T(1300)), SampleState::kStop);
  EXPECT_EQ(stopped.lastGap, 0);
  EXPECT_EQ(stopped.firstGap, 100);
  PHBDRSampleTimes lateStop = ThreeSamples();
  EXPECT_EQ(lateStop.Add(T(1150), Kind::kStop, false, T(1300)), SampleState::kReset) << "a stop not after the newest";

  PHBDRSampleTimes reset = ThreeSamples();
  // A reset is taken even when it is older than the newest sample, and it moves the newest time
  // back from 1200 to 900.
  EXPECT_EQ(reset.Add(T(900), Kind::kReset, false, T(1300)), SampleState::kReset);
  EXPECT_EQ(reset.firstGap, 0);
  EXPECT_EQ(reset.lastGap, 0);
  EXPECT_EQ(reset.lastTime.value, 900u);
}

// An ordinary sample becomes due when the clock reaches the newest applied sample, not the
// sample's own time. So 1300 is due at 1200, and once it is applied, 1400 is due at 1300. A sample
// that arrives while another waits must wait too, or it would overtake the earlier one.
TEST(PHBDRSampleTimesTest, SamplesAheadOfTheClockWaitInOrderUntilDue) {
  PHBDRSampleTimes times = ThreeSamples();
  EXPECT_EQ(times.Add(T(1300), Kind::kOrdinary, true, T(1150)), SampleState::kDefer) << "the clock is behind the newest";
  EXPECT_EQ(times.Add(T(1400), Kind::kOrdinary, true, T(1300)), SampleState::kDefer) << "behind one deferred";
  EXPECT_FALSE(times.HasDueSample(T(1199)));
  ASSERT_TRUE(times.HasDueSample(T(1200)));
  Corvane::DeferredSample sample;
  // A value no sample here carries, so the check after the pop proves that the kind was written.
  sample.kind = 99;
  EXPECT_EQ(times.PopDueSample(T(1200), sample), SampleState::kAppend);
  EXPECT_EQ(sample.kind, Kind::kOrdinary);
  EXPECT_EQ(sample.time.value, 1300u);
  EXPECT_EQ(times.lastTime.value, 1300u);
  EXPECT_FALSE(times.HasDueSample(T(1299)));

  PHBDRSampleTimes resets = ThreeSamples();
  // The clock has reached the newest sample, so an ordinary sample would not wait here. The reset
  // does, because its own time of 5000 has not come.
  EXPECT_EQ(resets.Add(T(5000), Kind::kReset, true, T(1200)), SampleState::kDefer) << "a reset waits for its own time";
  EXPECT_FALSE(resets.HasDueSample(T(4999)));
  EXPECT_TRUE(resets.HasDueSample(T(5000)));
  // Counted from the newest applied sample at 1200; the waiting reset does not count.
  EXPECT_EQ(resets.TimeSinceLast(T(1250)), 50);
}

/// A one-channel model fed (time, value, kind) samples at their own times.
struct OneChannel {
  explicit OneChannel(bool received) : received(received) {}
  // A now of 0 stands for the sample's own time, so a clock of exactly 0 cannot be asked for
  // through this helper.
  void Add(uint64_t t, float value, uint8_t kind = Kind::kOrdinary, uint64_t now = 0) {
    model.AddSample(T(t), &value, received, kind, T(now != 0 ? now : t), params);
  }
  // Reading is not passive: ValuesAt first applies the deferred samples that are due at t, so the
  // order of At and Add calls matters.
  float At(uint64_t t) {
    float value = 0.0f;
    model.ValuesAt(T(t), &value, params);
    return value;
  }
  PHBDRModel model{1};
  PHBDRParams params;
  bool received;
};

TEST(PHBDRModelTest, TheMasterJumpsOntoTheLineOfItsSamples) {
  OneChannel master(false);
  master.Add(1000, 0.0f, Kind::kReset);
  EXPECT_EQ(master.At(1500), 0.0f) << "a reset holds still";
  master.Add(1100, 10.0f);
  EXPECT_FLOAT_EQ(master.At(1200), 20.0f);
  master.Add(1200, 20.0f);
  // Three samples on one line: the angle is pi, and the segment linear.
  EXPECT_FLOAT_EQ(master.At(1300), 30.0f);
  EXPECT_FLOAT_EQ(master.At(1150), 15.0f) << "before the middle sample the oldest line holds";
  EXPECT_FLOAT_EQ(master.At(1250), 25.0f) << "and gives way to the newest after it";
  master.Add(1300, 30.0f, Kind::kStop);
  EXPECT_FLOAT_EQ(master.At(2000), 30.0f) << "a stop holds the value";
}

// An angle between samples is never negative, so a threshold of -1 makes every segment quadratic.
// The samples lie on ((t - 1000) / 100) squared, which gives 9 at 1300 and 16 at 1400.
TEST(PHBDRModelTest, AlwaysQuadraticSegmentsFollowTheParabolaThroughTheSamples) {
  OneChannel master(false);
  master.params.modelAngle = -1.0f;
  master.Add(1000, 0.0f);
  master.Add(1100, 1.0f);
  master.Add(1200, 4.0f);
  EXPECT_NEAR(master.At(1300), 9.0f, 1e-3f);
  EXPECT_NEAR(master.At(1400), 16.0f, 1e-3f);
}

TEST(PHBDRModelTest, ADuplicaConvergesFromTheValueItShowsWithoutAJump) {
  OneChannel duplica(true);
  duplica.Add(1000, 0.0f, Kind::kReset);
  duplica.Add(1100, 10.0f);
  // Shown 0 at 1100, the line reaches 35 at 1350: 250 ms of convergence (a 100 ms gap).
  EXPECT_FLOAT_EQ(duplica.At(1100), 0.0f);
  // 100 of the 250 ms have passed, so the value is 35 * 100 / 250 = 14, while the samples' own
  // line is already at 20.
  EXPECT_FLOAT_EQ(duplica.At(1200), 14.0f);
  EXPECT_EQ(duplica.model.GetChannel(0).endTime.value, 1350u);
  EXPECT_FLOAT_EQ(duplica.At(1350), 35.0f);
  EXPECT_FLOAT_EQ(duplica.At(1400), 40.0f) << "then the samples' own line";

  OneChannel slow(true);
  slow.Add(1000, 0.0f, Kind::kReset);
  slow.Add(4000, 30.0f);
  EXPECT_EQ(slow.model.GetChannel(0).endTime.value, 5000u) << "a 3000 ms gap converges in 1000 ms";
}

TEST(PHBDRModelTest, AResetAndAJumpDoNotConverge) {
  OneChannel duplica(true);
  duplica.Add(1000, 0.0f, Kind::kReset);
  duplica.Add(1100, 10.0f);
  duplica.Add(1200, 5.0f, Kind::kReset);
  EXPECT_FLOAT_EQ(duplica.At(1200), 5.0f);
  EXPECT_FLOAT_EQ(duplica.At(1700), 5.0f) << "velocity 0 after a reset";
  // The direct line runs from 5 at 1200 to 15 at 1300, so 1400 gives 25. An ordinary sample would
  // still show 5 at 1300 and converge from there.
  duplica.Add(1300, 15.0f, Kind::kJump);
  EXPECT_FLOAT_EQ(duplica.At(1300), 15.0f) << "onto the direct segment at once";
  EXPECT_FLOAT_EQ(duplica.At(1400), 25.0f);

  // The sender's own model keeps its segments for the high-bit kinds.
  OneChannel master(false);
  master.Add(1000, 0.0f, Kind::kReset);
  // An ordinary sample would put the master on the line through 0 and 10, which reaches 20 at
  // 1200. Here the flat segment of the reset stays.
  master.Add(1100, 10.0f, Kind::kJumpAgain);
  EXPECT_FLOAT_EQ(master.At(1200), 0.0f);
}

// Neither the value nor the time of such a sample is taken. A NaN let into a segment would carry
// through all arithmetic done with it.
TEST(PHBDRModelTest, SamplesThatAreNotFiniteAreIgnored) {
  OneChannel duplica(true);
  duplica.Add(1000, 3.0f, Kind::kReset);
  duplica.Add(1100, std::numeric_limits<float>::quiet_NaN());
  duplica.Add(1200, std::numeric_limits<float>::infinity());
  EXPECT_EQ(duplica.model.GetLastSampleTime().value, 1000u);
  EXPECT_FLOAT_EQ(duplica.At(1300), 3.0f);
}

TEST(PHBDRModelTest, APeerAheadOfTheClockFillsTheDeferredListNoFurtherThanItsBound) {
  OneChannel duplica(true);
  duplica.Add(1000, 0.0f, Kind::kReset);
  // The clock stays at 500, behind the reset at 1000, so none of the forty samples is due when it
  // arrives. A full list makes room by applying its oldest sample early, which is why the last
  // sample time moves past 1000.
  for (uint64_t i = 1; i <= 40; ++i) duplica.Add(1000 + i * 100, static_cast<float>(i), Kind::kOrdinary, 500);
  EXPECT_LE(duplica.model.GetTimes().deferred.size(), PHBDRModel::kMaxDeferredSamples);
  EXPECT_GT(duplica.model.GetLastSampleTime().value, 1000u) << "the oldest applied when the list was full";
  // One read far ahead drains the whole list, down to the last sample at 1000 + 40 * 100 = 5000.
  duplica.At(10000);
  EXPECT_TRUE(duplica.model.GetTimes().deferred.empty());
  EXPECT_EQ(duplica.model.GetLastSampleTime().value, 5000u);
}

TEST(PHBDRModelTest, ADeferredSampleKeepsEachChannelsValueUntilItApplies) {
  PHBDRModel model(2);
  PHBDRParams direct;
  // With convergence off, a received sample shows on its direct line at once, so the expected
  // values are exact.
  direct.converge = 0;
  for (uint64_t i = 0; i < 3; ++i) {
    const float values[] = {10.0f * static_cast<float>(i), -10.0f * static_cast<float>(i)};
    model.AddSample(T(1000 + i * 100), values, true, Kind::kOrdinary, T(1000 + i * 100), direct);
  }
  // The channels have opposite signs, so a deferred value stored for or read from the wrong
  // channel would show at once.
  const float ahead[] = {30.0f, -30.0f};
  model.AddSample(T(1300), ahead, true, Kind::kOrdinary, T(1150), direct);
  ASSERT_EQ(model.GetTimes().deferred.size(), 1u);
  EXPECT_EQ(model.GetLastSampleTime().value, 1200u) << "not applied before it is due";
  float shown[2] = {};
  model.ValuesAt(T(1400), shown, direct);
  EXPECT_TRUE(model.GetTimes().deferred.empty());
  EXPECT_FLOAT_EQ(shown[0], 40.0f) << "the line through 20 and 30";
  EXPECT_FLOAT_EQ(shown[1], -40.0f) << "the second channel's own value, not the first's";
}

TEST(PHBDRModelTest, SquaredDistanceSumsTheChannelsAndSentBitsShiftIn) {
  PHBDRModel model(2);
  const PHBDRParams params;
  const float sample[] = {1.0f, 2.0f};
  model.AddSample(T(1000), sample, false, Kind::kReset, T(1000), params);
  const float actual[] = {4.0f, -2.0f};
  // The reset holds 1 and 2, so the differences are 3 and -4. The result is the sum of their
  // squares, 25, with no root taken.
  EXPECT_FLOAT_EQ(model.SquaredDistance(actual, T(1100), params), 9.0f + 16.0f);
  model.MarkSent(true);
  model.MarkSent(false);
  model.MarkSent(true);
  // Sent, not sent, sent reads 101 in binary. The gap in the middle fails the check for three in a
  // row until two more sends push it out of the last three.
  EXPECT_EQ(model.GetSentBits(), 0x5u);
  EXPECT_FALSE(model.SentBitsAll(PHBDRModel::kLastThreeSent));
  model.MarkSent(true);
  model.MarkSent(true);
  EXPECT_TRUE(model.SentBitsAll(PHBDRModel::kLastThreeSent));
}

// Converting a float outside the range of int16_t is undefined in C++, so the limits and NaN have
// to be handled before the cast. Truncation takes -2.7 to -2, where rounding down would give -3.
TEST(PHBDRModelTest, IntegerChannelsTruncateTowardZeroAndSaturate) {
  struct Case {
    float value;
    int16_t field;
  };
  const Case cases[] = {{-2.7f, -2}, {2.7f, 2}, {40000.0f, 32767}, {-40000.0f, -32768},
                        {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const Case& c : cases) EXPECT_EQ(Corvane::ChannelToInt16(c.value), c.field) << c.value;
}

TEST(PHBDRModelTest, GameCodeSetsOnlyTheKindsItMay) {
  Corvane::EDataSetTemplate<zyn::NetExtrapolatedPos> dataset;
  EXPECT_EQ(dataset.GetExtrapolationState(), Kind::kReset) << "a new dataset starts with a reset";
  // 129 and 131 are 1 and 3 with the high bit set. The kinds are printed through int because a
  // uint8_t would print as a character.
  for (uint8_t kind : {2, 3, 129, 131, 1}) EXPECT_TRUE(dataset.SetExtrapolationState(kind)) << int{kind};
  for (uint8_t kind : {0, 4, 5, 132, 7}) {
    // Clears the code left by the previous round, so each refused kind has to raise the error
    // itself. The refusal must also leave the state as it was.
    Corvane::SignalErrorCode(0);
    EXPECT_FALSE(dataset.SetExtrapolationState(kind)) << int{kind};
    EXPECT_EQ(Corvane::GetLastErrorCode(), 0xE0000012u);
    EXPECT_EQ(dataset.GetExtrapolationState(), Kind::kReset);
  }
}

}  // namespace
