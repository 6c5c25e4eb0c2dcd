/*
 * Checks what a view makes of the registered lights: whether each scene light is active, and its
 * intensity, range, colour and transform. The fixture's one light takes its factors from its own
 * record, from group 3 and from unit entry 0; the tests change one of these, call
 * UpdateLightsForView and read the result off the fake scene light. UpdateWorldLights is the
 * frame's entry point, which advances the blends before it updates the view. The hooks decide
 * whether play or a cinematic is running, and so which mode flag a light needs.
 */
#include "engine/world/lights/LightsForView.h"

#include <gtest/gtest.h>

#include "engine/world/lights/UnitLights.h"
#include "engine/world/lights/WorldLightStep.h"
#include "engine/world/streaming/UnitStreamingHooks.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/LightFakes.h"
#include "tests/support/LightUnits.h"

namespace {

using zyn::LightRecord;

constexpr uint16_t kViewUnitId = 10;

// Only the cinematic answer matters to these tests; the other overrides give neutral replies.
class CinematicHooks final : public zyn::UnitStreamingHooks {
 public:
  const void* FindFocusCell(zyn::StreamUnit&, const zyn::Vector3&) override { return nullptr; }
  bool IsCinematicActive() override { return cinematic; }
  bool IsPlayerUnit(const zyn::StreamUnit&) override { return false; }
  void OnEffectsUnitsChanged() override {}
  void ResetRawInput() override {}
  void OnScriptUnitStarted(zyn::StreamUnit&) override {}
  bool cinematic = false;
};

TEST(DistanceFadeTest, VisibleAndFadeBetweenNearAndFar) {
  LightRecord record = ::test::BlankLightRecord();
  record.fadeStart = 100.0f;
  record.fadeRange = 50.0f;  // w = 25, near = 75, far = 125
  struct Case {
    float distance;
    bool reversed;
    bool visible;
    float fade;
  };
  // Between near and far the fade is (125 - distance) / 50, so 80 gives 45 / 50 = 0.9, and
  // reversed (80 - 75) / 50 = 0.1. Nearer than 75 a normal light is full and a reversed one
  // hidden; beyond 125 it is the other way round. The far bound itself already hides a normal
  // light.
  const Case cases[] = {{100, false, true, 0.5f}, {100, true, true, 0.5f}, {80, false, true, 0.9f},
                        {80, true, true, 0.1f},   {130, false, false, 1},    {130, true, true, 1},
                        {125, false, false, 1},   {60, false, true, 1},      {60, true, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << (c.reversed ? " reversed" : ""));
    record.distanceFadeReversed = c.reversed ? 1 : 0;
    const zyn::DistanceFade result = zyn::EvaluateDistanceFade(record, c.distance);
    EXPECT_EQ(result.visible, c.visible);
    // A hidden light's fade is not compared, so the 1 in those rows is only a filler.
    if (c.visible) {
      EXPECT_FLOAT_EQ(result.fade, c.fade);
    }
  }
}

struct LightsForViewTest : ::testing::Test {
  ::test::LightStage stage;
  // Declared before useHooks: members are destroyed in reverse order, so the service slot is
  // released while the hooks still exist.
  CinematicHooks hooks;
  zyn::ScopedService<zyn::UnitStreamingHooks> useHooks{zyn::UnitStreamingHooksSlot(), hooks};

  static packer::UnitSource Unit() {
    packer::UnitSource source;
    source.unitId = kViewUnitId;
    source.placedLights = {{.entryUnit = kViewUnitId, .entryIndex = 0, .radius = 10.0f, .intensity = 2.0f,
                            .rangeScale = 0.5f, .colour = {255, 51, 0}, .group = 3}};
    source.unitLights = {{.on = 1, .intensity = 0.5f, .range = 1.0f}};
    return source;
  }
  ::test::LoadedLightUnit unit{0, Unit()};
  // Bound to the record inside the loaded unit, so it has to be declared after that unit.
  LightRecord& light = unit.Light(0);
  ::test::FakeSceneLight& Scene() { return *stage.scene.lights.at(0); }

  LightsForViewTest() {
    unit.RegisterLights(stage.manager);
    zyn::CreateUnitLightBlends(unit.Unit());
    // A step of zero moves no blend forward, but brings the entry's current values up to date
    // before the first view.
    zyn::AdvanceUnitLightBlends(0.0f);
  }
};

TEST_F(LightsForViewTest, IntensityRangeAndColourComeFromGroupEntryAndTint) {
  zyn::SetGroupIntensity(3, 0.5f, 0.0f);
  zyn::SetGroupOn(3, false, 2.0f);
  zyn::AdvanceLightGroups(1.0f);  // on amount 0.5, still on
  stage.manager.SetTint(0, {1.0f, 0.5f, 1.0f, 1.0f});
  zyn::UpdateLightsForView({});
  EXPECT_TRUE(Scene().active);
  // 2 x 0.5 x 0.5 x 0.5 = 0.25. The group is fading off but not yet off, so its on amount dims the
  // light instead of hiding it.
  EXPECT_FLOAT_EQ(Scene().intensity, 2.0f * 0.5f * 0.5f * 0.5f);  // record x group x entry x on amount
  // The record's scale of 0.5, with group and entry both at 1, times the radius of 10.
  EXPECT_FLOAT_EQ(Scene().range, 0.5f * 10.0f);
  EXPECT_FLOAT_EQ(light.effectiveRangeScale, 0.5f);
  EXPECT_FLOAT_EQ(Scene().colour.x, 1.0f);
  // The colour byte 51 is 51 / 255 = 0.2, halved by the tint of 0.5.
  EXPECT_FLOAT_EQ(Scene().colour.y, 0.1f);
  EXPECT_EQ(Scene().colour.w, 1.0f);
}

TEST_F(LightsForViewTest, TheRangeScaleIsKeptWithinItsBounds) {
  const struct {
    float groupRange;
    float stored;
  } cases[] = {{6.0f, 1.0f}, {0.0f, zyn::kLeastRangeScale}};
  for (const auto& c : cases) {
    zyn::SetGroupRange(3, c.groupRange, 0.0f);
    zyn::UpdateLightsForView({});
    EXPECT_FLOAT_EQ(light.effectiveRangeScale, c.stored);
  }
  light.type = LightRecord::kTypeNoRange;
  Scene().range = -1.0f;
  zyn::UpdateLightsForView({});
  EXPECT_EQ(Scene().range, -1.0f) << "a light without range keeps its own";
}

TEST_F(LightsForViewTest, HiddenByItsUnitStateGroupEntryOrMode) {
  struct Case {
    const char* what;
    void (*spoil)(LightsForViewTest&);
  };
  const Case cases[] = {
      {"disabled", [](LightsForViewTest& t) { t.light.disabled = 1; }},
      {"group off", [](LightsForViewTest&) { zyn::SetGroupOn(3, false, 0.0f); }},
      {"entry off", [](LightsForViewTest& t) { t.unit.Entry(0).flags = 0; }},
      {"sub-unit", [](LightsForViewTest& t) { t.unit.Unit().isSubUnit = 1; }},
      {"not lit in cinematics", [](LightsForViewTest& t) { t.hooks.cinematic = true; }},
      {"not lit in play", [](LightsForViewTest& t) { t.light.modeFlags = LightRecord::kLitInCinematics; }},
  };
  // Each round first restores what an earlier case spoiled and asserts that the light is active,
  // so the light can only go dark through the case at hand. The reset and the zero advance
  // together bring back the group and the entry.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zyn::ResetAllLightState();
    zyn::AdvanceUnitLightBlends(0.0f);
    light.disabled = 0;
    light.modeFlags = LightRecord::kLitInPlay;
    unit.Unit().isSubUnit = 0;
    hooks.cinematic = false;
    zyn::UpdateLightsForView({});
    ASSERT_TRUE(Scene().active);
    c.spoil(*this);
    // A marker no update would produce. It must survive, since a hidden light is switched off
    // without being given new parameters.
    Scene().intensity = -1.0f;
    zyn::UpdateLightsForView({});
    EXPECT_FALSE(Scene().active);
    EXPECT_EQ(Scene().intensity, -1.0f);
  }
}

TEST_F(LightsForViewTest, DistanceFadeMeasuresFromThePointLightsEdgeAndHandsTheViewOver) {
  light.distanceFade = 1;
  light.fadeStart = 100.0f;
  light.fadeRange = 50.0f;
  light.wantsView = 1;
  int viewRecord = 0;
  // At distance 100 the fade is (125 - 100) / 50 = 0.5. From 140 the edge is 130 away, beyond 125,
  // and the light is hidden.
  zyn::UpdateLightsForView({{110, 0, 0, 0}, &viewRecord});  // 100 from the edge of a radius of 10
  EXPECT_TRUE(Scene().active);
  EXPECT_EQ(Scene().view, &viewRecord);
  EXPECT_FLOAT_EQ(Scene().intensity, 2.0f * 0.5f * 0.5f);
  zyn::UpdateLightsForView({{140, 0, 0, 0}, &viewRecord});
  EXPECT_FALSE(Scene().active);

  light.type = 1;  // another shape: the scene light measures
  // Given directly as the distance, with no radius taken off: 130 is beyond 125.
  Scene().shapeDistance = 130.0f;
  zyn::UpdateLightsForView({});
  EXPECT_FALSE(Scene().active);
}

TEST_F(LightsForViewTest, TheFramesLightUpdateStepsListenersBlendsAndDynamicLightsBeforeTheView) {
  struct CountingListener final : zyn::ILightNotifier {
    void Update() override { ++updates; }
    int updates = 0;
  } listener;
  stage.manager.AddLightListener(listener);
  zyn::SetUnitLightOn({kViewUnitId, 0}, false, 2.0f);
  // One of two seconds leaves the entry half on, and the view already shows it: 2 x 0.5 x 0.5 =
  // 0.5. Were the view updated before the blends, it would still show 1.
  zyn::UpdateWorldLights(1.0f, {});
  EXPECT_EQ(listener.updates, 1);
  EXPECT_FLOAT_EQ(unit.Entry(0).currentOn, 0.5f);
  EXPECT_FLOAT_EQ(Scene().intensity, 2.0f * 0.5f * 0.5f);
  zyn::UpdateWorldLights(0.0f, {});  // paused: nothing advances
  EXPECT_FLOAT_EQ(unit.Entry(0).currentOn, 0.5f);
  // The listener is a local and the stage outlives it, so it has to be removed before the test
  // returns.
  stage.manager.RemoveLightListener(listener);
}

}  // namespace

namespace {

// The offset along x ends up in m[3][0], the element the checks below read.
zyn::Matrix Translation(float x) {
  zyn::Matrix matrix;
  matrix.BuildTranslation({x, 0.0f, 0.0f, 0.0f});
  return matrix;
}

TEST_F(LightsForViewTest, AnAttachedLightFollowsItsInstancesMarkerKeepingItsFirstOffsetWhenAsked) {
  ::test::InstanceWorld world;
  light.attached = 1;
  light.followedIntroId = 4100;
  light.followedPart = 2;
  light.matrix.Set(Translation(12.0f));
  stage.parts.markerMatrix = Translation(10.0f);
  const int placed = Scene().transforms;
  zyn::UpdateLightsForView({});
  // The count of transforms set has not moved, so a light with no instance to follow is left where
  // it was.
  EXPECT_EQ(Scene().transforms, placed);  // no instance born from the intro yet

  world.Add(4100);
  zyn::UpdateLightsForView({});
  EXPECT_EQ(Scene().transform.m[3][0], 10.0f);  // the marker's own matrix
  EXPECT_EQ(Scene().cellGroup, &stage.parts.instanceCellGroup);
  EXPECT_EQ(stage.parts.followedPart, 2);
  EXPECT_EQ(light.relativeStored, 1);
  // The light stood at 12 and the marker at 10, so the offset is 2. It is stored on the first
  // follow even though the light does not ask to keep it and takes the marker's own place.
  EXPECT_FLOAT_EQ(light.relative.m[3][0], 2.0f);

  light.keepsOffset = 1;
  stage.parts.markerMatrix = Translation(20.0f);
  zyn::UpdateLightsForView({});
  // 20 + 2: the offset stored earlier is used again and not measured anew from the light's present
  // place.
  EXPECT_FLOAT_EQ(Scene().transform.m[3][0], 22.0f);  // the first offset on the moved marker
}

}  // namespace
