// The area burn damage: falloff to the flame's reach, once per instance per call, line of
// sight only for characters, and the instances a fire spares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/components/fire/FireFixture.h"

namespace fire_test {
namespace {

using Heard = std::vector<std::string>;

// Builds the flame most tests here share, with area damage on. The falloff is the share of damage
// lost at full reach, so 0 keeps it flat and 100 brings it to nothing at the edge.
packer::FlammableDataContents Torch(int32_t falloff) {
  packer::FlammableDataContents data = Burnable(100.0f, 0.0f, 50.0f);
  data.fire.falloffPercent = falloff;
  data.fire.areaDamage = true;
  return data;
}

TEST(FireAreaDamage, DamageFallsOffToTheRadius) {
  struct Case {
    float distance;
    int32_t falloff;
    int32_t amount;
  };
  // The amount is 40 * (1 - falloff/100 * distance/50). At distance 25 with falloff 50 that is 40
  // * (1 - 0.25) = 30. A target exactly at 50 is still inside.
  for (const Case c : {Case{0, 50, 40}, Case{25, 50, 30}, Case{50, 50, 20}, Case{50, 100, 0}, Case{50, 0, 40}}) {
    FireScene scene;
    zyn::GameFlammableState& torch = FireScene::Fire(scene.Object(20, {0, 0, 0, 0}, Torch(c.falloff)));
    scene.Bystander(30, {c.distance, 0, 0, 0});
    scene.Bystander(31, {50.5f, 0, 0, 0});  // just outside
    // Take empties the log, so lines left by the setup can't mix with those of the call under
    // test.
    scene.Take();
    // The count includes a target whose damage falls to 0, but neither the torch itself nor the
    // bystander at 50.5.
    EXPECT_EQ(torch.ApplyAreaBurnDamage(40.0f), 1u);
    // A damage of 0 reaches the target but tells it nothing.
    const Heard expected = c.amount > 0 ? Heard{"D30 " + std::to_string(c.amount)} : Heard{};
    EXPECT_EQ(scene.Take(), expected) << c.distance << " " << c.falloff;
  }
}

TEST(FireAreaDamage, CharactersBehindWallsAreSparedButObjectsAreNot) {
  FireScene scene;
  zyn::GameFlammableState& torch = FireScene::Fire(scene.Object(20, {0, 0, 0, 0}, Torch(0)));
  zyn::Instance& player = scene.Bystander(30, {10, 0, 0, 0}, zyn::Instance::kPlayerFlag);
  zyn::Instance& npc = scene.Bystander(31, {10, 0, 0, 0}, zyn::Instance::kNpcFlag);
  zyn::Instance& barrel = scene.Bystander(32, {10, 0, 0, 0});
  // All three stand behind walls at the same distance, so only their kind can decide who is hit.
  scene.fireWorld.walled = {&player, &npc, &barrel};
  scene.Take();
  torch.ApplyAreaBurnDamage(10.0f);
  EXPECT_EQ(scene.Take(), (Heard{"D32 10"}));
  // Just two sight queries, each with its own mask: the barrel is hit without one being made.
  EXPECT_EQ(scene.fireWorld.masks, (std::vector<uint32_t>{zyn::kFireSightMaskPlayer, zyn::kFireSightMaskNpc}));
  scene.fireWorld.walled.clear();
  scene.fireWorld.immune = {&npc};
  torch.ApplyAreaBurnDamage(10.0f);
  EXPECT_EQ(scene.Take(), (Heard{"D30 10", "D32 10"}));
}

TEST(FireAreaDamage, TwoFlamesDamageOnceByTheFirstThatQualifies) {
  FireScene scene;
  packer::FlammableDataContents data = Torch(100);
  data.fire.flamePoints.push_back({1, 0, 50.0f});
  zyn::GameFlammableState& torch = FireScene::Fire(scene.Object(20, {0, 0, 0, 0}, data));
  // With a single flame the result below would be the same and prove nothing about two.
  ASSERT_EQ(torch.FlamePointCount(), 2u);
  scene.Bystander(30, {25, 0, 0, 0});
  scene.Take();
  torch.ApplyAreaBurnDamage(40.0f);
  // One line of 40 * (1 - 25/50) = 20; a hit from each flame would add a second line.
  EXPECT_EQ(scene.Take(), (Heard{"D30 20"}));
}

TEST(FireAreaDamage, TheCarrierTheOwnerAndFireProofFiresAreSparedAsTheDataSays) {
  FireScene scene;
  packer::FlammableDataContents data = Torch(0);
  zyn::Instance& owner = scene.Object(20, {0, 0, 0, 0}, data);
  zyn::GameFlammableState& torch = FireScene::Fire(owner);
  zyn::Instance& carrier = scene.Bystander(30, {5, 0, 0, 0}, zyn::Instance::kPlayerFlag);
  packer::FlammableDataContents proof = Burnable(10.0f, 5.0f, 4.0f);
  proof.fire.damagedByFires = false;
  scene.Object(40, {5, 0, 0, 0}, proof);
  scene.Object(41, {5, 0, 0, 0}, Burnable(10.0f, 5.0f, 4.0f));
  // The carrier is in reach with no wall between, so being the carrier is the only thing that
  // spares it.
  scene.fireWorld.carrier = &carrier;
  scene.Take();
  torch.ApplyAreaBurnDamage(10.0f);
  EXPECT_EQ(scene.Take(), (Heard{"D41 10"}));

  FireScene selfScene;
  packer::FlammableDataContents self = Torch(0);
  self.fire.damagesSelf = true;
  // With both flags set the fire hurts its own instance, and the bystander well within reach hears
  // nothing.
  self.fire.damagesOwnerOnly = true;
  zyn::GameFlammableState& pyre = FireScene::Fire(selfScene.Object(20, {0, 0, 0, 0}, self));
  selfScene.Bystander(31, {5, 0, 0, 0});
  selfScene.Take();
  pyre.ApplyAreaBurnDamage(10.0f);
  EXPECT_EQ(selfScene.Take(), (Heard{"D20 10"}));
  (void)owner;
}

TEST(FireAreaDamage, TheBurningStepReleasesOneSecondsWorthAtATime) {
  FireScene scene;
  packer::FlammableDataContents data = Torch(0);
  data.fire.areaDamageRate = 3.0f;
  zyn::GameFlammableState& torch = FireScene::Fire(scene.Object(20, {0, 0, 0, 0}, data));
  scene.Bystander(30, {5, 0, 0, 0});
  torch.HandleEvent(1, false);
  torch.Step(0, 0);
  scene.Take();
  int damaged = 0;
  for (int frame = 0; frame < 75; ++frame) {
    torch.Step(0, 0);
    // Only the D30 prefix is matched, so this counts releases whatever their amount; one hit per
    // step would give 75.
    for (const std::string& line : scene.Take()) damaged += line.rfind("D30", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(damaged, 2) << "two seconds of burning release two area burns";
}

}  // namespace
}  // namespace fire_test
