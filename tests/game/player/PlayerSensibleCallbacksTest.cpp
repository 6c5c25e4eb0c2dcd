#include <gtest/gtest.h>

#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/PlayerList.h"
#include "game/player/PlayerSensibleCallbacks.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace test {
namespace player_sensible_callbacks_test {

class PlayerSensibleCallbacksTest : public testing::Test {
 protected:
  PlayerSensibleCallbacksTest() {
    zyn::GetPlayerList().Clear();
    zyn::Instance& hero = world.Add(7, &zyn::PlayerMessage, &zyn::PlayerQuery);
    record.Attach(hero);
    player = zyn::PlayerCreation(&hero);
    other = &world.Add(8);
    other->gameFlags = &flags;
  }
  ~PlayerSensibleCallbacksTest() override {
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

}  // namespace player_sensible_callbacks_test
}  // namespace test
