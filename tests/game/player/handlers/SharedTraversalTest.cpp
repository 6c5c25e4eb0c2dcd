// The shared traversal operations: the step-off probes back and forward, the wall probe's
// near and far marks, the grapple target slot entry 368 selects, the rung a ladder animation
// ends on and an animation's forward rate.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/markup/SharedTraversal.h"
#include "game/player/handlers/markup/StepOffProbe.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "game/player/handlers/markup/TraversalRays.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/support/MarkupFixtures.h"
#include "tests/support/RayWorld.h"

namespace shared_traversal_test {

using test_activities::ActivityRig;

TEST(SharedTraversal, WallProbeMarksNearAndFarWalls) {
  test::RayWorld rays;
  rays.AddBox({0, -60, 50, 0}, {10, 10, 10, 0}, nullptr);  // its face 60 from the probe's start
  rays.Settle();
  ActivityRig rig;
  rig.hero->rotation.z = 0.0f;  // facing -y
  rig.player->targetPoint = {0, 0, 0, 0};
  zyn::TraversalRayHit hit;
  ASSERT_TRUE(zyn::ProbeWallAhead(&hit, {100.0f, 30.0f, 50.0f}, 10.0f, rig.sc));
  EXPECT_EQ(rig.player->wallProbeMark, zyn::kWallProbeFar);
  ASSERT_TRUE(zyn::ProbeWallAhead(&hit, {100.0f, 80.0f, 50.0f}, 10.0f, rig.sc));
  EXPECT_EQ(rig.player->wallProbeMark, zyn::kWallProbeNear);
  rig.player->wallProbeMark = 0;
  EXPECT_FALSE(zyn::ProbeWallAhead(&hit, {20.0f, 30.0f, 50.0f}, 10.0f, rig.sc));  // too short to reach it
  EXPECT_EQ(rig.player->wallProbeMark, 0);
}

TEST(SharedTraversal, GrappleSlotByEntry368) {
  ActivityRig rig;
  zyn::LedgeActivityState& ledge = *zyn::GetLedgeState(rig.sc);
  ledge.grapple[2].valid = 1;
  struct Case {
    bool set;
    int32_t value;
    int32_t slot;
  };
  const Case cases[] = {{false, 0, 0}, {true, 3, 2}, {true, 2, 0}, {true, 4, 0}, {true, 5, 0}, {true, 1, 0}};
  for (const Case& c : cases) {
    if (c.set) rig.SetInt(368, c.value);
    EXPECT_EQ(zyn::GetGrappleTargetSlot(rig.sc), &ledge.grapple[c.slot]) << c.value;
  }
}

TEST(SharedTraversal, RungIndexFollowsTheAnimationsRootMotion) {
  ActivityRig rig({{2308, 20.0f}});
  test::MarkupDataBlock block({{0, 0, 300, 0}, {0, 0, 0, 0}});
  const zyn::Markup ladder = test::MarkupOver(block, 0x400000);
  const zyn::Markup plain = test::MarkupOver(block, 0);
  auto& layer = rig.p.rig.ownerSide.layers[0];
  rig.hero->position = {0, 0, 105, 0};
  struct Case {
    float rise;
    int32_t rung;
  };
  const Case cases[] = {
      {0.0f, 10},    // (300 - 105) / 20 + 0.5 = 10.25
      {40.0f, 9},    // half a rung higher: 9.75, toward zero
      {-40.0f, 10},  // half a rung lower: 10.75
  };
  for (const Case& c : cases) {
    layer.rootTranslation = {0, 0, c.rise, 0};
    EXPECT_EQ(zyn::RungIndexForAnimation(rig.sc, &ladder), c.rung) << c.rise;
  }
  EXPECT_EQ(zyn::RungIndexForAnimation(rig.sc, &plain), 0);
  EXPECT_EQ(zyn::RungIndexForAnimation(rig.sc, nullptr), 0);
  layer.rootTranslation = {0, -60, 0, 0};
  layer.length = 3000.0f;
  EXPECT_FLOAT_EQ(zyn::GetCurrentAnimForwardRate(layer), 2.0f);
  layer.length = 0.0f;
  EXPECT_FLOAT_EQ(zyn::GetCurrentAnimForwardRate(layer), 60.0f);
}

float Halves(int16_t low, int16_t high) {
  const uint32_t bits = static_cast<uint16_t>(low) | (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

TEST(SharedTraversal, StepOffPointBackAndForward) {
  test::RayWorld rays;  // the floor at height 0
  rays.Settle();
  ActivityRig rig({{16, 40.0f}, {2400, Halves(0, 40)}});
  rig.hero->rotation.z = 0.0f;  // facing -y
  rig.hero->position = {0, 0, 30, 0};
  EXPECT_FALSE(zyn::ProbeStepOffPoint(rig.sc));  // no move direction: nothing probed
  rig.SetValue(172, zyn::StateControlValue::kEnum, 418);  // stepping back
  ASSERT_TRUE(zyn::ProbeStepOffPoint(rig.sc));
  EXPECT_TRUE(test_activities::Near(rig.player->stepOffPoint, {0, 18, 0, 0}, 1e-3f));
  rig.SetValue(172, zyn::StateControlValue::kEnum, 419);  // stepping forward
  ASSERT_TRUE(zyn::ProbeStepOffPoint(rig.sc));
  EXPECT_TRUE(test_activities::Near(rig.player->stepOffPoint, {0, -48, 0, 0}, 1e-3f));
  rig.hero->position = {0, 0, 200, 0};  // far above the floor: neither ray reaches it
  EXPECT_FALSE(zyn::ProbeStepOffPoint(rig.sc));
}

TEST(SharedTraversal, Kind3ProbeFindsObjectsOfType3Ahead) {
  // The probe drops from 50 up, 30 ahead of her, over 60: it reaches the floor below her feet.
  ActivityRig rig({{2244, 50.0f}, {2248, 30.0f}, {2252, 60.0f}});
  rig.hero->rotation.z = 0.0f;  // facing -y
  rig.hero->position = {0, 0, 0, 0};
  zyn::ObjectData kind3, kind4;
  kind3.objectType = 3;
  kind4.objectType = 4;
  zyn::Instance crate, barrel, bare;
  crate.objectData = &kind3;
  barrel.objectData = &kind4;
  struct Case {
    const char* what;
    zyn::Instance* owner;  // of a box ahead of her; null: no box
    zyn::Vector3 at;
    bool found;
  };
  const Case cases[] = {
      {"only the floor", nullptr, {}, false},
      {"an object of type 3 ahead", &crate, {0, -30, 5, 0}, true},
      {"one of another type", &barrel, {0, -30, 5, 0}, false},
      {"an instance without object data", &bare, {0, -30, 5, 0}, false},
      {"type 3 beside the ray", &crate, {40, -30, 5, 0}, false},
  };
  for (const Case& c : cases) {
    test::RayWorld rays;
    if (c.owner != nullptr) rays.AddBox(c.at, {5, 5, 5, 0}, c.owner);
    rays.Settle();
    EXPECT_EQ(zyn::HasKind3ObjectAhead(*rig.hero), c.found) << c.what;
  }
  zyn::Instance stranger;  // not a player
  EXPECT_FALSE(zyn::HasKind3ObjectAhead(stranger));
}

}  // namespace shared_traversal_test
