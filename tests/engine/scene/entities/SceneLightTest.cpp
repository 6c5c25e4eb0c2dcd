// Scene lights: created disabled, registered in the cells their volume touches by scope,
// ranges from the resource, unbounded lights in groups that arrive, two-cell positions,
// light-mode changes, the masks the world's flag words give and teardown.

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/scene/entities/LightTestSupport.h"

namespace {

using entities_test::kEastId;
using entities_test::kWestId;
using entities_test::At;
using zyn::SceneLight;

// Creates lights through the shared fixture and checks which cells they register in, from the
// light's cell list and from each cell's light list. A light registers when it is enabled, so
// tests that depend on scope or home group create it disabled, set those first and enable it last.
// Static lights appear in the cells' light lists, while dynamic ones, of mode 0 or 1, also keep a
// record in their cell and link to the entities they light.
class SceneLightTest : public entities_test::LightSceneTest {};

// The mode value that makes an entity unlit makes a light static; 0 and 1 make it dynamic.
constexpr int32_t kStatic = zyn::SceneEntityPublicData::kUnlit;

TEST_F(SceneLightTest, ANewLightIsDisabledAndTouchesNoCellUntilEnabled) {
  LoadYard();
  SceneLight* light = MakeLight(0, 4.0f, {5, 0, 5}, kStatic, false);
  EXPECT_FALSE(light->IsEnabled());
  EXPECT_STREQ(light->GetName(), "Light");
  EXPECT_TRUE(light->IsLight());
  EXPECT_EQ(scene.GetLight(0), static_cast<zyn::ISceneLight*>(light));
  // The cast to the interface has to come before the one to void, since with several base classes
  // the interface's address can differ from the object's.
  EXPECT_EQ(scene.GetEntity(0), static_cast<void*>(static_cast<zyn::ISceneLight*>(light)))
      << "a light's public face is its light interface";
  zyn::SceneCell* cells[4];
  EXPECT_EQ(light->GetCells(cells, 4), 0u);
  EXPECT_TRUE(West()->GetLights().empty());
  light->SetActive(true);  // as the world switches it on
  // At x = 5 with range 4 the light spans 1 to 9, which stays short of the east cell.
  EXPECT_EQ(Ids(light->Cells()), (std::vector<int16_t>{kWestId}));
  EXPECT_TRUE(Lists(West()->GetLights(), light));
  EXPECT_EQ(light->HomeCell(), West());
}

TEST_F(SceneLightTest, AStaticLightRegistersInTheCellsItsScopeAllows) {
  LoadYard();
  // Static storage keeps the pointer given to SetCellIdList valid beyond the loop and the test.
  static const uint16_t kEastOnly[] = {kEastId};
  struct Case {
    float x;
    uint32_t scope;
    std::vector<int16_t> cells;
  };
  // At x = 9 with range 4 the light spans 5 to 13 and touches both cells, so the differences among
  // those rows come from the scope alone. The list naming the east is set in each case but narrows
  // the result just for kScopeListedCells.
  const Case cases[] = {
      {5.0f, 0, {kWestId}},
      {9.0f, 0, {kWestId, kEastId}},
      {9.0f, SceneLight::kScopeHomeCell, {kWestId}},
      {9.0f, SceneLight::kScopeListedCells, {kEastId}},
      {9.0f, SceneLight::kScopeOwnGroup, {-1}},  // no home group: the global cell
  };
  for (const Case& c : cases) {
    SceneLight* light = MakeLight(0, 4.0f, {c.x, 0, 5}, kStatic, false);
    light->SetScope(c.scope);
    light->SetCellIdList(kEastOnly, 1);
    light->SetEnabled(true);
    EXPECT_EQ(Ids(light->Cells()), c.cells) << "x " << c.x << " scope " << c.scope;
    light->Release();
    EXPECT_TRUE(West()->GetLights().empty() && East()->GetLights().empty()) << "a light that goes leaves its cells";
  }
}

TEST_F(SceneLightTest, RangeZeroTakesTheResourcesRangeAgain) {
  LoadYard();
  SceneLight* light = MakeLight(0, 4.0f, {5, 0, 5}, kStatic);
  EXPECT_FLOAT_EQ(light->GetRange(), 4.0f);
  // From x = 5 a range of 12 reaches 17, well into the east. Setting 0 afterwards is a reset and
  // not an empty volume: the range returns to 4 and the light leaves the east again.
  light->SetRange(12.0f);
  EXPECT_FLOAT_EQ(light->GetRange(), 12.0f);
  EXPECT_EQ(Ids(light->Cells()), (std::vector<int16_t>{kWestId, kEastId})) << "the new range reaches the east";
  light->SetRange(0.0f);
  EXPECT_FLOAT_EQ(light->GetRange(), 4.0f);
  EXPECT_EQ(Ids(light->Cells()), (std::vector<int16_t>{kWestId}));
}

TEST_F(SceneLightTest, TheParametersFlagWordsBecomeTheLightAndShadowMasksTheViewsFilterBy) {
  // Mode bits 2, 3 and 4 reach the flag words as 0x1000000, 0x2000000 and 0x80000000; the
  // ordinary views filter lights by the first, views drawn into a target by the second.
  constexpr uint32_t kOrdinaryViews = 0x1000000u, kTargetViews = 0x2000000u;
  SceneLight* light = MakeLight(0, 4.0f, {5, 0, 5}, kStatic);
  EXPECT_EQ(light->GetLightMask(), 0xFFFFFFFFu) << "every bit until the world places it";
  struct Case {
    uint32_t words[2];
    bool ordinary, target;
  };
  // Word 0 becomes the light mask and word 1 the shadow mask. The first row passes the ordinary
  // filter alone, the second the target filter alone, and the third has neither bit and passes
  // neither; the low bits are there to show that they do not matter.
  const Case cases[] = {{{kOrdinaryViews | 0xFu, kOrdinaryViews}, true, false},
                        {{kTargetViews | 0x8000u, kTargetViews}, false, true},
                        {{0xFu, 0x8u}, false, false}};
  for (const Case& c : cases) {
    zyn::SceneLightParameters parameters;
    parameters.range = 4.0f;
    parameters.flagWords[0] = c.words[0];
    parameters.flagWords[1] = c.words[1];
    light->SetParameters(parameters);
    EXPECT_EQ(light->GetLightMask(), c.words[0]);
    EXPECT_EQ(light->GetShadowMask(), c.words[1]);
    for (const uint32_t filter : {kOrdinaryViews, kTargetViews}) {
      // Mask and value are the same single bit, so a light passes exactly when its mask carries
      // that bit.
      scene.SetLightFilterMask(filter);
      scene.SetLightFilterValue(filter);
      EXPECT_EQ(scene.PassesLightFilter(light->GetLightMask()), filter == kOrdinaryViews ? c.ordinary : c.target)
          << std::hex << c.words[0] << " filter " << filter;
    }
  }
}

TEST_F(SceneLightTest, ADirectionalLightIsUnboundedAndJoinsEveryGroupThatArrives) {
  // Range 4 at a height of 50 would not reach the cells below; the directional kind ignores the
  // range. It is made before the groups load, so their arrival has to register it.
  SceneLight* sun = MakeLight(SceneLight::kDirectional, 4.0f, {0, 0, 50}, kStatic);
  EXPECT_EQ(sun->Volume().kind, zyn::kVolumeUnbounded);
  zyn::SceneCell* global = scene.GetCellGroup(zyn::SceneCellGroup::kGlobalGroup)->GetCell(0);
  EXPECT_EQ(sun->HomeCell(), global) << "before any group the global cell is home";
  LoadYard();
  EXPECT_TRUE(Lists(West()->GetLights(), sun));
  EXPECT_TRUE(Lists(East()->GetLights(), sun));
  EXPECT_TRUE(Lists(Cellar()->GetLights(), sun));
  LoadAnnex();
  EXPECT_TRUE(Lists(AnnexCell()->GetLights(), sun));
}

// The point (5, 0, 5) lies in both groups, since the annex holds every point. Without a home group
// the group loaded first gives the home cell; with the annex as home the two swap.
TEST_F(SceneLightTest, ALightInTwoCellsKeepsTheCellOfItsHomeGroupAsHome) {
  LoadYard();
  LoadAnnex();
  SceneLight* free = MakeLight(0, 2.0f, {5, 0, 5}, 0);
  EXPECT_EQ(free->HomeCell(), West()) << "the first group's cell";
  EXPECT_EQ(free->SecondCell(), AnnexCell());
  SceneLight* homed = MakeLight(0, 2.0f, {5, 0, 5}, 0, false);
  // Set while the light is still disabled, so its first registration already prefers the annex.
  homed->PlaceInCellGroup(annex);
  homed->SetEnabled(true);
  EXPECT_EQ(homed->HomeCell(), AnnexCell());
  EXPECT_EQ(homed->SecondCell(), West());
}

TEST_F(SceneLightTest, ModeChangesThatDoNotCross2LeaveTheRegistration) {
  LoadYard();
  SceneLight* light = MakeLight(0, 4.0f, {5, 0, 5}, 0);
  // A stamp that stays equal proves no update ran at all, which comparing the cells alone could
  // not show.
  const uint64_t stamp = light->UpdateStamp();
  const std::vector<zyn::SceneCell*> cells = light->Cells();
  light->SetLightMode(1);
  EXPECT_EQ(light->UpdateStamp(), stamp) << "0 to 1 is no update";
  EXPECT_EQ(light->Cells(), cells);
  EXPECT_GE(West()->FindLightRecord(light), 0) << "still carried into its cell";
  light->SetLightMode(kStatic);
  EXPECT_GT(light->UpdateStamp(), stamp) << "crossing 2 updates, forced";
  // The record goes but the light stays in the cell's light list, so the two must be checked
  // separately.
  EXPECT_EQ(West()->FindLightRecord(light), -1) << "a static light keeps no record";
  EXPECT_TRUE(Lists(West()->GetLights(), light));
}

TEST_F(SceneLightTest, AStaticLightPinnedToABuiltInGroupKeepsItsCellAcrossMoves) {
  SceneLight* light = MakeLight(0, 4.0f, {5, 0, 5}, kStatic, false);
  zyn::SceneCellGroup* exterior = scene.GetCellGroup(zyn::SceneCellGroup::kExteriorGroup);
  light->SetHomeGroup(exterior);
  light->SetEnabled(true);
  ASSERT_EQ(light->Cells().size(), 1u);
  EXPECT_EQ(light->Cells()[0], exterior->GetCell(0));
  // The light moves 495 units away, yet the built-in home group keeps it in the exterior cell
  // instead of searching by position.
  light->SetMatrix(At(500, 0, 5));
  ASSERT_EQ(light->Cells().size(), 1u) << "an unforced update keeps the registration";
  EXPECT_EQ(light->Cells()[0], exterior->GetCell(0));
  light->SetEnabled(false);
  EXPECT_TRUE(light->Cells().empty());
  EXPECT_EQ(light->HomeCell(), nullptr);
  EXPECT_TRUE(exterior->GetCell(0)->GetLights().empty());
}

TEST_F(SceneLightTest, ALightThatGoesLeavesItsCellsItsEntitiesAndItsSlot) {
  LoadYard();
  zyn::SceneEntity* lit = MakeEntity({5, 0, 5}, 1.0f, 0);
  SceneLight* light = MakeLight(0, 4.0f, {5, 0, 5}, 0);
  // The link between a dynamic light and an entity is held on both sides, so releasing the light
  // has to clear the entity's list as well.
  ASSERT_EQ(lit->Lights().size(), 1u);
  EXPECT_EQ(light->LitEntities().size(), 1u);
  light->Release();
  EXPECT_TRUE(lit->Lights().empty());
  EXPECT_TRUE(West()->GetLights().empty());
  EXPECT_EQ(scene.GetLight(0), nullptr);
  // Searching for null finds a cleared record, here index 0, where the light's own record had
  // been.
  EXPECT_EQ(West()->FindLightRecord(nullptr), 0) << "its record stays as a free slot";
}

TEST_F(SceneLightTest, AGroupThatGoesTakesItsCellsOutOfTheLights) {
  LoadYard();
  SceneLight* light = MakeLight(0, 4.0f, {9, 0, 5}, kStatic);
  ASSERT_EQ(light->Cells().size(), 2u);
  // Both of the light's cells belong to the yard, so it is left enabled with no cells and no home;
  // the move below must cope with that state.
  yard->Release();
  EXPECT_TRUE(light->Cells().empty());
  EXPECT_EQ(light->HomeCell(), nullptr);
  light->SetMatrix(At(20, 0, 5));  // updates without the cells that went
}

}  // namespace
