// The melee eligibility tests of a session (facing, front and behind) and the co-operative
// queries over the team players.

#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "game/net/character/PlayerStateProperties.h"
#include "game/net/character/NetPlayer.h"
#include "tests/game/net/NetInstanceWorld.h"
#include "tests/game/net/character/ScriptedNetPlayerWorld.h"

namespace net_player_melee_test {

// Places two players on a plane, gives them properties and tuning values, and asks the static
// melee and co-op queries for a verdict. Most steps change a single condition from a known state,
// so the order of the lines matters: a later check relies on what earlier ones set. Properties may
// sit in a player's primary or secondary control, and assigning the primary set replaces
// everything in it.
constexpr uint32_t kPlayerId = 34;

class NetPlayerMeleeTest : public ::testing::Test, public test::NetInstanceWorld {
 protected:
  NetPlayerMeleeTest() { InitFileAt(Corvane::GetNetPlayer_DDLDeclarations(), kPlayerId - 2); }
  /// A listed player with a replicated player at (x, y), heading 0 (facing -y).
  test::ScriptedNetPlayerWorld::Player& Place(zyn::Instance& instance, uint32_t objectId, float x, float y) {
    auto* player = Master<zyn::NetPlayer>(kPlayerId, objectId);
    player->SetGameInstance(&instance);
    instance.netHandle = player->PeekHandle().GetValue();
    instance.position = zyn::Vector3{x, y, 0.0f, 0.0f};
    return game.AddPlayer(instance);
  }

  test::ScriptedNetPlayerWorld game;
  zyn::Instance attacker, target;
};

TEST_F(NetPlayerMeleeTest, FacingIsWithinHalfTheAngleOfTheForwardAxis) {
  struct Case {
    float x, y, angle;
    bool facing;
  };
  const Case cases[] = {
      {0.0f, -100.0f, 10.0f, true},    // straight ahead
      {100.0f, -100.0f, 100.0f, true},  // 45 degrees off, within 50
      {100.0f, -100.0f, 80.0f, false},  // beyond 40
      {0.0f, 100.0f, 359.0f, false},    // straight behind
      {0.0f, 100.0f, 360.0f, true},     // every way
  };
  for (const Case& c : cases) {
    // The height of 50 must not count: at a distance of 100 it would tilt the first target by
    // about 27 degrees, far beyond the 5 allowed.
    target.position = zyn::Vector3{c.x, c.y, 50.0f, 0.0f};
    EXPECT_EQ(zyn::NetPlayer::IsFacing(attacker, target, c.angle), c.facing) << c.x << "," << c.y << " " << c.angle;
  }
}

TEST_F(NetPlayerMeleeTest, AFrontAttackNeedsTheTargetsLeaveTheAttackersReadinessRangeAndFacing) {
  // The reference is still used after the second player is added, so AddPlayer must return one
  // that later additions leave valid.
  auto& mine = Place(attacker, 1, 0.0f, 0.0f);
  Place(target, 2, 0.0f, -150.0f);
  mine.tuning[zyn::kTuningFrontRange] = 100.0f;
  mine.tuning[zyn::kTuningFrontFacing] = 90.0f;
  EXPECT_FALSE(zyn::NetPlayer::CanMeleeFromFront(&attacker, &target));
  // The target is 150 away with a range of 100 and the attacker has no readiness property, so
  // being downed overrides both.
  game.Set(target, zyn::kPropertyDowned);
  EXPECT_TRUE(zyn::NetPlayer::CanMeleeFromFront(&attacker, &target)) << "a downed player, at any range";
  // Replaces the whole set, which also removes the downed state; otherwise that shortcut would
  // hide the range check.
  game.players[&target].primary = {zyn::kPropertyMeleeHittable};
  game.Set(attacker, zyn::kPropertyFrontMeleeReady, /*secondary=*/true);
  EXPECT_FALSE(zyn::NetPlayer::CanMeleeFromFront(&attacker, &target)) << "out of range";
  // The distance now equals the range, which shows that the limit is inclusive.
  target.position.y = -100.0f;
  EXPECT_TRUE(zyn::NetPlayer::CanMeleeFromFront(&attacker, &target)) << "at the range";
  // The distance stays 100 and only the side changes, so the facing test alone refuses this one.
  target.position.y = 100.0f;
  EXPECT_FALSE(zyn::NetPlayer::CanMeleeFromFront(&attacker, &target)) << "behind her";
  EXPECT_FALSE(zyn::NetPlayer::CanMeleeFromFront(nullptr, &target));
  EXPECT_FALSE(zyn::NetPlayer::CanMeleeFromFront(&attacker, nullptr));
}

TEST_F(NetPlayerMeleeTest, ABehindAttackComesFromWithinTheTargetsRearAngle) {
  // The target faces -y; the attacker stands behind her at +y and faces her (-y too).
  auto& mine = Place(attacker, 1, 0.0f, 100.0f);
  Place(target, 2, 0.0f, 0.0f);
  // The attacker stands 100 away, inside this range, so the range never decides a check in this
  // test.
  mine.tuning[zyn::kTuningBehindRange] = 150.0f;
  mine.tuning[zyn::kTuningRearAngle] = 90.0f;
  mine.tuning[zyn::kTuningGuardedRearAngle] = 10.0f;
  mine.tuning[zyn::kTuningBehindFacing] = 90.0f;
  EXPECT_FALSE(zyn::NetPlayer::CanMeleeFromBehind(&attacker, &target)) << "the target may not be hit";
  game.Set(target, zyn::kPropertyMeleeHittable);
  EXPECT_TRUE(zyn::NetPlayer::CanMeleeFromBehind(&attacker, &target));
  // Moves her about 17 degrees off the line behind the target: inside the normal 45, but outside
  // the guarded angle used next.
  attacker.position.x = 30.0f;
  EXPECT_TRUE(zyn::NetPlayer::CanMeleeFromBehind(&attacker, &target)) << "within 45 degrees of her rear";
  game.Set(target, zyn::kPropertyRearGuarded);
  EXPECT_FALSE(zyn::NetPlayer::CanMeleeFromBehind(&attacker, &target)) << "a guarded rear narrows to 10 degrees";
  // The new set drops the rear guard, and the attacker returns to straight behind, so only the
  // downed state is left to refuse the attack.
  game.players[&target].primary = {zyn::kPropertyMeleeHittable, zyn::kPropertyDowned};
  attacker.position.x = 0.0f;
  EXPECT_FALSE(zyn::NetPlayer::CanMeleeFromBehind(&attacker, &target)) << "a downed player is not attacked from behind";
}

TEST_F(NetPlayerMeleeTest, TheCoopQueriesCountOnlyTeamPlayers) {
  // With nobody listed the queries differ: the flagged query answers false, while the notice query
  // answers true.
  EXPECT_FALSE(zyn::NetPlayer::AllTeamPlayersFlagged()) << "an empty player list";
  EXPECT_FALSE(zyn::NetPlayer::AnyTeamPlayerInRespawnState());
  EXPECT_TRUE(zyn::NetPlayer::AllTeamPlayersHaveNotice(7));
  // Team 4 is the one the queries count here; the player on team 5 must not affect any answer.
  Place(attacker, 1, 0.0f, 0.0f).team = 4;
  Place(target, 2, 0.0f, 0.0f).team = 5;
  EXPECT_FALSE(zyn::NetPlayer::AllTeamPlayersFlagged());
  game.Set(attacker, zyn::kPropertyCoopFlagged);
  EXPECT_TRUE(zyn::NetPlayer::AllTeamPlayersFlagged()) << "the other team's player does not count";
  EXPECT_FALSE(zyn::NetPlayer::AnyTeamPlayerInRespawnState());
  // Only the uncounted player waits to respawn, so the answer must stay false until the attacker
  // does too.
  game.Set(target, zyn::kPropertyRespawnState);
  EXPECT_FALSE(zyn::NetPlayer::AnyTeamPlayerInRespawnState());
  game.Set(attacker, zyn::kPropertyRespawnState);
  EXPECT_TRUE(zyn::NetPlayer::AnyTeamPlayerInRespawnState());
  EXPECT_FALSE(zyn::NetPlayer::AllTeamPlayersHaveNotice(7)) << "nobody noticed it";
}

}  // namespace net_player_melee_test
