// The players' answer to the vision mode: each local player's instinct record read through the
// player list, her block and vision slot, and a press that enters the mode, a hold that keeps it
// and a release that ends it, whatever the other local player does.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/senses/PlayerInstinctInput.h"
#include "game/render/vision/VisionModeImpl.h"
#include "game/render/vision/VisionModePlayers.h"
#include "tests/support/InstanceFixtures.h"

namespace {

using zyn::Player;
using zyn::PlayerInstinctInput;
using zyn::VisionPlayerInput;

TEST(PlayerInstinctInputTest, APressLastsTheFrameTheControlWentDownAndTheHoldWhileItStaysDown) {
  struct Frame {
    bool down;
    uint8_t pressed, held;
  };
  // Frame 1 goes down and is a press; frame 2 is still down, so only the hold remains. Frame 3
  // lets go, which lets frame 4 count as a press again.
  const Frame frames[] = {{false, 0, 0}, {true, 1, 1}, {true, 0, 1}, {false, 0, 0}, {true, 1, 1}};
  PlayerInstinctInput input;
  for (size_t i = 0; i < std::size(frames); ++i) {
    input.Read(frames[i].down);
    EXPECT_EQ(input.pressed, frames[i].pressed) << "frame " << i;
    EXPECT_EQ(input.held, frames[i].held) << "frame " << i;
  }
  EXPECT_TRUE(input.InstinctAllowed()) << "a player may use her instinct unless something takes it away";
  input.abilityFlags = 0;
  EXPECT_FALSE(input.InstinctAllowed());
}

// The network player sits between the two local ones in the list, so a collector that stops at
// her, or counts her, gives a wrong number or a wrong second record.
class VisionModePlayersTest : public testing::Test {
 protected:
  VisionModePlayersTest() {
    zyn::InitEventSystem();
    first_ = zyn::GetPlayerList().CreatePlayer(world_.Add(1));
    remote_ = zyn::GetPlayerList().CreatePlayer(world_.Add(2));
    second_ = zyn::GetPlayerList().CreatePlayer(world_.Add(3));
    remote_->controlKind = Player::kControlRemote;
    // Differs from the slot 0 that the first player and an instance without a player answer, so a
    // mixed-up record shows.
    second_->instinct.visionSlot = 3;
  }
  // The list is global and its players refer to instances of world_. The destructor body runs
  // before the members are destroyed, so the players go while their instances still exist.
  ~VisionModePlayersTest() override { zyn::GetPlayerList().Clear(); }

  ::test::InstanceWorld world_;
  Player* first_ = nullptr;
  Player* remote_ = nullptr;
  Player* second_ = nullptr;
  zyn::PlayerVisionModePlayers players_;
};

TEST_F(VisionModePlayersTest, TheLocalPlayersAnswerWithTheirInstinctRecordsInListOrder) {
  first_->instinct.Read(true);
  // Two reads in a row stand for two frames: the first is the press, the second leaves only the
  // hold.
  second_->instinct.Read(true);
  second_->instinct.Read(true);
  second_->instinct.abilityFlags = 0;
  remote_->instinct.Read(true);
  VisionPlayerInput out[zyn::kVisionLocalPlayers];
  ASSERT_EQ(players_.CollectLocalPlayers(out, zyn::kVisionLocalPlayers), 2u) << "the network player is no local one";
  EXPECT_EQ(out[0].instance, first_->instance);
  EXPECT_TRUE(out[0].pressed);
  EXPECT_TRUE(out[0].held);
  EXPECT_TRUE(out[0].ability);
  EXPECT_EQ(out[0].visionSlot, 0);
  EXPECT_EQ(out[1].instance, second_->instance);
  EXPECT_FALSE(out[1].pressed) << "held since the frame before";
  EXPECT_TRUE(out[1].held);
  EXPECT_FALSE(out[1].ability);
  EXPECT_EQ(out[1].visionSlot, 3);
  EXPECT_EQ(players_.CollectLocalPlayers(out, 1), 1u) << "no more than the room given";
  EXPECT_EQ(players_.CollectLocalPlayers(nullptr, 4), 0u);
}

TEST_F(VisionModePlayersTest, SlotAndBlockAreThePlayersOwnAndAnInstanceWithoutAPlayerHasNeither) {
  second_->instinct.blocked = 1;
  EXPECT_EQ(players_.VisionSlotOf(*second_->instance), 3);
  EXPECT_TRUE(players_.IsInstinctBlocked(*second_->instance));
  EXPECT_FALSE(players_.IsInstinctBlocked(*first_->instance));
  // An instance with no Player made for it, so the answers have to be the defaults rather than a
  // record.
  zyn::Instance& crate = world_.Add(9);
  EXPECT_EQ(players_.VisionSlotOf(crate), 0);
  EXPECT_FALSE(players_.IsInstinctBlocked(crate));
  EXPECT_FALSE(players_.HasInstinctTrait(*first_->instance)) << "no progression data names an instinct trait";
}

TEST_F(VisionModePlayersTest, HerPressEntersTheModeHerHoldKeepsItAndHerReleaseEndsIt) {
  // Puts players_ where the vision mode looks for its players. It is declared before the mode, so
  // the mode is destroyed first.
  zyn::ScopedService<zyn::VisionModePlayers> use(zyn::VisionModePlayersSlot(), players_);
  zyn::VisionModeImpl vision;
  // The instinct block counts for player objects only, so the blocked case further down depends on
  // this flag.
  first_->instance->flags |= zyn::Instance::kPlayerFlag;
  vision.Update();
  EXPECT_EQ(vision.state, zyn::VisionMode::kOff) << "no input";
  first_->instinct.Read(true);
  vision.Update();
  EXPECT_EQ(vision.state, zyn::VisionMode::kActive) << "the second local player, not holding, leaves it alone";
  EXPECT_EQ(vision.player, first_->instance);
  // Her second read in a row turns her press into a plain hold, while the same call is a fresh
  // press for the other player.
  first_->instinct.Read(true);
  second_->instinct.Read(true);
  vision.Update();
  EXPECT_EQ(vision.state, zyn::VisionMode::kActive) << "held";
  EXPECT_EQ(vision.player, first_->instance) << "another's press takes nothing over";
  second_->instinct.Read(false);
  first_->instinct.Read(false);
  // One update is enough here because no hold time was set up; with a hold time the mode runs on
  // after the release.
  vision.Update();
  EXPECT_EQ(vision.state, zyn::VisionMode::kFadingOut) << "let go";

  // Back to kOff, so that a refused press can be told from a mode that was still fading out.
  vision.Reset();
  first_->instinct.blocked = 1;
  first_->instinct.Read(true);
  vision.Update();
  EXPECT_EQ(vision.state, zyn::VisionMode::kOff) << "level logic blocks her instinct";
  first_->instinct.blocked = 0;
  first_->instinct.abilityFlags = 0;
  // The control last read as down, so another read of true would be a hold without a press.
  // Letting go first makes the next read a real press, and the refusal then rests on the missing
  // ability alone.
  first_->instinct.Read(false);
  first_->instinct.Read(true);
  vision.Update();
  EXPECT_EQ(vision.state, zyn::VisionMode::kOff) << "without the ability a press does nothing";
}

}  // namespace
