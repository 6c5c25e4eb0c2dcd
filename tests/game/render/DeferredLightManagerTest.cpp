/*
 * Checks how a DeferredLightManager rewrites light records as the world hands them over, and which
 * lights it leaves to forward lighting. The manager is built on a WorldLightManager and is
 * consulted by it until the manager is destroyed, so each test declares the world first. Its take,
 * refresh and move calls edit the record in place and return false, and the world then goes on to
 * make the scene light from the edited record.
 */
#include <gtest/gtest.h>

#include "engine/core/statics/Service.h"
#include "engine/world/lights/WorldLightManager.h"
#include "game/render/lights/DeferredLightManager.h"
#include "game/render/lights/LightTypes.h"
#include "tests/support/DeferredLightFakes.h"
#include "tests/support/LightFakes.h"

namespace deferred_light_manager_test {

using zyn::DeferredLightManager;

// The four weights differ from each other and from the 1, 1, 0, 0 of an adopted light, so an
// unwanted overwrite shows in every lane.
zyn::LightRecord Record(int32_t type, int32_t mode, float weight0 = 0.25f) {
  zyn::LightRecord record = {};
  record.type = type;
  record.mode = mode;
  record.weight0 = weight0;
  record.weight1 = 0.5f;
  record.weight2 = 0.75f;
  record.weight3 = 2.0f;
  return record;
}

TEST(DeferredLightManager, LightsEnteringTheSceneAreNormalised) {
  struct Case {
    const char* name;
    int32_t type, mode;
    int32_t type1, mode1;
    bool adopted;  // weights (1, 1, 0, 0)
  };
  // A deferred type becomes its plain type and forces the deferred-only mode, even over a mode
  // already set, such as wet. That happens before unset modes are looked at: the first row starts
  // unset but keeps its weights, because it is no longer unset by then. Only a plain type with an
  // unset mode becomes standard and takes new weights.
  const Case cases[] = {
      {"deferred point, unset", zyn::kLightDeferredPoint, zyn::kLightModeUnset, zyn::kLightPoint,
       zyn::kLightModeDeferredOnly, false},
      {"deferred spot, wet", zyn::kLightDeferredSpot, zyn::kLightModeWet, zyn::kLightSpot, zyn::kLightModeDeferredOnly,
       false},
      {"unset box", zyn::kLightBox, zyn::kLightModeUnset, zyn::kLightBox, zyn::kLightModeStandard, true},
      {"set capsule keeps mode and weights", zyn::kLightCapsule, zyn::kLightModeProbe, zyn::kLightCapsule,
       zyn::kLightModeProbe, false},
      {"unknown type passes", 42, zyn::kLightModeLowResColor, 42, zyn::kLightModeLowResColor, false},
  };
  zyn::WorldLightManager world;
  DeferredLightManager manager(world);
  for (const Case& c : cases) {
    zyn::LightRecord record = Record(c.type, c.mode);
    // False lets the world carry on with the light; the result of the call is in the changed
    // record.
    EXPECT_FALSE(manager.TakeLight(record)) << c.name;
    EXPECT_EQ(record.type, c.type1) << c.name;
    EXPECT_EQ(record.mode, c.mode1) << c.name;
    EXPECT_EQ(record.weight0, c.adopted ? 1.0f : 0.25f) << c.name;
    EXPECT_EQ(record.weight1, c.adopted ? 1.0f : 0.5f) << c.name;
    EXPECT_EQ(record.weight2, c.adopted ? 0.0f : 0.75f) << c.name;
    EXPECT_EQ(record.weight3, c.adopted ? 0.0f : 2.0f) << c.name;
  }
}

TEST(DeferredLightManager, ChangedAndResetLightsOnlyHaveTheirTypesNormalised) {
  zyn::WorldLightManager world;
  DeferredLightManager manager(world);
  zyn::LightRecord changed = Record(zyn::kLightDeferredSpot, zyn::kLightModeUnset);
  EXPECT_FALSE(manager.TakeLightRefresh(changed));
  EXPECT_EQ(changed.type, zyn::kLightSpot);
  EXPECT_EQ(changed.mode, zyn::kLightModeDeferredOnly);
  zyn::LightRecord unset = Record(zyn::kLightPoint, zyn::kLightModeUnset);
  // Adopting on a move would turn the weights of a light already in the scene from 0.25 to 1, so
  // the unset mode has to survive here.
  EXPECT_FALSE(manager.MoveLight(unset, {1.0f, 2.0f, 3.0f, 0.0f}));
  EXPECT_EQ(unset.mode, zyn::kLightModeUnset) << "only a light entering the scene is adopted";
  EXPECT_EQ(unset.weight0, 0.25f);
}

TEST(DeferredLightManager, TheWorldAsksItAsLightsAreAddedUntilItIsGone) {
  test::FakeLightScene scene;
  // Adding a light makes a scene light through this slot. The fake is declared before the world so
  // that it outlives the lights the world holds.
  zyn::ScopedService<zyn::LightScene> useScene(zyn::LightSceneSlot(), scene);
  zyn::WorldLightManager world;
  zyn::LightRecord record = Record(zyn::kLightDeferredPoint, zyn::kLightModeUnset);
  {
    // The inner scope ends the manager's life while the world lives on, which is the case checked
    // after it.
    DeferredLightManager manager(world);
    const int32_t slot = world.AddLight(record, true);
    // The type is already plain in the world's own entry, so the manager was asked during AddLight
    // and not after it.
    EXPECT_EQ(world.GetLight(slot)->type, zyn::kLightPoint);
    EXPECT_NE(world.GetLight(slot)->sceneLight.Get(), nullptr) << "the world still makes its scene light";
  }
  zyn::LightRecord later = Record(zyn::kLightDeferredPoint, zyn::kLightModeUnset);
  const int32_t slot = world.AddLight(later, true);
  EXPECT_EQ(world.GetLight(slot)->type, zyn::kLightDeferredPoint) << "no listener after destruction";
}

TEST(DeferredLightManager, ForwardLightingIsTheRenderersAnswerThenTheScenes) {
  zyn::WorldLightManager world;
  DeferredLightManager manager(world);
  test::LightUnderTest standardPoint(zyn::kLightPoint, zyn::kLightModeStandard);
  test::LightUnderTest deferredPoint(zyn::kLightPoint, zyn::kLightModeDeferredOnly);
  zyn::LightRecord entry = {};
  EXPECT_TRUE(manager.IsLeftToForwardLighting(entry)) << "no scene light";
  // Scene lights live in the low heap as the record's 32-bit word requires.
  auto* light = new test::FakeOfferedLight();
  // The fake only points at these settings, so the two lights above have to stay alive until the
  // last check.
  light->settings = &standardPoint.settings;
  light->renderLight = &standardPoint.renderLight;
  entry.sceneLight = light;
  EXPECT_TRUE(manager.IsLeftToForwardLighting(entry));
  // Only the settings pointer is exchanged, so the mode alone decides. A standard light is left to
  // forward lighting by the renderer's answer; for a deferred-only one the scene light's own
  // answer counts, first false and then true.
  light->settings = &deferredPoint.settings;
  light->forwardAnswer = false;
  EXPECT_FALSE(manager.IsLeftToForwardLighting(entry));
  light->forwardAnswer = true;
  EXPECT_TRUE(manager.IsLeftToForwardLighting(entry)) << "the scene light's own answer";
  // Freed by hand, and only now, because the entry refers to it in every check above.
  delete light;
}

}  // namespace deferred_light_manager_test
