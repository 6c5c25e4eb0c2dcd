// Sound start-up over the kit: the driver chosen and its workarounds, the fallbacks to
// stereo and to no sound, the device-change notice, the global reverb, and shutdown giving
// the pool back.
#include <cstring>

#include "engine/sound/SoundLayer.h"
#include "engine/sound/SoundMixTable.h"
#include "engine/sound/SoundSummary.h"
#include "platform/sound/KitScriptedOutput.h"
#include "tests/engine/sound/SoundFixtures.h"

namespace zyn::test {
namespace {

// Starts each test with the engine down, nothing scripted and an empty call log. A test scripts
// drivers or init results first, then starts the sound, and judges the start-up by the logged
// calls and the system state.
class SoundSystemTest : public ::testing::Test {
 protected:
  SoundSystemTest() {
    // The engine goes down before the kit is released, because it may still hold kit objects from
    // an earlier test.
    ShutdownSoundEngine();
    kit.Release();
    kit.script = KitScript{};
    kit.calls.clear();
    kit.recordCalls = true;
    kit.SetClockHook(&SoundTestClock);
  }
  ~SoundSystemTest() override {
    // Shutdown comes first, so that the engine's last kit calls still run with the test's clock;
    // the shared kit is put back afterwards.
    ShutdownSoundEngine();
    kit.script = KitScript{};
    kit.recordCalls = false;
    kit.calls.clear();
    kit.SetClockHook(nullptr);
  }
  // Returns the first matching call at or after the given index, or null. The pointer leads into
  // the log, so it must be read before the log is cleared or grows.
  const KitCall* Find(const char* op, size_t from = 0) const {
    for (size_t i = from; i < kit.calls.size(); ++i) {
      if (kit.calls[i].op == op) return &kit.calls[i];
    }
    return nullptr;
  }
  size_t Count(const char* op) const {
    size_t count = 0;
    for (const KitCall& call : kit.calls) count += call.op == op;
    return count;
  }

  SoundKit& kit = GetSoundKit();
};

TEST_F(SoundSystemTest, StartsOnTheDeviceWithTheCallsInOrder) {
  kit.script.drivers = std::vector<KitDriver>{{"Speakers", 0, 6}};
  InitSound();
  SoundSystemState& state = GetSoundSystem();
  ASSERT_TRUE(state.initialised);
  EXPECT_EQ(state.speakerMode, kKitSpeaker5Point1);
  EXPECT_EQ(state.outputRate, 48000);
  EXPECT_NE(state.masterGroup, nullptr);
  ASSERT_NE(state.reverb, nullptr);
  int32_t output = -1;
  kit.GetOutput(&output);
  EXPECT_EQ(output, kKitOutputAuto);
  EXPECT_EQ(Find("System::setAdvancedSettings")->a, 48);
  EXPECT_EQ(Find("System::setSoftwareChannels")->a, 48);
  const KitCall* init = Find("System::init");
  EXPECT_EQ(init->a, 512);
  EXPECT_EQ(init->b, 0x200080);
  EXPECT_EQ(Find("System::setDSPBufferSize"), nullptr);  // not emulated
  EXPECT_EQ(Find("System::setSoftwareFormat"), nullptr);  // not the workaround's driver
  // The reverb: an SFX unit with its dry level off, fed into the master group's head.
  EXPECT_EQ(Find("System::createDSPByType")->a, kKitDspSfxReverb);
  // Find gives the earliest match, so this also requires the dry level to be the first parameter
  // set on any unit.
  const KitCall* dry = Find("DSP::setParameter");
  EXPECT_EQ(dry->a, kKitDspSfxReverb);
  EXPECT_EQ(dry->b, 0);
  EXPECT_EQ(dry->value, -10000.0f);
  KitDsp* head = nullptr;
  state.masterGroup->GetDspHead(&head);
  int32_t inputs = 0;
  head->GetNumInputs(&inputs);
  EXPECT_EQ(inputs, 2);  // the group's mix and the reverb
  // The warm-up's groups and sound are gone again.
  int32_t groups = -1;
  // The count starts at -1, so a call that wrote nothing could not pass for zero groups.
  state.masterGroup->GetNumGroups(&groups);
  EXPECT_EQ(groups, 0);
  EXPECT_EQ(kit.SoundCount(), 0u);
  EXPECT_EQ(GetSoundOutputHandle(), nullptr);
  EXPECT_NE(SoundSummaryLine().find("output device, 48000 Hz, speaker mode 5"), std::string::npos);
  ShutdownSoundEngine();
  EXPECT_FALSE(state.initialised);
  EXPECT_EQ(state.pool, nullptr);
  EXPECT_EQ(GetSoundOutputHandle(), nullptr);
}

TEST_F(SoundSystemTest, DriversGetTheirWorkarounds) {
  struct Case {
    const char* name;
    uint32_t caps;
    bool emulated;
    bool sigmaTel;
  };
  // Each row must cause one workaround and not the other: the first by its name with no capability
  // bits, the second by the emulation bit with a plain name.
  for (const Case& c : {Case{"SigmaTel High Definition Audio", 0, false, true},
                        Case{"Plain device", kKitCapsHardwareEmulated, true, false}}) {
    // Drops the calls of the previous row, its shutdown included, so that Find cannot match them.
    kit.calls.clear();
    kit.script.drivers = std::vector<KitDriver>{{c.name, c.caps, 2}};
    InitSound();
    const KitCall* buffer = Find("System::setDSPBufferSize");
    ASSERT_EQ(buffer != nullptr, c.emulated) << c.name;
    if (buffer != nullptr) {
      EXPECT_EQ(buffer->a, 1024);
      EXPECT_EQ(buffer->b, 10);
      // Both pointers lead into the same log, so subtracting its start turns them into positions
      // that show the order.
      EXPECT_LT(buffer - kit.calls.data(), Find("System::init") - kit.calls.data());  // before init
    }
    const KitCall* format = Find("System::setSoftwareFormat");
    ASSERT_EQ(format != nullptr, c.sigmaTel) << c.name;
    if (format != nullptr) {
      EXPECT_EQ(format->a, 48000);
      EXPECT_EQ(format->b, static_cast<int32_t>(KitFormat::kPcmFloat));
    }
    ShutdownSoundEngine();
  }
}

TEST_F(SoundSystemTest, InitFailuresFallBackToStereoThenToNoSound) {
  struct Case {
    const char* name;
    std::deque<KitResult> results;
    size_t inits;
    bool stereo;
    int32_t output;
  };
  // Each init uses up one scripted result and succeeds when none is left. In the second row two
  // output failures make three inits: as first set up, in stereo, then without sound. The third
  // row's failure is of another kind, so stereo is skipped and the second init is already the
  // silent one.
  const Case cases[] = {
      {"no buffer: stereo", {kKitErrOutputInit}, 2, true, kKitOutputAuto},
      {"no buffer twice: no sound", {kKitErrOutputInit, kKitErrOutputInit}, 3, true, kKitOutputNoSound},
      {"other failure: no sound at once", {kKitErrFormat}, 2, false, kKitOutputNoSound},
  };
  for (const Case& c : cases) {
    kit.calls.clear();
    kit.script.drivers = std::vector<KitDriver>{{"Device", 0, 6}};
    kit.script.initResults = c.results;
    InitSound();
    // Ending without sound still counts as started, so this holds in each row.
    EXPECT_TRUE(GetSoundSystem().initialised) << c.name;
    EXPECT_EQ(Count("System::init"), c.inits) << c.name;
    // Stereo is looked for in the log and not in the final state, since the second row tries it
    // and then moves on to no sound.
    bool stereoSet = false;
    for (const KitCall& call : kit.calls) stereoSet |= call.op == "System::setSpeakerMode" && call.a == kKitSpeakerStereo;
    EXPECT_EQ(stereoSet, c.stereo) << c.name;
    int32_t output = -1;
    kit.GetOutput(&output);
    EXPECT_EQ(output, c.output) << c.name;
    ShutdownSoundEngine();
  }
}

TEST_F(SoundSystemTest, WithoutDriversTheSystemRunsSilentAndMixesByItsClock) {
  kit.script.drivers = std::vector<KitDriver>{};
  InitSound();
  ASSERT_TRUE(GetSoundSystem().initialised);
  int32_t output = -1;
  kit.GetOutput(&output);
  EXPECT_EQ(output, kKitOutputNoSound);
  EXPECT_EQ(Find("System::setDriver"), nullptr);
  UpdateSound(1.0f / 30.0f);  // the clock starts here
  const uint64_t before = kit.BlocksMixed();
  // 4096 frames at 48000 Hz are four blocks of 1024. The 1/30 s given to UpdateSound would be 1600
  // frames, so the amount mixed follows the clock and not that argument.
  g_soundTestSeconds += 4096.0 / 48000.0;
  UpdateSound(1.0f / 30.0f);
  EXPECT_EQ(kit.BlocksMixed(), before + 4);
  EXPECT_NE(SoundSummaryLine().find("output no sound"), std::string::npos);
}

TEST_F(SoundSystemTest, ADeviceChangeRunsTheDriverSelectionAgain) {
  kit.script.drivers = std::vector<KitDriver>{{"Device", 0, 2}};
  InitSound();
  // Start-up may select a driver itself, so the checks compare with this count and not with a
  // fixed number.
  const size_t drivers = Count("System::setDriver");
  OnAudioDeviceChanged(&kit, 5, nullptr, nullptr);  // other notices do nothing
  EXPECT_EQ(Count("System::setDriver"), drivers);
  GetScriptedOutput(kit).SignalDeviceChange();
  UpdateSound(1.0f / 30.0f);  // the kit's update calls back
  EXPECT_EQ(Count("System::setDriver"), drivers + 1);
}

TEST_F(SoundSystemTest, TheLayerIsTheSoundSystem) {
  kit.script.drivers = std::vector<KitDriver>{};
  SoundLayer& layer = GetSoundLayer();
  // The cast gives null for a layer of another type, and then the checks of the sound system's
  // state below would say nothing about this layer.
  ASSERT_NE(dynamic_cast<SoundSystemLayer*>(&layer), nullptr);
  layer.Start(0);
  EXPECT_TRUE(GetSoundSystem().initialised);
  layer.SetVolume(1, 64.0f);  // no global sound data: the option is ignored
  EXPECT_EQ(GetSoundOptionVolume(1), 128);
  layer.Shutdown();
  EXPECT_FALSE(GetSoundSystem().initialised);
  EXPECT_EQ(GetSoundSystem().pool, nullptr);
}

}  // namespace
}  // namespace zyn::test
