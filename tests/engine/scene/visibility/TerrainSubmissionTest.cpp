// The terrain stages of a view: the terrain callback's two answers and the cell's view
// volume decide which instances are drawn, each drawn instance's nodes are marked in one
// terrain-node job per block and query, and it is drawn once those jobs reported; and the
// entities of a view: a drawable that asks is left out when it says it is not visible, and a
// clipped view gives clip-tested entities their mirror flag by which side of the plane their
// bounds lie.

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "engine/instance/drawing/Drawable.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/culling/TerrainNode.h"
#include "engine/scene/entities/SceneEntity.h"
#include "engine/scene/entities/SceneLight.h"
#include "engine/scene/terrain/SharedTerrainContainer.h"
#include "engine/scene/terrain/SharedTerrainInstance.h"
#include "engine/scene/visibility/TerrainStages.h"
#include "engine/resource/ResolveSection.h"
#include "engine/world/terrain/SceneTerrainCallback.h"
#include "tests/engine/scene/cells/CellGroupFixtures.h"
#include "tests/engine/core/jobs/JobTestSupport.h"
#include "tests/engine/scene/entities/EntityFixtures.h"
#include "tests/engine/scene/terrain/TerrainFixtures.h"
#include "tests/engine/scene/visibility/TerrainDrawFixtures.h"
#include "tests/support/DrawableFakes.h"
#include "tests/support/OneResourceSection.h"

namespace terrain_submission_test {

using zyn::Matrix;
using zyn::VisibilityFigures;

using CountingInstance = visibility_test::CountingTerrainInstance;

/// Also keeps the mirror flag of every view submission and makes a fake model instance of
/// every render model it is handed.
class TerrainDevice final : public visibility_test::TerrainDrawDevice {
 public:
  // The resource argument is ignored, so any mesh gets a fake. The returned pointer stays owned by
  // `models`: it survives growth of the vector, since the fakes live on the heap, but dies with
  // `models.clear()`.
  zyn::RenderModelInstance* CreateRenderModelInstance(zyn::RenderResource*) override {
    return models.emplace_back(std::make_unique<::test::FakeRenderModel>(1)).get();
  }
  std::vector<std::unique_ptr<::test::FakeRenderModel>> models;
  std::vector<uint32_t> mirrors;
  void SetViewSubmission(bool enable, const void* array, uint32_t count, uintptr_t wordA, uintptr_t wordB,
                         uint32_t limit, uint32_t mirrorFlags) override {
    // The base device still gets the whole call and keeps its own records; the flag is appended
    // after it, so `mirrors` lists the submissions in the order they arrived.
    TerrainDrawDevice::SetViewSubmission(enable, array, count, wordA, wordB, limit, mirrorFlags);
    mirrors.push_back(mirrorFlags);
  }
};

/// Answers the draw query and the confirmation as told, and fills the draw record.
class ScriptedCallback final : public zyn::ISceneTerrainCallback {
 public:
  // Gives two separate answers: the return value refuses the draw outright, while `passFlags` can
  // hide an instance the query has accepted. The flags are written on both branches, so nothing
  // from an earlier case lingers in the record.
  bool PrepareNode(const zyn::TerrainCallbackQuery& query, zyn::TerrainDrawRecord& draw) override {
    ++queries;
    lastCell = query.cell;
    draw.passFlags = hidden ? zyn::TerrainDrawRecord::kHiddenInPass : 0;
    return draws;
  }
  bool PrepareNodeBlend(const zyn::TerrainCallbackQuery&) override { return confirms; }
  void BindNodeMaterial(const zyn::TerrainCallbackQuery&) override {}
  bool IsEnabled() const override { return true; }
  bool draws = true;
  bool confirms = true;
  bool hidden = false;
  int queries = 0;
  // Compared as an address by the tests and never dereferenced.
  const zyn::SceneCell* lastCell = nullptr;
};

/// A camera at the origin looking along +x, square, about 69 degrees high.
zyn::RenderParams LookEast() {
  zyn::RenderParams view;
  view.fieldOfView = 1.2f;
  view.nearDistance = 0.5f;
  view.farDistance = 500.0f;
  // The third row is the direction looked along and the last is the position. The vertical angle
  // of 1.2 radians is about 69 degrees, so at x = 200 the view reaches roughly 200 * tan(0.6) =
  // 137 units to either side of its axis.
  view.camera.SetRows({0, -1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1});
  return view;
}

Matrix At(float x) {
  Matrix m;
  m.SetIdentity();
  m.SetTranslation({x, 0, 0, 1});
  return m;
}

class TerrainSubmissionTest : public ::testing::Test {
 protected:
  /// A tree of 1 + 4 + 8 nodes placed in the default cell at x.
  CountingInstance& Place(float x) {
    // Cell 0 of the global group is the default cell. The tests fetch it by the same path when
    // they take placements out again.
    zyn::SceneCell* cell = scene.GetCellGroup(zyn::SceneCellGroup::kGlobalGroup)->GetCell(0);
    zyn::ScenePlacementTransform transform;
    transform.effective = transform.placement = At(x);
    zyn::SceneTerrainInstance& record = cell->AddPlacement(terrains.Add(terrain_test::Tree({4, 2})), &transform,
                                                           scene.GetCellGroup(zyn::SceneCellGroup::kGlobalGroup));
    // The downcast is unchecked: it holds as long as the terrains of the fixture make counting
    // instances. The reference is not to be used once the placement has been removed from its
    // cell.
    return *static_cast<CountingInstance*>(record.renderInstance);
  }
  // Tests that run several views on one scene read this before and after a view and compare the
  // difference, as the sums also hold what earlier views added.
  uint64_t Sum(VisibilityFigures::Count kind) const { return scene.ViewState().figures.sums[kind]; }

  // Members are destroyed in reverse order, so the terrains and the device, both declared before
  // the scene, outlive it and can still be used while it is torn down.
  terrain_test::Terrains terrains;
  TerrainDevice device;
  zyn::Scene scene{&device};
  ScriptedCallback callback;
};

TEST_F(TerrainSubmissionTest, TheCallbackAndTheCellsVolumeDecideWhichInstancesAreDrawn) {
  struct Case {
    const char* what;
    float x;
    bool callbackSet, draws, confirms, hidden;
    int expected;
  };
  // The first row is the one that draws, and each other row changes a single condition of it. A
  // drawn count of 0 can therefore be laid to that condition: behind the camera, for instance, the
  // callback accepts everything and the view volume alone rejects.
  const Case cases[] = {
      {"ahead", 200, true, true, true, false, 1},
      {"behind the camera", -200, true, true, true, false, 0},
      {"refused by the draw query", 200, true, false, true, false, 0},
      {"refused by the confirmation", 200, true, true, false, false, 0},
      {"hidden in the pass", 200, true, true, true, true, 0},
      {"without a terrain callback", 200, false, true, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    callback.draws = c.draws;
    callback.confirms = c.confirms;
    callback.hidden = c.hidden;
    scene.SetTerrainCallback(c.callbackSet ? &callback : nullptr);
    // A new instance for each case starts its own draw count, so `expected` can be compared
    // directly instead of as a difference.
    CountingInstance& instance = Place(c.x);
    const uint64_t drawnBefore = Sum(VisibilityFigures::kTerrain);
    scene.ComputeVisibility(LookEast(), nullptr, 0, nullptr);
    EXPECT_EQ(instance.draws, c.expected);
    // The scene's figure has to move by the same amount as the instance's own count, so a rejected
    // instance must not be counted as drawn either.
    EXPECT_EQ(Sum(VisibilityFigures::kTerrain) - drawnBefore, static_cast<uint64_t>(c.expected));
    if (c.expected != 0) {
      EXPECT_EQ(instance.passWord, 0xFFFFFFFFu) << "a seen instance is drawn in every pass";
    }
    zyn::SceneCell* cell = scene.GetCellGroup(zyn::SceneCellGroup::kGlobalGroup)->GetCell(0);
    // Without a callback there is no query in this view, and `lastCell` would still hold what an
    // earlier case left there.
    if (c.callbackSet) {
      EXPECT_EQ(callback.lastCell, cell) << "the query names the instance's cell";
    }
    // Leaves the cell empty for the next case. This also keeps index 0 valid as the way to reach
    // the case's one placement.
    cell->RemovePlacement(cell->GetPlacedObject(0).entry.object.Get());
  }
}

TEST_F(TerrainSubmissionTest, ADrawnInstanceIsMarkedInOneJobPerBlockAndViewAtEveryWorkerCount) {
  scene.SetTerrainCallback(&callback);
  for (const uint32_t workers : {0u, 1u, 4u, 7u}) {
    SCOPED_TRACE(workers);
    // Lives for one pass of the loop, so both views below run on the same number of workers and
    // their job counts can be compared.
    jobtest::ScopedJobSystem system(jobtest::LogicalForWorkers(workers));
    CountingInstance& ahead = Place(200);
    CountingInstance& behind = Place(-200);
    const uint64_t jobsBefore = Sum(VisibilityFigures::kJobs);
    scene.ComputeVisibility(LookEast(), nullptr, 0, nullptr);
    const uint64_t withTerrain = Sum(VisibilityFigures::kJobs) - jobsBefore;
    EXPECT_EQ(ahead.draws, 1);
    EXPECT_EQ(behind.draws, 0);
    // Takes the first placement until none is left, so it needs no assumption about how the others
    // are ordered after a removal. `ahead` and `behind` are not read past this point.
    zyn::SceneCell* cell = scene.GetCellGroup(zyn::SceneCellGroup::kGlobalGroup)->GetCell(0);
    while (cell->GetPlacedObjectCount() != 0) cell->RemovePlacement(cell->GetPlacedObject(0).entry.object.Get());
    const uint64_t jobsWithout = Sum(VisibilityFigures::kJobs);
    // The same view again without terrain gives the number of jobs the view needs anyway.
    // Subtracting it leaves the terrain's share, which must be 1: the instance ahead adds one job
    // and the one behind the camera adds none.
    scene.ComputeVisibility(LookEast(), nullptr, 0, nullptr);
    EXPECT_EQ(withTerrain - (Sum(VisibilityFigures::kJobs) - jobsWithout), 1u)
        << "the one block of the seen instance, against the one view volume";
  }
}

TEST_F(TerrainSubmissionTest, SharedTerrainSeenThroughACellIsDrawnOnceThroughTheCellsVolume) {
  scene.SetTerrainCallback(&callback);
  zyn::SceneCellGroup* global = scene.GetCellGroup(zyn::SceneCellGroup::kGlobalGroup);
  zyn::SceneCell* cell = global->GetCell(0);
  zyn::SharedTerrainContainer container(&scene);
  // Sized once, before the addresses of its elements are taken: the cell is handed pointers to
  // them below, and a later resize could move them.
  container.Resize(2, zyn::SharedTerrainInstance{});
  const float placedAt[] = {200, -200};
  for (uint32_t i = 0; i < 2; ++i) {
    zyn::SharedTerrainInstance& shared = container.Instance(i);
    shared.container = &container;
    zyn::ScenePlacementTransform transform;
    transform.effective = transform.placement = At(placedAt[i]);
    // Placed through its own record and not with the cell's `AddPlacement`, so the link made on
    // the next line is what ties the instance to the cell.
    shared.record.Place(terrains.Add(terrain_test::Tree({4, 2})), global, &transform);
    cell->AddSharedInstance(&shared);
  }
  const uint64_t jobsBefore = Sum(VisibilityFigures::kJobs);
  scene.ComputeVisibility(LookEast(), nullptr, 0, nullptr);
  const uint64_t jobs = Sum(VisibilityFigures::kJobs) - jobsBefore;
  auto* ahead = static_cast<CountingInstance*>(container.Instance(0).record.renderInstance);
  auto* behind = static_cast<CountingInstance*>(container.Instance(1).record.renderInstance);
  EXPECT_EQ(ahead->draws, 1);
  EXPECT_EQ(behind->draws, 0) << "the cell's gathering did not see it";
  EXPECT_EQ(scene.ViewState().visibleSharedTerrain.count, 0u) << "the view's lists are emptied after it";
  // Draw counts run on across views, so a second sighting shows as 2. Had the first view left the
  // instance marked as already seen, the count would have stayed at 1.
  scene.ComputeVisibility(LookEast(), nullptr, 0, nullptr);
  EXPECT_EQ(ahead->draws, 2) << "seen afresh in the next view";
  // The sum now holds both views. Taking off the starting value and the first view's jobs leaves
  // those of the second: with 10 before and 5 per view, 20 - 10 - 5 = 5.
  EXPECT_EQ(Sum(VisibilityFigures::kJobs) - jobsBefore - jobs, jobs) << "the same jobs each view";
  // The container is a local and goes before the fixture's scene does, so the cell must let go of
  // its pointers here.
  for (uint32_t i = 0; i < 2; ++i) cell->RemoveSharedInstance(&container.Instance(i));
}

TEST_F(TerrainSubmissionTest, TheDrawHandsTheDeviceTheNodesTheViewSeesAndNoneWhenNoVolumeTestedThem) {
  // The tree spans x in [-64, 64] around the camera, which looks along +x: the nodes behind it
  // are not seen, those well ahead are.
  scene.SetTerrainCallback(&callback);
  // At x = 0 the tree's own space and the world coincide, so the node boxes read below can be held
  // against the camera at the origin without a transform.
  CountingInstance& instance = Place(0);
  scene.ComputeVisibility(LookEast(), nullptr, 0, nullptr);
  ASSERT_EQ(instance.draws, 1);
  const auto* nodes = static_cast<const zyn::TerrainNode*>(instance.GetTerrain()->GetNodeArray());
  // One flag word per node: 1 root + 4 children + 8 below them = 13.
  ASSERT_EQ(instance.nodeFlags.size(), 13u);
  uint32_t seen = 0;
  for (uint32_t n = 0; n < 13; ++n) {
    SCOPED_TRACE(n);
    // The boxes are centre and half axes; the first axis is taken to lie along x, so its x
    // component is half the width.
    const float minX = nodes[n].box.centre.x - nodes[n].box.axes[0].x;
    const float maxX = nodes[n].box.centre.x + nodes[n].box.axes[0].x;
    const bool visible = (instance.nodeFlags[n] & zyn::TerrainDrawArgs::kNodeVisible) != 0;
    // The two limits leave a gap around the camera. A node that reaches into x between -1 and 4 is
    // not judged here, since its answer hangs on the exact shape of the volume near the eye. The
    // root, from -64 to 64, meets neither condition and is checked after the loop.
    if (maxX <= -1.0f) {
      EXPECT_FALSE(visible) << "behind the camera";
    }
    if (minX >= 4.0f) {
      EXPECT_TRUE(visible) << "ahead of the camera";
    }
    EXPECT_EQ(instance.nodeFlags[n] & zyn::TerrainDrawArgs::kNodeNear, 0u) << "no near plane was asked";
    seen += visible ? 1u : 0u;
  }
  EXPECT_TRUE((instance.nodeFlags[0] & zyn::TerrainDrawArgs::kNodeVisible) != 0) << "the root is seen";
  // Without this, a marking that set the visible bit on all nodes would be caught solely by the
  // boxes behind the camera.
  EXPECT_LT(seen, 13u);

  // A draw no view volume tested hands no flags: the device counts every node as seen.
  zyn::SceneTerrainInstance& record = scene.GetCellGroup(zyn::SceneCellGroup::kGlobalGroup)->GetCell(0)->GetPlacedObject(0);
  const zyn::TerrainDrawRecord draw;
  // The record holds a plain pointer to the local `draw`. It stays set until the queue is drained
  // and is cleared before the local goes out of scope.
  record.viewDrawBlock = &draw;
  // Submits directly, with no view volumes and a count of 0. The draw is checked after the queue
  // has been drained, and `nodeFlags` then describes this second draw and no longer the first.
  zyn::SubmitTerrainBatch(scene, record, nullptr, 0, nullptr, 0, false);
  scene.ViewState().queueA.Drain(nullptr);
  record.viewDrawBlock = nullptr;
  ASSERT_EQ(instance.draws, 2);
  EXPECT_TRUE(instance.nodeFlags.empty());
}

TEST_F(TerrainSubmissionTest, TheSunsCascadesMarkTheShadowViewsOfTheNodesTheyTouchInTheInstancesSpace) {
  // The tree spans x in [136, 264] once placed at 200; its four children a quarter of that
  // each. Cascade 0 holds it all, cascade 1 ends at x = 150 inside the first child, cascades
  // 2 and 3 lie far away.
  scene.SetTerrainCallback(&callback);
  CountingInstance& instance = Place(200);
  // This view runs before a sun exists and gives the baseline: one draw with no shadow views.
  scene.ComputeVisibility(LookEast(), nullptr, 0, nullptr);
  ASSERT_EQ(instance.draws, 1);
  EXPECT_TRUE(instance.shadowViews.empty()) << "no sun: no shadow views";

  entities_test::FakeLightResource resource(zyn::SceneLight::kDirectional);
  zyn::SceneLight* sun = scene.CreateSceneLight(&resource);
  zyn::SceneViewState& state = scene.ViewState();
  // The sun and its bounds are written by hand after the view has finished, and the terrain is
  // then submitted directly, so these values are what the submission reads.
  state.sun = sun;
  sun->viewLightFlags = zyn::SceneLight::kViewCastsShadows;
  sun->viewShadowMask = ~0u;
  // Rows 0 and 1 are the two axes measured along, here world x and y. The four rows after them
  // give one cascade each, as minimum and maximum along the first axis, then along the second.
  // Cascade 2 misses the tree in x, with 2000 to 3000, and cascade 3 misses it in y.
  state.sunBounds[0] = {1, 0, 0, 0};
  state.sunBounds[1] = {0, 1, 0, 0};
  state.sunBounds[2] = {0, 1000, -1000, 1000};
  // The end at world x = 150 is 150 - 200 = -50 in the tree's own space. The first child covers
  // -64 to -32 there, so the cascade cuts through it and stops short of the other three.
  state.sunBounds[3] = {0, 150, -1000, 1000};
  state.sunBounds[4] = {2000, 3000, -1000, 1000};
  state.sunBounds[5] = {0, 1000, 2000, 3000};
  zyn::SceneTerrainInstance& record = scene.GetCellGroup(zyn::SceneCellGroup::kGlobalGroup)->GetCell(0)->GetPlacedObject(0);
  const zyn::TerrainDrawRecord draw;
  record.viewDrawBlock = &draw;
  zyn::SubmitTerrainBatch(scene, record, nullptr, 0, nullptr, 0, false);
  state.queueA.Drain(nullptr);
  // Both pointers are taken back after the drain and before the checks, so a failing assertion
  // cannot leave the scene holding the address of a local record.
  state.sun = nullptr;
  record.viewDrawBlock = nullptr;

  ASSERT_EQ(instance.draws, 2);
  ASSERT_EQ(instance.shadowViews.size(), 13u);
  EXPECT_EQ(instance.shadowViews[0], 0b11u) << "the root touches cascades 0 and 1";
  uint32_t inSecond = 0;
  for (uint32_t views : instance.shadowViews) {
    // The mask picks cascades 0, 2 and 3 and leaves out bit 1, which differs from node to node:
    // 0b11 and 0b01 both give 0b1. Nodes tested without their placement would fail here, as those
    // at negative x lie outside cascade 0, which starts at 0.
    EXPECT_EQ(views & 0b1101u, 0b1u) << "every node is in cascade 0, none in 2 or 3";
    inSecond += (views >> 1) & 1u;
  }
  // The root already accounts for one, so more than 1 means that a node below it was marked too.
  EXPECT_GT(inSecond, 1u) << "the first child reaches below x = 150";
  EXPECT_LT(inSecond, 13u) << "the rest of the tree lies beyond it, measured where it is placed";
}

/// A loaded render model as the resource section holds it.
class LoadedMesh final : public zyn::RenderResource {
 public:
  // The mesh is a local of the test, so releasing a reference must not delete it.
  void Release() override {}
};

TEST_F(TerrainSubmissionTest, ACellOfItsOwnWithTerrainDrawsItsRenderModelAtItsGroupsOrigin) {
  constexpr uint32_t kMeshId = 0x5151;
  constexpr uint32_t kRenderModelSection = 12;
  LoadedMesh mesh;
  zyn::test::OneResourceSection section(kMeshId, static_cast<zyn::RenderResource*>(&mesh));
  // The section table is shared beyond this test, so the entry found here is put back at the end.
  zyn::ResolveSection* previous = zyn::GetResolveSection(kRenderModelSection);
  zyn::SetResolveSection(kRenderModelSection, &section);
  ::test::FakeDrawableDevice drawing;
  zyn::ScopedService<zyn::DrawableRenderDevice> useDrawing(zyn::DrawableRenderDeviceSlot(), drawing);
  struct Case {
    const char* what;
    bool linked;
    bool terrain;
    size_t draws;
  };
  const Case cases[] = {
      {"alone with terrain", false, true, 1},
      {"linked to another cell", true, true, 0},
      {"without terrain", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    packer::CellGroupSource source{.name = "hall"};
    packer::CellGroupCellSource hall{.name = "hall", .id = 401, .centre = {0, 0, 5}, .halfExtent = {10, 10, 5}};
    hall.renderModel = kMeshId;
    packer::CellGroupCellSource side{.name = "side", .id = 402, .centre = {0, 30, 5}, .halfExtent = {10, 10, 5}};
    // Linked by index into `source.cells`, where the hall is 0 and the side cell 1.
    if (c.linked) hall.linkedCells = {1};
    source.cells = {hall, side};
    cells_test::PlacedGroup data(packer::LayOutCellGroup(source));
    // The previous case's group was released at the end of its pass, so no group still uses the
    // fakes destroyed here. Starting from empty makes `models[0]` the hall's model, the one render
    // model in the group.
    device.models.clear();
    zyn::SceneCellGroup* group = scene.CreateCellGroup(data.record(), data.bytes.get(), data.size, nullptr);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(device.models.size(), 1u);
    scene.SetTerrainCallback(&callback);
    if (c.terrain) {
      zyn::ScenePlacementTransform transform;
      transform.effective = transform.placement = At(0);
      // Placed with the loaded group and into its own cell, unlike `Place`, which uses the default
      // cell. That makes the hall a cell with terrain.
      group->GetCell(0)->AddPlacement(terrains.Add(terrain_test::Tree({4, 2})), &transform, group);
    }
    zyn::RenderParams view = LookEast();
    // Puts the eye inside the hall, which spans x from -10 to 10 and z from 0 to 10. The side cell
    // starts at y = 20.
    view.camera.SetTranslation({-5, 0, 5, 1});
    scene.ComputeVisibility(view, nullptr, 0, nullptr);
    EXPECT_EQ(device.models[0]->draws.size(), c.draws);
    if (c.draws != 0) {
      // `drawing` is not emptied between cases, so a size of 1 holds because a single case of the
      // table draws.
      ASSERT_EQ(drawing.params.size(), 1u);
      EXPECT_EQ(drawing.params[0]->boundCount, 1u);
      // Row 3 of the matrix is its translation: the model is drawn where the group stands, not at
      // the centre of the cell.
      EXPECT_EQ(drawing.params[0]->boundFirst.m[3][0], group->GetOrigin().x);
    }
    group->Release();
  }
  zyn::SetResolveSection(kRenderModelSection, previous);
}

/// A unit sphere at its entity's origin that tells the scene whether it is visible.
class AskingDrawable final : public zyn::IDrawable {
 public:
  void Release() override {}
  void GetBoundingVolume(zyn::BoundingVolume& out) override {
    out.kind = zyn::BoundingVolume::kSphere;
    out.centre = {0, 0, 0, 0};
    out.radius = 0.5f;
  }
  uint32_t GetDrawFlags() override { return entities_test::kTakesLights; }
  uint32_t GetKind() override { return 1; }
  uint32_t GetLightMask() override { return 1; }
  void ShiftOrigin(const zyn::Vector3&) override {}
  bool SubmitSkinning(const Matrix&, const zyn::DrawFrame&) override { return false; }
  void Draw(const Matrix&, const zyn::DrawFrame&) override { ++draws; }
  bool GetFocusPosition(zyn::Vector3&) override { return false; }
  // Keeps the frame flags it was asked with, so the test can tell both that the question came and
  // in what state. `askedFlags` stays 0 when it is never asked.
  bool IsVisibleInView(const Matrix&, const zyn::DrawFrame& frame) override {
    askedFlags = frame.flags;
    return visible;
  }
  bool visible = true;
  uint32_t askedFlags = 0;
  int draws = 0;
};

TEST_F(TerrainSubmissionTest, AnEntityThatAsksIsLeftOutWhenItsDrawableSaysItIsNotVisible) {
  struct Case {
    const char* what;
    uint32_t flags;
    bool visible;
    int draws;
  };
  // In the last row the drawable would answer no, yet it is drawn: without the entity's flag its
  // answer has no effect.
  const Case cases[] = {
      {"asks and is visible", zyn::SceneEntityPublicData::kVisibilityCallback, true, 1},
      {"asks and is not visible", zyn::SceneEntityPublicData::kVisibilityCallback, false, 0},
      {"does not ask", 0, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AskingDrawable drawable;
    drawable.visible = c.visible;
    zyn::SceneEntity* entity = scene.CreateEntity();
    // Straight ahead at x = 20 and well inside the view, so being outside the volume cannot be
    // what leaves it out.
    entity->SetMatrix(entities_test::At(20, 0, 0));
    entity->SetDrawable(&drawable);
    entity->SetFlags(c.flags, 0);
    scene.ComputeVisibility(LookEast(), nullptr, 0, nullptr);
    EXPECT_EQ(drawable.draws, c.draws);
    if (c.flags != 0) {
      EXPECT_EQ(drawable.askedFlags & 0x1u, 1u) << "asked with its visible bit";
    }
    EXPECT_EQ(entity->viewFlags & zyn::SceneEntity::kViewFlagsReset, 0) << "its view state is reset either way";
    // The drawable is a local of this pass, so the entity is parted from it before being released.
    entity->SetDrawable(nullptr);
    entity->Release();
  }
}

TEST_F(TerrainSubmissionTest, AClippedViewMirrorsTheClipTestedEntitiesNotWhollyOnTheKeptSide) {
  // The plane x = 10 with its normal along -x: what lies at x < 10 is in front of it.
  struct Case {
    const char* what;
    bool clipped;
    uint32_t flags;
    float x;
    uint32_t mirror;
  };
  const Case cases[] = {
      {"unclipped view", false, zyn::SceneEntityPublicData::kClipTested, 30, 0},
      {"not clip-tested", true, 0, 30, 0},
      {"wholly in front", true, zyn::SceneEntityPublicData::kClipTested, 5, 0},
      {"behind the plane", true, zyn::SceneEntityPublicData::kClipTested, 30, 1},
      {"across the plane", true, zyn::SceneEntityPublicData::kClipTested, 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The radius of 1 decides the last row: centred on the plane at x = 10, the sphere reaches
    // from 9 to 11 and so lies on both sides.
    entities_test::SphereDrawable drawable(zyn::Vector3{0, 0, 0, 0}, 1.0f);
    zyn::SceneEntity* entity = scene.CreateEntity();
    entity->SetMatrix(entities_test::At(c.x, 0, 0));
    entity->SetDrawable(&drawable);
    entity->SetFlags(c.flags, 0);
    if (c.clipped) {
      zyn::SceneViewDesc clip;
      // Read as x - 10, the kept side is the negative one. The sphere at 5 gives -6 to -4 and
      // keeps flag 0; at 30 it gives 19 to 21 and at 10 it gives -1 to 1, and both are mirrored.
      // Touching the far side is enough.
      clip.clipPlane = {1, 0, 0, -10};
      scene.BeginClippedChildScene(&clip, nullptr, nullptr, 0, 0);
    }
    // Emptied right before the view, so the single submission expected below is that of this
    // case's entity.
    device.mirrors.clear();
    scene.ComputeVisibility(LookEast(), nullptr, 0, nullptr);
    ASSERT_EQ(device.mirrors.size(), 1u);
    EXPECT_EQ(device.mirrors[0], c.mirror);
    entity->SetDrawable(nullptr);
    entity->Release();
  }
}

}  // namespace terrain_submission_test
