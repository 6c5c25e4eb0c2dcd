// The ripple simulation's row kernels: bit-exact with a scalar loop (saturating fields
// included), a ripple spreading one cell a step, the decay from the damping, border rows,
// the slope texels and the row bands.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/water/WaterRowKernels.h"
#include "tests/engine/render/water/WaterReference.h"

namespace zyn {
namespace {

constexpr float kFrameStep = 1.0f / 30.0f;

// The fixed seed makes two grids filled with the same seed start out identical, and a failing run
// repeat. The clamp keeps the cast to int16_t in range when the spread goes past 32767.
void Randomise(std::vector<int16_t>& cells, uint32_t seed, int32_t spread) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int32_t> value(-spread, spread);
  for (int16_t& cell : cells) cell = static_cast<int16_t>(std::clamp(value(random), -32768, 32767));
}

struct KernelCase {
  const char* name;
  int32_t width;
  int32_t height;
  float speed;
  float damping;
  float step;
  int32_t spread;  ///< heights drawn from -spread..spread; past 32767 many cells saturate
};

class WaterKernelMatchTest : public ::testing::TestWithParam<KernelCase> {};

// Two grids get the same settings and seeds; one is then stepped by the kernels, the other by the
// scalar loop. Whole arrays are compared, so a rounding or saturation difference in a single cell
// fails the test.
TEST_P(WaterKernelMatchTest, WaveAndSlopeStepsMatchTheScalarLoopBitForBit) {
  const KernelCase& c = GetParam();
  ::test::WaterGrid kernel(c.width, c.height, 100.0f, 60.0f);
  ::test::WaterGrid scalar(c.width, c.height, 100.0f, 60.0f);
  for (::test::WaterGrid* grid : {&kernel, &scalar}) {
    grid->record.speed = c.speed;
    grid->record.damping = c.damping;
    grid->record.slopeStrength = 3.0f;
    Randomise(grid->current, 7, c.spread);
    Randomise(grid->previous, 11, c.spread);
  }
  // Each round's output is the next round's input, so the later rounds run on heights that the
  // steps themselves produced.
  for (int round = 0; round < 3; ++round) {
    WaterWaveStep(kernel.record, 0, c.height - 1, c.step);
    ::test::ScalarWaveStep(scalar.record, c.step);
    // The wave step writes the new heights over the previous field. They are compared there,
    // before Swap makes that field the current one, which the slope step reads.
    ASSERT_EQ(kernel.previous, scalar.previous) << "round " << round;
    kernel.Swap();
    scalar.Swap();
    EXPECT_EQ(WaterSlopeStep(kernel.record, 0, c.height - 1), kernel.record.bits);
    ::test::ScalarSlopeStep(scalar.record);
    ASSERT_EQ(kernel.texels, scalar.texels) << "round " << round;
  }
}

// WideAndClamped drives both weights into their limit: speed 400 covers 13.3 units in a step,
// while the cells are 100 / 520 = 0.19 wide and 60 / 20 = 3 high, so even the vertical weight
// would be about 4.44^2 = 19.8. ShortStep covers a step that is not 1/30.
INSTANTIATE_TEST_SUITE_P(
    Fields, WaterKernelMatchTest,
    ::testing::Values(KernelCase{"Calm", 16, 16, 2.0f, 0.01f, kFrameStep, 2000},
                      KernelCase{"Saturating", 64, 12, 40.0f, 0.0f, kFrameStep, 32767},
                      KernelCase{"ShortStep", 24, 8, 5.0f, 0.2f, 0.012f, 20000},
                      KernelCase{"WideAndClamped", 520, 20, 400.0f, 0.0f, kFrameStep, 32767}),
    [](const ::testing::TestParamInfo<KernelCase>& info) { return std::string(info.param.name); });

TEST(WaterWaveStepTest, ARippleSpreadsOneCellAStepAndStaysSymmetric) {
  constexpr int32_t kSize = 32;
  constexpr int32_t kMiddle = 16;
  ::test::WaterGrid grid(kSize, kSize, 64.0f, 64.0f);
  grid.record.speed = 40.0f;  // a neighbour weight of 0.44: still a clear wave four cells out
  grid.At(grid.current, kMiddle, kMiddle) = 20000;
  // A step reaches no further than the direct neighbours, so after n steps the cell n away has
  // moved and the one beyond it is still exactly 0. The front shrinks by the weight each time:
  // 20000 x 0.44^4 leaves roughly 780 at the fourth step, before damping, which is well clear of
  // rounding to 0.
  for (int32_t steps = 1; steps <= 4; ++steps) {
    WaterWaveStep(grid.record, 0, kSize - 1, kFrameStep);
    grid.Swap();
    EXPECT_NE(grid.At(grid.current, kMiddle + steps, kMiddle), 0) << steps;
    EXPECT_EQ(grid.At(grid.current, kMiddle + steps + 1, kMiddle), 0) << steps;
    EXPECT_EQ(grid.At(grid.current, kMiddle + steps, kMiddle), grid.At(grid.current, kMiddle - steps, kMiddle));
    EXPECT_EQ(grid.At(grid.current, kMiddle, kMiddle + steps), grid.At(grid.current, kMiddle, kMiddle - steps));
    // The cells are square, 64 / 32 = 2 units each way, so the two axes have equal weights and
    // must agree exactly.
    EXPECT_EQ(grid.At(grid.current, kMiddle + steps, kMiddle), grid.At(grid.current, kMiddle, kMiddle + steps));
  }
}

TEST(WaterWaveStepTest, BorderRowsAreClearedAndOnlyTheBandsRowsAreWritten) {
  ::test::WaterGrid grid(16, 8, 32.0f, 16.0f);
  grid.record.speed = 5.0f;
  std::fill(grid.current.begin(), grid.current.end(), int16_t{1000});
  // -7 marks a cell that no step has written yet.
  std::fill(grid.previous.begin(), grid.previous.end(), int16_t{-7});
  WaterWaveStep(grid.record, 0, 2, kFrameStep);
  for (int32_t x = 0; x < 16; ++x) {
    EXPECT_EQ(grid.At(grid.previous, x, 0), 0);
    EXPECT_NE(grid.At(grid.previous, x, 1), -7);
    EXPECT_EQ(grid.At(grid.previous, x, 3), -7);  // beyond the band
  }
  // The second band continues at the row after the first band's last one, since both row arguments
  // are inclusive. It ends on the grid's last row, which is a border and is cleared like row 0.
  WaterWaveStep(grid.record, 3, 7, kFrameStep);
  for (int32_t x = 0; x < 16; ++x) EXPECT_EQ(grid.At(grid.previous, x, 7), 0);
}

TEST(WaterWaveStepTest, DampingOfOneOrMoreClearsTheFieldInOneStep) {
  for (float damping : {1.0f, 2.5f}) {
    ::test::WaterGrid grid(16, 16, 32.0f, 32.0f);
    grid.record.speed = 5.0f;
    grid.record.damping = damping;
    Randomise(grid.current, 3, 30000);
    Randomise(grid.previous, 5, 30000);
    // The decay is 0 for a damping of 1 and is held at 0 above that, so all 16 x 16 = 256 cells
    // must be overwritten with 0, whatever random heights were there.
    WaterWaveStep(grid.record, 0, 15, kFrameStep);
    EXPECT_EQ(std::count(grid.previous.begin(), grid.previous.end(), int16_t{0}), 256) << damping;
  }
}

TEST(WaterWaveWeightsTest, DecayAndWeightsFollowTheStepAndTheCellSize) {
  WaterSimulationRecord record;
  record.width = 16;
  record.height = 16;
  record.sizeX = 16.0f;  // one unit a cell
  record.sizeY = 16.0f;
  record.speed = 3.0f;
  struct Case {
    float damping;
    float step;
    float decay;
  };
  // The decay is (1 - damping) raised to the number of 1/30 steps: 0.5 over two steps gives 0.25.
  // Dampings of 1.5 and -1 are held to decays of 0 and 1, so a wave neither flips its sign nor
  // grows, and a zero step loses nothing.
  for (const Case& c : {Case{0.5f, kFrameStep, 0.5f}, Case{0.5f, 2 * kFrameStep, 0.25f}, Case{1.5f, kFrameStep, 0.0f},
                        Case{-1.0f, kFrameStep, 1.0f}, Case{0.3f, 0.0f, 1.0f}}) {
    record.damping = c.damping;
    EXPECT_NEAR(GetWaterWaveWeights(record, c.step).decay, c.decay, 1e-6f) << c.damping << " " << c.step;
  }
  // (speed / 30 / cell)^2 = 0.01 at one step; a fast wave is held at 0.49.
  WaterWaveWeights weights = GetWaterWaveWeights(record, kFrameStep);
  EXPECT_NEAR(weights.horizontal, 0.01f, 1e-6f);
  EXPECT_NEAR(weights.centre, 2.0f - 4 * 0.01f, 1e-6f);
  // Unlimited, this would be (300 / 30 / 1)^2 = 100. With both weights at 0.49 the centre weight,
  // 2 - 4 x 0.49 = 0.04, stays positive.
  record.speed = 300.0f;
  weights = GetWaterWaveWeights(record, kFrameStep);
  EXPECT_FLOAT_EQ(weights.horizontal, kWaterMostWeight);
  EXPECT_FLOAT_EQ(weights.vertical, kWaterMostWeight);
}

TEST(WaterSlopeStepTest, FlatFieldGivesFlatTexelsAndNoTextureWritesNothing) {
  ::test::WaterGrid grid(16, 8, 32.0f, 16.0f);
  grid.record.slopeStrength = 1.0f;
  std::fill(grid.current.begin(), grid.current.end(), int16_t{5000});
  WaterSlopeStep(grid.record, 0, 7);
  // Column 5 lies away from the row ends. Rows 0 and 7 come out flat as well, so the top and
  // bottom edges do not see the 0 that the row ends see.
  for (int32_t y : {0, 3, 7}) EXPECT_EQ(grid.texels[static_cast<size_t>(y * 16 + 5)], kWaterFlatTexel) << y;
  // The row ends see 0 beyond them: the slope falls off the edge.
  EXPECT_NE(grid.texels[3 * 16], kWaterFlatTexel);
  // The step returns the record's bits, so a record without a target gives null back.
  grid.record.bits = nullptr;
  EXPECT_EQ(WaterSlopeStep(grid.record, 0, 7), nullptr);
}

TEST(WaterSlopeStepTest, SlopeFactorIsHeldAtAQuarter) {
  WaterSimulationRecord record;
  record.width = 16;
  record.height = 32;
  record.sizeX = 32.0f;  // half a cell per unit in x
  record.sizeY = 16.0f;  // two in y
  record.slopeStrength = 0.2f;
  // Both expected values are strength x cell size x 0.375. Cells are 32 / 16 = 2 units wide and 16
  // / 32 = 0.5 high, giving 0.2 x 2 x 0.375 = 0.15 and 0.2 x 0.5 x 0.375 = 0.0375. A strength of
  // 10 would give 7.5 in x and meets the limit.
  EXPECT_FLOAT_EQ(GetWaterSlopeFactorX(record), 0.15f);
  EXPECT_FLOAT_EQ(GetWaterSlopeFactorY(record), 0.0375f);
  record.slopeStrength = 10.0f;
  EXPECT_FLOAT_EQ(GetWaterSlopeFactorX(record), kWaterMostSlope);
}

TEST(WaterRowBandTest, BandsCoverEveryRowOnceWithTheRestInTheLast) {
  struct Case {
    int32_t width;
    int32_t height;
    int32_t bands;
  };
  // The counts fit one band per 16384 cells, rounded down but at least one: 512 x 100 is 51200
  // cells, or 3.1, hence 3, while 512 x 4 falls below one band and still gets one.
  for (const Case& c : {Case{16, 16, 1}, Case{512, 512, 16}, Case{512, 100, 3}, Case{128, 128, 1}, Case{512, 4, 1}}) {
    WaterSimulationRecord record;
    record.width = c.width;
    record.height = c.height;
    ASSERT_EQ(WaterBandCount(record), c.bands) << c.width << "x" << c.height;
    // The first row the next band has to start at. Checking it for every band and against the
    // height at the end rules out both gaps and overlaps.
    int32_t next = 0;
    for (int32_t i = 0; i < c.bands; ++i) {
      const WaterRowBand band = GetWaterRowBand(record, i);
      EXPECT_EQ(band.firstRow, next);
      EXPECT_GE(band.lastRow, band.firstRow);
      next = band.lastRow + 1;
    }
    EXPECT_EQ(next, c.height) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace zyn
