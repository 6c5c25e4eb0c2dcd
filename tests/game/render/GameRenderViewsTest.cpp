/*
 * Checks which of the game render's views draw, where each lies on the screen, and how world
 * points are projected through them. Enabling and dropping views changes state shared by the whole
 * process, so the fixture sets up view 0 before each test and undoes the changes after it. The
 * projection tests share one geometry: at depth 100 the default camera sees about 52.06 units up
 * and down and 92.55 to each side. The same projection is then tested through the player views'
 * interface, which reaches the same render.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/CameraState.h"
#include "game/render/GameRender.h"
#include "game/render/GameRenderView.h"
#include "game/render/PlayerViewsRender.h"

namespace game_render_views_test {

using zyn::GameRender;
using zyn::ViewRect;

// The game render's views, put back as they start after each test. Points project through
// view 0 as a frame of the default camera left it: at the origin, looking along +y, its
// second axis down, its frustum planes built, drawn at 16:9 between the default planes.
class GameRenderViewsTest : public testing::Test {
 protected:
  // Projecting reads both the camera settings' view transform and the projection matrix, so both
  // are set, from the same default field of view and aspect ratio. The planes are rebuilt after
  // the settings are replaced because the in-view test depends on them.
  GameRenderViewsTest() {
    zyn::GameRenderView& full = *render.FindViewRecord(0);
    full.cameraSettings = zyn::CameraState();
    full.cameraSettings.UpdateFrustumPlanes();
    zyn::BuildPerspectiveMatrix(&full.projection, zyn::CameraState::kDefaultFieldOfView,
                                zyn::CameraState::kDefaultAspectRatio, zyn::GameViewParams::kDefaultNear,
                                zyn::GameViewParams::kDefaultFar);
  }
  ~GameRenderViewsTest() override {
    render.ResetSplitViews();
    zyn::GameRenderView& full = *render.FindViewRecord(0);
    full.cameraSettings = zyn::CameraState();
    full.projection.SetIdentity();
  }

  bool Drawn(int view) const { return render.IsViewInUse(view); }

  // This is the one render of the process, not a copy: a view left enabled here would still be
  // enabled in the next test.
  GameRender& render = zyn::GetGameRender();
};

TEST_F(GameRenderViewsTest, ViewZeroHidesTheSplitViewsUntilItStopsDrawing) {
  render.EnableView(3, zyn::GetViewRect(3));
  EXPECT_TRUE(Drawn(0));
  EXPECT_FALSE(Drawn(3)) << "an active view 0 hides every other";
  render.DeactivateView(0);
  EXPECT_FALSE(Drawn(0));
  EXPECT_TRUE(Drawn(3));
  // View 3 was the last one drawing. Dropping it must not leave the screen without a view, so view
  // 0 comes back by itself.
  render.DeactivateView(3);
  EXPECT_TRUE(Drawn(0)) << "with no view left, view 0 draws again";
  render.EnableView(5, zyn::GetViewRect(5));
  render.EnableView(6, zyn::GetViewRect(6));
  // View 0 is switched off first so that its return is the work of the reset. Two split views are
  // on, so the reset also has to clear more than one.
  render.DeactivateView(0);
  render.ResetSplitViews();
  for (int view = 1; view < GameRender::kViewCount; ++view) EXPECT_FALSE(Drawn(view)) << view;
  EXPECT_TRUE(Drawn(0));
}

TEST_F(GameRenderViewsTest, EnablingKeepsTheViewportAndViewZeroChangesNothing) {
  render.EnableView(0, {0.5f, 0.5f, 0.25f, 0.25f});
  EXPECT_EQ(render.GetViewport(0).width, 1.0f) << "view 0 keeps the full screen";
  render.EnableView(8, zyn::GetViewRect(8));
  const ViewRect kept = render.GetViewport(8);
  EXPECT_EQ(kept.x, 0.0f);
  EXPECT_EQ(kept.y, 0.5f);
  EXPECT_EQ(kept.width, 1.0f);
  EXPECT_EQ(kept.height, 0.5f);
  EXPECT_EQ(render.GetViewport(12).width, 1.0f) << "an index past the views reads view 0";
}

TEST(GameRenderViewRectTest, TheLayoutTable) {
  struct Case {
    int32_t layout;
    ViewRect rect;
  };
  // Rectangles are x, y, width and height as fractions of the screen. Layout 0 is the whole
  // screen, 1 to 4 are quarters, 5 and 6 halves side by side in x, 7 and 8 halves split in y.
  // Numbers outside the table, such as 9 and -1, give the whole screen.
  const Case cases[] = {{0, {0, 0, 1, 1}},         {1, {0, 0, 0.5f, 0.5f}},   {2, {0.5f, 0, 0.5f, 0.5f}},
                        {3, {0, 0.5f, 0.5f, 0.5f}}, {4, {0.5f, 0.5f, 0.5f, 0.5f}}, {5, {0, 0, 0.5f, 1}},
                        {6, {0.5f, 0, 0.5f, 1}},    {7, {0, 0, 1, 0.5f}},       {8, {0, 0.5f, 1, 0.5f}},
                        {9, {0, 0, 1, 1}},          {-1, {0, 0, 1, 1}}};
  for (const Case& c : cases) {
    const ViewRect r = zyn::GetViewRect(c.layout);
    EXPECT_EQ(r.x, c.rect.x) << c.layout;
    EXPECT_EQ(r.y, c.rect.y) << c.layout;
    EXPECT_EQ(r.width, c.rect.width) << c.layout;
    EXPECT_EQ(r.height, c.rect.height) << c.layout;
  }
}

TEST_F(GameRenderViewsTest, ProjectionThroughTheDefaultCamera) {
  zyn::Vector3 out = {};
  // A point on the camera's axis lands in the middle: 256 and 224 are half of the 512 x 448
  // screen. With the last argument true the same point comes back as fractions, 0.5 and 0.5. In
  // both forms z is the depth in world units.
  ASSERT_TRUE(render.ProjectToView(&out, {0.0f, 100.0f, 0.0f, 0.0f}, 0, false));
  EXPECT_NEAR(out.x, 256.0f, 1e-3f);
  EXPECT_NEAR(out.y, 224.0f, 1e-3f);
  EXPECT_NEAR(out.z, 100.0f, 1e-3f);
  ASSERT_TRUE(render.ProjectToView(&out, {0.0f, 100.0f, 0.0f, 0.0f}, 0, true));
  EXPECT_NEAR(out.x, 0.5f, 1e-6f);
  EXPECT_NEAR(out.y, 0.5f, 1e-6f);

  // At the edge of the field of view: the top of the screen; right by the aspect ratio.
  const float t = std::tan(0.959931f * 0.5f);
  // t is about 0.5206, so at depth 100 the top edge is 52.06 up, where y reaches 0, and the right
  // edge is 52.06 * 1.7778 = 92.55 across, where x reaches 1.
  ASSERT_TRUE(render.ProjectToView(&out, {0.0f, 100.0f, 100.0f * t, 0.0f}, 0, true));
  EXPECT_NEAR(out.y, 0.0f, 1e-4f);
  ASSERT_TRUE(render.ProjectToView(&out, {100.0f * t * 1.7777778f, 100.0f, 0.0f, 0.0f}, 0, true));
  EXPECT_NEAR(out.x, 1.0f, 1e-4f);

  // A point behind the camera still returns true, so a caller that cares has to look at the sign
  // of z.
  ASSERT_TRUE(render.ProjectToView(&out, {0.0f, -100.0f, 0.0f, 0.0f}, 0, false));
  EXPECT_LT(out.z, 0.0f) << "behind: a negative depth";
  out = {7.0f, 7.0f, 7.0f, 0.0f};
  // At depth 0 there is nothing to divide by, so the call returns false and the sevens stay in the
  // output.
  EXPECT_FALSE(render.ProjectToView(&out, {50.0f, 0.0f, 0.0f, 0.0f}, 0, false)) << "in the camera's plane";
  EXPECT_EQ(out.x, 7.0f);
  EXPECT_EQ(render.GetNearPlane(0), 5.0f);
}

TEST_F(GameRenderViewsTest, ProjectionFollowsTheMatrixTheViewWasDrawnWith) {
  zyn::GameRenderView& full = *render.FindViewRecord(0);
  zyn::Vector3 out = {};
  // Twice the field of view's scale on x: the same point lands twice as far from the centre.
  const zyn::Vector3 point = {10.0f, 100.0f, 0.0f, 0.0f};
  ASSERT_TRUE(render.ProjectToView(&out, point, 0, true));
  // Scaling acts about the centre, so the offset from 0.5 is what doubles: 10 / 185.1 = 0.054
  // before and 0.108 after.
  const float before = out.x - 0.5f;
  full.projection.m[0][0] *= 2.0f;
  ASSERT_TRUE(render.ProjectToView(&out, point, 0, true));
  EXPECT_NEAR(out.x - 0.5f, 2.0f * before, 1e-5f);
  // The camera settings the view copied, not the camera system's: a camera moved 50 along +y.
  full.cameraSettings.viewTransform.m[3][2] = -50.0f;
  ASSERT_TRUE(render.ProjectToView(&out, {0.0f, 100.0f, 0.0f, 0.0f}, 0, true));
  EXPECT_NEAR(out.z, 50.0f, 1e-4f);
}

TEST_F(GameRenderViewsTest, TheViewGivesTheCameraItProjectsThrough) {
  // The default camera: at the origin along +y; a point through the view's matrix and field of
  // view lands where ProjectToView puts it, and any view out of range reads view 0.
  for (int32_t view : {0, -1, GameRender::kViewCount}) {
    const zyn::GameView shown = render.GetView(view);
    EXPECT_NEAR(shown.fieldOfView, 0.959931f, 1e-6f) << view;
    EXPECT_NEAR(shown.aspect, 1.7777778f, 1e-6f) << view;
    EXPECT_EQ(shown.position.x, 0.0f);
    EXPECT_EQ(shown.position.y, 0.0f);
    EXPECT_EQ(shown.position.z, 0.0f);
    const zyn::Vector3 point = {30.0f, 100.0f, -20.0f, 1.0f};
    // In camera space x runs right, y down and z along the view. The point 20 below the axis
    // therefore gets y = 20, with a depth of 100.
    const zyn::Vector3 c = zyn::TransformPoint(point, shown.worldToCamera);
    // The height of the view at the point's depth, 2 * 0.5206 * 100 = 104.1. The point then lands
    // at 30 / 1.7778 / 104.1 + 0.5 = 0.662 across and 20 / 104.1 + 0.5 = 0.692 down.
    const float h = 2.0f * std::tan(shown.fieldOfView * 0.5f) * c.z;
    zyn::Vector3 projected = {};
    ASSERT_TRUE(render.ProjectToView(&projected, point, view, true));
    EXPECT_NEAR(c.x / shown.aspect / h + 0.5f, projected.x, 1e-5f) << view;
    EXPECT_NEAR(c.y / h + 0.5f, projected.y, 1e-5f) << view;
    EXPECT_NEAR(c.z, projected.z, 1e-4f) << view;
  }
}

TEST_F(GameRenderViewsTest, PointsInViewByNearPlaneAndSidePlanesWithTheRadius) {
  const float edge = 100.0f * std::tan(0.959931f * 0.5f);  // the top edge at depth 100
  struct Case {
    const char* what;
    zyn::Vector3 point;
    float radius;
    bool inView;
  };
  // The radius counts against the side planes: 0.5 above the edge is about 0.44 from the slanted
  // top plane, so a radius of 1 reaches in and a radius of 0 does not. The point at depth 4 with
  // radius 1 just touches the near plane at 5 and is still out.
  const Case cases[] = {
      {"ahead", {0.0f, 100.0f, 0.0f, 0.0f}, 1.0f, true},
      {"behind", {0.0f, -100.0f, 0.0f, 0.0f}, 1.0f, false},
      {"nearer than the near plane", {0.0f, 4.0f, 0.0f, 0.0f}, 1.0f, false},
      {"just inside the top", {0.0f, 100.0f, edge - 0.5f, 0.0f}, 0.0f, true},
      {"just above the top", {0.0f, 100.0f, edge + 0.5f, 0.0f}, 0.0f, false},
      {"above, reached by its radius", {0.0f, 100.0f, edge + 0.5f, 0.0f}, 1.0f, true},
      {"far to the side", {500.0f, 100.0f, 0.0f, 0.0f}, 1.0f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(render.IsPointInView(0, c.point, c.radius), c.inView) << c.what;
}

TEST_F(GameRenderViewsTest, ThePlayersViewRequestsReachTheGameRender) {
  zyn::PlayerViewRender& views = zyn::GetGameRenderPlayerViews();
  EXPECT_EQ(&zyn::GetPlayerViewRender(), &views) << "installed before the program's entry";
  // Only the index is passed. The rectangle comes from the layout of the same number, so view 2
  // starts at x = 0.5.
  views.EnableView(2);
  EXPECT_EQ(render.GetViewport(2).x, 0.5f) << "in its layout's rectangle";
  render.DeactivateView(0);
  EXPECT_TRUE(Drawn(2));
  views.DropView(2);
  EXPECT_FALSE(Drawn(2));
  EXPECT_TRUE(Drawn(0));
  views.EnableView(4);
  // Without this, view 0 would be drawing anyway and the check after ResetViews would prove
  // nothing about its return.
  render.DeactivateView(0);
  views.ResetViews();
  EXPECT_FALSE(Drawn(4));
  EXPECT_TRUE(Drawn(0));
  zyn::Vector3 out = {};
  ASSERT_TRUE(views.ProjectToView(&out, {0.0f, 100.0f, 0.0f, 0.0f}, 0));
  EXPECT_NEAR(out.x, 256.0f, 1e-3f) << "on the 512 x 448 screen";
  EXPECT_EQ(views.GetNearPlane(0), 5.0f);
  out = {7.0f, 7.0f, 7.0f, 0.0f};
  EXPECT_FALSE(views.ProjectToView(&out, {50.0f, 0.0f, 0.0f, 0.0f}, 0)) << "in the camera's plane";
  EXPECT_EQ(out.z, 7.0f) << "untouched";
}

TEST_F(GameRenderViewsTest, TheScreenOffsetStaysOnTheViewAndKeepsItsDirection) {
  zyn::PlayerViewRender& views = zyn::GetGameRenderPlayerViews();
  const float t = std::tan(0.959931f * 0.5f);  // the top edge at depth 1
  struct Case {
    const char* what;
    zyn::Vector3 point;
    float x, y;
    bool visible;
  };
  // Offsets are measured from the centre, -0.5 to 0.5 on each axis with y downwards. A point
  // outside is scaled back until its larger part is 0.5. The fourth case starts at (2, -1) and is
  // multiplied by 0.25, giving (0.5, -0.25). Points behind or too near give a zero offset, the
  // same as the centre, so only the flag tells them apart.
  const Case cases[] = {
      {"the centre", {0.0f, 100.0f, 0.0f, 0.0f}, 0.0f, 0.0f, true},
      {"half way to the top", {0.0f, 100.0f, 50.0f * t, 0.0f}, 0.0f, -0.25f, true},
      {"twice as high as the top, pushed onto it", {0.0f, 100.0f, 200.0f * t, 0.0f}, 0.0f, -0.5f, false},
      {"up and right beyond the view, along its direction",
       {400.0f * t * 1.7777778f, 100.0f, 200.0f * t, 0.0f}, 0.5f, -0.25f, false},
      {"nearer than the near plane", {0.0f, 4.0f, 0.0f, 0.0f}, 0.0f, 0.0f, false},
      {"behind", {0.0f, -100.0f, 0.0f, 0.0f}, 0.0f, 0.0f, false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected answer, so a call that forgets to write the flag
    // fails.
    bool visible = !c.visible;
    const zyn::Vector3 offset = views.ProjectToViewOffset(&visible, c.point, 0, 10.0f);
    EXPECT_NEAR(offset.x, c.x, 1e-4f) << c.what;
    EXPECT_NEAR(offset.y, c.y, 1e-4f) << c.what;
    EXPECT_EQ(visible, c.visible) << c.what;
  }
  bool visible = false;
  // The point is 5 units above the top edge at depth 100, less than the margin of 10, so it still
  // counts as visible.
  views.ProjectToViewOffset(&visible, {0.0f, 100.0f, 100.0f * t + 5.0f, 0.0f}, 0, 10.0f);
  EXPECT_TRUE(visible) << "just off the view but within the margin";
}

TEST_F(GameRenderViewsTest, TheScreenEdgePushesAPointOntoTheBorderAndABehindOneToTheOrigin) {
  const float t = std::tan(0.959931f * 0.5f);
  const float a = 1.7777778f;
  struct Case {
    const char* what;
    zyn::Vector3 point;
    zyn::Vector3 out;
    bool visible;
  };
  // The depth is kept when a point is pushed to the border. Points behind or too near get the
  // corner (-0.5, -0.5) with depth 0, unlike ProjectToViewOffset, which gives them a zero offset.
  const Case cases[] = {
      {"straight ahead", {0.0f, 100.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 100.0f, 0.0f}, true},
      // Four view widths right and one view height up: x becomes 0.5, y shrinks by as much.
      {"far right, slightly up", {400.0f * t * a, 100.0f, 100.0f * t, 0.0f}, {0.5f, -0.125f, 100.0f, 0.0f}, false},
      {"far below", {0.0f, 100.0f, -300.0f * t, 0.0f}, {0.0f, 0.5f, 100.0f, 0.0f}, false},
      {"behind", {0.0f, -100.0f, 0.0f, 0.0f}, {-0.5f, -0.5f, 0.0f, 0.0f}, false},
      {"nearer than the near plane", {0.0f, 4.0f, 0.0f, 0.0f}, {-0.5f, -0.5f, 0.0f, 0.0f}, false},
  };
  for (const Case& c : cases) {
    // Nines in all four parts show that each is written in every case, w included, even when the
    // point is not visible.
    zyn::Vector3 out = {9.0f, 9.0f, 9.0f, 9.0f};
    bool visible = !c.visible;
    render.ProjectToScreenEdge(&out, &visible, 0, c.point, 1.0f);
    EXPECT_NEAR(out.x, c.out.x, 1e-4f) << c.what;
    EXPECT_NEAR(out.y, c.out.y, 1e-4f) << c.what;
    EXPECT_NEAR(out.z, c.out.z, 1e-3f) << c.what;
    EXPECT_EQ(out.w, 0.0f) << c.what;
    EXPECT_EQ(visible, c.visible) << c.what;
  }
}

}  // namespace game_render_views_test
