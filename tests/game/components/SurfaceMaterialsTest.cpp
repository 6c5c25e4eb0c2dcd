// Surface materials: the scroll, the fitted texture and the two views rendered once a frame.
#include <gtest/gtest.h>

#include "game/components/SurfaceMaterials.h"
#include "game/components/neighbours/DrawingNeighbour.h"
#include "tests/support/InstanceFixtures.h"

namespace surface_materials_test {

using namespace zyn;

// The surface code gets its answers from `targets` and `mode`, which a test sets before the
// update, and what it does is read back from the counters. Just the latest parameter index and
// value are kept, so a test has to look at them before another parameter is written.
class RecordingDrawing final : public DrawingNeighbour {
 public:
  bool CameraAim(Instance&, Vector3&) override { return false; }
  float CameraHeading() override { return 0.0f; }
  void DrawLine(const Vector3&, const Vector3&, uint32_t, bool, float) override {}
  void DrawRopePiece(const Vector3&, const Vector3&) override {}
  bool EnsureSurfaceTargets() override { return targets; }
  void RenderSurfaceViews(float clip) override {
    ++renders;
    clipOffset = clip;
  }
  void SetModelParameter(Instance&, uint32_t index, const Vector4& value) override {
    ++parameters;
    lastIndex = index;
    last = value;
  }
  void BindSurfaceTargets(Instance&) override { ++bindings; }
  uint32_t DrawingMode() override { return mode; }
  bool SegmentPosition(Instance&, int32_t, Vector3&) override { return false; }
  bool Paused() override { return false; }

  bool targets = true;
  uint32_t mode = 0;
  uint32_t renders = 0, parameters = 0, bindings = 0, lastIndex = 0;
  float clipOffset = 0.0f;
  Vector4 last = {};
};

struct SurfaceScene {
  ::test::InstanceWorld world;
  RecordingDrawing draw;
  // Members are destroyed in reverse order, so the slot's entry ends before the `draw` it refers
  // to.
  ScopedService<DrawingNeighbour> use{DrawingNeighbourSlot(), draw};
  Instance& pool = world.Add(1);
  Instance& tar = world.Add(2);
};

// Both surfaces ask for the views, but the second update finds them already rendered: one render,
// yet a binding for each instance. The clip offset follows the frame's first argument with 30
// added, so 12 gives 42.
TEST(SurfaceViews, TwoSurfacesWithViewsRenderThemOnceAFrame) {
  SurfaceScene s;
  SurfaceMaterial viewing;
  viewing.viewFlags = SurfaceMaterial::kViews;
  BeginSurfaceFrame(12.0f, 2, 0.0f);
  UpdateSurfaceMaterial(s.pool, viewing);
  UpdateSurfaceMaterial(s.tar, viewing);
  EXPECT_EQ(s.draw.renders, 1u);
  EXPECT_EQ(s.draw.bindings, 2u);
  EXPECT_FLOAT_EQ(s.draw.clipOffset, 42.0f);
  BeginSurfaceFrame(12.0f, 2, 0.0f);
  UpdateSurfaceMaterial(s.pool, viewing);
  EXPECT_EQ(s.draw.renders, 2u) << "a new frame renders again";
}

// Each case breaks a single condition and leaves the other two fulfilled, so a gate that stopped
// working can't hide behind another. The render is called directly, without a surface update.
TEST(SurfaceViews, NothingIsRenderedInDrawingModeOneOrWithoutTargetsOrWanters) {
  struct Case {
    const char* what;
    uint32_t mode;
    bool targets;
    uint32_t wanting;
  };
  const Case cases[] = {{"drawing mode 1", 1, true, 1}, {"targets missing", 0, false, 1}, {"no surface wants", 0, true, 0}};
  for (const Case& c : cases) {
    SurfaceScene s;
    s.draw.mode = c.mode;
    s.draw.targets = c.targets;
    BeginSurfaceFrame(0.0f, c.wanting, 0.0f);
    RenderSurfaceViews();
    EXPECT_EQ(s.draw.renders, 0u) << c.what;
  }
}

// The parameter holds scale in x and y and offset in z and w. For x from 10 to 30 the scale is
// 1/20 = 0.05 and the offset -0.5: 10 gives 0 and 30 gives 1.
TEST(SurfaceMaterial, TheFittedTextureMapsTheRectangleOntoTheUnitSquare) {
  SurfaceScene s;
  SurfaceMaterial fitted;
  fitted.viewFlags = SurfaceMaterial::kFitted;
  fitted.x0 = 10.0f;
  fitted.x1 = 30.0f;
  fitted.y0 = -5.0f;
  fitted.y1 = 5.0f;
  BeginSurfaceFrame(0.0f, 0, 0.0f);
  UpdateSurfaceMaterial(s.pool, fitted);
  ASSERT_EQ(s.draw.lastIndex, kSurfaceFittedParameter);
  EXPECT_FLOAT_EQ(s.draw.last.x * fitted.x0 + s.draw.last.z, 0.0f);
  EXPECT_FLOAT_EQ(s.draw.last.x * fitted.x1 + s.draw.last.z, 1.0f);
  EXPECT_FLOAT_EQ(s.draw.last.y * fitted.y1 + s.draw.last.w, 1.0f);
  fitted.x1 = fitted.x0;  // no width: the parameter keeps its value
  UpdateSurfaceMaterial(s.pool, fitted);
  // Still one write after two updates: the rectangle without width is skipped before its zero
  // width could be divided by.
  EXPECT_EQ(s.draw.parameters, 1u);
}

// 200 pi is about 628.3185, so a scroll of 700 is written as about 71.68.
TEST(SurfaceMaterial, TheScrollWrapsAtTwoHundredPi) {
  SurfaceScene s;
  SurfaceMaterial scrolling;
  scrolling.flags = SurfaceMaterial::kScrolling;
  BeginSurfaceFrame(0.0f, 0, 700.0f);
  UpdateSurfaceMaterial(s.pool, scrolling);
  EXPECT_EQ(s.draw.lastIndex, kSurfaceScrollParameter);
  EXPECT_NEAR(s.draw.last.x, 700.0f - 628.3185f, 1e-3f);
}

}  // namespace surface_materials_test
