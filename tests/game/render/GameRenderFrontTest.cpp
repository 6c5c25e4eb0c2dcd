/*
 * Checks how a GameRenderFront draws a frame: which views and scenes it begins, in what order, and
 * with which cameras, rectangles, masks, jobs and overrides. The fixture joins a test device, a
 * callback that copies what each begun scene holds, and a host that writes down its calls with the
 * front's current view index. A typical test changes view records, calls Update or Render, then
 * reads the recorded lists by scene index or as step strings. Tests that touch process-wide state,
 * such as the player list or the LOD factors, clear or restore it by hand.
 */
#include "game/render/GameRenderFront.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/shake/CameraShakeRecord.h"
#include "engine/core/jobs/Job.h"
#include "engine/core/jobs/JobChain.h"
#include "engine/core/math/MatrixInverse.h"
#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/device/RenderEventCallback.h"
#include "engine/render/models/LodFactor.h"
#include "engine/render/null/NullRenderSurface.h"
#include "engine/render/device/RenderStateBlock.h"
#include "engine/render/world/OcclusionQueryDrawable.h"
#include "engine/render/scene/CommonScene.h"
#include "engine/render/scene/IRenderScene.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "engine/scene/Scene.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/render/GameRenderHost.h"
#include "game/render/RenderOverrides.h"
#include "game/render/screen/ScreenRenderMgr.h"
#include "tests/support/TestRenderDevice.h"
#include "tools/packer/CameraShakeWriter.h"

namespace game_render_front_test {

using zyn::GameRenderFront;
using zyn::GameRenderView;

// Records what the front asks of the layers above it, with the current view at each step.
class RecordingHost final : public zyn::GameRenderHost {
 public:
  // Keeps a reference, so the front must outlive the host. The fixture ensures that by declaring
  // the front first.
  explicit RecordingHost(const GameRenderFront& front) : front_(front) {}

  float AspectRatio() override { return aspect; }
  int32_t GameMode() override { return mode; }
  void DrawGameWorld(const zyn::CameraState&) override { Note("world"); }
  // The flag is read here, inside the pass, because it is 0 again once Render returns. The ids are
  // copied for the same reason: the test looks at them after the frame.
  void DrawReflectedWorld(const zyn::CameraState&, const int32_t* ids, int32_t count) override {
    Note("reflection");
    reflectedIds.assign(ids, ids + count);
    reflectionRendering = front_.GetReflection().rendering;
  }
  void DrawOverlayEntries() override { Note("overlays"); }
  // Calling an empty std::function throws, and most tests leave the hook unset, so it is tested
  // before the call.
  void RenderFlashPass(int32_t pass) override {
    Note("flash" + std::to_string(pass));
    if (pass == zyn::GameRenderHost::kFlashPassView && onViewFlash) onViewFlash();
  }
  // Queue 0 is flushed once per drawn view while that view is current, which makes it the sampling
  // point: index -1 then resolves to the record of the view being drawn. Queue 1 comes after the
  // views and adds only its step.
  void FlushDebugText(int32_t queue) override {
    Note("text" + std::to_string(queue));
    if (queue != 0) return;
    viewRecordsSeen.push_back(&const_cast<GameRenderFront&>(front_).GetViewRecord(-1));
    reflectionViews.push_back(front_.GetReflection().view);
  }
  void RunStreamingCallback() override { Note("stream"); }
  void EndFrameText() override { Note("endtext"); }
  bool IsDebugViewActive() override { return debugView; }

  // With 2.0 for the display, a view of half its width has an aspect of 1.0.
  float aspect = 2.0f;
  int32_t mode = 0;
  bool debugView = false;
  std::vector<std::string> steps;
  // Both lists hold addresses inside the front, one entry per flush of text queue 0, and are
  // compared by address, not by content.
  std::vector<GameRenderView*> viewRecordsSeen;
  std::vector<const GameRenderView*> reflectionViews;
  std::vector<int32_t> reflectedIds;
  uint8_t reflectionRendering = 0;
  /// Runs in the view's own Flash pass, just before the reflection pass.
  std::function<void()> onViewFlash;

 private:
  // Writes a step as "name@index", for example "flash1@0". The index is read at the moment of the
  // call, so a step that runs under the wrong view shows up as a different string. Steps after the
  // last view read "@10".
  void Note(const std::string& step) {
    steps.push_back(step + "@" + std::to_string(front_.CurrentViewIndex()));
  }
  const GameRenderFront& front_;
};

// Keeps the view of every scene the device begins.
struct SceneRecorder final : zyn::IRenderEventCallback {
  void OnFrameBegin(float seconds) override { frameSeconds.push_back(seconds); }
  void OnFrameEnd() override {}
  // Adds one entry to each of the four lists, so the same index describes the same scene in all of
  // them. The view is copied by value and stays readable after the scene has ended.
  void OnRenderEvent(zyn::IRenderScene* scene) override {
    scenes.push_back(*scene->GetViewDesc());
    colourTargets.push_back(scene->GetColorTarget());
    // Every scene the device begins is a common scene.
    viewports.push_back(static_cast<zyn::CommonScene*>(scene)->GetKeptViewport());
    flags.push_back(static_cast<zyn::CommonScene*>(scene)->GetFlags());
  }
  void OnSceneEnd(zyn::IRenderScene*) override {}
  // One entry per frame, unlike the lists below it, which grow by one per scene.
  std::vector<float> frameSeconds;
  std::vector<zyn::SceneViewDesc> scenes;
  std::vector<zyn::IRenderSurface*> colourTargets;
  std::vector<zyn::DeviceViewport> viewports;
  std::vector<uint32_t> flags;
};

// A front of its own on a recording device, with a host that records its calls.
class GameRenderFrontTest : public testing::Test {
 protected:
  // Members are built before this body runs, so the device and the recorder both exist when they
  // are joined.
  GameRenderFrontTest() { listener_ = device.RegisterRenderEventCallback(&recorder); }
  // Runs before any member is destroyed, so the device drops its pointer to the recorder while
  // both are still alive.
  ~GameRenderFrontTest() override { device.UnregisterRenderEventCallback(listener_); }

  // The order of these members matters, since they are destroyed in reverse: first the service
  // entry that names the host, then the host that refers to the front, then the front, and the
  // device last.
  zyn::test::TestRenderDevice device;
  SceneRecorder recorder;
  GameRenderFront front;
  RecordingHost host{front};
  zyn::ScopedService<zyn::GameRenderHost> useHost{zyn::GameRenderHostSlot(), host};

 private:
  int32_t listener_ = -1;
};

TEST_F(GameRenderFrontTest, AnActiveFullViewHidesTheSplitViewsAndIsTheOnlyOneRendered) {
  // View 3 is enabled but never activated, while view 0 is active from the start and covers the
  // whole target.
  front.EnableView(3, zyn::GetViewRect(3));
  // The second argument is the one that reaches the device as the frame's seconds, as the 0.25
  // checked below shows.
  front.Update(0.0f, 0.25f);
  front.Render();
  // View 0's scene and the scene after it, then the overlay, light-rig and text scenes.
  ASSERT_EQ(recorder.scenes.size(), 5u);
  EXPECT_EQ(recorder.frameSeconds, std::vector<float>{0.25f});
  EXPECT_FLOAT_EQ(recorder.scenes[0].aspect, host.aspect);
  // Setting up a view changes its flags, so untouched defaults prove that view 3 was passed over.
  EXPECT_EQ(front.GetViewRecord(3).params.flags, zyn::GameViewParams::kDefaultFlags) << "view 3 was not set up";
  EXPECT_EQ(front.GetViewRecord(0).params.flags & zyn::GameViewParams::kViewSetUpFlags,
            zyn::GameViewParams::kViewSetUpFlags);
  EXPECT_EQ(front.GetViewRecord(0).params.clearAlphaOff, 1);
  EXPECT_EQ(front.CurrentViewIndex(), GameRenderFront::kNoView);
  // The first three steps belong to view 0. The other five run once per frame after the views,
  // with no view current.
  const std::vector<std::string> expected = {"flash1@0",   "text0@0", "stream@0", "overlays@10", "flash0@10",
                                             "text1@10",  "stream@10", "endtext@10"};
  EXPECT_EQ(host.steps, expected);
  EXPECT_EQ(front.GetTotals().frames, 1u);
  EXPECT_EQ(front.GetTotals().views, 1u);
  EXPECT_EQ(front.GetTotals().scenes, 5u);
  EXPECT_NE(recorder.flags[0] & zyn::OcclusionQueryDrawable::kSceneQueriesFlag, 0u)
      << "the view's world scene is one its occlusion queries measure in";
  EXPECT_EQ(recorder.flags[1] & zyn::OcclusionQueryDrawable::kSceneQueriesFlag, 0u) << "the scene after it is not";
  EXPECT_EQ(front.GetTotals().worldDraws, 0u) << "view 0 has no camera";
  EXPECT_FALSE(device.IsInFrame());
  EXPECT_FALSE(device.IsInScene());
  EXPECT_EQ(device.CountCalls("SetViewport"), 0u) << "view 0 keeps the whole target";
  EXPECT_EQ(device.CountCalls("LinkPendingDrawables"), 0u);
}

TEST_F(GameRenderFrontTest, SideBySideViewsRenderInOrderWithTheirAspectAndFieldOfView) {
  // View 6 is enabled before view 5, yet view 5 must be drawn first: the order follows the index,
  // not the calls. Activating view 5 alone is enough to have its enabled neighbour drawn too.
  front.EnableView(6, zyn::GetViewRect(6));
  front.EnableView(5, zyn::GetViewRect(5));
  front.ActivateView(5);
  front.GetViewRecord(6).fieldOfViewOffset = 0.1f;  // kept until the view is enabled again
  front.GetViewRecord(6).aspectOffset = 0.25f;
  front.Render();
  // Two scenes for each of the two views, then the three overlay scenes: 2 * 2 + 3 = 7. Scenes 0
  // and 1 are therefore view 5's, and 2 and 3 are view 6's.
  ASSERT_EQ(recorder.scenes.size(), 7u);
  // 2.0 * 0.5 = 1.0 for view 5. View 6 adds its offset after the halving and gets 1.25.
  EXPECT_FLOAT_EQ(recorder.scenes[0].aspect, host.aspect * 0.5f);
  EXPECT_FLOAT_EQ(recorder.scenes[0].fieldOfView, GameRenderFront::kSideBySideFieldOfView);
  EXPECT_FLOAT_EQ(recorder.scenes[2].aspect, host.aspect * 0.5f + 0.25f);
  EXPECT_FLOAT_EQ(recorder.scenes[2].fieldOfView, GameRenderFront::kSideBySideFieldOfView + 0.1f);
  ASSERT_EQ(host.viewRecordsSeen.size(), 2u);
  EXPECT_EQ(host.viewRecordsSeen[0], &front.GetViewRecord(5)) << "the current view during view 5";
  EXPECT_EQ(host.viewRecordsSeen[1], &front.GetViewRecord(6));
  // Index -1 means the current view. With none current it falls back to view 0, as does an index
  // past the last view.
  EXPECT_EQ(&front.GetViewRecord(-1), &front.GetViewRecord(0)) << "outside a view";
  EXPECT_EQ(&front.GetViewRecord(12), &front.GetViewRecord(0));
  // Each view set its rectangle of the 1280 x 720 back buffer and had its drawables linked
  // after it; its two scenes keep the rectangle for the back end, the overlays none.
  EXPECT_EQ(device.CountCalls("SetViewport"), 2u);
  EXPECT_EQ(device.CountCalls("LinkPendingDrawables"), 2u);
  // Turns a rectangle into a vector, so one comparison covers the four fields and a failure prints
  // them.
  const auto rectangle = [](const zyn::DeviceViewport& v) {
    return std::vector<int32_t>{v.x, v.y, v.width, v.height};
  };
  ASSERT_EQ(recorder.viewports.size(), 7u);
  for (size_t scene : {0u, 1u}) EXPECT_EQ(rectangle(recorder.viewports[scene]), (std::vector<int32_t>{0, 0, 640, 720}));
  for (size_t scene : {2u, 3u})
    EXPECT_EQ(rectangle(recorder.viewports[scene]), (std::vector<int32_t>{640, 0, 640, 720}));
  for (size_t scene : {4u, 5u, 6u}) EXPECT_FALSE(recorder.viewports[scene].IsSet()) << "overlay scene " << scene;
  EXPECT_FALSE(device.GetViewport().IsSet()) << "the next frame's view 0 draws into the whole target";
}

TEST_F(GameRenderFrontTest, TheViewsTextGoesToTheLastPlayersViewOrTheFirstPlayersWhenShared) {
  zyn::PlayerList& players = zyn::GetPlayerList();
  // The list is shared by the whole process, so players left by other tests would change which
  // view counts as the last player's.
  players.Clear();
  zyn::Player* first = players.Append(new zyn::Player());
  zyn::Player* second = players.Append(new zyn::Player());
  first->viewIndex = 5;
  second->viewIndex = 6;
  front.EnableView(5, zyn::GetViewRect(5));
  front.EnableView(6, zyn::GetViewRect(6));
  // With view 0 out of the way the two enabled halves are drawn, without a call to ActivateView.
  front.DeactivateView(0);
  // Picks out the steps that begin with "text0@" and then empties the host's list, so each call
  // reports only the frame rendered since the previous call.
  const auto textViews = [this] {
    std::vector<std::string> text;
    for (const std::string& step : host.steps)
      if (step.rfind("text0@", 0) == 0) text.push_back(step);
    host.steps.clear();
    return text;
  };
  front.Render();
  // Two entries because two views are drawn. Both read 6 because the front makes the text's view
  // current for the flush, even while view 5 is being drawn.
  EXPECT_EQ(textViews(), (std::vector<std::string>{"text0@6", "text0@6"}));
  // Once the last player shares a view, the text moves to the first player's view, 5, for both
  // flushes.
  second->sharesView = true;
  front.Render();
  EXPECT_EQ(textViews(), (std::vector<std::string>{"text0@5", "text0@5"}));
  host.debugView = true;
  front.Render();
  EXPECT_EQ(textViews(), (std::vector<std::string>{"text0@5", "text0@6"})) << "each view keeps its own";
  EXPECT_EQ(front.CurrentViewIndex(), GameRenderFront::kNoView);
  // Without this the two players would still be listed when a later test draws.
  players.Clear();
}

TEST_F(GameRenderFrontTest, ViewActivationFallsBackToTheFullViewAndIgnoresIndicesItHasNot) {
  front.EnableView(3, zyn::GetViewRect(3));
  front.ActivateView(3);
  // Activating a split view takes view 0 out of use. Deactivating the last split view brings it
  // back, so there is a view to draw at each point of this test.
  EXPECT_TRUE(front.IsViewInUse(3));
  EXPECT_FALSE(front.IsViewInUse(0));
  front.DeactivateView(3);
  EXPECT_TRUE(front.IsViewInUse(0)) << "no view left: view 0 draws";

  // View 0 keeps its rectangle: enabling it with a quarter-size one must change nothing.
  const zyn::ViewRect before = front.GetViewport(0);
  front.EnableView(0, {0.5f, 0.5f, 0.25f, 0.25f});
  EXPECT_FLOAT_EQ(front.GetViewport(0).width, before.width);
  // Tries the first two indices past the end, one far past it and a negative one. Each must leave
  // view 0 in use through all three calls.
  for (int32_t index : {9, 10, 64, -2}) {
    front.EnableView(index, zyn::GetViewRect(1));
    front.ActivateView(index);
    front.DeactivateView(index);
    EXPECT_TRUE(front.IsViewInUse(0)) << index;
  }
  // Makes sure that none of the ignored indices has switched on one of the real split views.
  for (int view = 1; view < zyn::GameRender::kViewCount; ++view) EXPECT_FALSE(front.IsViewInUse(view)) << view;

  front.EnableView(2, zyn::GetViewRect(2));
  front.ActivateView(2);
  front.ResetSplitViews();
  EXPECT_TRUE(front.IsViewInUse(0));
  EXPECT_FALSE(front.IsViewInUse(2));
}

TEST_F(GameRenderFrontTest, FieldOfViewFollowsTheLayoutTheCameraAndTheOffset) {
  // Gives view 2 a camera value and an offset, and view 7 an offset only. The cases for 5, 9 and
  // -1 read views without an offset, or no view.
  front.GetViewRecord(2).cameraSettings.fieldOfView = 0.5f;
  front.GetViewRecord(2).fieldOfViewOffset = 0.125f;
  front.GetViewRecord(7).fieldOfViewOffset = -0.25f;
  struct Case {
    int32_t view;
    bool useDefault;
    float expected;
  };
  // View 2 takes its camera's value plus the offset, 0.5 + 0.125 = 0.625, or the default in the
  // camera's place when asked, with the offset still added. Views 5 and 7 use a value fixed by
  // their layout, so the flag makes no difference for view 5. Indices that name no view give the
  // plain default.
  const Case cases[] = {
      {2, false, 0.625f},
      {2, true, zyn::CameraState::kDefaultFieldOfView + 0.125f},
      {7, false, GameRenderFront::kStackedFieldOfView - 0.25f},
      {5, true, GameRenderFront::kSideBySideFieldOfView},
      {9, false, zyn::CameraState::kDefaultFieldOfView},
      {-1, false, zyn::CameraState::kDefaultFieldOfView},  // no current view
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(front.ComputeFieldOfView(c.view, c.useDefault), c.expected) << c.view;
}

TEST_F(GameRenderFrontTest, LodScaleFallsForAZoomedCameraAndNeverPassesOne) {
  GameRenderView& view = front.GetViewRecord(0);
  struct Case {
    float fieldOfView;
    float expected;
  };
  // The scale is the tangent of half the view's angle over that of half the default angle. For 0.3
  // that is tan(0.15), about 0.151, divided by this value. A ratio above one is cut to one.
  const float half = std::tan(zyn::CameraState::kDefaultFieldOfView * 0.5f);
  const Case cases[] = {
      {zyn::CameraState::kDefaultFieldOfView, 1.0f},
      {0.3f, std::tan(0.15f) / half},
      {1.5f, 1.0f},  // wider than the default
      {0.0f, 1.0f},  // orthographic
  };
  for (const Case& c : cases) {
    // Written straight into the view's parameters, since the scale is computed from those and not
    // from the camera settings.
    view.params.fieldOfView = c.fieldOfView;
    EXPECT_NEAR(front.ComputeLodScale(0), c.expected, 1e-5f) << c.fieldOfView;
  }
}

TEST_F(GameRenderFrontTest, LodScaleLayersMixFromLayerThreeDownAndUpdateFadesThem) {
  zyn::GraphicsOverrideBlock& block = front.GetViewRecord(0).overrides;
  float half = 0.5f;
  float quarter = 0.25f;
  // Layer 3 reaches full weight in zero time. Layer 0 takes 2.0 to get there, so it is only partly
  // faded in when the scale is read.
  block.Find(zyn::kOverrideLODScale, 3)->Set(&quarter, 1);
  block.Find(zyn::kOverrideLODScale, 3)->active = true;
  block.Find(zyn::kOverrideLODScale, 3)->weight.SetTarget(1.0f, 0.0f, zyn::kBlendLinear);
  block.Find(zyn::kOverrideLODScale, 0)->Set(&half, 1);
  block.Find(zyn::kOverrideLODScale, 0)->active = true;
  block.Find(zyn::kOverrideLODScale, 0)->weight.SetTarget(1.0f, 2.0f, zyn::kBlendLinear);
  // A field of view of 0 makes the camera's own scale 1, so the result below comes from the layers
  // alone.
  front.GetViewRecord(0).params.fieldOfView = 0.0f;
  // The first argument moves the fades: 1.0 of layer 0's 2.0 gives it a linear weight of 0.5. The
  // second is left at 0 and plays no part here.
  front.Update(1.0f, 0.0f);
  // 1 -> 0.25 by layer 3 at full weight, then halfway to 0.5 by layer 0.
  EXPECT_FLOAT_EQ(front.ComputeLodScale(0), 0.375f);
  front.ResetViewEffects();
  EXPECT_FLOAT_EQ(front.ComputeLodScale(0), 1.0f);
}

TEST_F(GameRenderFrontTest, AMatchClampsTheLodFactorToOneAndKeepsFullDetail) {
  // ComputeLodScale writes the global LodFactor, and the test changes the default it starts from,
  // so both are saved. The checks are EXPECT and not ASSERT, which lets a failing test still reach
  // the lines that restore them.
  const float savedDefault = zyn::DefaultLodFactor;
  const float savedFactor = zyn::LodFactor;
  zyn::DefaultLodFactor = 1.5f;
  // A zoomed camera, which lowers the scale below one in mode 0. In mode 1 the same camera must
  // still give exactly one.
  front.GetViewRecord(0).params.fieldOfView = 0.3f;
  host.mode = 1;
  EXPECT_FLOAT_EQ(front.ComputeLodScale(0), 1.0f);
  EXPECT_FLOAT_EQ(zyn::LodFactor, 1.0f);
  host.mode = 0;
  EXPECT_LT(front.ComputeLodScale(0), 1.0f);
  EXPECT_FLOAT_EQ(zyn::LodFactor, 1.5f);
  zyn::DefaultLodFactor = savedDefault;
  zyn::LodFactor = savedFactor;
}

TEST_F(GameRenderFrontTest, AViewsSceneSetsTheWorldCameraAndMaskSetAndItsFinishTheGlobalProjection) {
  EXPECT_EQ(front.GetSceneDrawMaskSet(), -1) << "before any view";
  front.SetFarPlane(0, 1000.0f);
  host.aspect = 1.5f;
  front.Render();
  const GameRenderView& view = front.GetViewRecord(0);
  const zyn::WorldCameraRecord& camera = front.GetWorldCamera();
  // Compared byte for byte: the world camera has to hold a copy of the view's matrix, not one
  // computed again with small differences.
  EXPECT_EQ(std::memcmp(&camera.matrix, &view.params.viewMatrix, sizeof(zyn::Matrix)), 0)
      << "the matrix the view's scene takes";
  EXPECT_FLOAT_EQ(camera.nearPlane, zyn::GameViewParams::kDefaultNear);
  EXPECT_FLOAT_EQ(camera.farPlane, 1000.0f);
  EXPECT_FLOAT_EQ(camera.fieldOfView, view.cameraSettings.fieldOfView);
  EXPECT_FLOAT_EQ(camera.aspectRatio, 1.5f) << "the display's, not the view's";
  EXPECT_EQ(std::memcmp(&front.GetGlobalProjection(), &view.projection, sizeof(zyn::Matrix)), 0);
  // This element is 0 in an identity matrix and not in a perspective one, so it tells a written
  // projection from an initial one.
  EXPECT_NE(front.GetGlobalProjection().m[2][3], 0.0f) << "the scene's perspective, not the identity";
  EXPECT_EQ(front.GetSceneDrawMaskSet(), 0);
}

TEST_F(GameRenderFrontTest, TheReflectionRecordStartsEmptyAndFollowsTheViewWhoseWorldIsDrawn) {
  const zyn::ReflectionPlaneState& reflection = front.GetReflection();
  EXPECT_EQ(reflection.view, nullptr);
  EXPECT_EQ(reflection.planeCount, 0);
  // The OR is 0 only if all three flags are 0.
  EXPECT_EQ(reflection.rendering | reflection.flip | reflection.fullResolution, 0);
  front.EnableView(6, zyn::GetViewRect(6));
  front.EnableView(5, zyn::GetViewRect(5));
  front.ActivateView(5);
  front.Render();
  // Sampled at each view's flush of text queue 0, so the record must already point at view 5
  // during view 5 and move on to view 6 during the next.
  EXPECT_EQ(host.reflectionViews,
            (std::vector<const GameRenderView*>{&front.GetViewRecord(5), &front.GetViewRecord(6)}));
  EXPECT_EQ(reflection.view, &front.GetViewRecord(6)) << "the last view's until the next view's scene";
  EXPECT_EQ(reflection.planeCount, 0);
}

TEST_F(GameRenderFrontTest, ARegisteredPlaneIsDrawnIntoASmallTargetOfItsOwnWithTheMirroredCamera) {
  // A frame without a plane draws no reflection and leaves global texture 0 unbound.
  front.Update(0.0f, 0.25f);
  front.Render();
  EXPECT_EQ(std::count(host.steps.begin(), host.steps.end(), "reflection@0"), 0);
  EXPECT_EQ(device.GetRenderStates().GetGlobalTexture(0), nullptr);
  // Used below as the length of a frame without a reflection and as the offset of the second
  // frame's first scene.
  const size_t plainScenes = recorder.scenes.size();

  zyn::ReflectionPlaneState& reflection = front.Reflection();
  // Registers the planes from within the view's Flash pass, after the frame has begun and before
  // the reflection is drawn. The first plane lies at z = 12 and the second at z = 13, which lets
  // the checks tell which of them mirrors and which clips.
  host.onViewFlash = [&] {
    reflection.AddPlane({0.0f, 0.0f, 1.0f, -12.0f}, 41);
    reflection.AddPlane({0.0f, 0.0f, 1.0f, -13.0f}, 42);
    reflection.fullResolution = 1;
  };
  host.steps.clear();
  front.Render();
  const std::vector<std::string> expected = {"flash1@0", "reflection@0", "text0@0", "stream@0", "overlays@10",
                                             "flash0@10", "text1@10", "stream@10", "endtext@10"};
  EXPECT_EQ(host.steps, expected);
  EXPECT_EQ(host.reflectedIds, (std::vector<int32_t>{41, 42}));
  EXPECT_EQ(host.reflectionRendering, 1) << "surfaces drawn into the reflection are not registered";
  // The view's scene, the reflection's inside it, then the scenes after the view.
  ASSERT_EQ(recorder.scenes.size() - plainScenes, plainScenes + 1);
  // The view's own scene sits at plainScenes and the reflection begins inside it, so the
  // reflection is the next one recorded.
  const zyn::SceneViewDesc& mirrored = recorder.scenes[plainScenes + 1];
  EXPECT_FLOAT_EQ(mirrored.clipPlane.w, -13.0f) << "the plane of the last surface clips";
  // Mirroring a height h in z = 12 gives h - 2 * (h - 12), or 24 - h. Using the second plane would
  // give 26 - h.
  const float height = front.GetViewRecord(0).params.viewMatrix.m[3][2];
  EXPECT_FLOAT_EQ(mirrored.camera.m[3][2], height - 2.0f * (height - 12.0f)) << "mirrored in the first plane";
  // The planes are used up by the view that draws them, so a surface has to register again in each
  // frame.
  EXPECT_EQ(reflection.planeCount, 0);
  EXPECT_EQ(reflection.rendering, 0);
  EXPECT_FALSE(zyn::ScreenRenderMgr::IsReflectionPassActive());
}

// A shake that moves the camera along x from its first tick, until stopped.
std::vector<uint8_t> SidewaysShake() {
  packer::CameraShakeSource source;
  source.positionX = {2.0f, false};
  source.positionSpring = {30.0f, 0.4f, 1.0f, 0.01f, 0.0f};
  source.fieldOfView = {1.0f, false};
  source.fieldOfViewSpring = {20.0f, 0.5f, 1.0f, 0.01f, 0.0f};
  return packer::WriteCameraShakeRecord(source);
}

TEST_F(GameRenderFrontTest, TheViewsCameraEffectsShakeItsCopiedCameraOnceWhileApplied) {
  const std::vector<uint8_t> bytes = SidewaysShake();
  const char* error = nullptr;
  const zyn::CameraShakeRecord* shake = zyn::ReadCameraShakeRecord(bytes.data(), bytes.size(), &error);
  ASSERT_NE(shake, nullptr) << error;
  GameRenderView& view = front.GetViewRecord(0);
  // Start returns the slot it took, or a negative number if it took none. The checks further down
  // read slot 0.
  ASSERT_GE(view.cameraEffects.Start(shake, 1.0f), 0);
  constexpr float kStep = 1.0f / 30.0f;
  // Several steps give the springs time to move, so that the shaken position differs from the
  // plain one.
  for (int frame = 0; frame < 4; ++frame) front.Update(kStep, kStep);
  zyn::CameraState expected;
  // Builds the expected state independently: the camera state of view 0 as the component array
  // gives it, with the effects applied once by Finalize. The copy taken in between is the state
  // without the shake.
  zyn::GetCameraComponentArray().GetViewRenderState(&expected, 0);
  const zyn::CameraState unshaken = expected;
  expected.Finalize(&view.cameraEffects);
  // Guards the test itself: if the shake had not moved anything, the comparisons after it would
  // pass without proving anything.
  ASSERT_NE(expected.position.x, unshaken.position.x) << "the shake has moved the camera";
  front.Render();
  // A shake applied twice, or added to the already shaken position of an earlier frame, would give
  // another x.
  EXPECT_FLOAT_EQ(view.cameraSettings.position.x, expected.position.x) << "shaken once, over the camera's state";
  EXPECT_FLOAT_EQ(view.cameraSettings.fieldOfView, expected.fieldOfView);
  EXPECT_FLOAT_EQ(view.params.viewMatrix.m[3][0], expected.transform.m[3][0]);

  // Without apply-camera-effects the set neither steps nor shakes the view.
  view.applyCameraEffects = false;
  // Both values are taken as copies before the next Update, so an exact comparison shows whether
  // the slot was stepped.
  const float remainder = view.cameraEffects.GetRemainder(0);
  const zyn::Vector4 offset = view.cameraEffects.GetSlot(0).positionOffset;
  front.Update(kStep, kStep);
  EXPECT_EQ(view.cameraEffects.GetSlot(0).positionOffset.x, offset.x);
  EXPECT_EQ(view.cameraEffects.GetRemainder(0), remainder);
  front.Render();
  // The shake still occupies its slot, yet the drawn camera is back at the plain position: the
  // flag stops the effect from being applied and does not end it.
  EXPECT_FLOAT_EQ(view.cameraSettings.position.x, unshaken.position.x);

  // Moves the scale off its default, so the reset has something to put back along with the flag
  // and the slots.
  view.cameraEffects.globalScale = 0.5f;
  front.ResetViewEffects();
  EXPECT_TRUE(view.applyCameraEffects);
  EXPECT_FALSE(view.cameraEffects.HasActiveSlots());
  EXPECT_FLOAT_EQ(view.cameraEffects.globalScale, 1.0f);
}

TEST_F(GameRenderFrontTest, SetUpCopiesTheViewMatrixIntoThePreviousOneAndTheDrawnFrameClearsTheFog) {
  GameRenderView& view = front.GetViewRecord(0);
  // The 42 marks the old matrix. Set-up has to copy it to the previous matrix before writing the
  // new one, or the mark would be lost.
  view.params.viewMatrix.m[3][0] = 42.0f;
  // Values put in before the frame. Both must read 0 after it, so fog contributions have to be
  // supplied again for the next frame.
  view.fog.halves[1].table[3] = 9;
  view.fogOffWeights[0] = 0.5f;
  front.Render();
  EXPECT_FLOAT_EQ(view.params.previousViewMatrix.m[3][0], 42.0f);
  EXPECT_EQ(view.fog.halves[1].table[3], 0);
  EXPECT_FLOAT_EQ(view.fogOffWeights[0], 0.0f);
  EXPECT_EQ(front.GetCurrentCameraSettings(), nullptr) << "no view is current";
}

TEST_F(GameRenderFrontTest, TheOverlayScenesFollowViewZeroAndTheLightRigLooksFromItsFixedCamera) {
  front.SetFarPlane(0, 9000.0f);
  front.Render();
  // Scene 0 is the view's world and 1 the scene after it. Then come the overlays at 2, the light
  // rig at 3 and the text at 4.
  ASSERT_EQ(recorder.scenes.size(), 5u);
  EXPECT_FLOAT_EQ(recorder.scenes[0].farDistance, 9000.0f);
  EXPECT_FLOAT_EQ(recorder.scenes[2].farDistance, 9000.0f);
  // The light rig ignores view 0's 9000 and keeps its own distance and position, while the scenes
  // on either side of it follow the view.
  EXPECT_FLOAT_EQ(recorder.scenes[3].farDistance, 25000.0f);
  EXPECT_FLOAT_EQ(recorder.scenes[3].camera.m[3][1], -250.0f);
  EXPECT_FLOAT_EQ(recorder.scenes[4].farDistance, 9000.0f);
}

TEST_F(GameRenderFrontTest, AFinishedViewKeepsItsScenesProjectionAndProjectsThroughIt) {
  zyn::Vector3 out = {};
  // The point lies straight ahead, since y is the depth axis here and z points up. The last
  // argument asks for fractions of the screen, which makes the centre 0.5.
  ASSERT_TRUE(front.ProjectToView(&out, {0.0f, 100.0f, 0.0f, 0.0f}, 0, true));
  EXPECT_FLOAT_EQ(out.x, 0.5f) << "an identity projection before the first frame";
  front.Render();
  zyn::Matrix expected;
  // Built from the values the device received with the view's first scene, so the check ties the
  // stored projection to what was really drawn.
  zyn::BuildPerspectiveMatrix(&expected, recorder.scenes[0].fieldOfView, recorder.scenes[0].aspect,
                              recorder.scenes[0].nearDistance, recorder.scenes[0].farDistance);
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      EXPECT_FLOAT_EQ(front.GetViewRecord(0).projection.m[row][column], expected.m[row][column]) << row << column;
  // The top edge of the field of view at depth 100 is the top of the screen.
  const float top = 100.0f * std::tan(recorder.scenes[0].fieldOfView * 0.5f);
  ASSERT_TRUE(front.ProjectToView(&out, {0.0f, 100.0f, top, 0.0f}, 0, false));
  // Without fractions the centre across is 256 and the top edge is 0. The third value is the
  // depth, the 100 that went in.
  EXPECT_NEAR(out.x, 256.0f, 1e-3f);
  EXPECT_NEAR(out.y, 0.0f, 1e-3f);
  EXPECT_NEAR(out.z, 100.0f, 1e-3f);
}

TEST_F(GameRenderFrontTest, ADeviceWithoutABackEndSkipsTheFrame) {
  // Makes the device refuse the frame. DrawViews then returns 1 before it has begun a scene or
  // called the host.
  device.failBeginFrame = true;
  EXPECT_EQ(front.DrawViews(), 1);
  EXPECT_TRUE(recorder.scenes.empty());
  EXPECT_TRUE(host.steps.empty());
}

// The level logic's override sets land in the front's views, in the layer their header names.
TEST(GameRenderOverridesTest, ASetGoesToItsViewsLayerOwnedByItsIdAndOtherViewsAreIgnored) {
  // A set with one entry, laid out by hand: the header with count and layer, then the entry with
  // its kind and data. The vector starts out zeroed, so fields not written here read as 0.
  std::vector<uint8_t> bytes(zyn::GraphicsOverrideResource::kHeaderBytes + zyn::GraphicsOverrideEntry::kBytes);
  const uint32_t count = 1;
  const int32_t layer = 2;
  const int32_t kind = zyn::kOverrideLODScale;
  const float scale = 0.5f;
  memcpy(bytes.data(), &count, sizeof(count));
  memcpy(bytes.data() + zyn::GraphicsOverrideResource::kLayerOffset, &layer, sizeof(layer));
  memcpy(bytes.data() + zyn::GraphicsOverrideResource::kHeaderBytes, &kind, sizeof(kind));
  memcpy(bytes.data() + zyn::GraphicsOverrideResource::kHeaderBytes + zyn::GraphicsOverrideEntry::kDataOffset,
         &scale, sizeof(scale));
  // The set only points at the bytes, so they have to stay alive while it is in use. The 77 is its
  // id, which comes back below as the owner of the override.
  const zyn::OverrideSetData set = {77, bytes.data(), static_cast<uint32_t>(bytes.size())};
  // The overrides write into the process-wide front, so this test reads that one and not a front
  // of its own.
  GameRenderFront& front = GameRenderFront::Get();
  zyn::RenderOverrides& looks = zyn::GetRenderOverrides();
  // Index 9 is just past the last view. Here -1 does not stand for the current view: it is ignored
  // like any other index without a view.
  looks.ApplyOverrideSet(9, set, nullptr, 0, 0.0f, 0);
  looks.ApplyOverrideSet(-1, set, nullptr, 0, 0.0f, 0);
  for (int view = 0; view < zyn::GameRender::kViewCount; ++view)
    EXPECT_EQ(front.GetViewRecord(view).overrides.CountActive(), 0u) << view;
  // Places the set at a weight of 0.5 at once, without a call to Update.
  looks.ApplyOverrideSetAt(4, set, nullptr, 0, 0.5f);
  const zyn::GraphicsOverride* placed = front.GetViewRecord(4).overrides.Find(kind, layer);
  EXPECT_TRUE(placed->active);
  EXPECT_EQ(placed->owner, 77);
  EXPECT_FLOAT_EQ(placed->weight.GetValue(), 0.5f);
  looks.ReleaseOverrideSet(4, set, 0.0f, 0, true);
  // Release sends the weight towards 0, and the override is still in its place in the view to be
  // read.
  EXPECT_FLOAT_EQ(placed->weight.target, 0.0f);
  const float splits[4] = {0.1f, 0.2f, 0.3f, 1.0f};
  // The 4 is the number of splits, not a view index: the override lands in view 0.
  looks.OverrideShadowSplits(4, true, 0.0f, splits);
  EXPECT_TRUE(front.GetViewRecord(0).overrides.shadowSplits.active);
  EXPECT_EQ(front.GetViewRecord(0).overrides.shadowSplits.count, 4);
  looks.SwitchOffShadowSplits();
  EXPECT_FALSE(front.GetViewRecord(0).overrides.shadowSplits.active);
  // The shared front outlives this test, so what was placed in its views is cleared here.
  front.ResetViewEffects();
}

}  // namespace game_render_front_test

namespace game_render_front_test {

TEST_F(GameRenderFrontTest, EachSceneBeginsWithItsViewColumnsAndInverseProjectionTerms) {
  // The front joins the device in its first Render, not when it is built.
  EXPECT_EQ(front.RenderEventHandle(), zyn::IRenderEventCallback::kNoHandle);
  front.Render();
  const int32_t handle = front.RenderEventHandle();
  ASSERT_NE(handle, zyn::IRenderEventCallback::kNoHandle);
  EXPECT_EQ(device.GetRenderEventCallback(handle), &front);
  front.Render();
  EXPECT_EQ(front.RenderEventHandle(), handle) << "registered once";

  zyn::SceneViewDesc view = zyn::test::PerspectiveView(5.0f, 1000.0f);
  // A quarter turn about z with a different offset on each axis, so swapped rows, columns or axes
  // would show in the registers.
  view.camera = {{{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {10, 20, 30, 1}}};
  // The frame is begun on the device directly. The front fills the registers through the callback
  // it registered, with no call to Render.
  device.BeginFrame(zyn::test::TestRenderDevice::kFrameSeconds);
  zyn::IRenderScene* scene = device.BeginScene(&view, nullptr, nullptr, 0, 0, 0);
  ASSERT_NE(scene, nullptr);
  const zyn::Matrix& viewMatrix = *scene->GetViewMatrix();
  const zyn::Matrix& projection = *scene->GetProjectionMatrix();
  const zyn::Vector4* registers = scene->GetStateBlock()->vectorRegisters;
  // Each register holds one column of the view matrix, so its dot product with (x, y, z, 1) gives
  // one coordinate in view space. The translation therefore ends up in w.
  for (int column = 0; column < 3; ++column) {
    const zyn::Vector4& got = registers[GameRenderFront::kViewColumnsRegister + column];
    EXPECT_FLOAT_EQ(got.x, viewMatrix.m[0][column]) << column;
    EXPECT_FLOAT_EQ(got.y, viewMatrix.m[1][column]) << column;
    EXPECT_FLOAT_EQ(got.z, viewMatrix.m[2][column]) << column;
    EXPECT_FLOAT_EQ(got.w, viewMatrix.m[3][column]) << column;
  }
  // The terms rebuild view depth from the depth buffer: the inverse undoes the projection.
  zyn::Matrix inverse;
  ASSERT_TRUE(zyn::MatrixInverse(&inverse, projection));
  const zyn::Vector4& terms = registers[GameRenderFront::kInverseProjectionRegister];
  EXPECT_FLOAT_EQ(terms.x, inverse.m[0][0]);
  EXPECT_FLOAT_EQ(terms.y, inverse.m[1][1]);
  EXPECT_FLOAT_EQ(terms.z, inverse.m[2][2]);
  EXPECT_FLOAT_EQ(terms.w, inverse.m[2][3]);
  EXPECT_NEAR(terms.x * projection.m[0][0], 1.0f, 1e-5f);
  device.EndScene();
  device.EndFrame();
}

TEST(GameRenderFrontEvents, AFrontGoneLeavesTheDeviceAndADeviceMadeAgainTakesTheFrontAgain) {
  // Made by hand and not taken from the fixture, because the test decides in which order devices
  // and fronts come and go.
  zyn::test::TestRenderDevice device;
  int32_t handle = zyn::IRenderEventCallback::kNoHandle;
  {
    GameRenderFront front;
    front.Render();
    handle = front.RenderEventHandle();
    ASSERT_EQ(device.GetRenderEventCallback(handle), &front);
  }
  // The front's destructor takes it out of the device, which would otherwise keep a pointer to a
  // destroyed object.
  EXPECT_EQ(device.GetRenderEventCallback(handle), nullptr);

  GameRenderFront front;
  {
    // Made while the outer device is still alive, and the front registers with this newer one.
    zyn::test::TestRenderDevice gone;
    front.Render();
    EXPECT_EQ(gone.GetRenderEventCallback(front.RenderEventHandle()), &front);
  }
  // Made again (possibly where the old one was), a device does not hold the front yet.
  zyn::test::TestRenderDevice again;
  EXPECT_NE(again.GetRenderEventCallback(front.RenderEventHandle()), &front);
  // The front still holds its old handle at this point. Render has to notice that the device is a
  // new one and register again.
  front.Render();
  EXPECT_EQ(again.GetRenderEventCallback(front.RenderEventHandle()), &front);
}

// Notes at each frame end whether the frame's job had run by then.
struct FrameEndWatch final : zyn::IRenderEventCallback {
  void OnFrameBegin(float) override {}
  // Reads through ran without a check, so the pointer must be set before the first frame ends.
  void OnFrameEnd() override { ranByFrameEnd.push_back(ran->load() != 0); }
  void OnRenderEvent(zyn::IRenderScene*) override {}
  void OnSceneEnd(zyn::IRenderScene*) override {}
  const std::atomic<int>* ran = nullptr;
  std::vector<bool> ranByFrameEnd;
};

TEST_F(GameRenderFrontTest, TheFramesJobsHaveFinishedWhenTheDeviceEndsTheFrame) {
  std::atomic<int> ran{0};
  FrameEndWatch watch;
  watch.ran = &ran;
  const int32_t handle = device.RegisterRenderEventCallback(&watch);
  zyn::Job job;
  job.Reset();
  // The lambda below captures nothing, so the job carries the counter's address as its output and
  // the lambda gets it from there.
  job.AddOutput(&ran, sizeof(ran));
  job.run = [](zyn::Job* queued) { static_cast<std::atomic<int>*>(queued->GetOutput(0).data)->store(1); };
  // Added before Render, so the job belongs to the frame about to be drawn. Render has to wait for
  // the chain before it ends that frame.
  front.FrameJobChain().AddJob(job);
  front.Render();
  EXPECT_EQ(&front.FrameJobChain(), &front.FrameJobChain()) << "one chain, made once";
  // The watch is a local and goes away before the fixture's device does, so it is taken out first.
  device.UnregisterRenderEventCallback(handle);
  ASSERT_EQ(watch.ranByFrameEnd.size(), 1u);
  EXPECT_TRUE(watch.ranByFrameEnd[0]);
}

TEST_F(GameRenderFrontTest, ASecondaryViewRendersIntoItsTarget) {
  zyn::NullRenderSurface monitor{256, 128, zyn::NullRenderDevice::kTemporaryTarget, 0, false};
  // RenderViewToTarget draws within a frame that is already open, so the test begins and ends one
  // around it.
  device.BeginFrame(zyn::test::TestRenderDevice::kFrameSeconds);
  zyn::GameViewParams params;
  // An unusual value that marks the scene as the one made from these parameters.
  params.farPlane = 777.0f;
  front.RenderViewToTarget(params, &monitor);
  device.EndFrame();
  ASSERT_FALSE(recorder.scenes.empty());
  EXPECT_FLOAT_EQ(recorder.scenes.back().farDistance, 777.0f);
  EXPECT_EQ(recorder.colourTargets.back(), &monitor);
  EXPECT_FALSE(device.IsInScene());
}

// Reads the scene's filters as each scene of the device ends.
struct FilterRecorder final : zyn::IRenderEventCallback {
  explicit FilterRecorder(const zyn::Scene& scene) : scene_(scene) {}
  void OnFrameBegin(float) override {}
  void OnFrameEnd() override {}
  void OnRenderEvent(zyn::IRenderScene*) override {}
  // Read at the end of a scene, while the masks it was drawn with are still in place. After the
  // call that drew it they may have been put back.
  void OnSceneEnd(zyn::IRenderScene*) override {
    filters.push_back({scene_.DrawFilterMask(), scene_.DrawFilterValue()});
  }
  std::vector<std::pair<uint32_t, uint32_t>> filters;

 private:
  const zyn::Scene& scene_;
};

TEST_F(GameRenderFrontTest, TheMaskSetsLightAndDrawWhatCarriesTheirBitsAndATargetViewTakesSetOne) {
  zyn::Scene scene{nullptr};
  zyn::ScopedService<zyn::IScene> useScene{zyn::SceneSlot(), scene};
  FilterRecorder filters{scene};
  const int32_t listener = device.RegisterRenderEventCallback(&filters);
  // Drawing a normal view puts mask set 0 in place, and it stays in force after the frame for the
  // checks below.
  front.Render();
  EXPECT_EQ(front.GetSceneDrawMaskSet(), 0);
  // Drawables carry every bit unless they say otherwise; lights only the bits of their mode.
  const struct {
    uint32_t mask;
    bool drawn;
    bool lit;
  } cases[] = {
      {~0u, true, true},          {0x1u, true, false},        {0x2u, false, false},
      {0x1000000u, false, true},  {0x2000000u, false, false}, {0x80000000u, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scene.PassesDrawFilter(c.mask), c.drawn) << std::hex << c.mask;
    EXPECT_EQ(scene.PassesLightFilter(c.mask), c.lit) << std::hex << c.mask;
  }

  // Drops the entries of the frame above, so the count below covers the target view alone.
  filters.filters.clear();
  device.BeginFrame(zyn::test::TestRenderDevice::kFrameSeconds);
  zyn::NullRenderSurface monitor{64, 64, zyn::NullRenderDevice::kTemporaryTarget, 0, false};
  front.RenderViewToTarget(zyn::GameViewParams{}, &monitor);
  device.EndFrame();
  ASSERT_EQ(filters.filters.size(), 1u);
  EXPECT_EQ(filters.filters[0], std::make_pair(0x2u, 0x2u)) << "set 1 while the target view is drawn";
  EXPECT_EQ(front.GetSceneDrawMaskSet(), 0) << "and the set before it after";
  EXPECT_TRUE(scene.PassesDrawFilter(0x1u));
  EXPECT_TRUE(scene.PassesLightFilter(0x1000000u));

  // Set 2 takes effect and the two calls after it change nothing, because 3 and -1 name no set.
  front.SetSceneDrawMasks(2);
  front.SetSceneDrawMasks(3);  // no such set
  front.SetSceneDrawMasks(-1);
  EXPECT_EQ(front.GetSceneDrawMaskSet(), 2);
  EXPECT_TRUE(scene.PassesDrawFilter(0x80000000u));
  EXPECT_FALSE(scene.PassesDrawFilter(0x1u));
  device.UnregisterRenderEventCallback(listener);
}

TEST_F(GameRenderFrontTest, ANewSceneMadeWhereAFreedOneWasTakesTheMaskSetAgain) {
  // An optional keeps its value in its own storage, so building a second scene in it puts that
  // scene at the same address as the first.
  std::optional<zyn::Scene> scene;
  scene.emplace(nullptr);
  const zyn::Scene* first = &*scene;
  {
    // The scope takes the scene out of the service slot before the scene is destroyed further
    // down.
    zyn::ScopedService<zyn::IScene> useScene{zyn::SceneSlot(), *scene};
    front.Render();
  }
  ASSERT_TRUE(scene->PassesLightFilter(0x1000000u));
  scene.reset();
  scene.emplace(nullptr);
  ASSERT_EQ(&*scene, first) << "the new scene lives at the freed one's address";
  EXPECT_TRUE(scene->PassesLightFilter(0x2000000u)) << "a new scene's filters pass every light";
  zyn::ScopedService<zyn::IScene> useScene{zyn::SceneSlot(), *scene};
  // The address is unchanged and the set is 0 as before, so neither tells the front that the scene
  // is new. It still has to write the masks, or the new scene would go on passing every light.
  front.Render();
  EXPECT_EQ(front.GetSceneDrawMaskSet(), 0);
  EXPECT_EQ(scene->LightFilterMask(), 0x1000000u);
  EXPECT_EQ(scene->DrawFilterValue(), 0x1u);
  EXPECT_FALSE(scene->PassesLightFilter(0x2000000u));
}

TEST_F(GameRenderFrontTest, TheDrawingSideStartsEachFrameWithTheFirstFourGlobalTexturesEmpty) {
  zyn::NullRenderTexture kept{1, 1};
  zyn::DeviceRenderStates& states = device.GetRenderStates();
  // Slots 2 and 4 lie on either side of the limit: the first must be emptied and the second kept.
  states.SetGlobalTexture(2, &kept);
  states.SetGlobalTexture(4, &kept);
  front.Render();
  EXPECT_EQ(device.CountCalls("QueuePreDraw"), 1u) << "queued for the drawing side, not cleared while building";
  EXPECT_EQ(states.GetGlobalTexture(2), nullptr);
  EXPECT_EQ(states.GetGlobalTexture(4), &kept) << "slots 4 and up are left";
}

TEST_F(GameRenderFrontTest, AnActiveViewGetsItsScreenEffectsAtItsFirstSetUp) {
  EXPECT_NE(front.GetViewRecord(0).screenEffects, nullptr) << "view 0 is set up as the front starts";
  EXPECT_EQ(front.GetViewRecord(3).screenEffects, nullptr);
  // Kept as a plain address for comparison only. The view record goes on owning the manager, and
  // the same address after a frame shows that a later set-up does not replace it.
  zyn::ScreenRenderMgr* manager = front.GetViewRecord(0).screenEffects.get();
  front.Render();
  EXPECT_EQ(front.GetViewRecord(0).screenEffects.get(), manager) << "and keeps them";
}

}  // namespace game_render_front_test
