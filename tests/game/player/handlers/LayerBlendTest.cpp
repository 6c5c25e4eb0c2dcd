// The layer blend drivers: the approaches (plain and across the ends of the circular range),
// the mappings between blend values and angles, the mirror switch with its phase shift, the
// corner bend bands, the stick lean and the small on-set handlers, and where they are bound.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Scalar.h"
#include "engine/core/statics/Service.h"
#include "game/player/Player.h"
#include "game/player/handlers/LayerBlend.h"
#include "game/player/handlers/locomotion/Swimming.h"
#include "game/player/services/input/PlayerFrameShell.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace layer_blend_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Role;

// Stands in for the frame shell so a test can set raw stick values directly. The class has data
// only in axes, which is copied out afresh on each read, so a test may change it between two
// handler calls.
class FakeSticks final : public zyn::PlayerFrameShell {
 public:
  void BeginPlayerTimeScope() override {}
  void EndPlayerTimeScope() override {}
  void LinkedInstanceStep(zyn::Instance&) override {}
  bool SetControlAxes(zyn::Instance&, const zyn::Vector3&, const zyn::Vector3&) override { return false; }
  // The true result reports a successful read. All four values are written, so out needs room for
  // four floats.
  bool ReadStickAxes(zyn::Instance&, float out[4]) override {
    for (int i = 0; i < 4; ++i) out[i] = axes[i];
    return true;
  }
  float axes[4] = {};
};

TEST(LayerBlend, AnglesOfBlendValues) {
  struct Case {
    float v, angle;
  };
  // From 0 to 1 the angle is v * pi. Below 0 it is (v + 2) * pi, so -0.5 gives 1.5 pi. Both -1 and
  // 1 therefore land on pi, and values outside -1..1 give 0.
  const Case cases[] = {{-1.0f, zyn::kPi}, {0.0f, 0.0f}, {1.0f, zyn::kPi}, {0.5f, zyn::kHalfPi},
                        {-0.5f, 1.5f * zyn::kPi}, {1.2f, 0.0f}, {-1.5f, 0.0f}};
  for (const Case& c : cases) {
    // No mapping yields -7, so the out-of-range rows prove that 0 is written rather than the old
    // angle kept.
    float angle = -7.0f;
    zyn::BlendValueToAngle(angle, c.v);
    EXPECT_NEAR(angle, c.angle, 1e-5f) << c.v;
  }
  float v = 0.0f;
  // Pi could come from either end of the blend range; the way back settles on -1.
  zyn::AngleToBlendValue(v, zyn::kPi);
  EXPECT_NEAR(v, -1.0f, 1e-6f);
  zyn::AngleToBlendValue(v, 1.5f * zyn::kPi);
  EXPECT_NEAR(v, -0.5f, 1e-6f);
  // 7 lies beyond a full turn (about 6.283), so the blend value falls back to 0.
  zyn::AngleToBlendValue(v, 7.0f);
  EXPECT_EQ(v, 0.0f);
  // The side mappings are each other's inverse on both sides.
  for (int side : {0, 1}) {
    for (float s : {-0.75f, 0.0f, 0.6f}) {
      float angle = 0.0f, back = 9.0f;
      zyn::SideBlendToAngle(angle, side, s);
      zyn::AngleToSideBlend(back, angle);
      EXPECT_NEAR(back, s, 1e-5f) << side << " " << s;
      // The side is recoverable from the angle alone: side 1 lies strictly above pi, side 0 at or
      // below it. This is what lets AngleToSideBlend work without a side argument.
      EXPECT_EQ(angle > zyn::kPi, side == 1) << side << " " << s;
    }
  }
  EXPECT_TRUE(zyn::AnglesNearAcrossSeam(0.1f, zyn::kTwoPi - 0.1f, zyn::kHalfPi));
  EXPECT_TRUE(zyn::AnglesNearAcrossSeam(zyn::kTwoPi - 0.1f, 0.1f, zyn::kHalfPi));
  // Only 0.2 apart, yet false: the test is for pairs that meet across 0 and two pi, not for
  // nearness in general.
  EXPECT_FALSE(zyn::AnglesNearAcrossSeam(1.0f, 1.2f, zyn::kHalfPi));
}

TEST(LayerBlend, ApproachesPlainAndThroughTheEdge) {
  struct Case {
    const char* name;
    bool circular;
    float from, to, step;
    bool snap;
    float expected;
  };
  // Circular values wrap by 2 at the ends: 0.9 + 0.3 = 1.2 becomes -0.8. The route is not simply
  // the shorter one: from 0.9 to -0.3 the way through the edge is 0.8 against 1.2, but the value
  // still steps down to 0.6. A snap ignores the step in both modes.
  const Case cases[] = {
      {"plain step", false, 0.0f, 1.0f, 0.25f, false, 0.25f},
      {"plain arrival", false, 0.9f, 1.0f, 0.25f, false, 1.0f},
      {"plain snap", false, 0.0f, -1.0f, 0.1f, true, -1.0f},
      {"through the edge", true, 0.9f, -0.9f, 0.3f, false, -0.8f},
      {"toward the edge, short of it", true, 0.6f, -0.9f, 0.1f, false, 0.7f},
      {"target in the inner half", true, 0.9f, -0.3f, 0.3f, false, 0.6f},
      {"circular snap", true, 0.9f, -0.9f, 0.01f, true, -0.9f},
  };
  for (const Case& c : cases) {
    float v = c.from;
    if (c.circular) zyn::ApproachValueThroughEdge(v, c.to, c.step, c.snap);
    else zyn::ApproachValue(v, c.to, c.step, c.snap);
    EXPECT_NEAR(v, c.expected, 1e-5f) << c.name;
  }
  EXPECT_EQ(zyn::CombineStickValues(0.5f, -0.25f), 0.25f);
  // Values of the same sign are not summed, which would give 1.25; the larger one wins.
  EXPECT_EQ(zyn::CombineStickValues(0.5f, 0.75f), 0.75f);
  EXPECT_EQ(zyn::CombineStickValues(-0.5f, 0.0f), -0.5f);
  // A band without width keeps its low end instead of a NaN.
  EXPECT_EQ(zyn::RemapFromRange(0.0f, 0.0f, 0.5f, 0.0f, false, 3.0f, 9.0f), 3.0f);
  // The input is not clamped to its range: 2 in 0..1 maps to 2 * 4 = 8.
  EXPECT_EQ(zyn::RemapFromRange(0.0f, 1.0f, 2.0f, 0.0f, false, 0.0f, 4.0f), 8.0f);
  // With the flag set the result comes from 0.25 instead of 2, so 0.25 * 4 = 1.
  EXPECT_EQ(zyn::RemapFromRange(0.0f, 1.0f, 2.0f, 0.25f, true, 0.0f, 4.0f), 1.0f);
}

TEST(LayerBlend, MirrorSwitchShiftsTheCycleUnlessBlending) {
  test::RecordingLayer layer;
  layer.length = 4000.0f;
  layer.frame = 3500.0f;
  // Equal last arguments mean no change of mirroring, so the layer is not resolved again.
  zyn::MirrorLayerWithPhaseShift(layer, 1, 1);
  EXPECT_EQ(layer.mirrorResolves, 0);
  zyn::MirrorLayerWithPhaseShift(layer, 1, 0);
  EXPECT_TRUE(layer.flag20);
  EXPECT_EQ(layer.mirrorResolves, 1);
  // Stops the test here if no frame was written, since the next line indexes the list.
  ASSERT_EQ(layer.channelFrames.size(), 1u);
  EXPECT_NEAR(layer.channelFrames[0], 500.0f, 1e-3f);
  layer.blending = true;
  zyn::MirrorLayerWithPhaseShift(layer, 0, 1);
  EXPECT_FALSE(layer.flag20);
  EXPECT_EQ(layer.mirrorResolves, 2);
  // While the layer blends, the mirror flag still flips and resolves, but no frame is written; the
  // count stays at the one from the earlier switch.
  EXPECT_EQ(layer.channelFrames.size(), 1u);
}

TEST(LayerBlend, CornerBendBands) {
  ActivityRig rig;
  test::RecordingLayer& layer = rig.p.rig.ownerSide.layers[0];
  struct Case {
    float bend, blend;
  };
  // The first band rises round 90 as (bend - 90) / 20, so 80 gives -0.5. The second falls round
  // 270 as (270 - bend) / 20, so 260 gives 0.5. The rows at 180 and 300 lie outside both and give
  // 0.
  const Case cases[] = {{70.0f, -1.0f}, {80.0f, -0.5f}, {90.0f, 0.0f}, {100.0f, 0.5f}, {110.0f, 1.0f},
                        {260.0f, 0.5f}, {280.0f, -0.5f}, {300.0f, 0.0f}, {180.0f, 0.0f}};
  for (const Case& c : cases) {
    // Seeded with a value no row expects, so a 0 outside the bands must have been written by the
    // handler.
    layer.parameters[1] = 7.0f;
    rig.sc->work.markup.distanceValue = c.bend;
    // The bend is taken from the work record, not from the set value, hence the null.
    zyn::Corner_BendBlend(rig.sc, nullptr);
    EXPECT_NEAR(layer.parameters[1], c.blend, 1e-5f) << c.bend;
  }
}

TEST(LayerBlend, StickLeanFollowsTheSticksAtThePropertyRates) {
  ActivityRig rig;
  test::RecordingLayer& layer = rig.p.rig.ownerSide.layers[0];
  // Without a bound device the targets are 0: each parameter moves 0.2 (the default rate) toward it.
  layer.parameters[1] = 0.5f;
  layer.parameters[2] = -0.5f;
  zyn::Lean_StickInput(rig.sc);
  EXPECT_NEAR(layer.parameters[1], 0.3f, 1e-6f);
  EXPECT_NEAR(layer.parameters[2], -0.3f, 1e-6f);

  FakeSticks sticks;
  zyn::ScopedService<zyn::PlayerFrameShell> use(zyn::PlayerFrameShellSlot(), sticks);
  sticks.axes[0] = -0.5f;
  sticks.axes[2] = 0.25f;
  sticks.axes[3] = 0.4f;
  // Entry 42 is the step of parameter 1 and entry 51 that of parameter 2. A step of 1 reaches the
  // target of 0.25 in one call, while 0.1 covers only part of the way to 0.4.
  rig.SetFloat(42, 1.0f);
  rig.SetFloat(51, 0.1f);
  layer.parameters[1] = layer.parameters[2] = 0.0f;
  zyn::Lean_StickInput(rig.sc);
  EXPECT_NEAR(layer.parameters[1], 0.25f, 1e-6f);  // 0.5 and -0.25 have opposite signs: summed
  EXPECT_NEAR(layer.parameters[2], 0.1f, 1e-6f);
  layer.flag20 = true;  // a mirrored layer leans the other way
  zyn::Lean_StickInput(rig.sc);
  EXPECT_NEAR(layer.parameters[1], -0.25f, 1e-6f);

  // The second layer copies the first; Enter and Exit clear it.
  zyn::Lean_CopyToSecondLayer(rig.sc);
  EXPECT_NEAR(rig.p.rig.ownerSide.layers[1].parameters[1], -0.25f, 1e-6f);
  zyn::Lean_ClearSecondLayer(rig.sc);
  EXPECT_EQ(rig.p.rig.ownerSide.layers[1].parameters[1], 0.0f);
  EXPECT_EQ(rig.p.rig.ownerSide.layers[1].parameters[2], 0.0f);
}

TEST(LayerBlend, FlagBitAndTiltTarget) {
  ActivityRig rig;
  zyn::Player& player = *rig.player;
  struct Case {
    uint16_t type;
    uint32_t payload;
    bool on;
  };
  // A bool counts by its low byte, so 0x100 is off. An int is read as signed and must be positive:
  // 0xFFFFFFFF is -1 and is off although its lowest bit is set. The rows alternate, so each call
  // has to change the flag.
  const Case flags[] = {{zyn::StateControlValue::kBool, 0x101, true}, {zyn::StateControlValue::kBool, 0x100, false},
                        {zyn::StateControlValue::kInt, 3, true}, {zyn::StateControlValue::kInt, 0xFFFFFFFFu, false}};
  for (const Case& c : flags) {
    const zyn::StateControlValue value{221, c.type, c.payload, 0, 0};
    zyn::Player_SetFlagBit0(rig.sc, &value);
    EXPECT_EQ((player.flagWord & 1u) != 0, c.on) << c.type << " " << c.payload;
  }
  player.swim.tilt = 0.3f;
  // 931 negates the current tilt, 932 levels it, and 5 takes the tilt as it is. With 932 just
  // before it, the 0.3 of the last row cannot be a leftover.
  const std::pair<uint32_t, float> tilts[] = {{931, -0.3f}, {932, 0.0f}, {5, 0.3f}};
  for (const auto& [payload, target] : tilts) {
    const zyn::StateControlValue value{375, zyn::StateControlValue::kEnum, payload, 0, 0};
    zyn::Lean_SetTiltTarget(rig.sc, &value);
    EXPECT_EQ(player.swim.tiltTarget, target) << payload;
  }
  // Given a value first, so that the zero after the exit shows a real reset.
  player.swim.tiltStep = 0.1f;
  zyn::Lean_SurfaceTilt_Exit(rig.sc);
  EXPECT_EQ(player.swim.tiltTarget, 0.0f);
  EXPECT_EQ(player.swim.tiltStep, 0.0f);
}

TEST(LayerBlend, EntriesBindTheirHandlers) {
  struct Case {
    int32_t entry;
    Role role;
    zyn::StateHandler handler;
  };
  const Case cases[] = {
      {13, Role::kEnter, &zyn::Lean_SurfaceTilt_Enter}, {13, Role::kExit, &zyn::Lean_SurfaceTilt_Exit},
      {13, Role::kUpdate, &zyn::Lean_SurfaceTilt},      {14, Role::kUpdate, &zyn::Lean_StickInput},
      {16, Role::kUpdate, &zyn::Lean_CopyToSecondLayer}, {16, Role::kEnter, &zyn::Lean_ClearSecondLayer},
      {152, Role::kUpdate, &zyn::Swim_Breath},           {152, Role::kExit, &zyn::Swim_BreathExit},
      {152, Role::kEnter, &zyn::Swim_BreathEnter},       {35, Role::kEnter, &zyn::Swim_ExitToMarkupPose},
  };
  // The tests above call the handlers directly and would pass with nothing bound; this checks the
  // binding itself, in controller 0.
  for (const Case& c : cases) EXPECT_EQ(BoundHandler(0, c.entry, c.role), c.handler) << c.entry;
  const std::pair<int32_t, zyn::OnSetHandler> onSets[] = {
      {12, &zyn::Corner_BendBlend}, {221, &zyn::Player_SetFlagBit0}, {375, &zyn::Lean_SetTiltTarget}};
  for (const auto& [entry, handler] : onSets) {
    // The list ends with id 0. A missing entry stops the walk there and fails the id check instead
    // of running past the end.
    const zyn::OnSetHandlerRecord* r = zyn::PlayerHandlerLists(0).onSets;
    while (r->id != 0 && r->id != entry) ++r;
    EXPECT_EQ(r->id, entry);
    EXPECT_EQ(r->onSet, handler) << entry;
  }
}

}  // namespace layer_blend_test
