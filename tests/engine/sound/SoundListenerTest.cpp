// Listeners: the settings they take from the global sound data, following an object with the
// weight fades, and the pose blended between the camera and what they follow.
#include "engine/sound/voice/SoundListener.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/instance/InstanceArray.h"
#include "engine/sound/GlobalSoundInfo.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/objects/SoundInfoWriter.h"

namespace zyn::test {
namespace sound_listener {

class SoundListenerTest : public ::testing::Test {
 protected:
  SoundListenerTest() { InitInstanceArray(); }
  ~SoundListenerTest() override {
    SetGlobalSoundInfo(nullptr);
    FreeAllInstances();
  }
  Instance& Spawn(float x, float y, float z, uint16_t flags) {
    Instance* instance = AllocateInstance();
    instance->position = {x, y, z, 0.0f};
    instance->flags = flags;
    return *instance;
  }
  // The listener follows {distance 1.0, direction 0.0}: heard from the player, turned with the camera.
  void UseSettings() {
    packer::SoundInfoSource info;
    packer::SoundMixEntrySource master;
    master.name = "master";
    info.entries = {master};
    const float listener[6] = {-0.5f, 0.25f, 3.0f, 2.0f, 1.0f, 0.0f};
    std::copy(listener, listener + 6, info.listener);
    record = std::make_unique<::test::LowPlacedLayout>(packer::SoundInfoRecord(info));
    SetGlobalSoundInfo(record->As<GlobalSoundInfo>(0));
  }
  std::unique_ptr<::test::LowPlacedLayout> record;
};

TEST_F(SoundListenerTest, ResetTakesTheSettingsOfTheGlobalSoundData) {
  SoundListener defaults;
  EXPECT_EQ(defaults.distanceScale, 1.0f);
  UseSettings();
  SoundListener listener;
  EXPECT_EQ(listener.directionLow, -0.5f);
  EXPECT_EQ(listener.directionHigh, 0.25f);
  EXPECT_EQ(listener.nearRange, 3.0f);
  EXPECT_EQ(listener.distanceScale, 2.0f);
  EXPECT_EQ(listener.followWeights[0], 1.0f);
  EXPECT_EQ(listener.followWeights[1], 0.0f);
  EXPECT_EQ(listener.distanceWeight.seconds, -1.0f);
}

TEST_F(SoundListenerTest, APlayersListenerFadesToTheFollowWeightsAndBlendsItsPositions) {
  UseSettings();
  SoundListener listener;
  Instance& hero = Spawn(10.0f, 0.0f, 0.0f, Instance::kPlayerFlag);
  listener.Follow(&hero);
  EXPECT_EQ(listener.distanceWeight.target, 1.0f);
  EXPECT_EQ(listener.directionWeight.target, 0.0f);
  EXPECT_FLOAT_EQ(listener.distanceWeight.seconds, SoundListener::kFollowFadeSeconds);
  const float camera[4] = {0.0f, -4.0f, 0.0f, 1.0f};
  listener.StepFades(SoundListener::kFollowFadeSeconds / 2.0f);
  EXPECT_FLOAT_EQ(listener.distanceWeight.value, 0.5f);
  listener.SetPose(camera);
  EXPECT_FLOAT_EQ(listener.distancePosition[0], 5.0f);
  EXPECT_FLOAT_EQ(listener.distancePosition[1], -2.0f);
  EXPECT_FLOAT_EQ(listener.directionPosition[0], 0.0f);
  // The fades end on their targets and go idle: heard from the player, turned with the camera.
  listener.StepFades(1.0f);
  EXPECT_EQ(listener.distanceWeight.value, 1.0f);
  EXPECT_EQ(listener.distanceWeight.seconds, -1.0f);
  listener.SetPose(camera);
  EXPECT_EQ(listener.distancePosition[0], 10.0f);
  EXPECT_EQ(listener.distancePosition[1], 0.0f);
  EXPECT_EQ(listener.directionPosition[1], -4.0f);
  // Once the player is gone both positions are the camera's.
  FreeInstanceSlot(hero.handle.slotIndex);
  listener.SetPose(camera);
  EXPECT_EQ(listener.distancePosition[0], 0.0f);
  EXPECT_EQ(listener.distancePosition[1], -4.0f);
}

TEST_F(SoundListenerTest, FollowKeepsATimeScriptsGaveAndFadesOtherObjectsToOne) {
  SoundListener listener;
  listener.distanceWeight.target = 0.5f;  // a script's pending fade
  listener.distanceWeight.seconds = 2.0f;
  Instance& crate = Spawn(4.0f, 0.0f, 0.0f, 0);
  listener.Follow(&crate);
  EXPECT_EQ(listener.distanceWeight.seconds, 2.0f);
  EXPECT_FLOAT_EQ(listener.directionWeight.seconds, SoundListener::kFollowFadeSeconds);
  EXPECT_EQ(listener.distanceWeight.target, 0.5f);
  EXPECT_EQ(listener.directionWeight.target, 1.0f);
  listener.StepFades(1.0f);
  EXPECT_FLOAT_EQ(listener.distanceWeight.value, 0.25f);
  EXPECT_EQ(listener.directionWeight.value, 1.0f);
  // Following nothing puts both positions back on the camera.
  listener.Follow(nullptr);
  const float camera[4] = {1.0f, 2.0f, 3.0f, 1.0f};
  listener.SetPose(camera);
  EXPECT_EQ(listener.directionPosition[0], 1.0f);
  EXPECT_EQ(listener.distancePosition[2], 3.0f);
}

}  // namespace sound_listener
}  // namespace zyn::test
