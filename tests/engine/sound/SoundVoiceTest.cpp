// Waves through voices: listener gain and its curves, pitch to frequency, keep-audible voices
// started together on the mixer clock, the chain from a positional sound to the speakers, and
// the slot actions of world sound objects.
#include <cmath>

#include "engine/sound/SoundGameServices.h"
#include "engine/sound/SoundTriggers.h"
#include "engine/sound/plex/SoundPlexLeaves.h"
#include "engine/sound/voice/SoundListener.h"
#include "tests/engine/sound/SoundPlayFixture.h"

namespace zyn::test {
namespace {

using packer::SoundResourceWriter;

// Adds what the voice tests share: a wave wrapped in an assignment and a shortcut to the manager's
// first voice. Between starting a sound and reading FirstVoice a test has to run Frame, because
// starting it creates only the owner and the voice comes with an update.
class SoundVoiceTest : public SoundPlayTest {
 protected:
  // A wave under an assignment.
  void PlaceWave(uint32_t id, uint32_t waveId, const packer::SoundAssignmentSource& source, uint16_t priority = 0) {
    SoundResourceWriter sound(id);
    const uint32_t wave = sound.Wave(waveId, priority);
    // The wave is written first because the assignment refers to it; the assignment becomes the
    // root passed to Finish.
    Place(id, sound.Finish(sound.Assignment(wave, source)));
  }
  SoundVoice* FirstVoice() { return GetSoundVoiceManager().First(); }
};

TEST(SoundGainTest, DistanceCurvesAndRamps) {
  struct Case {
    float d;
    uint32_t curve;
    float gain;
  };
  // With limits 1 and 11, a distance of 6 is halfway, t = 0.5. Curves 6 and 9 give 0.5, curve 2
  // gives 0.5 squared = 0.25 and curve 4 gives 0.5 to the fourth = 0.0625; curves 3 and 5 are
  // their mirror images, 1 - 0.25 and 1 - 0.0625. The first two rows pin the ends: full gain at
  // the near limit, none at the far one.
  const Case cases[] = {{1.0f, 1, 1.0f},  {11.0f, 1, 0.0f}, {6.0f, 6, 0.5f},  {6.0f, 2, 0.25f},
                        {6.0f, 3, 0.75f}, {6.0f, 4, 0.0625f}, {6.0f, 5, 0.9375f}, {6.0f, 9, 0.5f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(SoundDistanceGain(1.0f, 11.0f, c.d, c.curve), c.gain) << c.curve;
  // Equal limits give 0 where a plain division would have a zero divisor. The next case is (0.75 -
  // 0.5) / (1 - 0.5) = 0.5.
  EXPECT_EQ(SoundRamp(0.5f, 0.5f, 0.5f), 0.0f);
  EXPECT_EQ(SoundRamp(0.75f, 0.5f, 1.0f), 0.5f);
}

TEST(SoundGainTest, TheListenerFrameAndTheDirectionFactor) {
  SoundListener listener;
  SoundProperties props = UnsetSoundProperties();
  props.positional = 1;
  props.maxDistance = 20.0f;
  props.minDistance = 2.0f;
  props.curve = 1;
  props.position[0] = 10.0f;  // world +x
  const float right[3] = {0, 0, -1}, up[3] = {0, 1, 0}, forward[3] = {1, 0, 0};
  // Forward is world +x, so the source at x = 10 is straight ahead and its distance shows up in
  // the third relative component. The gain is 1 - (10 - 2) / (20 - 2), about 0.556.
  listener.SetOrientation(right, up, forward);
  float rel[4];
  float d = 0.0f;
  EXPECT_FLOAT_EQ(listener.ComputeGain(&props, rel, &d), 1.0f - 8.0f / 18.0f);
  EXPECT_FLOAT_EQ(d, 10.0f);
  EXPECT_FLOAT_EQ(rel[2], 10.0f) << "straight ahead";
  // The fourth relative component carries the same gain that the method returns.
  EXPECT_EQ(rel[3], listener.ComputeGain(&props, rel, &d));
  listener.directionLow = 0.0f;
  listener.directionHigh = 0.5f;
  // The source behind is 10 away, so the factor is 1 - 10 / 100 = 0.9 and the gain falls from
  // about 0.556 to 0.5.
  listener.nearRange = 100.0f;
  props.position[0] = -10.0f;  // behind
  EXPECT_FLOAT_EQ(listener.ComputeGain(&props, rel, &d), (1.0f - 8.0f / 18.0f) * 0.9f) << "1 - r / near range";
  // A sound that is not positional gets 0 here, not full gain.
  props.positional = 0;
  EXPECT_EQ(listener.ComputeGain(&props, rel, &d), 0.0f);
}

TEST_F(SoundVoiceTest, AWavePlaysThroughAVoiceAndEndsWithIt) {
  // 4800 frames at 48000 Hz last 0.1 s, short enough for the 0.5 s step below to run past the end.
  LoadWave(1, 4800);
  PlaceWave(300, 1, {});
  const WaveRecord* wave = GetWaveSection()->GetWave(1);
  ASSERT_NE(wave, nullptr);
  ASSERT_NE(wave->sound, nullptr);
  SoundOwner* owner = Play(300);
  ASSERT_NE(owner, nullptr);
  Frame(0.016f);  // the assignment builds its wave in its first update
  EXPECT_EQ(GetSoundVoiceManager().LiveCount(), 1u);
  EXPECT_EQ(owner->GetState(), kSoundPlaying);
  bool paused = true;
  FirstVoice()->channel.GetPaused(&paused);
  EXPECT_FALSE(paused);
  Frame(0.016f, 0.5);  // the kit mixes past the wave's 0.1 s
  Frame(0.016f);
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(GetSoundVoiceManager().LiveCount(), 0u);
}

TEST_F(SoundVoiceTest, PitchSetsTheFrequencyWithinSixtySemitones) {
  LoadWave(2);
  struct Case {
    float pitch;
    float frequency;
  };
  // Twelve semitones double or halve the wave's 48000 Hz. A pitch of 70 is held at 60, which is
  // five octaves: 2 to the fifth = 32 times.
  const Case cases[] = {{12.0f, 96000.0f}, {70.0f, 48000.0f * 32.0f}, {-12.0f, 24000.0f}};
  uint32_t id = 310;
  for (const Case& c : cases) {
    packer::SoundAssignmentSource source;
    source.pitch[0] = c.pitch;
    PlaceWave(id, 2, source);
    ASSERT_NE(Play(id++), nullptr);
    Frame(0.016f);
    Frame(0.016f);
    float frequency = 0.0f;
    FirstVoice()->channel.GetFrequency(&frequency);
    EXPECT_FLOAT_EQ(frequency, c.frequency) << c.pitch;
    // The stop and the frame after it remove this voice, so FirstVoice returns the new one in the
    // next round.
    StopAllSounds();
    Frame(0.016f);
  }
}

TEST_F(SoundVoiceTest, KeepAudibleVoicesStartTogetherAndNeverFallSilent) {
  LoadWave(3);
  SoundResourceWriter sound(320);
  // Both waves get priority 255, where PlaceWave defaults to 0; the keepAudible check below relies
  // on it.
  const uint32_t a = sound.Wave(3, 255), b = sound.Wave(3, 255);
  packer::SoundAssignmentSource silent;
  silent.volume[0] = 0.0f;
  const uint32_t pair = sound.Overlap({a, b}, -1.0f);
  Place(320, sound.Finish(sound.Assignment(pair, silent)));
  ASSERT_NE(Play(320), nullptr);
  Frame(0.016f);
  EXPECT_EQ(GetSoundVoiceManager().LastStarted(), 2u) << "both released on one mixer-clock time";
  Frame(0.016f);
  for (SoundVoice* voice = FirstVoice(); voice != nullptr; voice = voice->next) {
    EXPECT_TRUE(voice->keepAudible);
    float volume = 0.0f;
    voice->channel.GetVolume(&volume);
    // The assignment's volume is 0, yet the channel is held at a tiny level above zero.
    EXPECT_FLOAT_EQ(volume, 0.00001f);
  }
}

TEST_F(SoundVoiceTest, ASoundToTheListenersRightIsLouderOnTheRight) {
  // 96000 frames are 2 s, so the wave still plays when the block is mixed below.
  LoadWave(4, 96000);
  packer::SoundAssignmentSource positional;
  positional.type = 1;
  positional.maxDistance = 100.0f;
  positional.minDistance = 1.0f;
  positional.nearPan = 1.0f;
  positional.curve = 1;
  positional.speakerLevels[kAssignFarPan] = 1.0f;
  PlaceWave(330, 4, positional);
  PlaySoundById(&handle, 330);
  SoundOwner* owner = handle.Get();
  ASSERT_NE(owner, nullptr);
  const float right[4] = {5.0f, 0.0f, 0.0f, 1.0f};
  // The position is set before the first frame, so the voice never starts from another place.
  owner->SetPosition(right);
  Frame(0.016f);
  Frame(0.016f);
  SoundVoice* voice = FirstVoice();
  ASSERT_NE(voice, nullptr);
  EXPECT_GT(voice->relative[0], 0.0f);
  std::vector<float> block(SoundKit::kDefaultBlockFrames * 2);
  kit.MixBlocks(1, block.data());
  float left = 0.0f, rightEnergy = 0.0f;
  // Samples alternate left and right. Summing squares keeps positive and negative samples from
  // cancelling out.
  for (size_t i = 0; i + 1 < block.size(); i += 2) {
    left += block[i] * block[i];
    rightEnergy += block[i + 1] * block[i + 1];
  }
  EXPECT_GT(rightEnergy, 0.0f);
  // Four times the energy is twice the amplitude.
  EXPECT_GT(rightEnergy, 4.0f * left);
}

// The angle is worked out again only when the source's size or distance changed: a voice
// must still follow a source that moves away and back.
TEST_F(SoundVoiceTest, TheSpreadAngleFollowsTheSourcesDistance) {
  const float kDegrees = 180.0f / 3.14159265f;
  // The angle is 2 * atan(half the size / distance): size 2 at distance 1 gives 2 * atan(1) = 90
  // degrees. Distance 0 gives the limit of 180, and a source without size gives 0.
  EXPECT_NEAR(SoundSpreadAngle(2.0f, 1.0f), 90.0f, 1e-3f);
  EXPECT_NEAR(SoundSpreadAngle(2.0f, 0.0f), 180.0f, 1e-3f);
  EXPECT_NEAR(SoundSpreadAngle(0.0f, 5.0f), 0.0f, 1e-3f);
  LoadWave(5, 96000);
  packer::SoundAssignmentSource positional;
  positional.type = 1;
  positional.maxDistance = 100.0f;
  positional.minDistance = 1.0f;
  positional.speakerLevels[kAssignSpread] = 2.0f;
  PlaceWave(340, 5, positional);
  PlaySoundById(&handle, 340);
  SoundOwner* owner = handle.Get();
  ASSERT_NE(owner, nullptr);
  struct Step {
    float x;
    float angle;
  };
  // The repeated 1 covers the case where nothing changed. At 10 the angle is 2 * atan(0.1), about
  // 11.4 degrees, and the last step must bring back 90, which fails if the angle is compared with
  // an outdated distance.
  const Step steps[] = {{1.0f, 90.0f}, {1.0f, 90.0f}, {10.0f, 2.0f * std::atan(0.1f) * kDegrees}, {1.0f, 90.0f}};
  for (const Step& step : steps) {
    const float at[4] = {step.x, 0.0f, 0.0f, 1.0f};
    owner->SetPosition(at);
    Frame(0.016f);
    Frame(0.016f);
    SoundVoice* voice = FirstVoice();
    ASSERT_NE(voice, nullptr);
    EXPECT_NEAR(voice->distance, step.x, 1e-4f);
    EXPECT_NEAR(voice->spread, step.angle, 1e-3f) << step.x;
  }
}

TEST_F(SoundVoiceTest, SlotListsSkipIndicesOutsideTheObjectsSlots) {
  SoundResourceWriter sound(340);
  const SoundDefinition* data = Place(340, sound.Finish(sound.Silence(10.0f)));
  SoundHandle handles[2];
  const Ptr32<const SoundDefinition> sounds[2] = {data, data};
  const float at[4] = {1.0f, 2.0f, 3.0f, 0.0f};
  WorldSoundSlots object{at, handles, sounds, 2};
  // The object has two slots, so only 0 and 1 are valid; 2 is just past the end. The one valid
  // index stands between bad ones, so a bad entry must be skipped without ending the walk.
  std::vector<int32_t> indices = {-1, 7, 2, 1, 1000000};
  auto* placedIndices = static_cast<int32_t*>(GameHeap().Alloc(indices.size() * 4, kMemMisc));
  std::copy(indices.begin(), indices.end(), placedIndices);
  const SoundSlotChoice list = SlotChoiceOf({0, static_cast<uint16_t>(indices.size()), placedIndices});
  PlayWorldSoundSlots(object, list);
  EXPECT_EQ(handles[0].Get(), nullptr);
  ASSERT_NE(handles[1].Get(), nullptr);
  // The z of the object's position has reached the owner, so the sound starts where the object is.
  EXPECT_EQ(handles[1].Get()->props.position[2], 3.0f);
  SoundOwner* first = handles[1].Get();
  PlayWorldSoundSlots(object, list);
  EXPECT_EQ(handles[1].Get(), first) << "a sound that still plays is never started twice";
  StopWorldSoundSlots(object, {kSoundStopKill, static_cast<uint32_t>(indices.size()), indices.data()});
  Frame(0.1f);
  EXPECT_EQ(handles[1].Get(), nullptr);
  GameHeap().Free(placedIndices);
}

// Places one listener on the x axis, moved by writing x. Time scale, step and clocks are constant,
// so the trigger test varies nothing but the distance.
class OnePlayer final : public SoundGameServices {
 public:
  float CombinedTimeScale() override { return 1.0f; }
  bool InMainMenu() override { return false; }
  int32_t PlayerCount() override { return 1; }
  bool ListenerPoint(int32_t, float point[3]) override {
    point[0] = x;
    point[1] = point[2] = 0.0f;
    return true;
  }
  float x = 0.0f;
  uint8_t WorldState() override { return 0; }
  float FrameStep() override { return 1.0f; }
  uint32_t GameClockMs() override { return 0; }
  uint32_t RunningClockMs() override { return 0; }
  bool IsOffline() override { return true; }
  bool IsFixedFrameTime() override { return false; }
};

TEST_F(SoundVoiceTest, TriggersFireOnEnteringAndOnlyOnceUnlessRepeatable) {
  SoundResourceWriter sound(350);
  const SoundDefinition* data = Place(350, sound.Finish(sound.Silence(0.1f)));
  OnePlayer player;
  // Declared after player so that it is destroyed first: the service slot must not outlast the
  // object it refers to.
  ScopedService<SoundGameServices> use(SoundGameServicesSlot(), player);
  SoundHandle handles[1];
  const Ptr32<const SoundDefinition> sounds[1] = {data};
  const float at[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  WorldSoundSlots object{at, handles, sounds, 1};
  auto* zero = static_cast<int32_t*>(GameHeap().Alloc(4, kMemMisc));
  *zero = 0;
  for (uint32_t repeatable : {0u, 1u}) {
    // A new entry for each round, so no firing is carried over. The range is 5: x = 1 is inside, x
    // = 10 outside, and the path 1, 10, 1, 10, 1 enters three times.
    SoundTriggerEntry entry{kSoundTriggerEnabled | kSoundTriggerOnEnter, 5.0f, 0, repeatable, {1, 1, zero}};
    uint32_t fired = 0;
    for (float x : {1.0f, 10.0f, 1.0f, 10.0f, 1.0f}) {
      player.x = x;
      // The bits above the lowest two change when the trigger fires, so a difference across the
      // call counts as one firing.
      const uint32_t before = entry.state >> 2;
      EvaluateSoundTrigger(object, entry);
      fired += (entry.state >> 2) != before ? 1 : 0;
      // 0.2 s outlasts the 0.1 s of silence, so the sound from one entry is over before the next
      // step.
      Frame(0.2f);
    }
    EXPECT_EQ(fired, repeatable != 0 ? 3u : 1u) << "inside at arming fires once; repeatable on every entry";
  }
  GameHeap().Free(zero);
}

}  // namespace
}  // namespace zyn::test
