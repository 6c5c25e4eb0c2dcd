// What carries the player and what she weighs: her mass with the bodies she carries, and the
// motion of the owner of the markup she moves along.
#include <gtest/gtest.h>

#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/world/markup/Markup.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/game/player/motion/MotionFixtures.h"

namespace test_player {
namespace player_carriers_test {

class PlayerCarriersTest : public ::testing::Test {
 protected:
  PlayerCarriersTest() {
    zyn::ConstructRigidbodyComponentArray();
    zyn::TransformComponentTable().Construct("TransformComponentArray");
  }
  MotionRig rig;
  zyn::Player& player = *rig.player;
};

TEST_F(PlayerCarriersTest, WithoutCarriedObjectsHerMassIsTheRecords) {
  rig.record.Set<float>(zyn::PlayerRecordField::kMass, 70.0f);
  EXPECT_EQ(player.GetMassWithCarried(), 70.0f);
}

TEST_F(PlayerCarriersTest, TheCarrierMotionFollowsTheMarkupsOwner) {
  zyn::Markup markup;
  player.carriedMotion = {9.0f, 9.0f, 9.0f, 0.0f};
  player.UpdateCarrierMotion(&markup);
  EXPECT_TRUE(player.carriedMotion.IsZero()) << "no owner: no motion";
  player.carriedMotion = {9.0f, 9.0f, 9.0f, 0.0f};
  player.UpdateCarrierMotion(nullptr);
  EXPECT_TRUE(player.carriedMotion.IsZero());

  // An owner moved by its root between the last two poses.
  zyn::Instance& lift = rig.world.Add(40);
  markup.owner = &lift;
  zyn::TransformComponent* bones = zyn::TransformComponent::Create(lift);
  bones->AllocateMatrices(1, true);
  bones->RootMatrix()->BuildTranslation({1.0f, 2.0f, 23.0f, 0.0f});
  bones->PreviousRootMatrix()->BuildTranslation({1.0f, 2.0f, 3.0f, 0.0f});
  player.UpdateCarrierMotion(&markup);
  EXPECT_EQ(player.carriedMotion.z, 20.0f);
  EXPECT_EQ(player.carriedMotion.x, 0.0f);

  // An owner with a body: its velocity at her attach point over the frame step, at most 2.
  zyn::PhysicsBody body;
  body.position = {0.0f, 0.0f, 0.0f, 0.0f};
  body.linearVelocity = {1.0f, 0.0f, 2.0f, 0.0f};
  body.angularVelocity = {};
  zyn::CreateRigidbodyComponent(lift, nullptr)->body = &body;
  rig.clock.frameTime = 3.0f;
  player.UpdateCarrierMotion(&markup);
  EXPECT_EQ(player.carriedMotion.x, 2.0f);
  EXPECT_EQ(player.carriedMotion.z, 4.0f);
  rig.clock.frameTime = 0.5f;
  player.UpdateCarrierMotion(&markup);
  EXPECT_EQ(player.carriedMotion.z, 1.0f);
  zyn::RemoveRigidbodyComponent(lift);
}

}  // namespace player_carriers_test
}  // namespace test_player
