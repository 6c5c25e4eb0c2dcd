/*
 * Checks the two callbacks through which a player's senses judge another instance: a filter that
 * says whether it is noticed, and a centre function that says where it stands. Both need the
 * sensible game flag and an object that is not disabled; the centre also refuses a frozen
 * transform. The fixture pairs a real player with a second instance whose flag record and query
 * the test controls.
 */
#include <gtest/gtest.h>

#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/senses/PlayerSensibleCallbacks.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace test {
namespace player_sensible_callbacks_test {

// Answers the transform-matrix query with a matrix standing at (5, 6, 7).
uintptr_t PlacedQuery(zyn::Instance*, uint32_t id) {
  // Static because the caller receives its address, which must stay valid after the return.
  static zyn::Matrix placed;
  placed.BuildTranslation(zyn::Vector3{5, 6, 7, 0});
  return id == 11 ? reinterpret_cast<uintptr_t>(&placed) : 0;
}

class PlayerSensibleCallbacksTest : public testing::Test {
 protected:
  PlayerSensibleCallbacksTest() {
    zyn::GetPlayerList().Clear();
    zyn::Instance& hero = world.Add(7, &zyn::PlayerMessage, &zyn::PlayerQuery);
    record.Attach(hero);
    player = zyn::PlayerCreation(&hero);
    other = &world.Add(8, nullptr, &PlacedQuery);
    // The flag record is a member of the fixture, not owned by the instance, so tests can change
    // its bits directly.
    other->gameFlags = &flags;
  }
  ~PlayerSensibleCallbacksTest() override {
    // Unhooked first, because flags is destroyed before world and the instance must not keep a
    // pointer to it.
    other->gameFlags = nullptr;
    zyn::GetPlayerList().Clear();
  }

  InstanceWorld world;
  test_player::PlayerRecordBytes record;
  zyn::GameFlagComponent flags;
  zyn::Player* player = nullptr;
  zyn::Instance* other = nullptr;
};

TEST_F(PlayerSensibleCallbacksTest, TheGameFlagMarksWhatHerSensesNotice) {
  ASSERT_NE(player, nullptr);
  EXPECT_FALSE(zyn::PlayerSenseFilter(*player, *other)) << "no flag";
  flags.gameFlags = zyn::kSensibleGameFlag;
  EXPECT_TRUE(zyn::PlayerSenseFilter(*player, *other));
  // Every bit except the sensible one is set, so a filter that merely tested for non-zero flags
  // would fail here.
  flags.gameFlags = ~zyn::kSensibleGameFlag;
  EXPECT_FALSE(zyn::PlayerSenseFilter(*player, *other)) << "other bits only";
  other->gameFlags = nullptr;
  EXPECT_FALSE(zyn::PlayerSenseFilter(*player, *other)) << "no flag record";
}

TEST_F(PlayerSensibleCallbacksTest, ADisabledObjectIsNeverSensed) {
  flags.gameFlags = zyn::kSensibleGameFlag;
  zyn::GetObjectComponent(other)->SetDisabled(true);
  EXPECT_FALSE(zyn::PlayerSenseFilter(*player, *other));
  zyn::GetObjectComponent(other)->SetDisabled(false);
  EXPECT_TRUE(zyn::PlayerSenseFilter(*player, *other));
}

TEST_F(PlayerSensibleCallbacksTest, TheCentreIsTheTransformsPlaceUnlessFrozenDisabledOrUnmarked) {
  zyn::TransformComponentTable().Construct("TransformComponentArray");  // outlives earlier tests' worlds
  zyn::TransformComponent* transform = zyn::TransformComponent::Create(*other);
  ASSERT_NE(transform, nullptr);
  // The -1 values show whether a refused call wrote to the output anyway.
  const zyn::Vector3 untouched = {-1, -1, -1, 0};
  zyn::Vector3 centre = untouched;
  EXPECT_EQ(zyn::PlayerSenseCentre(*other, &centre), 0u) << "not marked sensible";
  EXPECT_EQ(centre.x, untouched.x);
  flags.gameFlags = zyn::kSensibleGameFlag;
  // From here one obstacle is raised at a time and lowered again, so each refusal has a single
  // cause and the last call succeeds with none left.
  transform->flags |= zyn::TransformComponent::kFrozen;
  EXPECT_EQ(zyn::PlayerSenseCentre(*other, &centre), 0u) << "frozen";
  transform->flags &= ~zyn::TransformComponent::kFrozen;
  zyn::GetObjectComponent(other)->SetDisabled(true);
  EXPECT_EQ(zyn::PlayerSenseCentre(*other, &centre), 0u) << "disabled";
  zyn::GetObjectComponent(other)->SetDisabled(false);
  ASSERT_EQ(zyn::PlayerSenseCentre(*other, &centre), 1u);
  EXPECT_EQ(centre.x, 5.0f);
  EXPECT_EQ(centre.y, 6.0f);
  EXPECT_EQ(centre.z, 7.0f);
  zyn::TransformComponentTable().Remove(transform);  // the table outlives the fixture's world
}

}  // namespace player_sensible_callbacks_test
}  // namespace test
