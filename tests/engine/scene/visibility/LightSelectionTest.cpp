// The light stage of a view in the yard, drawn through a device that makes render lights
// and records what each entity is handed: the sun, the shadow casters found by the
// shadow-testing jobs in their batches, the lights each drawn entity gets, and the cascade
// mask.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "engine/instance/drawing/Drawable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/entities/SceneLight.h"
#include "engine/scene/visibility/VisibilityStages.h"
#include "tests/engine/scene/cells/CellGroupFixtures.h"
#include "tests/engine/scene/entities/EntityFixtures.h"
#include "tests/engine/scene/visibility/LightingFixtures.h"

namespace light_selection_test {

using entities_test::At;
using entities_test::FakeLightResource;
using entities_test::SphereDrawable;
using zyn::IRenderLight;
using zyn::SceneLight;
using zyn::VisibilityFigures;
using lighting_test::LightingDevice;
using lighting_test::LookEast;
using lighting_test::Submission;

// The modes are used for entities and lights alike. A lit entity in range of a lit lamp appears in
// the lamp's LitEntities, while a static light finds what it lights among the entities the view
// has seen.
constexpr int32_t kStatic = 2;
constexpr int32_t kLit = 0;
/// Lit draw kind and casting shadows.
constexpr uint32_t kLitCaster = entities_test::kTakesLights | zyn::EntityCullData::kCastsShadows;

// Each test fills the yard, calls View and reads what the device was handed. Figures in the scene
// add up over all views, so the tests ask ViewCount for the share of the last one.
class LightSelectionTest : public ::testing::Test {
 protected:
  LightSelectionTest() {
    const char* why = nullptr;
    yard = scene.CreateCellGroup(yardData.record(), yardData.bytes.get(), yardData.size, &why);
  }
  SceneLight* MakeLight(uint32_t kind, float range, const entities_test::Point& at, int32_t mode, bool shadows) {
    return lighting_test::MakeShadowingLight(scene, resources, kind, range, At(at.x, at.y, at.z), mode, shadows);
  }
  // The drawables live in a deque because the entity is given a pointer to its drawable and
  // growing a deque at the end moves no element. The entity is also remembered, so that a test can
  // release it and place a new set.
  SphereDrawable& Place(float x, float y, float z, uint32_t flags = kLitCaster, int32_t mode = kLit) {
    SphereDrawable& drawable = drawables.emplace_back(zyn::Vector3{0, 0, 0, 0}, 0.05f, flags);
    zyn::SceneEntity* entity = scene.CreateEntity();
    entity->SetLightMode(mode);
    entity->SetMatrix(At(x, y, z));
    entity->SetDrawable(&drawable);
    entities.push_back(entity);
    return drawable;
  }
  /// n lit casters in a small block ahead of the camera, within the light at (5, 0, 1.5).
  void PlaceBlock(uint32_t n) {
    // Twenty entities to a row, x from 4.00 to 4.19, with a new row every 0.1 in y from -1.0. Rows
    // repeat after 400 entities, so the 385 used here all differ in place. The farthest is about
    // 1.5 from the light, well inside its range of 3.
    for (uint32_t i = 0; i < n; ++i) Place(4.0f + 0.01f * static_cast<float>(i % 20), 0.1f * static_cast<float>(i / 20 % 20) - 1.0f, 1.0f);
  }
  uint64_t ViewCount(VisibilityFigures::Count kind) {
    // The difference from the snapshot taken in View, so it covers the last view alone.
    return scene.ViewState().figures.sums[kind] - before_[kind];
  }
  void View() {
    // The snapshot has to be taken before the visibility run, which adds to these sums. Emptying
    // the submissions likewise makes index 0 the first one of this view.
    std::copy(std::begin(scene.ViewState().figures.sums), std::end(scene.ViewState().figures.sums), before_);
    device.submissions.clear();
    scene.ComputeVisibility(LookEast(0, 0, 1.5f), nullptr, 0, nullptr);
  }

  // The scene goes first: its entities and lights still use these.
  LightingDevice device;
  cells_test::PlacedGroup yardData{packer::LayOutCellGroup(entities_test::Yard())};
  std::deque<FakeLightResource> resources;
  std::deque<SphereDrawable> drawables;
  zyn::Scene scene{&device};
  zyn::SceneCellGroup* yard = nullptr;
  std::vector<zyn::SceneEntity*> entities;
  uint64_t before_[VisibilityFigures::kCountKinds] = {};
};

TEST_F(LightSelectionTest, TheFirstEnabledDirectionalLightWithAHomeCellIsTheSunAndLightsWhatIsSeen) {
  SphereDrawable& seen = Place(5, 0, 1.5f, entities_test::kTakesLights);
  View();
  // The view picks its sun while it runs and has let go of it when it returns, so the tests
  // recognise the sun by the lights an entity is handed, not by this pointer.
  EXPECT_EQ(scene.ViewState().sun, nullptr);
  ASSERT_EQ(device.submissions.size(), 1u);
  EXPECT_TRUE(device.submissions[0].lights.empty()) << "no lights yet";

  // Only the second light casts shadows. If casting mattered for the choice, the order of the
  // lights below would be the other way round.
  SceneLight* first = MakeLight(SceneLight::kDirectional, 4.0f, {0, 0, 50}, kStatic, false);
  SceneLight* second = MakeLight(SceneLight::kDirectional, 4.0f, {0, 0, 60}, kStatic, true);
  View();
  EXPECT_EQ(scene.ViewState().sun, nullptr) << "cleared after the view";
  ASSERT_EQ(device.submissions.size(), 1u);
  const Submission& drawn = device.submissions.back();
  EXPECT_TRUE(drawn.visible);
  EXPECT_EQ(scene.ViewState().figures.maxima[VisibilityFigures::kLights], 2u);
  EXPECT_EQ(drawn.lights, (std::vector<IRenderLight*>{first->GetRenderLight(), second->GetRenderLight()}))
      << "both directional lights walk to what is seen; the first is the sun though it casts no shadows";
  // Drawn once in each of the two views so far; two lights do not make two draws.
  EXPECT_EQ(seen.draws, 2);

  // With the first light off the second one takes its place, and the disabled light is gone from
  // the entity's list too.
  first->SetEnabled(false);
  View();
  ASSERT_EQ(device.submissions.size(), 1u);
  EXPECT_EQ(device.submissions.back().lights, std::vector<IRenderLight*>{second->GetRenderLight()});
}

TEST_F(LightSelectionTest, ALightsNearbyEntitiesGetItWhenItReachesTheViewAndTheyAreSeen) {
  SphereDrawable& near = Place(5, 0, 1.5f, entities_test::kTakesLights);
  // Lamp and entity are both lit and at the same point, so they are linked before the view begins
  // and the view only has to find both of them relevant.
  SceneLight* lamp = MakeLight(0, 3.0f, {5, 0, 1.5f}, kLit, false);
  View();
  ASSERT_EQ(device.submissions.size(), 1u);
  EXPECT_EQ(device.submissions[0].lights, std::vector<IRenderLight*>{lamp->GetRenderLight()});
  EXPECT_EQ(near.draws, 1);
  EXPECT_EQ(ViewCount(VisibilityFigures::kShadowCasters), 0u) << "a light without shadows casts none";

  // The lamp's filter mask is cleared by the scene: it lights nothing in the view.
  scene.SetLightMask(0);
  View();
  ASSERT_EQ(device.submissions.size(), 1u);
  EXPECT_TRUE(device.submissions[0].lights.empty());
}

TEST_F(LightSelectionTest, AStaticLightLightsTheSeenEntitiesItsVolumeMeets) {
  SphereDrawable& inside = Place(5, 0, 1.5f, entities_test::kTakesLights, kStatic);
  // At a distance of about 4.2 from the lamp, whose range is 2, while the entity above is only 0.5
  // away. Both are in sight, so being drawn and being lit are told apart.
  SphereDrawable& outside = Place(8, 0, 4.0f, entities_test::kTakesLights, kStatic);  // seen, out of range
  SceneLight* lamp = MakeLight(0, 2.0f, {5, 0, 1.0f}, kStatic, false);
  View();
  EXPECT_EQ(inside.draws, 1);
  EXPECT_EQ(outside.draws, 1);
  std::vector<std::vector<IRenderLight*>> handed;
  for (const Submission& s : device.submissions) handed.push_back(s.lights);
  // The order of submissions is not part of the test. Sorting puts the empty list first, whichever
  // entity was drawn first.
  std::sort(handed.begin(), handed.end());
  EXPECT_EQ(handed, (std::vector<std::vector<IRenderLight*>>{{}, {lamp->GetRenderLight()}}));
}

TEST_F(LightSelectionTest, LitEntitiesAreTestedForShadowsInBatchesOf256OnlyPast384) {
  struct Case {
    uint32_t lit;
    uint32_t shadowJobs;
  };
  // At 384 all casters still go to one job; at 385 they split into batches of 256 and 129.
  for (const Case& c : {Case{384, 1}, Case{385, 2}}) {
    SCOPED_TRACE(c.lit);
    // The entities of the previous case go first, otherwise the new lamp would be linked to both
    // sets and the count below would be wrong. In the first case the list is empty.
    for (zyn::SceneEntity* entity : entities) entity->Release();
    entities.clear();
    PlaceBlock(c.lit);
    SceneLight* lamp = MakeLight(0, 3.0f, {5, 0, 1.5f}, kLit, false);
    ASSERT_EQ(lamp->LitEntities().size(), c.lit);
    View();
    // The view without shadows gives the number of jobs the scene needs anyway. After turning
    // shadows on, the increase is the shadow-testing jobs alone.
    const uint64_t jobsWithout = ViewCount(VisibilityFigures::kJobs);
    EXPECT_EQ(ViewCount(VisibilityFigures::kShadowCasters), 0u);
    lamp->SetShadowsEnabled(true);
    View();
    EXPECT_EQ(ViewCount(VisibilityFigures::kJobs) - jobsWithout, c.shadowJobs);
    EXPECT_EQ(ViewCount(VisibilityFigures::kShadowCasters), c.lit) << "every lit caster is inside the view";
    uint32_t withShadowLight = 0;
    for (const Submission& s : device.submissions) {
      if (s.shadowLights == std::vector<IRenderLight*>{lamp->GetRenderLight()}) ++withShadowLight;
    }
    // Splitting must neither lose a caster nor hand one the lamp twice: a second copy in its
    // shadow lights would make the comparison fail.
    EXPECT_EQ(withShadowLight, c.lit);
    // Released so that the next case has one lamp only.
    lamp->Release();
  }
}

TEST_F(LightSelectionTest, ACasterOutOfSightIsDrawnIntoTheShadowMapOnlyAndOneThatCastsNoneIsLeft) {
  // Range 6 reaches both entities, which lie about 4.5 to the side, so both are linked to the lamp
  // although the camera sees neither.
  SceneLight* lamp = MakeLight(0, 6.0f, {5, 0, 1.5f}, kLit, true);
  SphereDrawable& behind = Place(5, 4.5f, 1.5f);  // beside the frustum, between it and nothing
  SphereDrawable& notCasting = Place(5, 4.5f, 1.6f, entities_test::kTakesLights);
  ASSERT_EQ(lamp->LitEntities().size(), 2u);
  View();
  EXPECT_EQ(notCasting.draws, 0);
  // Whether the side caster is kept depends on the shadow volume; when it is, it is drawn
  // with its shadow light and no lights.
  for (const Submission& s : device.submissions) {
    if (!s.visible) {
      EXPECT_TRUE(s.lights.empty());
      EXPECT_EQ(s.shadowLights, std::vector<IRenderLight*>{lamp->GetRenderLight()});
    }
  }
  // Zero or one on both sides: the caster is drawn exactly when it was counted.
  EXPECT_EQ(static_cast<uint64_t>(behind.draws), ViewCount(VisibilityFigures::kShadowCasters));
}

TEST_F(LightSelectionTest, TheCascadeMaskNamesTheCascadesTheBoundsOverlapAndIsZeroWithoutASun) {
  // On the two axes compared, this sphere covers 4 to 6 and -1 to 1.
  zyn::BasicCullingVolume sphere{};
  sphere.kind = zyn::kVolumeSphere;
  sphere.sphere = {5, 0, 0, 1};
  zyn::SceneViewState& state = scene.ViewState();
  EXPECT_EQ(zyn::CascadeMask(scene, sphere), 0u) << "no sun";
  SceneLight* sun = MakeLight(SceneLight::kDirectional, 4.0f, {0, 0, 50}, kStatic, false);
  // Set by hand, because a finished view leaves no sun behind.
  state.sun = sun;
  // Each entry is minimum and maximum on the first axis, then on the second. This one has its
  // minimum above its maximum and so covers nothing.
  state.sunBounds[0] = {1, 0, 0, 0};
  state.sunBounds[1] = {0, 1, 0, 0};
  state.sunBounds[2] = {0, 4, -10, 10};    // ends where the sphere starts: not overlapped
  state.sunBounds[3] = {3.5f, 8, -10, 10};  // overlapped on both axes
  state.sunBounds[4] = {3.5f, 8, 2, 10};    // misses on the second axis
  state.sunBounds[5] = {-100, 100, -100, 100};
  // Bits 0 to 3 stand for entries 2 to 5, the first two entries having no bit. Entry 3 sets bit 1
  // and entry 5 sets bit 3. Entry 2 ends at 4, where the sphere begins, and entry 4 starts at 2 on
  // the second axis, past the sphere's 1.
  EXPECT_EQ(zyn::CascadeMask(scene, sphere), 0b1010u);
  zyn::BasicCullingVolume cone{};
  cone.kind = zyn::kVolumeCone;
  EXPECT_EQ(zyn::CascadeMask(scene, cone), 0xFu) << "bounds of another kind touch every cascade";
  // Puts the state back to what a view leaves, before the scene is torn down.
  state.sun = nullptr;
}

}  // namespace light_selection_test
