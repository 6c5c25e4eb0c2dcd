// The movers' debug drawing: nothing while every drawing switch is off, and with each switch
// the lines it asks for in the mover's colour (corners, speeds with the speed label, the orbit
// of an arrival arc, free and blocked velocity-obstacle headings), all through the renderer the
// host installed; the renderer in force without one draws nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bfx/runtime/debug/DebugRenderer.h"
#include "bfx/runtime/debug/DebugSettings.h"
#include "tests/bfx/mover/WalkerRig.h"

namespace {

using bfx::Vec3;

class RecordingRenderer final : public bfx::Renderer {
 public:
  struct Batch {
    int32_t lines;
    bfx::Colour colour;
  };
  void DrawLines(const Vec3 (*)[2], int32_t count, const bfx::Colour& colour) override {
    batches.push_back({count, colour});
  }
  void DrawTriangles(const Vec3 (*)[3], int32_t, const bfx::Colour&) override {}
  void DrawText3D(uint32_t, const Vec3&, const char* text) override { texts.emplace_back(text); }
  void DrawText2D(uint32_t, const char*) override {}

  int32_t LinesIn(float red, float green, float blue) const {
    int32_t count = 0;
    for (const Batch& b : batches) {
      if (b.colour.r == red && b.colour.g == green && b.colour.b == blue) count += b.lines;
    }
    return count;
  }
  std::vector<Batch> batches;
  std::vector<std::string> texts;
};

class MoverDebugDrawTest : public test::WalkerRig {
 protected:
  void SetUp() override {
    WalkerRig::SetUp();
    Load(test::kWideGround);
  }
  void TearDown() override {
    for (bool* setting : kSwitches) *setting = false;
    bfx::g_enableRvoCalculations = false;
    bfx::g_performRvoHedgehogTest = false;
    WalkerRig::TearDown();
  }
  static constexpr bool* kSwitches[] = {&bfx::g_drawNextNCorners, &bfx::g_drawWalkerSpeeds, &bfx::g_drawFollowerData,
                                        &bfx::g_drawWalkerOrbit, &bfx::g_goalApproach};
  RecordingRenderer renderer_;
};

TEST_F(MoverDebugDrawTest, EachSwitchDrawsItsLinesInTheMoversColourAndNoneDrawsNothing) {
  struct Case {
    bool* setting;
    int32_t leastLines;
    size_t texts;
  };
  const Case cases[] = {
      {nullptr, 0, 0},
      {&bfx::g_drawNextNCorners, 4, 0},   // a leg and a cross for the corner
      {&bfx::g_drawWalkerSpeeds, 2, 1},   // velocity, steering, and the speed label
  };
  const zyn::ScopedService<bfx::Renderer> use(bfx::DebugRendererSlot(), renderer_);
  bfx::MoverImpl* mover = Make({1500.0f, 1500.0f, 0.0f});
  mover->SetDebugColour({0.25f, 0.5f, 0.75f, 1.0f});
  mover->GotoPos({2500.0f, 1500.0f, 0.0f}, bfx::GoalOptions(), false);
  Step(0.05f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting == nullptr ? "every switch off" : "one switch on");
    renderer_.batches.clear();
    renderer_.texts.clear();
    if (c.setting != nullptr) *c.setting = true;
    Step(0.05f);
    if (c.setting != nullptr) *c.setting = false;
    EXPECT_EQ(renderer_.batches.empty(), c.leastLines == 0);
    EXPECT_GE(renderer_.LinesIn(0.25f, 0.5f, 0.75f), c.leastLines);
    EXPECT_EQ(renderer_.texts.size(), c.texts);
  }
}

TEST_F(MoverDebugDrawTest, AnArrivalArcDrawsItsTurningCircle) {
  const zyn::ScopedService<bfx::Renderer> use(bfx::DebugRendererSlot(), renderer_);
  tune_.m_faceVelocityWhenAligned = 1;
  tune_.m_goalApproachArc = 1;
  tune_.m_goalTune.m_preferredTurningRadius = 400.0f;
  bfx::MoverImpl* mover = Make({400.0f, 1500.0f, 0.0f});
  mover->SetDebugColour({1.0f, 1.0f, 1.0f, 1.0f});
  bfx::WalkerImpl* walker = mover->SwitchToWalker();
  walker->TakeOver({tune_.m_maxSpeed, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
  // Arriving facing back the way it came: the last leg bends round a turning circle.
  bfx::GoalShape shape;
  shape.hasFinalFacing = 1;
  shape.finalFacing = {-1.0f, 0.0f, 0.0f};
  bfx::GoalOptions options;
  options.m_stopAtGoal = 0;
  options.m_useGivenFacing = 1;
  options.m_givenFacing = shape.finalFacing;
  Walk(mover, {1500.0f, 1500.0f, 0.0f}, &shape, &options);
  bfx::g_drawWalkerOrbit = true;
  Step(0.05f);
  ASSERT_GT(walker->GetOrbit().radius, 0.0f);
  // A circle of 24 chords, the two tangent points' crosses and the orbit's two terms.
  EXPECT_GE(renderer_.LinesIn(1.0f, 1.0f, 1.0f), 24 + 6 + 2);
}

TEST_F(MoverDebugDrawTest, TheSampledHeadingsOfVelocityObstaclesAreDrawnFreeAndBlocked) {
  const zyn::ScopedService<bfx::Renderer> use(bfx::DebugRendererSlot(), renderer_);
  tune_.m_avoidMask = 0xffffffffu;
  tune_.m_avoidCategory = 0xffffffffu;
  bfx::MoverImpl* mover = Make({1500.0f, 1500.0f, 0.0f});
  bfx::MoverImpl* oncoming = Make({2000.0f, 1500.0f, 0.0f});
  mover->GotoPos({2500.0f, 1500.0f, 0.0f}, bfx::GoalOptions(), false);
  oncoming->GotoPos({1000.0f, 1500.0f, 0.0f}, bfx::GoalOptions(), false);
  bfx::g_enableRvoCalculations = true;
  bfx::g_performRvoHedgehogTest = true;
  bfx::g_drawFollowerData = true;
  bool drawn = false;
  for (float t = 0.0f; t < 4.0f && !drawn; t += 0.05f) {
    renderer_.batches.clear();
    Step(0.05f);
    drawn = renderer_.LinesIn(0.0f, 1.0f, 0.0f) > 0 && renderer_.LinesIn(1.0f, 0.0f, 0.0f) > 0;
  }
  EXPECT_TRUE(drawn) << "free headings green, blocked ones red";
}

TEST_F(MoverDebugDrawTest, WithoutAHostRendererDrawingGoesNowhere) {
  EXPECT_TRUE(bfx::DebugRendererSlot().OnLeastDefault());
  bfx::MoverImpl* mover = Make({1500.0f, 1500.0f, 0.0f});
  mover->GotoPos({2500.0f, 1500.0f, 0.0f}, bfx::GoalOptions(), false);
  bfx::g_drawWalkerSpeeds = true;
  bfx::g_drawNextNCorners = true;
  Step(0.05f);
  EXPECT_TRUE(renderer_.batches.empty());
  EXPECT_EQ(mover->GetMotionKind(), bfx::kMotionWalker) << "drawing changes nothing";
}

}  // namespace
