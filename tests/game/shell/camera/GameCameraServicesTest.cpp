/*
 * Runs the shell's camera player service against a real player list holding one local and one
 * remote player, with a factory that counts the controls it makes. Lookups by instance handle fill
 * a CameraPlayer, and the first one to need the local player's controls has them made through the
 * factory slot. The counts then show that later lookups reuse them, that UpdateControls reaches
 * them, and that clearing the list deletes them. The factory must outlive the listed players,
 * because the controls write to its counts even while being destroyed.
 */
#include "game/shell/camera/GameCameraServices.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/components/CameraPlayers.h"
#include "engine/camera/components/PlayerControls.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn::game_camera_services_test {

// Controls that count their updates and their deletions.
struct Counts {
  // Kept outside the controls so that a deletion can still be read after the object is gone.
  int made = 0;
  int updates = 0;
  int deleted = 0;
};

class CountingControls final : public PlayerControls {
 public:
  explicit CountingControls(Counts& counts) : counts_(counts) {}
  ~CountingControls() override { ++counts_.deleted; }
  float ActionValue(int32_t) const override { return 0.0f; }
  Vector3 ActionVector(int32_t) const override { return {}; }
  float StickMagnitude(int32_t) const override { return 0.0f; }
  uint8_t ActivityFlags() const override { return 0; }
  bool IsCameraInputBlocked() const override { return false; }
  // Remembers the pad so that the test can see which input device the controls were bound to; the
  // second argument is ignored.
  void SetPad(int32_t pad, bool) override { pad_ = pad; }
  int32_t Pad() const override { return pad_; }
  void Update() override { ++counts_.updates; }
  bool IsButtonPressed(int32_t) const override { return false; }
  bool IsButtonHeld(int32_t) const override { return false; }
  float Axis(int32_t) const override { return 0.0f; }

 private:
  Counts& counts_;
  // Starts at -1, so a later Pad() of 1 proves that SetPad was called.
  int32_t pad_ = -1;
};

// Hands out controls that all share this factory's counts, whichever instance they are made for.
class CountingFactory final : public PlayerControlsFactory {
 public:
  std::unique_ptr<PlayerControls> Make(Instance*) override {
    ++counts.made;
    return std::make_unique<CountingControls>(counts);
  }
  Counts counts;
};

// The camera reads each listed player's view, own controls (made once, for a player of this
// machine, on her input device, refreshed each frame and deleted with her) and camera lock.
TEST(GameCameraServicesTest, PlayersAnswerTheirViewOwnControlsAndCameraLock) {
  ::test::InstanceWorld world;
  Instance& hunter = world.Add(81);
  Instance& guest = world.Add(82);
  Instance& deer = world.Add(83);
  PlayerList& list = GetPlayerList();
  // The list is global, so players left from elsewhere would change who counts as the first local
  // player.
  list.Clear();
  CountingFactory factory;
  ScopedService<PlayerControlsFactory> useFactory(PlayerControlsFactorySlot(), factory);
  ScopedService<CameraPlayers> usePlayers(CameraPlayersSlot(), GameCameraPlayers());
  auto* local = new Player(nullptr);
  local->instance = &hunter;
  // Device 1 differs from both the initial pad -1 and view key 0, so a mix-up between them would
  // show.
  local->inputDevice = 1;
  list.Append(local);
  auto* remote = new Player(nullptr);
  remote->instance = &guest;
  remote->controlKind = Player::kControlRemote;
  list.Append(remote);
  // The lock is set on the local player alone, so the guest's unlocked answer below shows that
  // locks are kept per player.
  local->SetCameraLockTarget(deer.handle);

  CameraPlayer mine;
  ASSERT_TRUE(FindCameraPlayer(hunter.handle, &mine));
  EXPECT_EQ(mine.viewKey, 0u) << "the first player of this machine is drawn full screen";
  ASSERT_NE(mine.controls, nullptr);
  EXPECT_EQ(mine.controls->Pad(), 1) << "bound to her input device";
  EXPECT_TRUE(mine.lockedOn);
  EXPECT_EQ(mine.lockOnTarget, deer.handle);
  // Asks by a second route, which must give the same pointer and leave the made count at 1.
  EXPECT_EQ(GetInstancePlayerControls(hunter.handle), mine.controls) << "made once";
  EXPECT_EQ(factory.counts.made, 1);

  CameraPlayer theirs;
  ASSERT_TRUE(FindCameraPlayer(guest.handle, &theirs));
  // The cast turns the constant into the unsigned type of viewKey, so that both sides compare
  // alike.
  EXPECT_EQ(theirs.viewKey, static_cast<uint32_t>(Player::kNoView));
  EXPECT_EQ(theirs.controls, nullptr) << "a network player has no controls here";
  EXPECT_FALSE(theirs.lockedOn);

  // The {0, 0} handle is the unset one and releases the lock. The same CameraPlayer is reused, so
  // the lookup must overwrite the old lock fields.
  local->SetCameraLockTarget({0, 0});
  ASSERT_TRUE(FindCameraPlayer(hunter.handle, &mine));
  EXPECT_FALSE(mine.lockedOn);
  EXPECT_FALSE(mine.lockOnTarget.IsSet());

  CameraPlayersSlot().Get().UpdateControls();
  CameraPlayersSlot().Get().UpdateControls();
  // Two passes over one set of controls give 2; the guest has none to add to it.
  EXPECT_EQ(factory.counts.updates, 2);
  // Must come before factory leaves scope, since each destructor increments a count inside it.
  list.Clear();
  EXPECT_EQ(factory.counts.deleted, 1) << "her controls go with her";
}

}  // namespace zyn::game_camera_services_test
