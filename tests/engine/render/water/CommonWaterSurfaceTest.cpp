// The common water surface's update: one step a device frame, the accumulated time step,
// point and segment ripples split over the cells around them (never on the border or
// outside the grid, saturating), and the buffers swapping after a step.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/water/CommonWaterSurface.h"

namespace zyn {
namespace {

constexpr float kMinStep = 0.01f;
constexpr float kMaxStep = 1.0f / 30.0f;
// Slope strength 1 and ripple scale 1: a ripple of strength s adds 32767 x s.
constexpr float kValues[4] = {0.0f, 1.0f, 2.0f, 1.0f};
constexpr Vector4 kCentre = {0.0f, 0.0f, 5.0f, 0.0f};

/// 64 x 32 units at half a cell a unit: 32 x 16 cells, origin (-32, -16).
class RecordedSurface final : public CommonWaterSurface {
 public:
  explicit RecordedSurface(uint32_t kind = 1, float sizeX = 64.0f, float sizeY = 32.0f, const float* values = kValues)
      : CommonWaterSurface(kind, kMinStep, kMaxStep, sizeX, sizeY, values, 0.5f, 16, 512) {}
  int16_t Height(int32_t x, int32_t y) const { return GetSimulation().current[y * GetGridWidth() + x]; }
  int32_t RippledCells() const {
    int32_t count = 0;
    for (int32_t i = 0; i < GetGridWidth() * GetGridHeight(); ++i) count += GetSimulation().current[i] != 0;
    return count;
  }
  void Point(float x, float y, float strength, float extraDamping = 0.0f) {
    const Vector4 point = {x, y, 0.0f, strength};
    Update(&point, 1, nullptr, 0, kCentre, extraDamping);
    ++frame.index;
  }

  WaterFrame frame{1, 1.0f / 60.0f};
  std::vector<float> steps;
  int waits = 0;

 protected:
  WaterFrame GetCurrentFrame() const override { return frame; }
  void WaitForJobs() override { ++waits; }
  bool Simulate(float step, float) override {
    steps.push_back(step);
    return false;  // the heights stay where the ripples put them
  }
};

TEST(CommonWaterSurfaceTest, ASecondUpdateInOneFrameDoesNothing) {
  RecordedSurface surface;
  surface.frame.seconds = kMaxStep;
  surface.Update(nullptr, 0, nullptr, 0, kCentre, 0.0f);
  const Vector4 point = {-12.0f, 0.0f, 0.0f, 0.5f};
  surface.Update(&point, 1, nullptr, 0, kCentre, 0.0f);
  EXPECT_EQ(surface.steps.size(), 1u);
  EXPECT_EQ(surface.waits, 1);
  EXPECT_EQ(surface.RippledCells(), 0);
  ++surface.frame.index;
  surface.Update(&point, 1, nullptr, 0, kCentre, 0.0f);
  EXPECT_EQ(surface.steps.size(), 2u);
}

TEST(CommonWaterSurfaceTest, ShortFramesAccumulateAndStepsNeverExceedAThirtieth) {
  RecordedSurface surface;
  struct Frame {
    float seconds;
    float step;
  };
  for (const Frame& f : {Frame{0.004f, 0.0f}, Frame{0.004f, 0.0f}, Frame{0.004f, 0.012f}, Frame{0.5f, kMaxStep},
                         Frame{-0.2f, 0.0f}, Frame{0.02f, 0.02f}}) {
    EXPECT_NEAR(surface.TakeTimeStep(f.seconds), f.step, 1e-6f) << f.seconds;
  }
  EXPECT_FLOAT_EQ(surface.GetAccumulatedTime(), 0.0f);
  RecordedSurface fixed(0);
  EXPECT_FLOAT_EQ(fixed.TakeTimeStep(0.5f), kMinStep);
}

TEST(CommonWaterSurfaceTest, APointRippleSplitsOverTheFourCellsAroundIt) {
  RecordedSurface surface;
  ASSERT_EQ(surface.GetGridWidth(), 32);
  ASSERT_EQ(surface.GetGridHeight(), 16);
  surface.Point(-12.0f, 0.0f, 0.5f);  // cell (10, 8) exactly
  EXPECT_EQ(surface.Height(10, 8), 16384);
  EXPECT_EQ(surface.RippledCells(), 1);
  surface.Point(-7.0f, 3.0f, 0.4f, 0.5f);  // half-way between cells 12, 13 and rows 9, 10; half the strength
  for (int32_t x : {12, 13}) {
    for (int32_t y : {9, 10}) EXPECT_EQ(surface.Height(x, y), 1638) << x << "," << y;
  }
  surface.Point(-12.0f, 0.0f, 4.0f);  // saturates
  EXPECT_EQ(surface.Height(10, 8), 32767);
}

TEST(CommonWaterSurfaceTest, RipplesOnTheBorderOrOutsideTheGridAreIgnored) {
  RecordedSurface surface;
  surface.Point(-32.0f, 0.0f, 1.0f);  // column 0
  surface.Point(0.0f, 14.0f, 1.0f);   // row 15
  surface.Point(500.0f, 0.0f, 1.0f);
  surface.Point(0.0f, -400.0f, 1.0f);
  EXPECT_EQ(surface.RippledCells(), 0);
  surface.Point(-31.0f, 0.0f, 1.0f);  // half in column 0, half in column 1
  EXPECT_EQ(surface.Height(1, 8), 16384);
  EXPECT_EQ(surface.RippledCells(), 1);
}

TEST(CommonWaterSurfaceTest, ASurfaceWithoutSlopeStrengthTakesNoRipples) {
  // Its amplitude has no finite value: no cell may take it.
  constexpr float kFlat[4] = {0.0f, 1.0f, 0.0f, 1.0f};
  RecordedSurface surface(1, 64.0f, 32.0f, kFlat);
  surface.Point(-12.0f, 0.0f, 0.5f);
  surface.Point(-12.0f, 0.0f, 0.0f);
  EXPECT_EQ(surface.RippledCells(), 0);
}

TEST(CommonWaterSurfaceTest, ASegmentRipplesWhereItCrossesTheSurfaceHeight) {
  RecordedSurface surface;
  const WaterRippleSegment segments[] = {
      {{-12.0f, -4.0f, 3.0f, 0.2f}, {-12.0f, 4.0f, 7.0f, 0.6f}},  // crosses half-way: (-12, 0), strength 0.4
      {{0.0f, 0.0f, 6.0f, 1.0f}, {4.0f, 0.0f, 9.0f, 1.0f}},       // above the water
      {{0.0f, 0.0f, 1.0f, 1.0f}, {4.0f, 0.0f, 2.0f, 1.0f}},       // below it
  };
  surface.Update(nullptr, 0, segments, 3, kCentre, 0.0f);
  EXPECT_EQ(surface.Height(10, 8), 13107);
  EXPECT_EQ(surface.RippledCells(), 1);
}

TEST(CommonWaterSurfaceTest, TheSmallestSurfaceGetsTheSmallestGrid) {
  RecordedSurface surface(1, 8.0f, 8.0f);
  EXPECT_EQ(surface.GetGridWidth(), 16);
  EXPECT_EQ(surface.GetGridHeight(), 16);
}

}  // namespace
}  // namespace zyn
