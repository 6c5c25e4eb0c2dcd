// A view's request through the scene's culler: the callbacks around each view, requests made
// during a view and their order, the view set-up (widened field of view, parallel views, the
// clip plane, the root view volume), the start cells and the cell that stands in when no
// cell holds the camera, and the culling context the jobs read.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/visibility/VisibilityRequest.h"
#include "tests/engine/scene/cells/CellGroupFixtures.h"
#include "tests/engine/scene/entities/EntityFixtures.h"

namespace {

using zyn::RenderParams;
using zyn::SceneCell;
using zyn::VisibilityRequest;

/// A camera at the point looking along +x (right -y, up +z).
RenderParams ViewFrom(float x, float y, float z, float fov = 1.0f) {
  RenderParams view;
  view.fieldOfView = fov;
  view.nearDistance = 0.5f;
  view.farDistance = 500.0f;
  // The rows are right, up, forward and position, so the eye point is the last row and the view
  // direction the third.
  view.camera.SetRows({0, -1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {x, y, z, 1});
  return view;
}

/// What a request saw at the end of its view, and a hook that runs in BeginView.
struct Seen {
  std::string name;
  float fieldOfView = 0.0f;
  std::vector<SceneCell*> startCells;
  bool fallback = false;
  bool callerCells = false;
  bool hadRootVolume = false;
};

// BeginView starts a fresh record and EndView completes it and appends it, so one recorder can
// serve several views in turn and the log lists views in the order they end. The scene, the log
// and the recorder itself must outlive every request that names the recorder.
class Recorder final : public zyn::VisibilityCallbacks {
 public:
  Recorder(zyn::Scene& scene, std::string name, std::vector<Seen>* log) : scene_(scene), name_(std::move(name)), log_(log) {}
  void BeginView(RenderParams* view) override {
    // The field of view is read here, after the culler has set the view up, so it can differ from
    // the one requested.
    seen_ = {name_, view->fieldOfView, {}, false, false, false};
    if (onBegin) onBegin();
  }
  void EndView() override {
    // The request has to be read before the view is over, since the scene's pointer to it is null
    // again once ComputeVisibility has returned.
    const VisibilityRequest& request = *scene_.ViewState().request;
    // The cells are copied out so that the log does not depend on the request's own array.
    seen_.startCells.assign(request.startCells, request.startCells + request.startCellCount);
    seen_.fallback = request.fallback != 0;
    // Only the count is looked at, so null entries passed by the caller count as caller cells too.
    seen_.callerCells = request.callerCellCount != 0;
    seen_.hadRootVolume = request.rootVolume != nullptr;
    log_->push_back(seen_);
  }
  std::function<void()> onBegin;

 private:
  zyn::Scene& scene_;
  std::string name_;
  std::vector<Seen>* log_;
  Seen seen_;
};

class SceneCullerTest : public ::testing::Test {
 protected:
  zyn::SceneCellGroup* LoadYard() {
    const char* why = nullptr;
    yard = scene.CreateCellGroup(yardData.record(), yardData.bytes.get(), yardData.size, &why);
    // An ASSERT macro returns without a value and so cannot be used in a function that returns the
    // group.
    EXPECT_NE(yard, nullptr) << (why != nullptr ? why : "");
    return yard;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Seen& s : log) names.push_back(s.name);
    return names;
  }
  // The global group is there before any group is loaded, so this works without LoadYard.
  SceneCell* DefaultCell() { return scene.GetCellGroup(zyn::SceneCellGroup::kGlobalGroup)->GetCell(0); }

  // Declared before the scene and so destroyed after it: the bytes handed to CreateCellGroup
  // outlive the scene.
  cells_test::PlacedGroup yardData{packer::LayOutCellGroup(entities_test::Yard())};
  zyn::Scene scene{nullptr};
  zyn::SceneCellGroup* yard = nullptr;
  std::vector<Seen> log;
};

TEST_F(SceneCullerTest, RequestsMadeDuringAViewRunAfterItTheNewestFirstAndBeforeOlderOnes) {
  Recorder outer(scene, "outer", &log), a(scene, "a", &log), b(scene, "b", &log), c(scene, "c", &log);
  const RenderParams view = ViewFrom(0, 0, 2);
  SceneCell* cells[3] = {nullptr, nullptr, nullptr};
  outer.onBegin = [&] {
    scene.ComputeVisibility(view, nullptr, 0, &a);
    scene.ComputeVisibility(view, cells, 3, &b);  // the caller's array may go once queued
    cells[0] = cells[1] = cells[2] = nullptr;
  };
  b.onBegin = [&] { scene.ComputeVisibility(view, nullptr, 0, &c); };
  scene.ComputeVisibility(view, nullptr, 0, &outer);
  // The outer view queues a, then b. The newest, b, runs first and queues c, which is now newer
  // than a, so c runs next and a last.
  EXPECT_EQ(Names(), (std::vector<std::string>{"outer", "b", "c", "a"}));
  EXPECT_TRUE(log[1].callerCells) << "the queued copy keeps its cells";
  EXPECT_FALSE(scene.ViewState().traversing);
  EXPECT_EQ(scene.ViewState().request, nullptr);
  // The outermost call returns only after the queue is empty, and its figures count the queued
  // views as well as its own.
  EXPECT_EQ(scene.ViewState().figures.views, 4u);
}

TEST_F(SceneCullerTest, ManyRequestsQueuedBehindAViewThatSawNothingSurviveTheMoveDown) {
  // A clip plane that hides the whole frustum leaves the view almost no scratch, so the
  // queued records are moved down onto the place they lie in.
  RenderParams hidden = ViewFrom(0, 0, 2);
  hidden.userClipPlaneEnabled = 1;
  // The frustum spans x from 0.5 to 500, where -x - 10000 runs from -10000.5 to -10500: negative
  // throughout, so nothing is left in front of the plane.
  hidden.userClipPlane = {-1, 0, 0, -10000};
  // The queue refers to these recorders until their views have run, which is before the outer call
  // returns.
  std::vector<std::unique_ptr<Recorder>> queued;
  for (int i = 0; i < 6; ++i) queued.push_back(std::make_unique<Recorder>(scene, "q" + std::to_string(i), &log));
  Recorder outer(scene, "outer", &log);
  outer.onBegin = [&] {
    for (auto& r : queued) scene.ComputeVisibility(hidden, nullptr, 0, r.get());
  };
  scene.ComputeVisibility(hidden, nullptr, 0, &outer);
  EXPECT_EQ(Names(), (std::vector<std::string>{"outer", "q5", "q4", "q3", "q2", "q1", "q0"}));
}

TEST_F(SceneCullerTest, NullCallbacksStillCullAndTheWidenedFieldOfViewStays) {
  scene.ComputeVisibility(ViewFrom(0, 0, 2, 1.0f), nullptr, 0, nullptr);
  // With no callbacks to record it, the widening is read from the scene: 1.0 comes back as 1.05
  // and is not undone when the view ends.
  EXPECT_FLOAT_EQ(scene.CurrentView().fieldOfView, 1.05f);
  EXPECT_EQ(scene.ViewState().figures.views, 1u);
  Recorder parallel(scene, "parallel", &log);
  // A field of view of zero selects a parallel view, whose extent comes from the two half sizes
  // instead.
  RenderParams flat = ViewFrom(0, 0, 2, 0.0f);
  flat.parallelHalfWidth = 20.0f;
  flat.parallelHalfHeight = 10.0f;
  scene.ComputeVisibility(flat, nullptr, 0, &parallel);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].fieldOfView, 0.0f) << "a parallel view stays parallel";
  EXPECT_TRUE(log[0].hadRootVolume);
}

TEST_F(SceneCullerTest, AClipPlaneBehindTheFrustumSkipsTheStagesButNotTheCallbacks) {
  struct Case {
    zyn::Vector4 plane;
    bool seen;
  } cases[] = {
      {{-1, 0, 0, -10000}, false},  // keeps only x < -10000: the frustum lies wholly behind it
      {{1, 0, 0, 0}, true},         // keeps x > 0: the view looks into it
  };
  for (const Case& c : cases) {
    log.clear();
    Recorder recorder(scene, "clipped", &log);
    RenderParams view = ViewFrom(0, 0, 2);
    view.userClipPlaneEnabled = 1;
    view.userClipPlane = c.plane;
    scene.ComputeVisibility(view, nullptr, 0, &recorder);
    // A record in the log shows that both callbacks ran, even for the hidden view; it also guards
    // the indexing below.
    ASSERT_EQ(log.size(), 1u);
    // The hidden view reaches EndView with no root volume, which is how the skipped set-up shows.
    EXPECT_EQ(log[0].hadRootVolume, c.seen) << c.plane.x;
    EXPECT_EQ(scene.ViewState().viewFrustum.planes.count, 0u) << "the frustum is emptied after the view";
    // The view's own plane must not stay in the scene, or it would clip the views that follow.
    EXPECT_FALSE(scene.HasClipPlane());
  }
}

TEST_F(SceneCullerTest, TheCameraCellIsFoundKeptAndStandsInWhenNoCellHoldsTheCamera) {
  Recorder recorder(scene, "view", &log);
  scene.ComputeVisibility(ViewFrom(500, 500, 2), nullptr, 0, &recorder);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].startCells, std::vector<SceneCell*>{DefaultCell()}) << "no cell yet: the default cell";
  EXPECT_TRUE(log[0].fallback);

  LoadYard();
  scene.ComputeVisibility(ViewFrom(15, 0, 2), nullptr, 0, &recorder);
  EXPECT_EQ(log[1].startCells, std::vector<SceneCell*>{yard->GetCell(1)});
  EXPECT_FALSE(log[1].fallback);

  // The same camera as the first request, but now a camera cell has been found before, and it is
  // preferred to the default cell.
  scene.ComputeVisibility(ViewFrom(500, 500, 2), nullptr, 0, &recorder);
  EXPECT_EQ(log[2].startCells, std::vector<SceneCell*>{yard->GetCell(1)}) << "the last camera cell stands in";
  EXPECT_TRUE(log[2].fallback);

  SceneCell* named[] = {yard->GetCell(0), yard->GetCell(2), DefaultCell()};
  scene.ComputeVisibility(ViewFrom(-40, 0, 2), named, 3, &recorder);
  EXPECT_TRUE(log[3].callerCells);
  // Caller cells are counted apart from the start cells, so the start list stays empty though
  // three cells were given.
  EXPECT_TRUE(log[3].startCells.empty()) << "caller cells are not looked up";
  EXPECT_EQ(scene.ViewState().lastCameraCell, yard->GetCell(1)) << "and leave the last camera cell as it is";
}

TEST_F(SceneCullerTest, TheCullingContextDescribesTheView) {
  scene.SetDrawFilterMask(0x30);
  scene.SetDrawFilterValue(0x10);
  RenderParams view = ViewFrom(3, 4, 5);
  view.viewScale = 2.0f;
  // Taken before the request, because each view advances the counter and its context carries the
  // new number.
  const uint32_t frame = scene.FrameCounter();
  scene.ComputeVisibility(view, nullptr, 0, nullptr);
  // The context can still be read after the view, unlike the request and the frustum, which are
  // cleared.
  const zyn::CullingContext& context = scene.ViewState().context;
  EXPECT_EQ(context.frameNumber, frame + 1);
  EXPECT_EQ(scene.FrameCounter(), frame + 1);
  EXPECT_FLOAT_EQ(context.eyePoint.x, 3.0f);
  EXPECT_FLOAT_EQ(context.viewAxis.x, 1.0f);
  // The eye (3, 4, 5) dotted with the axis (1, 0, 0) gives 3; the three coordinates differ so that
  // a mixed-up axis would show.
  EXPECT_FLOAT_EQ(context.viewAxis.w, 3.0f) << "the eye's distance along the view";
  EXPECT_EQ(context.drawFilterMask, 0x30u);
  EXPECT_EQ(context.drawFilterValue, 0x10u);
  EXPECT_FLOAT_EQ(context.viewScale, 2.0f);
  EXPECT_EQ(context.completionSemaphore, scene.ViewState().queueA.Semaphore());
}

}  // namespace
