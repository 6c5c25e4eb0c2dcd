/*
 * Checks how a unit gets its sun. Each unit's cell group record holds a primary and a secondary
 * sun slot, filled by a view from visible directional lights or by hand through Fill.
 * MaintainSunSlots moves or clears the slots as their lights fade or are hidden, the interpolation
 * callback mixes them with those of linked units by blend weight, and SelectUnitSun makes the
 * result the manager's active sun. The callback writes the mixed values to the chosen scene light,
 * which is where the tests read them.
 */
#include "engine/world/lights/SunLight.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/math/Quaternion.h"
#include "engine/world/lights/LightsForView.h"
#include "engine/world/lights/UnitLights.h"
#include "engine/world/lights/WorldLightStep.h"
#include "tests/support/LightFakes.h"
#include "tests/support/LightUnits.h"

namespace {

using zyn::LightRecord;

/// Unit 20 linked to units 21 and 22; each registered with its cell group record.
struct SunLightTest : ::testing::Test {
  static packer::UnitSource Unit(int32_t id, std::vector<packer::UnitLinkSource> links = {}) {
    packer::UnitSource source;
    source.unitId = id;
    source.links = std::move(links);
    return source;
  }
  ::test::LightStage stage;
  ::test::LoadedLightUnit centre{0, Unit(20, {{"west", 21}, {"east", 22}})};
  ::test::LoadedLightUnit west{1, Unit(21)};
  ::test::LoadedLightUnit east{2, Unit(22)};
  // The units keep raw pointers to these records, so each is allocated on its own and stays put
  // while the vector grows. The order is centre, west, east, which is what data[0] to data[2] mean
  // in the tests.
  std::vector<std::unique_ptr<zyn::CellGroupUserData>> data;
  std::vector<std::unique_ptr<LightRecord>> suns;

  SunLightTest() {
    for (::test::LoadedLightUnit* unit : {&centre, &west, &east}) {
      data.push_back(std::make_unique<zyn::CellGroupUserData>(unit->Unit()));
      unit->Unit().cellGroupData = data.back().get();
      // No streaming runs here, so the flag that marks a unit as registered is set by hand.
      unit->Unit().flags |= zyn::StreamUnit::kFlagRegistered;
    }
  }
  /// A registered directional light of the unit turned about y by `angle`.
  LightRecord& Sun(::test::LoadedLightUnit& unit, float angle) {
    // Allocated singly because callers and the manager hold on to the record while more suns are
    // added. The first call's scene light is stage.scene.lights[0], the next one's lights[1].
    suns.push_back(std::make_unique<LightRecord>(::test::BlankLightRecord()));
    LightRecord& record = *suns.back();
    record.type = LightRecord::kTypeDirectional;
    record.modeFlags = LightRecord::kLitInPlay;
    record.unit = &unit.Unit();
    zyn::Matrix turn;
    zyn::QuaternionToMatrix(&turn, zyn::Quaternion::FromAxisAngle({0, 1, 0, 0}, angle));
    record.matrix.Set(turn);
    stage.manager.AddLight(record, false);
    return record;
  }
  static void Fill(zyn::SunSlot& slot, LightRecord& record, float intensity, float weight) {
    // Takes the scene light from the record, so the record must have been added through Sun first.
    slot.light = record.sceneLight;
    slot.record = &record;
    // The red part follows the intensity, so a colour mix can be checked by one number: intensity
    // 5 gives 1.25.
    slot.colour = {intensity / 4, 0, 0, 1};
    slot.intensity = intensity;
    slot.weight = weight;
  }
};

TEST_F(SunLightTest, NoSunAnywhereSwitchesThePreviousActiveSunOff) {
  LightRecord& old = Sun(west, 0.0f);
  // Set by hand as if an earlier frame had chosen it. No slot is filled, so the selection must
  // clear it and switch its light off.
  stage.manager.activeSun = old.sceneLight;
  centre.Unit().blendWeight = 1.0f;
  EXPECT_EQ(zyn::DefaultSunLightInterpolationCallback::Instance().Interpolate(20), nullptr);
  zyn::SelectUnitSun(20);
  EXPECT_EQ(stage.manager.activeSun, nullptr);
  EXPECT_FALSE(stage.scene.lights[0]->active);
}

TEST_F(SunLightTest, TheSecondarySunCrossfadesByItsWeight) {
  LightRecord& now = Sun(centre, 0.0f);
  LightRecord& fading = Sun(centre, 1.0f);
  Fill(data[0]->primarySun, now, 1.0f, 1.0f);
  Fill(data[0]->secondarySun, fading, 5.0f, 0.25f);
  centre.Unit().blendWeight = 1.0f;
  zyn::SelectUnitSun(20);
  ASSERT_EQ(stage.manager.activeSun, now.sceneLight.Get());
  const ::test::FakeSceneLight& light = *stage.scene.lights[0];
  EXPECT_TRUE(light.active);
  EXPECT_FLOAT_EQ(light.intensity, 2.0f);  // 0.75 x 1 + 0.25 x 5
  // 0.75 x 0.25 + 0.25 x 1.25 = 0.5.
  EXPECT_FLOAT_EQ(light.colour.x, 0.5f);
  // The suns are turned by 0 and 1 radian, so a weight of 0.25 leaves the mix turned by 0.25.
  zyn::Quaternion expected = zyn::Quaternion::FromAxisAngle({0, 1, 0, 0}, 0.25f);
  zyn::Matrix turn;
  zyn::QuaternionToMatrix(&turn, expected);
  EXPECT_NEAR(light.transform.m[0][2], turn.m[0][2], 1e-4f);
  EXPECT_NEAR(light.transform.m[0][0], turn.m[0][0], 1e-4f);
}

TEST_F(SunLightTest, WithoutItsOwnSunTheHeaviestNeighbourLightsTheUnit) {
  LightRecord& westSun = Sun(west, 0.0f);
  LightRecord& eastSun = Sun(east, 0.5f);
  Fill(data[1]->primarySun, westSun, 0.0f, 1.0f);
  Fill(data[2]->primarySun, eastSun, 4.0f, 1.0f);
  centre.Unit().blendWeight = 0.2f;
  west.Unit().blendWeight = 0.2f;
  east.Unit().blendWeight = 0.6f;
  EXPECT_EQ(zyn::DefaultSunLightInterpolationCallback::Instance().Interpolate(20), eastSun.sceneLight.Get());
  // The blend weights add up to 1: 0.2 x 0 from the west and 0.6 x 4 from the east make 2.4. The
  // centre has no sun but its weight still counts.
  EXPECT_FLOAT_EQ(stage.scene.lights[1]->intensity, 2.4f);

  west.Unit().blendWeight = 0.0f;  // ignored entirely
  zyn::DefaultSunLightInterpolationCallback::Instance().Interpolate(20);
  // Without the west the weights add up to 0.8, so the result is 4 x 0.6 / 0.8 = 3.
  EXPECT_FLOAT_EQ(stage.scene.lights[1]->intensity, 4.0f * 0.6f / 0.8f);

  data[2]->primarySun.Clear();  // a neighbour without a sun lowers the intensity
  Fill(data[0]->primarySun, westSun, 4.0f, 1.0f);
  EXPECT_EQ(zyn::DefaultSunLightInterpolationCallback::Instance().Interpolate(20), westSun.sceneLight.Get());
  // The centre's slot now has a sun, so it is chosen although the east is heavier. The east adds
  // no light but stays in the total: 4 x 0.2 / 0.8 = 1.
  EXPECT_FLOAT_EQ(stage.scene.lights[0]->intensity, 4.0f * 0.2f / 0.8f);
}

TEST_F(SunLightTest, SlotsFollowTheirLightsGroupFades) {
  LightRecord& sun = Sun(centre, 0.0f);
  sun.group = 6;
  Fill(data[0]->primarySun, sun, 1.0f, 1.0f);
  zyn::SetGroupOn(6, false, 2.0f);
  zyn::MaintainSunSlots(centre.Unit(), false);
  // A light whose group is fading off moves from the primary to the secondary slot, which frees
  // the primary for a successor.
  EXPECT_TRUE(data[0]->primarySun.IsEmpty());
  EXPECT_EQ(data[0]->secondarySun.record, &sun);
  zyn::SunSlot found;
  // The last argument says whether a sun that is only in the secondary slot may be returned.
  EXPECT_FALSE(zyn::GetUnitSun(centre.Unit(), found, false));
  EXPECT_TRUE(zyn::GetUnitSun(centre.Unit(), found, true));
  zyn::AdvanceLightGroups(2.0f);
  zyn::MaintainSunSlots(centre.Unit(), false);
  // The fade has run its two seconds, the group is off and the slot is cleared.
  EXPECT_TRUE(data[0]->secondarySun.IsEmpty());

  zyn::SetGroupOn(6, true, 0.0f);
  Fill(data[0]->primarySun, sun, 1.0f, 1.0f);
  // The second argument says that a cinematic is running; this sun carries only the flag for play.
  zyn::MaintainSunSlots(centre.Unit(), true);  // not lit in cinematics
  EXPECT_TRUE(data[0]->primarySun.IsEmpty());
}

TEST_F(SunLightTest, AViewMakesAVisibleDirectionalLightTheSunAndLeavesItsParametersToTheCallback) {
  LightRecord& sun = Sun(centre, 0.0f);
  sun.intensity = 3.0f;
  stage.scene.lights[0]->intensity = -1.0f;
  zyn::UpdateLightsForView({});
  EXPECT_EQ(data[0]->primarySun.record, &sun);
  EXPECT_EQ(data[0]->primarySun.intensity, 3.0f);
  EXPECT_EQ(data[0]->primarySun.weight, 1.0f);
  // The view only fills the slot. The marker stays because a sun's scene light gets its values
  // from the callback, after the mix.
  EXPECT_EQ(stage.scene.lights[0]->intensity, -1.0f);

  // The slot must not keep a light that the manager has given up, or the next selection could pick
  // it.
  stage.manager.ReleaseLight(sun.slot);  // its scene light leaves the slots
  EXPECT_TRUE(data[0]->primarySun.IsEmpty());
}

TEST_F(SunLightTest, TheFramesLightsKeepTheSlotsAndSelectTheViewUnitsSun) {
  LightRecord& sun = Sun(centre, 0.0f);
  centre.Unit().blendWeight = 1.0f;
  // One call does both steps: the view puts the sun into unit 20's slot, and the selection then
  // finds it there. The order matters, since the slot was empty before.
  zyn::UpdateWorldLights(0.0f, {{}, nullptr, 20});
  EXPECT_EQ(stage.manager.activeSun, sun.sceneLight.Get());
  sun.disabled = 1;
  zyn::UpdateWorldLights(0.0f, {{}, nullptr, 20});
  // The disabled light leaves its slot before the selection, so the active sun is cleared in the
  // same frame.
  EXPECT_TRUE(data[0]->primarySun.IsEmpty());
  EXPECT_EQ(stage.manager.activeSun, nullptr);
}

}  // namespace
