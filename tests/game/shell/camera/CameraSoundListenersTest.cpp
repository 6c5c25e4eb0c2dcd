// The views' sound listeners as the cameras keep them, and the chain from the camera to the
// speakers.
#include "game/shell/camera/CameraSoundListeners.h"

#include <vector>

#include "engine/camera/components/CameraPlayers.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/sound/SoundSystem.h"
#include "tests/engine/sound/SoundPlayFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn::test::camera_sound_listeners {

class CameraSoundListenersTest : public SoundPlayTest {
 protected:
  SoundVoice* FirstVoice() { return GetSoundVoiceManager().First(); }
};

// The players the camera layer lists: each on its view.
class ViewPlayers final : public CameraPlayers {
 public:
  uint32_t Count() override { return static_cast<uint32_t>(views.size()); }
  CameraPlayer Get(uint32_t index) override {
    CameraPlayer player;
    player.viewKey = views[index];
    if (index < instances.size()) player.instance = instances[index];
    return player;
  }
  bool IsLookInverted(bool) override { return false; }
  bool FindTargetingEntry(InstanceHandle, uint32_t*) override { return false; }
  std::vector<uint32_t> views;
  std::vector<InstanceHandle> instances;
};

// The chain from the camera to the speakers: the camera makes its view's listener and moves
// it to its transform (rows right, -up, forward, position); a sound to the camera's right is
// heard on the right.
TEST_F(CameraSoundListenersTest, ASoundToTheCamerasRightIsLouderOnTheRight) {
  CameraSoundListeners listeners;
  ScopedService<CameraViewListeners> useCamera(CameraViewListenersSlot(), listeners);
  ScopedService<SoundViewListeners> useSound(SoundViewListenersSlot(), listeners);
  ViewPlayers players;
  ScopedService<CameraPlayers> usePlayers(CameraPlayersSlot(), players);
  EXPECT_EQ(GetActiveSoundListener(), nullptr) << "no view yet";
  void* view0 = listeners.Create(0);
  void* view2 = listeners.Create(2);
  EXPECT_EQ(GetActiveSoundListener(), view0) << "no player: view 0";
  players.views = {2};
  EXPECT_EQ(GetActiveSoundListener(), view2) << "the first player's view";
  // The camera stands at (100, 0, 0) looking along world +x, z up: its right is world -y.
  Matrix transform = {{{0, -1, 0, 0}, {0, 0, -1, 0}, {1, 0, 0, 0}, {100, 0, 0, 1}}};
  listeners.Move(view2, transform);
  listeners.Destroy(view0);
  EXPECT_EQ(listeners.ViewListener(0), nullptr);
  LoadWave(6, 96000);
  packer::SoundAssignmentSource positional;
  positional.type = 1;
  positional.maxDistance = 100.0f;
  positional.minDistance = 1.0f;
  positional.nearPan = 1.0f;
  positional.curve = 1;
  positional.speakerLevels[kAssignFarPan] = 1.0f;
  packer::SoundResourceWriter sound(331);
  Place(331, sound.Finish(sound.Assignment(sound.Wave(6, 0), positional)));
  PlaySoundById(&handle, 331);
  SoundOwner* owner = handle.Get();
  ASSERT_NE(owner, nullptr);
  const float cameraRight[4] = {100.0f, -5.0f, 0.0f, 1.0f};
  owner->SetPosition(cameraRight);
  Frame(0.016f);
  Frame(0.016f);
  SoundVoice* voice = FirstVoice();
  ASSERT_NE(voice, nullptr);
  EXPECT_FLOAT_EQ(voice->relative[0], 5.0f);
  EXPECT_NEAR(voice->relative[2], 0.0f, 1e-5f);
  std::vector<float> block(SoundKit::kDefaultBlockFrames * 2);
  kit.MixBlocks(1, block.data());
  float left = 0.0f, rightEnergy = 0.0f;
  for (size_t i = 0; i + 1 < block.size(); i += 2) {
    left += block[i] * block[i];
    rightEnergy += block[i + 1] * block[i + 1];
  }
  EXPECT_GT(rightEnergy, 4.0f * left);
  EXPECT_GT(rightEnergy, 0.0f);
}

// A stopped cinematic resets the players' listeners: their settings come back from the sound
// data, and each eases in again toward the player it follows. Other views' listeners stay.
TEST_F(CameraSoundListenersTest, TheCinematicResetPutsThePlayersListenersBack) {
  CameraSoundListeners listeners;
  ScopedService<CameraViewListeners> useCamera(CameraViewListenersSlot(), listeners);
  ScopedService<SoundViewListeners> useSound(SoundViewListenersSlot(), listeners);
  ::test::InstanceWorld world;
  Instance& heroine = world.Add(71);
  heroine.flags |= Instance::kPlayerFlag;
  ViewPlayers players;
  players.views = {2};
  players.instances = {heroine.handle};
  ScopedService<CameraPlayers> usePlayers(CameraPlayersSlot(), players);
  auto* other = static_cast<SoundListener*>(listeners.Create(0));
  auto* player = static_cast<SoundListener*>(listeners.Create(2));
  listeners.Attach(player, heroine.handle);
  const SoundListener fresh;
  for (SoundListener* listener : {other, player}) {
    listener->distanceWeight = listener->directionWeight = SoundListenerFade{0.7f, 0.7f, -1.0f};
    listener->directionLow = fresh.directionLow - 1.0f;
  }

  ResetCinematicState();
  EXPECT_EQ(player->directionLow, fresh.directionLow);
  EXPECT_EQ(player->Followed(), heroine.handle);
  EXPECT_EQ(player->distanceWeight.value, 0.0f);
  EXPECT_EQ(player->distanceWeight.target, fresh.followWeights[0]);
  EXPECT_EQ(player->directionWeight.target, fresh.followWeights[1]);
  EXPECT_EQ(player->distanceWeight.seconds, SoundListener::kFollowFadeSeconds);
  EXPECT_EQ(other->directionLow, fresh.directionLow - 1.0f) << "no player's view";
  EXPECT_EQ(other->distanceWeight.value, 0.7f);
}

}  // namespace zyn::test::camera_sound_listeners
