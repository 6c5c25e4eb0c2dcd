// The light stage's walks and what their jobs hand back: the sun reaches a cell the view saw
// only back through portals it shines through from its home cell; a static light lights a
// cell beyond a portal only when its volume reaches through the portal; a dynamic light's
// unlit entities go to dynamic-entity jobs in batches; and the completions link, list, light
// and shadow entities as their results say.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <vector>

#include "engine/instance/drawing/Drawable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/CellGroupData.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/culling/Polytope.h"
#include "engine/scene/entities/SceneLight.h"
#include "engine/scene/visibility/DynamicEntityBatcher.h"
#include "engine/scene/visibility/LightCellWalks.h"
#include "engine/scene/visibility/OcclusionBatcher.h"
#include "engine/scene/visibility/TraversalList.h"
#include "engine/scene/visibility/VisibilityStages.h"
#include "engine/world/terrain/SceneTerrainCallback.h"
#include "tests/engine/scene/cells/CellGroupFixtures.h"
#include "tests/engine/scene/entities/EntityFixtures.h"
#include "tests/engine/scene/visibility/LightingFixtures.h"

namespace light_walks_test {

using entities_test::At;
using entities_test::FakeLightResource;
using entities_test::SphereDrawable;
using lighting_test::LightingDevice;
using lighting_test::LookEast;
using lighting_test::Submission;
using zyn::IRenderLight;
using zyn::SceneEntity;
using zyn::SceneLight;
using zyn::VisibilityFigures;

// Here the mode decides which path is tested: a lit entity is tied to a lit lamp by a direct link,
// a static one has to be found by the light's walks and jobs.
constexpr int32_t kStatic = 2;
constexpr int32_t kLit = 0;
constexpr uint32_t kLitCaster = entities_test::kTakesLights | zyn::EntityCullData::kCastsShadows;

/// Portal corners across x = at (y in [-1, 1], z in [0, 3]), facing -x or +x.
std::vector<std::array<float, 3>> PortalAtX(float at, bool facesWest) {
  // The winding gives the facing. From (y 1, z 0) to (-1, 0) to (-1, 3) the right-hand normal
  // points along -x; swapping the sides in y turns it to +x.
  if (facesWest) return {{at, 1, 0}, {at, -1, 0}, {at, -1, 3}, {at, 1, 3}};
  return {{at, -1, 0}, {at, 1, 0}, {at, 1, 3}, {at, -1, 3}};
}

/// Three cells in a row along x, each joined to the next by a pair of portals: the hall
/// (x -10 to 10), the porch (10 to 30) and the garden (30 to 50).
packer::CellGroupSource Row() {
  // Each portal faces into the cell that owns it, so light or sight leaving a cell runs against
  // the portal's facing. Target numbers are positions in the cell list at the end. The porch's
  // portal 0 leads to the hall and its portal 1 to the garden, and the tests address them by these
  // numbers.
  packer::CellGroupSource group{.name = "row"};
  packer::CellGroupCellSource hall{.name = "hall", .id = 501, .centre = {0, 0, 5}, .halfExtent = {10, 10, 5}};
  hall.portals.push_back({.vertices = PortalAtX(10, true), .targetCell = 1});
  packer::CellGroupCellSource porch{.name = "porch", .id = 502, .centre = {20, 0, 5}, .halfExtent = {10, 10, 5}};
  porch.portals.push_back({.vertices = PortalAtX(10, false), .targetCell = 0});
  porch.portals.push_back({.vertices = PortalAtX(30, true), .targetCell = 2});
  packer::CellGroupCellSource garden{.name = "garden", .id = 503, .centre = {40, 0, 5}, .halfExtent = {10, 10, 5}};
  garden.portals.push_back({.vertices = PortalAtX(30, false), .targetCell = 1});
  group.cells = {hall, porch, garden};
  return group;
}

/// A camera at the point looking along -x.
zyn::RenderParams LookWest(float x, float y, float z) {
  // Only the camera's rows change; the lens is that of LookEast. The first and third rows are both
  // the reverse of an eastward camera's, a half turn about z, so the view is not mirrored.
  zyn::RenderParams view = LookEast(x, y, z);
  view.camera.SetRows({0, 1, 0, 0}, {0, 0, 1, 0}, {-1, 0, 0, 0}, {x, y, z, 1});
  return view;
}

// Unlike a fixture with one fixed scene, this one starts without cells: each test adds the group
// it needs and counts jobs and lights per view through View and ViewCount.
class LightWalksTest : public ::testing::Test {
 protected:
  zyn::SceneCellGroup* AddGroup(const packer::CellGroupSource& source) {
    // The group is created from the bytes held here. The deque keeps them in place when a second
    // group is added.
    cells_test::PlacedGroup& data = groupData.emplace_back(packer::LayOutCellGroup(source));
    const char* why = nullptr;
    zyn::SceneCellGroup* group = scene.CreateCellGroup(data.record(), data.bytes.get(), data.size, &why);
    EXPECT_NE(group, nullptr) << (why != nullptr ? why : "");
    return group;
  }
  SceneLight* MakeLight(uint32_t kind, float range, const zyn::Matrix& at, int32_t mode, bool shadows) {
    return lighting_test::MakeShadowingLight(scene, resources, kind, range, at, mode, shadows);
  }
  // The default is a static entity that takes lights and casts nothing, the kind a light must find
  // by walking. Tests that want direct links or casters say so.
  SceneEntity* Place(float x, float y, float z, uint32_t flags = entities_test::kTakesLights, int32_t mode = kStatic) {
    SphereDrawable& drawable = drawables.emplace_back(zyn::Vector3{0, 0, 0, 0}, 0.05f, flags);
    SceneEntity* entity = scene.CreateEntity();
    entity->SetLightMode(mode);
    entity->SetMatrix(At(x, y, z));
    entity->SetDrawable(&drawable);
    return entity;
  }
  /// The lights handed with each visible submission, in order.
  std::vector<std::vector<IRenderLight*>> VisibleLights() const {
    std::vector<std::vector<IRenderLight*>> out;
    for (const Submission& s : device.submissions) {
      // Entities drawn only into a shadow map are submitted as not visible and are left out, so
      // the length of the result is the number of entities seen.
      if (s.visible) out.push_back(s.lights);
    }
    return out;
  }
  void View(const zyn::RenderParams& view) {
    // The sums are copied before the run adds to them; ViewCount subtracts this copy.
    std::copy(std::begin(scene.ViewState().figures.sums), std::end(scene.ViewState().figures.sums), before_);
    device.submissions.clear();
    scene.ComputeVisibility(view, nullptr, 0, nullptr);
  }
  uint64_t ViewCount(VisibilityFigures::Count kind) const {
    return scene.ViewState().figures.sums[kind] - before_[kind];
  }

  // The scene goes first: its cells, entities and lights still use these.
  LightingDevice device;
  std::deque<cells_test::PlacedGroup> groupData;
  std::deque<FakeLightResource> resources;
  std::deque<SphereDrawable> drawables;
  zyn::Scene scene{&device};
  uint64_t before_[VisibilityFigures::kCountKinds] = {};
};

// The camera stands in the hall with its back to the portal at x = 10, so the view itself sees the
// hall alone. Whether the entity is lit depends only on the sun's own walk from the garden through
// the porch into the hall.
TEST_F(LightWalksTest, TheSunReachesASeenCellOnlyThroughPortalsItShinesThroughFromItsHome) {
  zyn::SceneCellGroup* row = AddGroup(Row());
  ASSERT_NE(row, nullptr);
  zyn::SceneCell* hall = row->GetCell(0);
  Place(-5, 0, 1.5f);  // in the hall, ahead of a camera looking west
  struct Case {
    const char* what;
    float shinesAlongX;
    bool hallToPorchOpen;
    bool lit;
  };
  // In the first case the sunlight travels along -x, against the +x facing of both portals on the
  // way, and passes. In the second it travels along +x with their facing and is stopped at the
  // first. In the third it reaches the porch but finds the door into the hall shut.
  for (const Case& c : {Case{"shining west, through both portals", -1.0f, true, true},
                        Case{"shining east: the portals face away from it", 1.0f, true, false},
                        Case{"the porch's door into the hall shut", -1.0f, false, false}}) {
    SCOPED_TRACE(c.what);
    zyn::Matrix sunAt;
    // Its third row is where it shines; it stands over the garden.
    sunAt.SetRows({0, 0, 1, 0}, {0, 1, 0, 0}, {c.shinesAlongX, 0, 0, 0}, {40, 0, 5, 1});
    SceneLight* sun = MakeLight(SceneLight::kDirectional, 4.0f, sunAt, kStatic, false);
    // Scope and home group together settle the home cell. The light's position at x = 40 lies in
    // the garden, which the check below makes certain, as the walk starts there.
    sun->SetScope(SceneLight::kScopeOwnGroup);
    sun->SetHomeGroup(row);
    ASSERT_EQ(sun->HomeCell(), row->GetCell(2));
    // This is the porch's portal into the hall, the one the sun's walk uses, not the hall's own
    // portal in the other direction. The camera looks away from both, so shutting it does not
    // change what is seen.
    row->GetCell(1)->GetStaticPortal(0).SetOpen(c.hallToPorchOpen);
    View(LookWest(0, 0, 1.5f));
    const std::vector<IRenderLight*> expected =
        c.lit ? std::vector<IRenderLight*>{sun->GetRenderLight()} : std::vector<IRenderLight*>{};
    // One list in every case: the entity is drawn whether or not the sun reaches it, and an unlit
    // one has an empty list.
    EXPECT_EQ(VisibleLights(), std::vector<std::vector<IRenderLight*>>{expected});
    // The walk marks cells and portals while it is inside them. Every mark must be gone
    // afterwards, also when the walk was stopped halfway, so that a later walk does not take a
    // cell or portal for one already being visited.
    for (uint32_t i = 0; i < row->GetCellCount(); ++i) EXPECT_EQ(row->GetCell(i)->GetQueryMark(), 0) << i;
    EXPECT_EQ(hall->GetStaticPortal(0).visiting, 0);
    // The row is shared by all cases, so the door is opened again and the sun released before the
    // next one.
    row->GetCell(1)->GetStaticPortal(0).SetOpen(true);
    sun->Release();
  }
}

TEST_F(LightWalksTest, TheWalksGiveBackEveryOccluderTheyCarvedAlsoWhenTheSunsShadowMapIsOff) {
  packer::CellGroupSource source = Row();
  // One occluder in the hall and one in the porch, so that both the cell the view is in and a cell
  // on the sun's way have something to carve with.
  source.cells[0].occluders.push_back(packer::BoxHullOccluder(611, {-6, 4, 2}, {1, 1, 1}));
  source.cells[1].occluders.push_back(packer::BoxHullOccluder(612, {20, 4, 2}, {1, 1, 1}));
  zyn::SceneCellGroup* row = AddGroup(source);
  ASSERT_NE(row, nullptr);
  Place(-5, 0, 1.5f);
  const zyn::SceneCell* cells[] = {row->GetCell(0), row->GetCell(1)};
  // Collects the visit counters of the hall and the porch; the garden has no occluders. A counter
  // above zero after a view would mean that a walk took an occluder and did not give it back.
  auto counters = [&] {
    std::vector<int32_t> out;
    for (const zyn::SceneCell* cell : cells) {
      const zyn::SceneCellData* data = cell->GetData();
      for (uint32_t o = 0; o < data->header->occluderCount; ++o) out.push_back(data->occluders.Get()[o]->visitCounter);
    }
    return out;
  };
  struct Case {
    const char* what;
    bool sun;
    bool renderShadows;
  };
  for (const Case& c : {Case{"the sun with its shadow map", true, true}, Case{"the sun without it", true, false},
                        Case{"a lamp near enough for its shadows", false, true}}) {
    SCOPED_TRACE(c.what);
    SceneLight* light;
    if (c.sun) {
      zyn::Matrix sunAt;
      // Shines along -x from above the garden, so the sun's walk passes the porch and the hall and
      // meets both occluders.
      sunAt.SetRows({0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {40, 0, 5, 1});
      light = MakeLight(SceneLight::kDirectional, 4.0f, sunAt, kStatic, true);
      light->SetScope(SceneLight::kScopeOwnGroup);
      light->SetHomeGroup(row);
    } else {
      // From here the porch's occluder is about 22 away, inside the range of 30, so the lamp's
      // walk can reach both cells.
      light = MakeLight(0, 30.0f, At(-2, 0, 2), kStatic, true);
      // The camera is about 2 from the lamp, far below the first distance of 100, so the lamp's
      // shadows are on at full.
      light->SetShadowDistances(true, 100.0f, 200.0f);
    }
    // The scene light keeps casting shadows; its render light stops drawing them.
    resources.back().parameters.castsShadows = c.renderShadows;
    // A second view starts from whatever the first one left, so it would show a counter that only
    // goes wrong when the walks are repeated.
    for (int round = 0; round < 2; ++round) {
      View(LookWest(0, 0, 1.5f));
      EXPECT_EQ(counters(), (std::vector<int32_t>{0, 0})) << "round " << round;
    }
    light->Release();
  }
}

TEST_F(LightWalksTest, AStaticLightLightsACellBeyondAPortalOnlyWhenItsVolumeReachesThroughIt) {
  ASSERT_NE(AddGroup(entities_test::Yard()), nullptr);
  // Seen through the portal at x = 10, beside it.
  Place(12, 2.5f, 1.5f);
  struct Case {
    float lampY;
    bool lit;
  };
  // Both lamps reach the entity; only the first reaches the portal.
  for (const Case& c : {Case{2.0f, true}, Case{6.0f, false}}) {
    SCOPED_TRACE(c.lampY);
    // Both lamps stand 1 before the portal with range 4.8. From y = 2 the entity is about 3.0
    // away, from y = 6 about 4.6, so plain distance would light it both times. The difference lies
    // in whether the volume reaches the opening.
    SceneLight* lamp = MakeLight(0, 4.8f, At(9, c.lampY, 1.5f), kStatic, false);
    zyn::RenderParams wide = LookEast(9, 0, 1.5f);
    // The entity is about 40 degrees off the camera's axis and needs the wide field. The line of
    // sight to it crosses the portal's plane at y = 0.83.
    wide.fieldOfView = 2.0f;
    View(wide);
    const std::vector<IRenderLight*> expected =
        c.lit ? std::vector<IRenderLight*>{lamp->GetRenderLight()} : std::vector<IRenderLight*>{};
    EXPECT_EQ(VisibleLights(), std::vector<std::vector<IRenderLight*>>{expected});
    // Shows that the second lamp was considered and failed at the portal, rather than being
    // dropped from the view earlier.
    EXPECT_EQ(ViewCount(VisibilityFigures::kLights), 1u) << "the lamp is on the view's list either way";
    lamp->Release();
  }
}

TEST_F(LightWalksTest, ADynamicLightsUnlitEntitiesGoToDynamicEntityJobsInBatchesOf256FromTheSplitSize) {
  ASSERT_NE(AddGroup(entities_test::Yard()), nullptr);
  SceneLight* lamp = MakeLight(0, 3.0f, At(5, 0, 1.5f), kLit, false);
  struct Case {
    uint32_t unlit;
    uint64_t jobs;
  };
  // The batch room counts the cell's one frustum too: 383 entities already split.
  for (const Case& c : {Case{300, 1}, Case{382, 1}, Case{383, 2}}) {
    SCOPED_TRACE(c.unlit);
    std::vector<SceneEntity*> placed;
    for (uint32_t i = 0; i < c.unlit; ++i) {
      // Rows of 20 from x = 4.00 to 4.19, each row 0.05 further in y from -1.0. Even 383 entities
      // end at y = -0.05, so all of them lie within the lamp's range of 3.
      placed.push_back(Place(4.0f + 0.01f * static_cast<float>(i % 20), 0.05f * static_cast<float>(i / 20) - 1.0f, 1.0f,
                             entities_test::kTakesLights, kLit));
    }
    // Lit, they reach the lamp through their own links; unlit, through its jobs.
    View(LookEast(0, 0, 1.5f));
    // The first view is the baseline. The same entities at the same places are seen in both views
    // and only their mode changes, so the increase is what the lamp needs to find them.
    const uint64_t lit = ViewCount(VisibilityFigures::kJobs);
    for (SceneEntity* entity : placed) entity->SetLightMode(kStatic);
    View(LookEast(0, 0, 1.5f));
    EXPECT_EQ(ViewCount(VisibilityFigures::kJobs) - lit, c.jobs);
    // Released before the next case, whose count must be its own entities only.
    for (SceneEntity* entity : placed) entity->Release();
  }
  lamp->Release();
}

TEST_F(LightWalksTest, AShadowlessDynamicLightTestsTheEntitiesOfOnlyTheCellsTheViewVisited) {
  zyn::SceneCellGroup* row = AddGroup(Row());
  ASSERT_NE(row, nullptr);
  // In the porch, reaching back through the door into the hall.
  SceneLight* lamp = MakeLight(0, 5.0f, At(14, 0, 1.5f), kLit, false);
  const std::vector<zyn::SceneCell*>& reached = lamp->Cells();
  ASSERT_NE(std::find(reached.begin(), reached.end(), row->GetCell(0)), reached.end()) << "carried into the hall";
  struct Case {
    const char* what;
    zyn::RenderParams view;
    uint64_t hallJobs;
  };
  // Both cameras stand in the porch beside the lamp and differ only in direction, so the hall is
  // visited by one view and not by the other.
  for (const Case& c : {Case{"looking east: the hall lies behind", LookEast(12, 0, 1.5f), 0},
                        Case{"looking west into the hall", LookWest(12, 0, 1.5f), 1}}) {
    SCOPED_TRACE(c.what);
    View(c.view);
    ASSERT_EQ(ViewCount(VisibilityFigures::kLights), 1u) << "the lamp lights the view";
    // Counted while the hall is still empty. Anything added later is due to the entities placed
    // there.
    const uint64_t without = ViewCount(VisibilityFigures::kJobs);
    std::vector<SceneEntity*> hall;
    for (uint32_t i = 0; i < 200; ++i) {
      // All 200 are inside the hall, with x from 9.31 to 9.50, and at most 4.7 from the lamp, so
      // range alone would admit them. They are also fewer than the split size, which makes one job
      // the full price of testing the hall.
      hall.push_back(Place(9.5f - 0.01f * static_cast<float>(i % 20), 0.05f * static_cast<float>(i / 20) - 0.25f, 1.5f));
    }
    View(c.view);
    // Looking east, the 200 entities cost nothing although the lamp reaches them, because a light
    // without shadows has no use for what the view cannot see.
    EXPECT_EQ(ViewCount(VisibilityFigures::kJobs) - without, c.hallJobs);
    for (SceneEntity* entity : hall) entity->Release();
  }
  lamp->Release();
}

/// A terrain callback that lets the lights it is told of light nothing.
class RefusingLights final : public zyn::ISceneTerrainCallback {
 public:
  // The terrain answers are the plainest that let a view go through; only AdmitsLight matters to
  // the test.
  bool PrepareNode(const zyn::TerrainCallbackQuery&, zyn::TerrainDrawRecord&) override { return true; }
  bool PrepareNodeBlend(const zyn::TerrainCallbackQuery&) override { return true; }
  void BindNodeMaterial(const zyn::TerrainCallbackQuery&) override {}
  bool IsEnabled() const override { return true; }
  // Compares by address, so one light is refused and the others are admitted. While refused is
  // null, every light is admitted.
  bool AdmitsLight(const zyn::ISceneLight& light) override { return &light != refused; }
  const zyn::ISceneLight* refused = nullptr;
};

TEST_F(LightWalksTest, ALightTheTerrainCallbackRefusesLightsNothingInTheView) {
  ASSERT_NE(AddGroup(entities_test::Yard()), nullptr);
  RefusingLights callback;
  scene.SetTerrainCallback(&callback);
  // One lit and one static entity at nearly the same place, so that a lamp of either mode has
  // something to light by its own path.
  Place(5, 0, 1.5f, entities_test::kTakesLights, kLit);
  Place(5, 0.5f, 1.5f, entities_test::kTakesLights, kStatic);
  for (const int32_t mode : {kLit, kStatic}) {
    SCOPED_TRACE(mode);
    SceneLight* lamp = MakeLight(0, 3.0f, At(5, 0, 1.5f), mode, false);
    const std::vector<IRenderLight*> mine{lamp->GetRenderLight()};
    callback.refused = nullptr;
    View(LookEast(0, 0, 1.5f));
    std::vector<std::vector<IRenderLight*>> lit = VisibleLights();
    // Proves first that the lamp does light something here. Without it, the empty lists below
    // could come from a lamp that never reached the entities.
    EXPECT_NE(std::find(lit.begin(), lit.end(), mine), lit.end()) << "admitted, it lights an entity";
    callback.refused = lamp;
    View(LookEast(0, 0, 1.5f));
    // Two empty lists, not an empty result: both entities are still drawn, they merely get no
    // lights.
    EXPECT_EQ(VisibleLights(), (std::vector<std::vector<IRenderLight*>>{{}, {}}));
    lamp->Release();
  }
  // The callback is a local object and the scene belongs to the fixture, so the scene would
  // otherwise keep a pointer to a destroyed object.
  scene.SetTerrainCallback(nullptr);
}

/// A view of the yard whose per-view state the completions are then fed by hand.
class LightCompletionsTest : public LightWalksTest {
 protected:
  // The completions are given a cell and entries that name its entities by bin and index. All
  // entities of these tests are placed in this cell, so that Where can find them.
  LightCompletionsTest() { west = AddGroup(entities_test::Yard())->GetCell(0); }
  // Completions called by hand leave their results in the view state, with no view to clean up
  // after them. The entities are reset while the lists still name them, and only then are the
  // lists emptied. Tests also call this between cases, before an entity is released, so that no
  // list keeps a pointer to it; running it again on empty lists does nothing.
  void TearDown() override {
    zyn::SceneViewState& state = scene.ViewState();
    for (uint32_t i = 0; i < state.visibleEntities.count; ++i) state.visibleEntities.data[i]->ResetVisibilityState();
    for (uint32_t i = 0; i < state.touchedEntities.count; ++i) state.touchedEntities.data[i]->ResetVisibilityState();
    state.ClearResults();
  }
  /// The entry naming entity `index` of bin `bin` of the west.
  static uint32_t BinEntry(uint32_t bin, uint32_t index) {
    // The entry holds a kind bit, the bin from kBinShift upwards and the index below it, so the
    // index must stay under the shift.
    return zyn::OcclusionBatcher::kBinEntity | (bin << zyn::OcclusionBatcher::kBinShift) | index;
  }
  /// The bin and index of the west's entity.
  std::pair<uint32_t, uint32_t> Where(const SceneEntity* entity) {
    // A plain search through all bins. Place in a bin is not fixed, so it is looked up for each
    // entity after the view instead of being assumed. On failure the test is marked as failed and
    // an entry that may not exist is returned.
    for (uint32_t b = 0; b < west->GetBinCount(); ++b) {
      const auto& list = west->GetBin(b).entities;
      for (uint32_t i = 0; i < list.size(); ++i) {
        if (list[i] == entity) return {b, i};
      }
    }
    ADD_FAILURE() << "not in the west";
    return {0, 0};
  }
  // Has the shape of a job's result: the count, with the entries directly behind it. The
  // completion is given the address of the head and reads on from there.
  struct Results {
    zyn::CullingResultBlock head;
    uint32_t entries[8];
  };

  zyn::SceneCell* west = nullptr;
};

TEST_F(LightCompletionsTest, ALightBatchLightsVisibleEntitiesAndDrawsCastersIntoTheShadowMapWhenTheyShadowTheView) {
  SceneLight* lamp = MakeLight(0, 3.0f, At(5, 0, 1.5f), kStatic, true);
  auto* render = static_cast<lighting_test::TestRenderLight*>(lamp->GetRenderLight());
  render->SetLocalShadowCasting(true);
  // The first four fields are the input, the last three the expected outcome: on the entity's
  // light list, on its shadow list, or merely touched.
  struct Case {
    const char* what;
    bool visible;
    uint32_t flags;
    bool castsIntoView;
    bool unculled;
    bool onLightList;
    bool onShadowList;
    bool touched;
  };
  for (const Case& c : {
           Case{"a visible lit caster", true, kLitCaster, false, false, true, true, false},
           Case{"an unseen caster outside the view's shadows", false, kLitCaster, false, false, false, false, true},
           Case{"an unseen caster the job found shadowing the view", false, kLitCaster, true, false, false, true, false},
           Case{"an unseen caster of a light with unculled shadows", false, kLitCaster, false, true, false, true, false},
           Case{"a visible entity casting nothing", true, entities_test::kTakesLights, false, false, true, false, false},
           Case{"an unseen entity casting nothing", false, entities_test::kTakesLights, false, false, false, false, false},
       }) {
    SCOPED_TRACE(c.what);
    SceneEntity* entity = Place(4, 0, 1.5f, c.flags);
    View(LookEast(0, 0, 1.5f));  // a frame for the lamp's per-view state
    lamp->UpdateForView(scene);
    // These come after the view and the update so that neither can overwrite them. Full masks and
    // both flags leave nothing on the lamp's side that could refuse the entity, so the outcome
    // rests on the case's own values.
    lamp->viewLightFlags = SceneLight::kViewLights | SceneLight::kViewCastsShadows;
    lamp->viewLightMask = lamp->viewShadowMask = ~0u;
    lamp->unculledShadows = c.unculled;
    // Stands in for the view having found the entity. Both flags are set, as a visible entity is
    // also a listed one.
    if (c.visible) entity->viewFlags = SceneEntity::kViewVisible | SceneEntity::kViewListed;
    render->receivers.clear();
    const auto [bin, index] = Where(entity);
    // The top bit is the job's word that the entity's shadow falls into the view; it is added to
    // the entry without touching bin or index.
    Results results{{1}, {BinEntry(bin, index) | (c.castsIntoView ? 0x80000000u : 0u)}};
    zyn::OcclusionResultsBlock block{{&zyn::LightOcclusionDone}, west, &results.head, lamp};
    zyn::TraversalDrain drain{&scene, nullptr};
    zyn::LightOcclusionDone(nullptr, &block, &drain);
    // Twice: a handled pair is not handled again.
    zyn::LightOcclusionDone(nullptr, &block, &drain);

    const zyn::EntityViewLights& own = entity->viewLights;
    // Still one after two calls with the same batch, which shows that the pair of light and entity
    // was remembered.
    EXPECT_EQ(own.lights.count, c.onLightList ? 1u : 0u);
    EXPECT_EQ(own.shadowLights.count, c.onShadowList ? 1u : 0u);
    // An unseen caster that joins a shadow list must also be listed, or nothing would draw it into
    // the shadow map.
    EXPECT_EQ((entity->viewFlags & SceneEntity::kViewListed) != 0, c.visible || c.onShadowList);
    EXPECT_EQ((entity->viewFlags & SceneEntity::kViewTouched) != 0, c.touched);
    // An unseen caster that is turned down has still been marked as handled. The touched list
    // keeps hold of it, so its marks can be reset although it is on no other list.
    EXPECT_EQ(scene.ViewState().touchedEntities.count, c.touched ? 1u : 0u);
    // Only what is seen can receive a visible shadow, so an unseen caster adds nothing to the
    // receivers, even when it is drawn into the shadow map.
    const bool reported = c.visible && c.onShadowList;
    ASSERT_EQ(render->receivers.size(), reported ? 1u : 0u) << "a visible lit caster widens the receivers";
    if (reported) {
      // The drawable's radius is 0.05, so the box around (4, 0, 1.5) starts at x = 3.95 and ends
      // at z = 1.55. It is reported once in spite of the two calls.
      EXPECT_FLOAT_EQ(render->receivers[0].first.x, 3.95f);
      EXPECT_FLOAT_EQ(render->receivers[0].second.z, 1.55f);
    }
    // The next case must start with empty lists, and the entity must be off them before it is
    // released.
    TearDown();
    entity->Release();
  }
  lamp->Release();
}

TEST_F(LightCompletionsTest, ADynamicEntityResultListsAndLinksTheEntitiesItFlags) {
  SceneLight* lamp = MakeLight(0, 3.0f, At(5, 0, 1.5f), kLit, false);
  SceneEntity* seen = Place(4, 0, 1.5f);
  SceneEntity* shadowing = Place(4, 0.5f, 1.5f);
  SceneEntity* neither = Place(4, -0.5f, 1.5f);
  View(LookEast(0, 0, 1.5f));
  lamp->UpdateForView(scene);
  // The count is 3 although one entry will carry no flag: a result may name entities that it
  // reports neither as seen nor as shadowing.
  Results results{{3}, {}};
  const SceneEntity* entities[] = {seen, shadowing, neither};
  const uint32_t flags[] = {zyn::FindDynamicEntitiesRequest::kSeen, zyn::FindDynamicEntitiesRequest::kCastsShadow, 0};
  for (uint32_t i = 0; i < 3; ++i) {
    const auto [bin, index] = Where(entities[i]);
    // Uses the shift of the dynamic-entity batcher, as these entries are packed differently from
    // the occlusion entries that BinEntry builds.
    results.entries[i] = (bin << zyn::DynamicEntityBatcher::kBinShift) | index | flags[i];
  }
  zyn::DynamicEntityResultsBlock block{{&zyn::LightEntitiesDone}, west, &results.head, lamp};
  zyn::TraversalDrain drain{&scene, nullptr};
  zyn::LightEntitiesDone(nullptr, &block, &drain);
  // Either flag is enough: both entities are listed and get one link to the lamp, already marked
  // as reaching them, so no further test of the pair is needed.
  for (const SceneEntity* entity : {seen, shadowing}) {
    EXPECT_NE(entity->viewFlags & SceneEntity::kViewListed, 0);
    ASSERT_EQ(entity->viewLights.links.count, 1u);
    EXPECT_EQ(entity->viewLights.links.data[0].light, lamp);
    EXPECT_EQ(entity->viewLights.links.data[0].state, zyn::EntityLightLink::kReaches);
  }
  // Without a flag the entity is left alone. The zero also shows that the view before had taken
  // its own flags back, although this entity stood in sight.
  EXPECT_EQ(neither->viewFlags, 0);
  EXPECT_EQ(neither->viewLights.links.count, 0u);
  EXPECT_EQ(scene.ViewState().visibleEntities.count, 2u);
  lamp->Release();
}

TEST_F(LightCompletionsTest, TheMovedShadowVolumeIsTheFlatOneMovedAndIsKeptUntilTheOffsetChanges) {
  SceneLight* lamp = MakeLight(0, 3.0f, At(5, 0, 1.5f), kLit, true);
  View(LookEast(0, 0, 1.5f));
  lamp->UpdateForView(scene);
  zyn::Frustum& frustum = scene.ViewState().viewFrustum;
  // The finished view no longer holds a usable frustum, so one is built by hand for the shadow
  // volume. The allocator has to be in place before the shape is set, since the shape takes its
  // storage from it.
  frustum.allocator = &scene.ArenaAllocator();
  frustum.SetPerspective(1.0f, 1.0f, 0.5f, 50.0f);
  const zyn::PolytopeBlock* flat = zyn::GetFlatShadowVolume(scene, *lamp);
  // With no vertices the comparison loop below would check nothing and still succeed.
  ASSERT_GT(flat->vertCount, 0u);
  EXPECT_EQ(zyn::GetFlatShadowVolume(scene, *lamp), flat) << "built once a frame";
  const zyn::Vector4 offset{1, -2, 3, 0};
  const zyn::PolytopeBlock* moved = zyn::GetFlatShadowVolumeAt(scene, *lamp, offset);
  // The moved volume is a block of its own; the flat one must stay unchanged, as it is the base
  // for every later offset.
  ASSERT_NE(moved, flat);
  ASSERT_EQ(moved->vertCount, flat->vertCount);
  // Vertices keep their order, so they can be compared one by one: (0, 0, 0) would become (1, -2,
  // 3).
  for (uint32_t v = 0; v < flat->vertCount; ++v) {
    EXPECT_FLOAT_EQ(moved->Verts()[v].x, flat->Verts()[v].x + 1);
    EXPECT_FLOAT_EQ(moved->Verts()[v].y, flat->Verts()[v].y - 2);
    EXPECT_FLOAT_EQ(moved->Verts()[v].z, flat->Verts()[v].z + 3);
  }
  // A fourth component of 7 instead of 0 still returns the kept block, so the comparison ignores
  // it.
  EXPECT_EQ(zyn::GetFlatShadowVolumeAt(scene, *lamp, {1, -2, 3, 7}), moved) << "only x, y and z count";
  const zyn::PolytopeBlock* again = zyn::GetFlatShadowVolumeAt(scene, *lamp, {0, 0, 1, 0});
  EXPECT_NE(again, moved);
  // The new offset counts from the flat volume and not from the block moved before: z rises by 1,
  // not by 3 + 1.
  EXPECT_FLOAT_EQ(again->Verts()[0].z, flat->Verts()[0].z + 1);
  // Returns the hand-built frustum to its initial state before the scene is torn down.
  frustum.Init();
  lamp->Release();
}

}  // namespace light_walks_test
