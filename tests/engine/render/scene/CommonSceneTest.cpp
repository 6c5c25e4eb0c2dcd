/*
 * Builds scenes from a view description and checks what they hand to the renderer: projection and
 * view matrices, fog constants and texels, trailing drawables, pass lists and frustum planes.
 * Scenes come from the fixture's Make, which passes them the fixture's render state and two target
 * surfaces, so a test changes the view or the state before it calls Make. The fog tests follow a
 * fixed order: volumes are added first, FinishFog sums them, and the constants, colour and texels
 * are read afterwards. RenderMode is a global that some tests switch, and the fixture puts it
 * back.
 */
#include "engine/render/scene/CommonScene.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/memory/LinearArena.h"
#include "engine/render/device/RenderMode.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/passes/RenderPassTable.h"
#include "engine/render/resources/IRenderSurface.h"
#include "engine/render/scene/SceneProjections.h"
#include "engine/render/scene/TransformPointByMatrix.h"

namespace zyn {
namespace {

// Carries nothing but a size. The render texture is null, so scenes built on it have dimensions to
// work with but no texture.
class SizedSurface : public IRenderSurface {
 public:
  SizedSurface(int32_t width, int32_t height) : width_(width), height_(height) {}
  ~SizedSurface() override = default;
  RenderTexture* GetRenderTexture() override { return nullptr; }
  int32_t GetWidth() const override { return width_; }
  int32_t GetHeight() const override { return height_; }
  void Discard() override {}
  void MarkUsed() override {}
  void Release() override {}

 private:
  int32_t width_;
  int32_t height_;
};

class CountedDrawable : public IRenderDrawable {
 public:
  void Draw(uint32_t, IRenderDrawable*) override { ++draws; }
  int draws = 0;
};

// The near and far distances of 5 and 1000 come back in the expected values below: the depth range
// 995, the fog clamp at 2000 and 3000, and the frustum corners at 5 and 1000 units from the
// camera.
SceneViewDesc PerspectiveView() {
  SceneViewDesc view = {};
  view.nearDistance = 5.0f;
  view.farDistance = 1000.0f;
  view.fieldOfView = 1.0f;
  view.aspect = 1.5f;
  view.camera.SetIdentity();
  view.passMask = ~0u;
  view.alpha = 1.0f;
  return view;
}

FogVolume Volume(uint32_t color, float start, float end) {
  FogVolume volume;
  volume.enabled = 1;
  volume.color = color;
  volume.start = start;
  volume.end = end;
  return volume;
}

class CommonSceneTest : public testing::Test {
 protected:
  CommonSceneTest() : arena_(0x10000, 0, 0, nullptr, "scenes", 0) {
    state_.Clear();
    table_.Init();
    table_.RegisterDrawableType();
    // The index kept here serves two ways in the tests: as the number of a bucket, and as the bit
    // 1u << pass_ in the mask given to AddDrawable.
    pass_ = table_.RegisterPass(0, 0x100, RenderPassTable::kUnsorted, 0, 0);
  }
  // The mode was saved when the members were initialised, before the test body ran, so a test may
  // end in another mode without changing the next one.
  ~CommonSceneTest() override { RenderMode = savedMode_; }

  CommonScene Make(const SceneViewDesc& view, uint32_t flags = 0, CommonScene* parent = nullptr,
                   const ProjectionWindow* window = nullptr) {
    return CommonScene(0, flags, nullptr, parent, view, &color_, &depth_, nullptr, state_, 0, nullptr, window);
  }
  // The lists are allocated in the fixture's arena, so they last as long as the fixture and
  // outlive the scenes of a test.
  void GiveLists(CommonScene& scene) { scene.SetPassLists(table_.CreateLists(0, ~0u, &arena_), 0); }

  uint32_t savedMode_ = RenderMode;
  LinearArena arena_;
  RenderPassTable table_;
  int32_t pass_ = -1;
  RenderStateBlock state_;
  // The two targets differ in size on purpose: an offset projection computed from the 640 by 360
  // depth target would not match the expected matrix.
  SizedSurface color_{1280, 720};
  SizedSurface depth_{640, 360};
};

TEST_F(CommonSceneTest, TheViewChoosesOrthographicCentredOrShiftedProjections) {
  SceneViewDesc view = PerspectiveView();
  Matrix expected;
  BuildPerspectiveMatrix(&expected, view.fieldOfView, view.aspect, view.nearDistance, view.farDistance);
  EXPECT_TRUE(Make(view).GetProjectionMatrix()->Equals(expected));

  view.offsetX = 0.5f;  // any offset shifts, sized by the colour target
  Matrix shifted;
  BuildJitteredPerspective(&shifted, view.fieldOfView, view.aspect, view.nearDistance, view.farDistance, 0.5f, 0.0f,
                           1280.0f, 720.0f);
  const CommonScene jittered = Make(view);
  EXPECT_TRUE(jittered.GetProjectionMatrix()->Equals(shifted));
  // With row vectors m[2][0] multiplies view z, which the divide by w cancels, so the offset is
  // the same shift on screen at any depth. The scale in m[0][0] stays that of the centred
  // projection.
  EXPECT_NE(jittered.GetProjectionMatrix()->m[2][0], 0.0f);
  EXPECT_FLOAT_EQ(jittered.GetProjectionMatrix()->m[0][0], expected.m[0][0]);

  view = PerspectiveView();
  // A field of view of zero selects the parallel projection, which takes its extent from the ortho
  // width and height: 2 / 200 = 0.01 and 2 / 100 = 0.02.
  view.fieldOfView = 0.0f;
  view.orthoWidth = 200.0f;
  view.orthoHeight = 100.0f;
  const CommonScene parallel = Make(view);
  const Matrix& ortho = *parallel.GetProjectionMatrix();
  EXPECT_FLOAT_EQ(ortho.m[0][0], 0.01f);
  EXPECT_FLOAT_EQ(ortho.m[1][1], 0.02f);
  EXPECT_FLOAT_EQ(ortho.m[2][2], 1.0f / 995.0f);
  EXPECT_FLOAT_EQ(ortho.m[3][2], 5.0f / 995.0f);
  // The last column leaves w at 1 whatever the depth, so there is no perspective divide.
  EXPECT_EQ(ortho.m[3][3], 1.0f);
  EXPECT_EQ(ortho.m[2][3], 0.0f);
}

TEST_F(CommonSceneTest, MatricesFollowTheCameraAndTheWindowTile) {
  SceneViewDesc view = PerspectiveView();
  view.camera.BuildTranslation({10.0f, 20.0f, 30.0f, 1.0f});
  ProjectionWindow window;
  window.enabled = 1;
  // The tile is the right half of a 1280 wide base. The scale is halved and 0.5 is added after the
  // divide, so a centred x of -1 lands at 0 and an x of 1 stays at 1.
  window.x = 640;
  window.width = 640;
  window.height = 720;
  window.baseWidth = 1280;
  window.baseHeight = 720;
  const CommonScene scene = Make(view, 0, nullptr, &window);
  // The view matrix is the inverse of the camera: a point at z 130 seen from z 30 lies 100 units
  // ahead, with x and y cancelled.
  const Vector3 p = TransformPoint({10.0f, 20.0f, 130.0f, 1.0f}, *scene.GetViewMatrix());
  EXPECT_FLOAT_EQ(p.z, 100.0f);
  EXPECT_FLOAT_EQ(p.x, 0.0f);
  Vector4 position;
  scene.GetCameraPosition(&position);
  EXPECT_EQ(position.z, 30.0f);
  Matrix centred;
  BuildPerspectiveMatrix(&centred, view.fieldOfView, view.aspect, view.nearDistance, view.farDistance);
  EXPECT_FLOAT_EQ(scene.GetProjectionMatrix()->m[0][0], centred.m[0][0] * 0.5f);
  EXPECT_FLOAT_EQ(scene.GetProjectionMatrix()->m[2][0], 0.5f);
  EXPECT_GT(scene.GetViewDesc()->viewDeterminant, 0.0f);
  const Matrix& s = scene.GetScreenToClip();
  // The y scale of -2 and the x offset of -1 fit screen coordinates that run from 0 to 1 with y
  // downwards. The depth scale is taken over from the projection.
  EXPECT_EQ(s.m[1][1], -2.0f);
  EXPECT_EQ(s.m[3][0], -1.0f);
  EXPECT_EQ(s.m[2][2], scene.GetProjectionMatrix()->m[2][2]);

  view.camera.ScaleRows(-1.0f, 1.0f, 1.0f);  // a mirrored view
  // Negating one row flips the sign of the determinant, so the sign alone tells a mirrored view
  // from an ordinary one.
  EXPECT_LT(Make(view).GetViewDesc()->viewDeterminant, 0.0f);
}

TEST_F(CommonSceneTest, AShadowViewInDirect3D11ClipsItsNearPlaneAgainstTheViewPlane) {
  SceneViewDesc view = PerspectiveView();
  view.clipPlane = {0.0f, 0.0f, 1.0f, -50.0f};  // z = 50
  // The mode is set before the scene is made and stays until its matrix has been read, so the
  // check does not depend on which of the two steps looks at it.
  RenderMode = kRenderModeD3D11;
  const CommonScene clipped = Make(view, CommonScene::kShadowViewFlag);
  const Vector4 onPlane = TransformPointByMatrix(*clipped.GetViewProjectionMatrix(), {3.0f, 2.0f, 50.0f, 1.0f});
  // A point on the plane gets clip depth 0, which makes the plane the new near plane. Its w is
  // still the view depth of 50, so x and y project as before.
  EXPECT_NEAR(onPlane.z, 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(onPlane.w, 50.0f);
  RenderMode = kRenderModeD3D9;
  const CommonScene unclipped = Make(view, CommonScene::kShadowViewFlag);
  EXPECT_GT(TransformPointByMatrix(*unclipped.GetViewProjectionMatrix(), {3.0f, 2.0f, 50.0f, 1.0f}).z, 1.0f);
}

TEST_F(CommonSceneTest, FogWithoutVolumesOrOverrideLeavesOnlyTheRow) {
  CommonScene scene = Make(PerspectiveView());
  // The second argument arrives unchanged in constants[1].z. With no fog to sum, the slope and the
  // offset are both zero and the colour is opaque black.
  scene.FinishFog(nullptr, 7.0f, false);
  const Vector4* constants = scene.GetFogConstants();
  EXPECT_EQ(constants[0].x, 0.0f);
  EXPECT_EQ(constants[0].y, 0.0f);
  EXPECT_EQ(constants[1].x, 0.0f);
  EXPECT_EQ(constants[1].z, 7.0f);
  EXPECT_EQ(scene.GetViewDesc()->fogColor.w, 1.0f);
  EXPECT_EQ(scene.GetViewDesc()->fogColor.x, 0.0f);
  EXPECT_EQ(scene.GetPackedColor(), 0xFF000000u);
}

TEST_F(CommonSceneTest, FogVolumesSumTheirWeightedColoursAndDistances) {
  // The fog amount is distance * K + offset, with K = 1 / (end - start) and offset = -start * K.
  // For 100 to 300 that is 1 / 200 and -100 / 200 = -0.5.
  struct Case {
    const char* what;
    float start, end;
    float expectedK, expectedOffset;
  };
  const Case cases[] = {
      {"ordinary", 100.0f, 300.0f, 1.0f / 200.0f, -0.5f},
      {"beyond the far distance", 5000.0f, 6000.0f, 1.0f / 1000.0f, -2.0f},  // 2 far .. 3 far
      {"closer than one unit", 100.0f, 100.5f, 1.0f, -100.0f},
  };
  for (const Case& c : cases) {
    CommonScene scene = Make(PerspectiveView());
    const FogVolume red = Volume(200u << 16, c.start, c.end);
    const FogVolume green = Volume(200u << 8, c.start, c.end);
    FogVolume disabled = red;
    disabled.enabled = 0;
    // The two weights add up to 1, so the summed start and end equal those of the case. The
    // disabled volume has full weight: if it counted, it would add its whole start and end again.
    scene.AddFogVolume(&red, 0.5f);
    scene.AddFogVolume(&green, 0.5f);
    scene.AddFogVolume(&disabled, 1.0f);
    scene.FinishFog(nullptr, 0.0f, true);
    EXPECT_FLOAT_EQ(scene.GetFogConstants()[0].x, c.expectedK) << c.what;
    EXPECT_FLOAT_EQ(scene.GetFogConstants()[1].x, c.expectedOffset) << c.what;
    EXPECT_EQ(scene.GetPackedColor(), 0xFFB2B2B2u) << c.what;  // the grey scene colour
  }
  // The packed sum of the two volumes is (100, 100, 0).
  CommonScene scene = Make(PerspectiveView());
  const FogVolume red = Volume(0xFF000000u | 200u << 16, 0.0f, 10.0f);
  const FogVolume green = Volume(200u << 8, 0.0f, 10.0f);
  scene.AddFogVolume(&red, 0.5f);
  scene.AddFogVolume(&green, 0.5f);
  uint32_t texels[FogVolume::kTableSize];
  scene.FinishFog(nullptr, 0.0f, false);
  const Vector4& fog = scene.GetViewDesc()->fogColor;
  // The unpacked sum reads the low byte first.
  EXPECT_NEAR(fog.y, 100.0f / 255.0f, 1e-6f);
  EXPECT_NEAR(fog.z, 100.0f / 255.0f, 1e-6f);
  EXPECT_EQ(fog.x, 0.0f);
  // The ramp begins without fog. Zero reads the same in both byte orders, so the render mode need
  // not be set here.
  scene.BuildFogTexels(texels);
  EXPECT_EQ(texels[0], 0u);
}

TEST_F(CommonSceneTest, TheOverrideFillsWhatTheVolumesLeaveUncovered) {
  // The fog state is filled before Make, which passes it to the scene. The first two values are
  // the start and end distances, followed by the colour, whose red is 1.
  state_.fog = {100.0f, 200.0f, 1.0f, 0.5f, 0.25f, 1};
  CommonScene scene = Make(PerspectiveView());
  const FogVolume far = Volume(0, 400.0f, 800.0f);
  // At weight 0.25 the volume adds 100 to the start and 200 to the end, and leaves 0.75 for the
  // override.
  scene.AddFogVolume(&far, 0.25f);
  scene.FinishFog(nullptr, 0.0f, false);
  // start = 100 + 0.75 * 100 = 175; end = min(200 + 0.75 * 200, 200) = 200.
  EXPECT_FLOAT_EQ(scene.GetFogConstants()[0].x, 1.0f / 25.0f);
  // The offset is -175 / 25 = -7. The volume is black, so the red below is the override's alone:
  // 0.75 * 1.
  EXPECT_FLOAT_EQ(scene.GetFogConstants()[1].x, -7.0f);
  EXPECT_FLOAT_EQ(scene.GetViewDesc()->fogColor.x, 0.75f);
  uint32_t texels[FogVolume::kTableSize];
  RenderMode = kRenderModeD3D11;
  scene.BuildFogTexels(texels);
  // 255 * 0.75 = 191.25 is rounded down to 191. Direct3D 11 holds it in the low byte, Direct3D 9
  // in bits 16 to 23.
  EXPECT_EQ(texels[255], uint32_t(std::floor(255 * 0.75f)));  // the ramp of the uncovered part
  RenderMode = kRenderModeD3D9;
  scene.BuildFogTexels(texels);
  EXPECT_EQ(texels[255], uint32_t(std::floor(255 * 0.75f)) << 16);
}

TEST_F(CommonSceneTest, AChildDrawnByItsParentTrailsItInsteadOfTheFrame) {
  CommonScene parent = Make(PerspectiveView());
  CommonScene child = Make(PerspectiveView(), 0x2 | CommonScene::kChildSceneFlag, &parent);
  parent.LinkChildScene(&child);
  EXPECT_EQ(child.GetDepth(), 1u);
  EXPECT_EQ(parent.GetFirstChild(), &child);
  CountedDrawable behind;
  ASSERT_TRUE(child.AddTrailingDrawable(&behind));

  PassBucket frame;
  frame.arena = &arena_;
  // The child finishes before its parent. It puts itself and then its own trailing drawables on
  // the parent's list, empties its own, and leaves the frame's bucket alone. The parent then
  // passes the whole run on to the frame, itself first.
  child.FinishFog(&frame, 0.0f, false);
  EXPECT_EQ(frame.count, 0u);
  ASSERT_EQ(parent.GetTrailingCount(), 2u);
  EXPECT_EQ(parent.GetTrailing(0), &child);
  EXPECT_EQ(parent.GetTrailing(1), &behind);
  EXPECT_EQ(child.GetTrailingCount(), 0u);
  parent.FinishFog(&frame, 0.0f, false);
  ASSERT_EQ(frame.count, 3u);
  EXPECT_EQ(frame.head->drawable, &parent);
  EXPECT_EQ(frame.head->next->drawable, &child);

  CountedDrawable filler;
  // Counting from the current length fills the list exactly, whatever FinishFog left in it. The
  // next drawable is refused and counted, not stored.
  for (uint32_t i = parent.GetTrailingCount(); i < CommonScene::kMaxTrailingDrawables; ++i)
    EXPECT_TRUE(parent.AddTrailingDrawable(&filler));
  EXPECT_FALSE(parent.AddTrailingDrawable(&filler));
  EXPECT_EQ(parent.GetTrailingRefused(), 1u);
}

TEST_F(CommonSceneTest, DrawablesGoToTheScenesOrItsFirstChildsPassesAndDrawWithIt) {
  CommonScene parent = Make(PerspectiveView());
  CommonScene child = Make(PerspectiveView(), CommonScene::kChildSceneFlag, &parent);
  parent.LinkChildScene(&child);
  GiveLists(parent);
  GiveLists(child);
  EXPECT_TRUE(parent.IsPassEmpty(pass_));
  // The fixture registers a single pass, so this asks about one that has no drawables and still
  // gets an answer.
  EXPECT_TRUE(parent.IsPassEmpty(31));
  CountedDrawable mine, theirs;
  parent.AddDrawable(&mine, 1u << pass_, false);
  // The last argument sends the drawable to the first child's lists instead. It is then drawn by
  // the child's Draw, not by the parent's.
  parent.AddDrawable(&theirs, 1u << pass_, true);
  EXPECT_FALSE(parent.IsPassEmpty(pass_));
  EXPECT_EQ(parent.GetPassLists()->BucketOf(pass_).count, 1u);
  EXPECT_FALSE(child.IsPassEmpty(pass_));
  parent.Draw(0, nullptr);
  EXPECT_EQ(mine.draws, 1);
  EXPECT_EQ(theirs.draws, 0);
  child.Draw(0, nullptr);
  EXPECT_EQ(theirs.draws, 1);
}

TEST_F(CommonSceneTest, FrustumCornersLieOnTheNearAndFarPlanesWithPlanesFacingOut) {
  SceneViewDesc view = PerspectiveView();
  view.camera.BuildTranslation({0.0f, 0.0f, -100.0f, 1.0f});
  CommonScene scene = Make(view);
  Vector4 corners[CommonScene::kFrustumCornerCount];
  // Corners 0 to 3 are on the near plane and 4 to 7 on the far one: from a camera at z -100 they
  // lie at -100 + 5 = -95 and -100 + 1000 = 900. Within a group, x grows from corner 0 to 1 and y
  // from 0 to 2.
  const Vector4* planes = scene.GetFrustumCorners(corners);
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(corners[i].z, -95.0f, 1e-2f) << i;
    EXPECT_NEAR(corners[i + 4].z, 900.0f, 0.5f) << i;
  }
  EXPECT_LT(corners[0].x, corners[1].x);
  EXPECT_LT(corners[0].y, corners[2].y);
  const Vector4 inside = {0.0f, 0.0f, 100.0f, 1.0f};
  const Vector4 behind = {0.0f, 0.0f, -200.0f, 1.0f};
  int outsideOf = 0;
  for (uint32_t p = 0; p < CommonScene::kFrustumPlaneCount; ++p) {
    // The planes face outwards, so a point inside is on the negative side of each of them, and one
    // positive result is enough to put a point outside.
    EXPECT_LT(planes[p].x * inside.x + planes[p].y * inside.y + planes[p].z * inside.z + planes[p].w, 0.0f) << p;
    if (planes[p].x * behind.x + planes[p].y * behind.y + planes[p].z * behind.z + planes[p].w > 0.0f) ++outsideOf;
  }
  EXPECT_GE(outsideOf, 1);
  Vector4 again[CommonScene::kFrustumCornerCount];
  // The planes belong to the scene and the same array comes back on each call, while the corners
  // are written to the caller's array.
  EXPECT_EQ(scene.GetFrustumCorners(again), planes);
  EXPECT_EQ(again[7].z, corners[7].z);
}

}  // namespace
}  // namespace zyn
