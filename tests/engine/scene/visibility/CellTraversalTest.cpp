// The cell stage of a view in the yard (west joined to east by a portal pair at x = 10, the
// cellar linked to the west): which cells the walk enters, with which volumes, which
// entities their volumes let through, the traversal job's portal rules, and the batching of
// a cell's entities into occlusion-tree jobs.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/jobs/ScratchAllocator.h"
#include "engine/scene/visibility/CellPortalTraversalJob.h"
#include "engine/scene/visibility/VisibilityRequest.h"
#include "engine/scene/volumes/ViewVolume.h"
#include "tests/engine/scene/entities/LightTestSupport.h"

namespace {

using entities_test::SphereDrawable;
using zyn::RenderParams;
using zyn::SceneCell;
using zyn::VisibilityFigures;

/// A camera at the point looking along +x (right -y, up +z), square, 60 degrees high.
RenderParams LookEast(float x, float y, float z) {
  // The third row is the view direction and the fourth the eye's position. With a field of 1.0 the
  // half angle is 0.5, so the view reaches about 0.546 to each side per unit of distance: 8.2 at a
  // distance of 15.
  RenderParams view;
  view.fieldOfView = 1.0f;
  view.nearDistance = 0.5f;
  view.farDistance = 500.0f;
  view.camera.SetRows({0, -1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {x, y, z, 1});
  return view;
}

/// Notes the cells a view visited before they are forgotten.
class VisitedCells final : public zyn::VisibilityCallbacks {
 public:
  explicit VisitedCells(zyn::Scene& scene) : scene_(scene) {}
  void BeginView(RenderParams*) override {}
  void EndView() override {
    // The list belongs to the view's request, so it is copied here while the view is still ending;
    // the tests read the copy after ComputeVisibility has returned.
    const auto& visited = scene_.ViewState().request->visitedCells;
    cells.assign(visited.data, visited.data + visited.count);
    // One visitor may watch several views. The assignment above replaces the old cells, and this
    // clear keeps the counts parallel to them, so frustums[i] belongs to cells[i].
    frustums.clear();
    for (SceneCell* cell : cells) frustums.push_back(cell->view.frustums.count);
  }
  std::vector<SceneCell*> cells;
  std::vector<uint32_t> frustums;

 private:
  zyn::Scene& scene_;
};

class CellTraversalTest : public entities_test::LightSceneTest {
 protected:
  // Loading the yard in the constructor means that the cells exist before a derived fixture's
  // constructor or a test body runs.
  CellTraversalTest() { LoadYard(); }
  SphereDrawable& Place(float x, float y, float z, float radius = 0.3f) {
    zyn::SceneEntity* entity = MakeEntity({x, y, z}, radius, 2);
    // The cast is unchecked and relies on MakeEntity having given the entity a SphereDrawable.
    return *static_cast<SphereDrawable*>(entity->GetDrawable());
  }
  SceneCell* DefaultCell() { return scene.GetCellGroup(zyn::SceneCellGroup::kGlobalGroup)->GetCell(0); }
  // The sums keep growing from view to view, so a count is the difference from the last
  // Remember(). It covers every view computed since then, and the whole scene's life if Remember()
  // was never called.
  uint64_t LastViewCount(VisibilityFigures::Count kind) {
    return scene.ViewState().figures.sums[kind] - before_[kind];
  }
  void Remember() { std::copy(std::begin(scene.ViewState().figures.sums), std::end(scene.ViewState().figures.sums), before_); }

  uint64_t before_[VisibilityFigures::kCountKinds] = {};
};

TEST_F(CellTraversalTest, TheViewSeesIntoTheNextCellOnlyThroughThePortal) {
  SphereDrawable& throughPortal = Place(15, 0, 1.5f);
  // The line from the eye at the origin to (15, 8) crosses the portal's plane x = 10 at y = 8 * 10
  // / 15, about 5.3, which misses the opening. The frustum reaches y 8.2 at that distance, so the
  // portal alone must hide this one.
  SphereDrawable& besidePortal = Place(15, 8, 1.5f);  // in the frustum, not in the portal's cone
  SphereDrawable& ahead = Place(5, 1, 1.5f);
  SphereDrawable& behind = Place(-5, 0, 1.5f);
  SphereDrawable& inCellar = Place(-40, 0, 5);
  VisitedCells visited(scene);
  scene.ComputeVisibility(LookEast(0, 0, 1.5f), nullptr, 0, &visited);
  EXPECT_EQ(throughPortal.draws, 1);
  EXPECT_EQ(besidePortal.draws, 0);
  EXPECT_EQ(ahead.draws, 1);
  EXPECT_EQ(behind.draws, 0);
  EXPECT_EQ(inCellar.draws, 0);
  // The comparison is exact, so it fixes the order of the walk as well as the set of cells.
  std::vector<SceneCell*> expected{West(), Cellar(), DefaultCell(), East()};
  EXPECT_EQ(visited.cells, expected) << "the start, its linked cell, the default cell, then through the portal";
  EXPECT_EQ(scene.ViewState().figures.sums[VisibilityFigures::kEntities], 2u);

  // The next view draws them again: the per-view state was reset.
  scene.ComputeVisibility(LookEast(0, 0, 1.5f), nullptr, 0, nullptr);
  EXPECT_EQ(throughPortal.draws, 2);
  EXPECT_EQ(ahead.draws, 2);
}

TEST_F(CellTraversalTest, AClosedPortalOrAnInactiveCellEndsTheWalk) {
  SphereDrawable& throughPortal = Place(15, 0, 1.5f);
  West()->GetStaticPortal(0).SetOpen(false);
  scene.ComputeVisibility(LookEast(0, 0, 1.5f), nullptr, 0, nullptr);
  EXPECT_EQ(throughPortal.draws, 0);
  West()->GetStaticPortal(0).SetOpen(true);
  // The portal is open again by now, so the inactive cell is the one thing left that can stop this
  // second view.
  East()->SetActive(false);
  scene.ComputeVisibility(LookEast(0, 0, 1.5f), nullptr, 0, nullptr);
  EXPECT_EQ(throughPortal.draws, 0);
  East()->SetActive(true);
  scene.ComputeVisibility(LookEast(0, 0, 1.5f), nullptr, 0, nullptr);
  // The draws add up over all three views, so 1 means that the last view alone drew the entity and
  // that both changes can be undone.
  EXPECT_EQ(throughPortal.draws, 1);
}

TEST_F(CellTraversalTest, TheDefaultCellIsListedOnceAndCallerCellsStartTheWalk) {
  VisitedCells visited(scene);
  // The default cell is passed in although a view adds it by itself, which would list it twice
  // without a check for duplicates. The null entry is counted in the 3 and must be skipped.
  SceneCell* cells[] = {East(), DefaultCell(), nullptr};
  scene.ComputeVisibility(LookEast(15, 0, 1.5f), cells, 3, &visited);
  EXPECT_EQ(std::count(visited.cells.begin(), visited.cells.end(), DefaultCell()), 1);
  EXPECT_EQ(visited.cells.front(), East());
  EXPECT_EQ(std::count(visited.cells.begin(), visited.cells.end(), West()), 0)
      << "the portal back west lies behind the camera";
  for (uint32_t n : visited.frustums) EXPECT_EQ(n, 1u) << "one gathering per cell";
}

TEST_F(CellTraversalTest, TheExteriorCellIsSeenButNotWalkedOnFrom) {
  SceneCell* exterior = scene.GetCellGroup(zyn::SceneCellGroup::kExteriorGroup)->GetCell(0);
  ASSERT_NE(exterior, nullptr);
  const std::vector<zyn::Vector4> door = entities_test::PortalVertices(true);
  // Without a portal that leads to the east, the east's absence from the visited cells would prove
  // nothing.
  ASSERT_NE(exterior->CreateDynamicPortal(East(), door.data(), static_cast<uint32_t>(door.size()), 0), nullptr);
  VisitedCells visited(scene);
  SceneCell* cells[] = {exterior};
  scene.ComputeVisibility(LookEast(0, 0, 1.5f), cells, 1, &visited);
  EXPECT_EQ(std::count(visited.cells.begin(), visited.cells.end(), exterior), 1);
  EXPECT_EQ(std::count(visited.cells.begin(), visited.cells.end(), East()), 0);
}

TEST_F(CellTraversalTest, ACellsEntitiesGoInOneBatchBelow384AndInBatchesOf256From384) {
  struct Case {
    uint32_t entities;
    uint64_t occlusionJobs;
  } cases[] = {{383, 1}, {384, 2}};
  // Zero marks the first case, which has no earlier count to compare with. The view runs other
  // jobs too, so the test checks the growth between the cases: 383 entities make one batch, 384
  // make 256 + 128, hence one job more.
  uint64_t jobsBefore = 0;
  for (const Case& c : cases) {
    std::vector<SphereDrawable*> placed;
    while (drawables.size() < c.entities) placed.push_back(&Place(15, 0, 1.5f, 0.01f));
    Remember();
    // The camera at x 15.5 looks away from the entities at x 15. They are still batched into jobs,
    // yet none is counted as visible. The temporary vector lives until the call returns.
    scene.ComputeVisibility(LookEast(15.5f, 0, 1.5f), std::vector<SceneCell*>{East()}.data(), 1, nullptr);
    const uint64_t jobs = LastViewCount(VisibilityFigures::kJobs);
    if (jobsBefore != 0) {
      EXPECT_EQ(jobs - jobsBefore, c.occlusionJobs - 1) << c.entities;
    }
    jobsBefore = jobs;
    EXPECT_EQ(LastViewCount(VisibilityFigures::kEntities), 0u) << "behind the camera";
  }
}

TEST_F(CellTraversalTest, ALightIsListedOnceWhenItsVolumeShowsThroughThePortal) {
  struct Case {
    int32_t mode;  ///< 2: registered in the cells it touches; 0: carried in the cells' records
    float y;
    uint64_t lights;
  } cases[] = {{2, 0, 1}, {2, 8, 0}, {0, 0, 1}, {0, 8, 0}};
  for (const Case& c : cases) {
    SceneLight* light = MakeLight(0, 0.5f, {15, c.y, 1.5f}, c.mode);
    Remember();
    // Two views without a Remember() between them must count a visible light once each, 2 in all.
    // A light listed twice in one view, or left out of the second because it was already listed in
    // the first, would change the sum.
    scene.ComputeVisibility(LookEast(0, 0, 1.5f), nullptr, 0, nullptr);
    scene.ComputeVisibility(LookEast(0, 0, 1.5f), nullptr, 0, nullptr);
    EXPECT_EQ(LastViewCount(VisibilityFigures::kLights), 2 * c.lights) << "mode " << c.mode << " y " << c.y;
    // Disabling the light also keeps it out of the counts of the cases that follow, as it stays in
    // the scene.
    light->SetEnabled(false);
    Remember();
    scene.ComputeVisibility(LookEast(0, 0, 1.5f), nullptr, 0, nullptr);
    EXPECT_EQ(LastViewCount(VisibilityFigures::kLights), 0u) << "a disabled light lights nothing";
  }
}

TEST_F(CellTraversalTest, AnEntityOutsideEveryCellIsTestedAgainstTheViewFrustumAlone) {
  zyn::SceneEntity* entity = MakeEntity({500, 0, 1.5f}, 0.3f, 2);
  entity->SetHomeGroup(yard);  // a group with cells that do not hold it: no bins at all
  // These checks make sure that no bin or cell can bring the entity into the view, so the draw
  // below has to come from the list of entities without bins.
  ASSERT_TRUE(entity->Bins().empty());
  ASSERT_EQ(scene.EntitiesWithoutBins(), std::vector<zyn::SceneEntity*>{entity});
  auto& drawable = *static_cast<SphereDrawable*>(entity->GetDrawable());
  // The entity at x 500 is 10 ahead of this camera; the next one, at x 510, has it behind, so the
  // total stays at 1.
  scene.ComputeVisibility(LookEast(490, 0, 1.5f), nullptr, 0, nullptr);
  EXPECT_EQ(drawable.draws, 1);
  scene.ComputeVisibility(LookEast(510, 0, 1.5f), nullptr, 0, nullptr);
  EXPECT_EQ(drawable.draws, 1) << "behind the camera";
  entity->SetHomeGroup(nullptr);  // back into the default cell's bin
  EXPECT_TRUE(scene.EntitiesWithoutBins().empty());
  // A released entity must not turn up in the list, where later views would follow its pointer.
  entity->Release();
  EXPECT_TRUE(scene.EntitiesWithoutBins().empty());
}

/// The traversal job alone, over copies of the west's portal into the east.
class PortalTraversalJobTest : public CellTraversalTest {
 protected:
  PortalTraversalJobTest() {
    const RenderParams view = LookEast(0, 0, 1.5f);
    // The volume gets its allocator before it is filled from the view; the destructor's Reset()
    // ends its use.
    root_.Init(&zyn::DefaultCullingAllocator::Shared());
    root_.InitFromView(view, nullptr);
  }
  ~PortalTraversalJobTest() override { root_.Reset(); }
  /// Runs the job over `count` copies of the west portal, seen from the eye.
  uint32_t Traverse(uint32_t count, const zyn::Vector4& eye, const zyn::TraversalEntry* excluded = nullptr,
                    uint32_t excludedCount = 0) {
    // The job sets this pointer when it first reaches the cell. Clearing it lets each run start as
    // a new view would, whatever an earlier run in the same test left behind.
    East()->view.volume = nullptr;
    auto* request = reinterpret_cast<zyn::PortalTraversalRequest*>(requestBytes_);
    *request = {eye, &jobArena_, West(), &root_, excludedCount, count};
    // The portal pointers lie directly behind the request's header in the same buffer. It has room
    // for 32, as the results have for 32 entries, so count must not exceed that.
    for (uint32_t i = 0; i < count; ++i) request->Portals()[i] = &West()->GetStaticPortal(0);
    zyn::ScratchAllocator scratch(scratch_.get(), zyn::kTraversalScratchBytes, "traversal scratch");
    zyn::JobHarness_JobCellPortalTraversal::TraverseCellPortals(scratch, *request, excluded, Results());
    EXPECT_EQ(scratch.used, count == 0 ? 0u : scratch.used);
    return Results()->head.count;
  }
  zyn::PortalTraversalResults* Results() { return reinterpret_cast<zyn::PortalTraversalResults*>(resultBytes_); }

  zyn::ViewVolume root_{};
  zyn::LinearArena jobArena_{0x40000, 0, 0, nullptr, "zynSceneJob", 0};
  std::unique_ptr<unsigned char[]> scratch_{new (std::align_val_t{16}) unsigned char[zyn::kTraversalScratchBytes]};
  alignas(16) unsigned char requestBytes_[sizeof(zyn::PortalTraversalRequest) + 32 * sizeof(void*)] = {};
  alignas(16) unsigned char resultBytes_[sizeof(zyn::PortalTraversalResults) + 32 * sizeof(zyn::TraversalEntry)] = {};
};

TEST_F(PortalTraversalJobTest, SeventeenAdjacentPortalsIntoOneCellGiveTwoEntries) {
  // All the copies lead into the east, so their entries are merged by cell: 17 portals give two
  // entries, and a single portal gives one.
  EXPECT_EQ(Traverse(17, {0, 0, 1.5f, 1}), 2u);
  EXPECT_EQ(Results()->Entries()[0].cell, East());
  EXPECT_NE(East()->view.volume, nullptr) << "the first reach makes the cell's volume";
  EXPECT_NE(Results()->Entries()[0].volume, East()->view.volume) << "each entry reports its own volume";
  EXPECT_EQ(Traverse(1, {0, 0, 1.5f, 1}), 1u);
}

TEST_F(PortalTraversalJobTest, APortalTheEyeIsNotInFrontOfOrIntoAnExcludedCellYieldsNothing) {
  const zyn::Plane& plane = West()->GetStaticPortal(0).plane;
  // The eye on the plane's normal line at a signed distance from it.
  auto eyeAt = [&](float distance) {
    // The normal times w is the plane's point nearest the origin. For a normal of (-1, 0, 0) and w
    // = -10 that is (10, 0, 0), so a distance of 10 puts the eye at x 0 and a distance of -1 at x
    // 11. Setting z to 1.5 keeps the distance because the portal stands upright.
    const zyn::Vector4 onPlane{plane.nx * plane.w, plane.ny * plane.w, plane.nz * plane.w, 1};
    return zyn::Vector4{onPlane.x + plane.nx * distance, onPlane.y + plane.ny * distance, 1.5f, 1};
  };
  EXPECT_EQ(Traverse(1, eyeAt(0.00005f)), 0u) << "within 0.0001 in front";
  EXPECT_EQ(Traverse(1, eyeAt(-1.0f)), 0u) << "behind";
  // The same portal seen from well in front gives an entry, so the zeros above come from the eye's
  // distance and not from the setup.
  EXPECT_EQ(Traverse(1, eyeAt(10.0f)), 1u);
  // The east stands second, so the job has to search past the first excluded cell to find it.
  // Entries are matched by cell; the volumes may be null.
  const zyn::TraversalEntry excluded[] = {{Cellar(), nullptr}, {East(), nullptr}};
  EXPECT_EQ(Traverse(2, eyeAt(10.0f), excluded, 2), 0u);
}

}  // namespace
