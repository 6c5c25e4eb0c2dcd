// Collectible values' sounds through the play API: a sound is named by a counted word that
// outlives it and is reused only once every holder let go.
#include "game/sound/CollectibleSounds.h"

#include <gtest/gtest.h>

#include "tests/engine/sound/SoundPlayFixture.h"

namespace zyn::test {
namespace collectible_sounds {

constexpr uint32_t kClip = 6500;     // one second long
constexpr uint32_t kUnknown = 6501;  // no such sound
constexpr float kFrame = 1.0f / 30.0f;
constexpr int32_t kKillReason = CollectibleSoundService::kStopReason;

class CollectibleSoundsTest : public SoundPlayTest {
 protected:
  CollectibleSoundsTest() {
    packer::SoundResourceWriter clip(kClip);
    Place(kClip, clip.Finish(clip.Silence(1.0f)));
  }
  // Runs whole frames until at least the given time has passed. Two seconds leave a wide margin
  // over the one-second clip, so rounding in the sum does not matter.
  void Seconds(float seconds) {
    for (float t = 0.0f; t < seconds; t += kFrame) Frame(kFrame);
  }

  GameCollectibleSounds sounds;
};

TEST_F(CollectibleSoundsTest, AWordOutlivesItsSoundAndIsReusedOnlyAfterItsLastHolderLetGo) {
  EXPECT_EQ(sounds.Play(kUnknown), 0u);
  const uint32_t word = sounds.Play(kClip);
  ASSERT_NE(word, 0u);
  EXPECT_TRUE(sounds.IsAlive(word));
  // Play gives the word its first holder and this adds a second, so two Release calls are needed
  // before the word can be handed out again. The end of the sound does not count as one.
  sounds.Retain(word);  // a copied value shares it

  Seconds(2.0f);
  EXPECT_FALSE(sounds.IsAlive(word)) << "the clip has ended";
  EXPECT_EQ(sounds.GetRootState(word), 0u);

  const uint32_t stopped = sounds.Play(kClip);
  EXPECT_NE(stopped, word);
  // Stopping ends the sound by the next frame but keeps the holder, so Release is still due.
  sounds.Stop(stopped, kKillReason);
  Frame(kFrame);
  EXPECT_FALSE(sounds.IsAlive(stopped));
  sounds.Release(stopped);

  sounds.Release(word);
  const uint32_t whileHeld = sounds.Play(kClip);
  EXPECT_NE(whileHeld, word) << "one holder is left";
  sounds.Release(word);
  const uint32_t afterwards = sounds.Play(kClip);
  EXPECT_EQ(afterwards, word) << "its proxy went back to the table";
  sounds.Release(whileHeld);
  sounds.Release(afterwards);
}

TEST_F(CollectibleSoundsTest, APausedSoundHoldsStillUntilItIsResumed) {
  const uint32_t word = sounds.Play(kClip);
  ASSERT_NE(word, 0u);
  Frame(kFrame);
  const uint32_t playing = sounds.GetRootState(word);
  EXPECT_NE(playing, 0u);
  sounds.SetPaused(word, true);
  // Twice the clip's length passes while it is paused. An unchanged root state shows that playback
  // stood still, and the same two seconds after resuming do end it.
  Seconds(2.0f);
  EXPECT_TRUE(sounds.IsAlive(word));
  EXPECT_EQ(sounds.GetRootState(word), playing);
  sounds.SetPaused(word, false);
  Seconds(2.0f);
  EXPECT_FALSE(sounds.IsAlive(word));
  sounds.Release(word);
}

TEST_F(CollectibleSoundsTest, WordsThatNameNoSoundAreHarmless) {
  // Play returns 0 for an unknown sound, so a caller can pass its result on to these calls without
  // checking it.
  for (const uint32_t word : {0u, 0x10000u, 0xFFFFFFFFu}) {
    sounds.Retain(word);
    EXPECT_FALSE(sounds.IsAlive(word)) << word;
    EXPECT_EQ(sounds.GetRootState(word), 0u) << word;
    sounds.Stop(word, kKillReason);
    sounds.SetPaused(word, true);
    sounds.Release(word);
  }
}

}  // namespace collectible_sounds
}  // namespace zyn::test
