// The lights of a terrain draw: the order that numbers the nodes' light bits (the sun first,
// the view's static lights, then the instance's own lights), the bits the terrain-node jobs
// mark and hand to the device in its layout, shared terrain that only a light's walk reaches
// drawn for that light's shadows, a spot light's shadows carried by its nodes' bits, and a
// clipped view's plane carried into the instance's space.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "engine/render/scene/SceneViewDesc.h"
#include "engine/render/terrain/RenderTerrain.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/culling/PackedOcclusionTree.h"
#include "engine/scene/entities/SceneLight.h"
#include "engine/scene/terrain/SharedTerrainContainer.h"
#include "engine/scene/terrain/SharedTerrainInstance.h"
#include "engine/scene/visibility/TerrainStages.h"
#include "engine/world/terrain/SceneTerrainCallback.h"
#include "tests/engine/core/jobs/JobTestSupport.h"
#include "tests/engine/scene/entities/EntityFixtures.h"
#include "tests/engine/scene/terrain/TerrainFixtures.h"
#include "tests/engine/scene/visibility/LightingFixtures.h"
#include "tests/engine/scene/visibility/TerrainDrawFixtures.h"

namespace terrain_lights_test {

using Args = zyn::TerrainDrawArgs;
using CountingInstance = visibility_test::CountingTerrainInstance;
using zyn::Matrix;
using zyn::SceneLight;

constexpr int32_t kDynamic = 0;
constexpr int32_t kStatic = 2;
constexpr uint32_t kPoint = 0;

/// Draws every instance it is asked about.
class DrawingCallback final : public zyn::ISceneTerrainCallback {
 public:
  bool PrepareNode(const zyn::TerrainCallbackQuery&, zyn::TerrainDrawRecord&) override { return true; }
  bool PrepareNodeBlend(const zyn::TerrainCallbackQuery&) override { return true; }
  void BindNodeMaterial(const zyn::TerrainCallbackQuery&) override {}
  bool IsEnabled() const override { return true; }
};

Matrix At(float x, float y = 0.0f, float z = 0.0f) {
  Matrix m;
  m.SetIdentity();
  m.SetTranslation({x, y, z, 1});
  return m;
}

class TerrainLightsTest : public ::testing::Test {
 protected:
  /// A first view sets the scene's completion queues up.
  void SetUp() override { scene.ComputeVisibility(lighting_test::LookEast(0, 0, 0), nullptr, 0, nullptr); }
  zyn::SceneCell* DefaultCell() { return scene.GetCellGroup(zyn::SceneCellGroup::kGlobalGroup)->GetCell(0); }
  /// A tree of 1 + 4 + 8 nodes spanning x in [x - 64, x + 64], placed in the default cell.
  zyn::SceneTerrainInstance& Place(float x) {
    zyn::ScenePlacementTransform transform;
    transform.effective = transform.placement = At(x);
    return DefaultCell()->AddPlacement(terrains.Add(terrain_test::Tree({4, 2})), &transform,
                                       scene.GetCellGroup(zyn::SceneCellGroup::kGlobalGroup));
  }
  SceneLight* Light(uint32_t kind, int32_t mode, float x, bool linksObjects = true) {
    SceneLight* light = lighting_test::MakeShadowingLight(scene, resources, kind, 30.0f, At(x), mode, false);
    light->SetLinksObjects(linksObjects);
    return light;
  }
  /// As the light stage leaves a light that reaches the view and lights every pass.
  static void ReachesTheView(SceneLight* light) {
    light->viewLightFlags = SceneLight::kViewLights | SceneLight::kViewReached;
    light->viewLightMask = ~0u;
    light->viewShadowMask = 0;
  }
  /// Draws the instance with the view's lights given, as the terrain stage does.
  CountingInstance& Draw(zyn::SceneTerrainInstance& record, const std::vector<SceneLight*>& viewLights) {
    record.viewDrawBlock = &draw;
    zyn::SubmitTerrainBatch(scene, record, nullptr, 0, viewLights.data(), static_cast<uint32_t>(viewLights.size()),
                            false);
    scene.ViewState().queueA.Drain(nullptr);
    record.viewDrawBlock = nullptr;
    return *static_cast<CountingInstance*>(record.renderInstance);
  }

  // The scene goes first: its cells and lights still use these.
  lighting_test::LightingDevice device;
  terrain_test::Terrains terrains;
  std::deque<entities_test::FakeLightResource> resources;
  zyn::Scene scene{&device};
  DrawingCallback callback;
  const zyn::TerrainDrawRecord draw{};
};

TEST_F(TerrainLightsTest, TheSunGoesFirstTheViewsStaticLightsNextAndTheInstancesOwnLightsAfter) {
  SceneLight* sun = Light(SceneLight::kDirectional, kStatic, 0);
  SceneLight* secondSun = Light(SceneLight::kDirectional, kStatic, 0);
  SceneLight* lamp = Light(kPoint, kStatic, 0);
  SceneLight* torch = Light(kPoint, kDynamic, 0);
  SceneLight* candle = Light(kPoint, kDynamic, 0);
  constexpr int32_t kNone = zyn::TerrainDrawLights::kNotLinked;
  struct Case {
    const char* what;
    std::vector<SceneLight*> view;
    std::vector<SceneLight*> own;
    std::vector<SceneLight*> order;
    std::vector<int32_t> linked;
  };
  const Case cases[] = {
      {"the view's sun before its static light", {lamp, sun}, {}, {sun, lamp}, {kNone, kNone}},
      {"a dynamic light of the view comes with the instance's lights", {lamp, torch}, {torch}, {lamp, torch}, {kNone, 0}},
      {"the instance's sun goes first when the view has none, the first light moving to the end",
       {lamp},
       {candle, sun, lamp},
       {sun, candle, lamp},
       {1, 0, 2}},
      {"a second sun of the view takes the first place", {sun, secondSun}, {}, {secondSun, sun}, {kNone, kNone}},
      {"the instance's sun stays behind the view's", {sun}, {secondSun}, {sun, secondSun}, {kNone, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zyn::SceneTerrainInstance instance;
    instance.lights = c.own;
    zyn::TerrainDrawLights out;
    zyn::OrderTerrainLights(instance, c.view.data(), static_cast<uint32_t>(c.view.size()), &out);
    EXPECT_EQ(std::vector<SceneLight*>(out.lights, out.lights + out.count), c.order);
    EXPECT_EQ(std::vector<int32_t>(out.linked, out.linked + out.count), c.linked);
  }
}

TEST_F(TerrainLightsTest, EachNodeHandsTheDeviceTheBitsOfTheLightsThatReachItAtEveryWorkerCount) {
  scene.SetTerrainCallback(&callback);
  SceneLight* sun = Light(SceneLight::kDirectional, kStatic, 0, false);
  SceneLight* lamp = Light(kPoint, kStatic, 0, false);
  // Reaches x in [125, 185]: the root, the first child and some of its children.
  SceneLight* torch = Light(kPoint, kDynamic, 155);
  std::vector<SceneLight*> lamps;
  for (int i = 0; i < 14; ++i) lamps.push_back(Light(kPoint, kStatic, 0, false));
  for (const uint32_t workers : {0u, 4u}) {
    SCOPED_TRACE(workers);
    jobtest::ScopedJobSystem system(jobtest::LogicalForWorkers(workers));
    zyn::SceneTerrainInstance& record = Place(200);
    // The sun, unbounded, may be linked too: then by its own masks, which hold every node.
    if (std::find(record.lights.begin(), record.lights.end(), torch) == record.lights.end())
      record.LinkLight(torch, torch->Volume(), false);
    const auto torchAt = std::find(record.lights.begin(), record.lights.end(), torch);
    ASSERT_NE(torchAt, record.lights.end());
    const uint64_t torchBit = uint64_t{1} << (torchAt - record.lights.begin());
    for (SceneLight* light : {sun, lamp, torch}) ReachesTheView(light);

    CountingInstance& drawn = Draw(record, {lamp, sun});
    const std::vector<zyn::IRenderLight*> expected{sun->GetRenderLight(), lamp->GetRenderLight(),
                                                   torch->GetRenderLight()};
    EXPECT_EQ(drawn.lights, expected) << "the sun, the view's static light, the instance's own light";
    ASSERT_EQ(drawn.nodeLightMasks.size(), record.nodeCount * Args::kNodeLightWords);
    uint32_t torchNodes = 0;
    for (uint32_t n = 0; n < record.nodeCount; ++n) {
      SCOPED_TRACE(n);
      const uint16_t* node = &drawn.nodeLightMasks[n * Args::kNodeLightWords];
      const bool torchReaches = (record.masks[n] & torchBit) != 0;
      torchNodes += torchReaches ? 1 : 0;
      EXPECT_EQ(node[0], Args::kOwnMaskBit | 0b011u | (torchReaches ? 0b100u : 0u))
          << "the sun and the lamp reach every node, the torch the nodes its mask holds";
      for (uint32_t w = 1; w < Args::kNodeLightWords; ++w) EXPECT_EQ(node[w], 0u);
    }
    EXPECT_GT(torchNodes, 1u);
    EXPECT_LT(torchNodes, record.nodeCount);

    // Past twelve lights the bits go on in the next word.
    for (SceneLight* light : lamps) ReachesTheView(light);
    while (!record.lights.empty()) record.UnlinkLight(record.lights.back());
    Draw(record, lamps);
    ASSERT_EQ(drawn.lights.size(), 14u);
    for (uint32_t n = 0; n < record.nodeCount; ++n) {
      EXPECT_EQ(drawn.nodeLightMasks[n * Args::kNodeLightWords], Args::kOwnMaskBit | 0x0FFFu);
      EXPECT_EQ(drawn.nodeLightMasks[n * Args::kNodeLightWords + 1], 0b11u);
    }
    DefaultCell()->RemovePlacement(record.entry.object.Get());
  }
}

TEST_F(TerrainLightsTest, ASpotLightsShadowsReachTheDeviceAsTheBitsOfTheNodesItsConeReaches) {
  // A spot light's shadow view is numbered by the device's light manager when it builds the
  // frame; the nodes it takes are those of its light's bits. The per-node shadow-view words
  // hold the sun's cascades alone, so without a sun there are none.
  scene.SetTerrainCallback(&callback);
  entities_test::FakeLightResource& resource = resources.emplace_back(SceneLight::kSpot, 30.0f);
  resource.parameters.castsShadows = true;
  resource.parameters.coneAngle = 1.2f;
  SceneLight* spot = scene.CreateSceneLight(&resource);
  Matrix down = At(155, 0, 10);  // looking down -z onto x in about [148, 162]
  down.m[1][1] = -1.0f;
  down.m[2][2] = -1.0f;
  spot->SetMatrix(down);
  spot->SetLightMode(kDynamic);
  spot->SetEnabled(true);
  spot->SetShadowsEnabled(true);
  zyn::SceneTerrainInstance& record = Place(200);
  if (std::find(record.lights.begin(), record.lights.end(), spot) == record.lights.end())
    record.LinkLight(spot, spot->Volume(), false);
  const auto spotAt = std::find(record.lights.begin(), record.lights.end(), spot);
  ASSERT_NE(spotAt, record.lights.end());
  const uint64_t spotBit = uint64_t{1} << (spotAt - record.lights.begin());
  ReachesTheView(spot);
  spot->viewLightFlags |= SceneLight::kViewCastsShadows;
  spot->viewShadowMask = ~0u;

  CountingInstance& drawn = Draw(record, {});
  EXPECT_EQ(drawn.lights, std::vector<zyn::IRenderLight*>{spot->GetRenderLight()});
  EXPECT_TRUE(drawn.shadowViews.empty());
  ASSERT_EQ(drawn.nodeLightMasks.size(), record.nodeCount * Args::kNodeLightWords);
  uint32_t reached = 0;
  for (uint32_t n = 0; n < record.nodeCount; ++n) {
    const bool reaches = (record.masks[n] & spotBit) != 0;
    reached += reaches ? 1 : 0;
    EXPECT_EQ(drawn.nodeLightMasks[n * Args::kNodeLightWords], Args::kOwnMaskBit | (reaches ? 1u : 0u)) << n;
  }
  EXPECT_GT(reached, 1u) << "the root and the nodes under the cone";
  EXPECT_LT(reached, record.nodeCount) << "not the nodes beside it";
}

TEST_F(TerrainLightsTest, ALightThatReachesTheViewButNotTheInstanceGivesItNoLights) {
  zyn::SceneTerrainInstance& record = Place(200);
  SceneLight* lamp = Light(kPoint, kStatic, 0, false);
  ReachesTheView(lamp);
  lamp->viewLightMask = 0;  // lights no pass of the view
  CountingInstance& drawn = Draw(record, {lamp});
  EXPECT_EQ(drawn.draws, 1);
  EXPECT_TRUE(drawn.lights.empty());
  EXPECT_TRUE(drawn.nodeLightMasks.empty()) << "every node takes the draw's lights: none";
}

TEST_F(TerrainLightsTest, SharedTerrainOnlyALightReachesIsDrawnForItsShadowsWithThatLight) {
  scene.SetTerrainCallback(&callback);
  zyn::SceneCellGroup* global = scene.GetCellGroup(zyn::SceneCellGroup::kGlobalGroup);
  zyn::SharedTerrainContainer container(&scene);
  container.Resize(1, zyn::SharedTerrainInstance{});
  zyn::SharedTerrainInstance& shared = container.Instance(0);
  shared.container = &container;
  // Behind a camera at the origin looking east: x in [-134, -6].
  zyn::ScenePlacementTransform transform;
  transform.effective = transform.placement = At(-70);
  shared.record.Place(terrains.Add(terrain_test::Tree({4, 2})), global, &transform);
  shared.record.entry.words[0] |= zyn::SceneTerrainInstance::kIgnoresLights;  // lit only by the view's walks
  DefaultCell()->AddSharedInstance(&shared);
  auto* drawn = static_cast<CountingInstance*>(shared.record.renderInstance);

  scene.ComputeVisibility(lighting_test::LookEast(0, 0, 0), nullptr, 0, nullptr);
  EXPECT_EQ(drawn->draws, 0) << "no light: not seen, not drawn";

  // A shadowing static light ahead of the camera whose sphere reaches back over the instance.
  SceneLight* lamp = lighting_test::MakeShadowingLight(scene, resources, kPoint, 20.0f, At(5), kStatic, true);
  scene.ComputeVisibility(lighting_test::LookEast(0, 0, 0), nullptr, 0, nullptr);
  ASSERT_EQ(drawn->draws, 1) << "the lamp's walk listed it";
  EXPECT_EQ(drawn->passWord, 0x80u) << "drawn for its shadows only";
  EXPECT_EQ(drawn->lights, std::vector<zyn::IRenderLight*>{lamp->GetRenderLight()});
  EXPECT_EQ(scene.ViewState().visibleSharedTerrain.count, 0u) << "the view's lists are emptied after it";
  DefaultCell()->RemoveSharedInstance(&shared);
}

TEST_F(TerrainLightsTest, AClippedViewsPlaneGoesWithTheVolumeIntoTheInstancesSpace) {
  zyn::SceneTerrainInstance& record = Place(200);
  zyn::ViewVolume& volume = scene.OwnedViewVolume(1);
  volume.SetPointOrDirection({0, 0, 0, 1}, true);
  uint32_t bytes = 0;
  const zyn::PackedOcclusionTree* plain = zyn::PackTerrainVolume(scene, volume, record, &bytes);
  EXPECT_EQ(plain->flags & zyn::PackedOcclusionTree::kUserPlane, 0u) << "an unclipped view has no plane";

  zyn::SceneViewDesc clip;
  clip.clipPlane = {1, 0, 0, -10};
  scene.BeginClippedChildScene(&clip, nullptr, nullptr, 0, 0);
  const zyn::PackedOcclusionTree* clipped = zyn::PackTerrainVolume(scene, volume, record, &bytes);
  ASSERT_NE(clipped->flags & zyn::PackedOcclusionTree::kUserPlane, 0u);
  const zyn::Plane world = scene.ClipPlaneAsUserPlane();
  const Matrix toLocal = record.WorldToLocal();
  for (const zyn::Vector4& p : {zyn::Vector4{5, 3, 2, 1}, zyn::Vector4{-40, 0, 7, 1}, zyn::Vector4{230, -9, 1, 1}}) {
    const zyn::Vector4 local{p.x * toLocal.m[0][0] + p.y * toLocal.m[1][0] + p.z * toLocal.m[2][0] + toLocal.m[3][0],
                             p.x * toLocal.m[0][1] + p.y * toLocal.m[1][1] + p.z * toLocal.m[2][1] + toLocal.m[3][1],
                             p.x * toLocal.m[0][2] + p.y * toLocal.m[1][2] + p.z * toLocal.m[2][2] + toLocal.m[3][2], 1};
    const zyn::Plane& plane = clipped->userPlane;
    EXPECT_FLOAT_EQ(plane.nx * local.x + plane.ny * local.y + plane.nz * local.z - plane.w,
                    world.nx * p.x + world.ny * p.y + world.nz * p.z - world.w)
        << "a point lies as far from the plane in either space, at x = " << p.x;
  }
  scene.ClearClipPlane();
  volume.ReleaseNodes();
}

}  // namespace terrain_lights_test
