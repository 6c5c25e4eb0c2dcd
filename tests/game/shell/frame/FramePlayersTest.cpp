// The players in the in-game frame: motion carried by a linked instance, and the end of
// the debug freeze.

#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/shell/frame/GameFrame.h"
#include "game/shell/loop/GameFlowState.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

class FramePlayersTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetGameFlowState();
    GetPlayerList().Clear();
    // The cart starts away from the origin, so a first pass that took its whole position for
    // motion would show 10 and not 0.
    cart.position = {10.0f, 0.0f, 0.0f, 0.0f};
  }
  void TearDown() override {
    GetPlayerList().Clear();
  }

  Player& AddPlayer(bool linked) {
    Player& player = *GetPlayerList().Append(new Player(nullptr));
    // The link is made by handle alone. The passes have to find the cart through it, which is what
    // lets a later test break the link by changing the handle.
    if (linked) player.link.handle = cart.handle;
    return player;
  }
  void MoveCart(float dx, float dy) {
    cart.position.x += dx;
    cart.position.y += dy;
  }

  ::test::InstanceWorld world;
  Instance& cart = world.Add(1);
};

TEST_F(FramePlayersTest, LinkedPlayerIsCarriedByWhatItsInstanceMovedSinceTheLastPass) {
  Player& player = AddPlayer(true);
  UpdateLinkedPlayers(2, true);  // a new link only takes the cart's placement
  EXPECT_FLOAT_EQ(player.GetSourceVector(zyn::Player::kSourceCarriedMotion).x, 0.0f);
  // Takes the cart from (10, 0) to (11, 2), so the next pass should find a motion of (1, 2)
  // against the placement it kept.
  MoveCart(1.0f, 2.0f);
  UpdateLinkedPlayers(2, true);
  EXPECT_FLOAT_EQ(player.GetSourceVector(zyn::Player::kSourceCarriedMotion).x, 1.0f);
  EXPECT_FLOAT_EQ(player.GetSourceVector(zyn::Player::kSourceCarriedMotion).y, 2.0f);
  // Standing still does not clear the carried motion: x stays at the 1 that the previous pass
  // left.
  UpdateLinkedPlayers(2, true);  // the cart stood still
  EXPECT_FLOAT_EQ(player.GetSourceVector(zyn::Player::kSourceCarriedMotion).x, 1.0f);
}

TEST_F(FramePlayersTest, BeforePhysicsOnlyPlayersWhoseAnimationAsksAreCarried) {
  struct Case {
    uint32_t animatedFlags;
    bool carried;
  };
  // Bits 1 and 2 each ask for the motion on their own; bit 0 does not, so a plain test for
  // non-zero flags would fail the second case.
  const Case cases[] = {{0, false}, {1u << 0, false}, {1u << 1, true}, {1u << 2, true}};
  for (const Case& c : cases) {
    GetPlayerList().Clear();
    Player& player = AddPlayer(true);
    player.animatedFlags = c.animatedFlags;
    // This pass takes the cart's placement whatever the flags are, so the pass after the move has
    // something to measure from and a 0 there comes from the flags alone.
    UpdateLinkedPlayers(2, true);
    MoveCart(1.0f, 0.0f);
    UpdateLinkedPlayers(4, false);
    EXPECT_FLOAT_EQ(player.GetSourceVector(zyn::Player::kSourceCarriedMotion).x, c.carried ? 1.0f : 0.0f) << c.animatedFlags;
  }
}

TEST_F(FramePlayersTest, PlayersAfterTheFirstWithoutALiveLinkAreNotCarried) {
  // Put in only to take the first place in the list. The second player's link is live, and its
  // motion still stays 0.
  AddPlayer(false);
  Player& second = AddPlayer(true);
  UpdateLinkedPlayers(2, true);
  MoveCart(1.0f, 0.0f);
  UpdateLinkedPlayers(2, true);
  EXPECT_FLOAT_EQ(second.GetSourceVector(zyn::Player::kSourceCarriedMotion).x, 0.0f);

  GetPlayerList().Clear();
  Player& stale = AddPlayer(true);
  // The handle still names the cart's slot but no longer its unique id, so it must not be taken
  // for the cart even though the player is now the first.
  stale.link.handle.uniqueId += 1;  // the slot was reused since
  UpdateLinkedPlayers(2, true);
  MoveCart(1.0f, 0.0f);
  UpdateLinkedPlayers(2, true);
  EXPECT_FLOAT_EQ(stale.GetSourceVector(zyn::Player::kSourceCarriedMotion).x, 0.0f);
}

TEST_F(FramePlayersTest, UnfreezeRequestEndsAFreezeAndClearsTheHudsFreezeBit) {
  struct Case {
    uint8_t worldState;
    uint8_t after;
  };
  // Both freeze states go back to play. A paused or loading world stays as it is, so an unfreeze
  // request cannot end a pause.
  const Case cases[] = {{kWorldResumedByScript, kWorldPlay},
                        {kWorldFrozen, kWorldPlay},
                        {kWorldPlay, kWorldPlay},
                        {kWorldPausedOrLoading, kWorldPausedOrLoading}};
  for (const Case& c : cases) {
    GetPlayerList().Clear();
    Player& player = AddPlayer(false);
    Player& other = AddPlayer(false);
    // One player asks, but both lose the HUD bit when the freeze ends, since the world state is
    // shared by all players.
    player.unfreezeRequested = 1;
    player.hudOwnerFlags = other.hudOwnerFlags = 0x3;
    GetGameFlowState().worldState = c.worldState;
    UpdatePlayerFreeze(player);
    EXPECT_EQ(GetGameFlowState().worldState, c.after) << int(c.worldState);
    // The HUD flags change only together with the world state: a frozen world takes 0x3 to 0x1,
    // while a world already in play leaves 0x3 despite the request.
    const uint32_t hud = c.after != c.worldState ? 0x1u : 0x3u;  // bit 1 goes, bit 0 stays
    EXPECT_EQ(player.hudOwnerFlags, hud) << int(c.worldState);
    EXPECT_EQ(other.hudOwnerFlags, hud) << int(c.worldState);
  }
}

}  // namespace
}  // namespace zyn
