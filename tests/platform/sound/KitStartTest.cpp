// The kit's system: drivers and init results as scripted, the no-sound output when there is
// no device, the record of calls, the device-change notice, and the pool's statistics.
#include <cstring>

#include "platform/sound/KitScriptedOutput.h"
#include "tests/platform/sound/KitFixture.h"

namespace zyn::test {
namespace {

using KitStartTest = KitTest;

TEST_F(KitStartTest, ScriptedDriversAreReportedAndOpened) {
  // The last number of a driver is its channel count: 6 is reported as the 5.1 speaker mode, and 2
  // would be stereo.
  kit.script.drivers = std::vector<KitDriver>{{"First device", kKitCapsHardwareEmulated, 6}, {"Second", 0, 2}};
  int32_t count = 0;
  ASSERT_EQ(kit.GetNumDrivers(&count), kKitOk);
  EXPECT_EQ(count, 2);
  uint32_t caps = 0;
  int32_t mode = 0;
  ASSERT_EQ(kit.GetDriverCaps(0, &caps, nullptr, nullptr, &mode), kKitOk);
  EXPECT_EQ(caps, kKitCapsHardwareEmulated);
  EXPECT_EQ(mode, kKitSpeaker5Point1);
  // Eight bytes hold seven characters and the terminator, so "First device" comes back as "First
  // d".
  char name[8];
  ASSERT_EQ(kit.GetDriverInfo(0, name, sizeof(name)), kKitOk);
  EXPECT_STREQ(name, "First d");  // cut to the room given
  EXPECT_EQ(kit.GetDriverInfo(2, name, sizeof(name)), kKitErrInvalidParam);

  // The mode the driver reported is handed back before Init, as a program would do it. That is why
  // the software format below has 6 channels.
  ASSERT_EQ(kit.SetSpeakerMode(mode), kKitOk);
  ASSERT_EQ(kit.Init(512, 0x200080, nullptr), kKitOk);
  int32_t output = -1;
  kit.GetOutput(&output);
  EXPECT_EQ(output, kKitOutputAuto);
  int32_t channels = 0;
  kit.GetSoftwareFormat(nullptr, nullptr, &channels, nullptr, nullptr);
  EXPECT_EQ(channels, 6);
  // The handle starts as a non-null address, so finding null afterwards proves that the call wrote
  // it.
  void* handle = &count;
  kit.GetOutputHandle(&handle);
  EXPECT_EQ(handle, nullptr);
}

TEST_F(KitStartTest, ScriptedInitResultsFailUntilUsedUp) {
  kit.script.drivers = std::vector<KitDriver>{{"Device", 0, 2}};
  // Each Init takes one result from the front of the list. Two calls fail in that order, and the
  // third finds the list empty and opens the device. A failed Init leaves the kit ready for
  // another try without a new Create.
  kit.script.initResults = {kKitErrOutputInit, kKitErrFormat};
  EXPECT_EQ(kit.Init(512, 0, nullptr), kKitErrOutputInit);
  EXPECT_FALSE(kit.IsInitialized());
  EXPECT_EQ(kit.Init(512, 0, nullptr), kKitErrFormat);
  EXPECT_EQ(kit.Init(512, 0, nullptr), kKitOk);
  EXPECT_TRUE(kit.IsInitialized());
  EXPECT_STREQ(KitResultText(kKitErrOutputInit), "Error initialising the output device.");
  EXPECT_STRNE(KitResultText(12345), "");
}

TEST_F(KitStartTest, WithoutDriversTheKitRunsOnNoSoundByItsClock) {
  kit.script.drivers = std::vector<KitDriver>{};
  ASSERT_EQ(kit.Init(512, 0, nullptr), kKitOk);
  int32_t output = -1;
  kit.GetOutput(&output);
  EXPECT_EQ(output, kKitOutputNoSound);
  // Starts at 1 so that reading 0 shows the clock was really written.
  uint64_t clock = 1;
  kit.Update();
  kit.GetDspClock(&clock);
  EXPECT_EQ(clock, 0u);
  struct Step {
    double seconds;
    uint64_t blocks;  // mixed by then
  };
  // 1024-frame blocks at 48 kHz; a long stall mixes at most eight blocks.
  for (const Step& step : {Step{1024.0 / 48000.0, 1}, Step{1536.0 / 48000.0, 1}, Step{2048.0 / 48000.0, 2},
                           Step{60.0, 10}, Step{60.0, 10}}) {
    // 1536 frames are one and a half blocks, so only one has been mixed by then. At 60 seconds
    // more than 2800 blocks are due but the cap adds eight, giving 2 + 8 = 10. Repeating the same
    // time adds none, so the blocks beyond the cap are dropped and not owed to later updates.
    g_kitTestSeconds = step.seconds;
    kit.Update();
    EXPECT_EQ(kit.BlocksMixed(), step.blocks) << step.seconds;
  }
  kit.GetDspClock(&clock);
  EXPECT_EQ(clock, 10u * 1024u);
}

TEST_F(KitStartTest, CallsAreRecordedWithTheirNumbers) {
  KitAdvancedSettings settings;
  ASSERT_EQ(kit.GetAdvancedSettings(&settings), kKitOk);
  settings.maxMpegDecoders = 48;
  settings.maxAdpcmDecoders = 48;
  ASSERT_EQ(kit.SetAdvancedSettings(settings), kKitOk);
  kit.SetSoftwareChannels(48);
  InitNoSound();
  KitDsp* unit = nullptr;
  ASSERT_EQ(kit.CreateDspByType(kKitDspSfxReverb, &unit), kKitOk);
  unit->SetParameter(0, -10000.0f);
  EXPECT_EQ(unit->SetParameter(15, 1.0f), kKitErrInvalidParam);
  unit->Release();
  // Returns the first record with the given name. For DSP::setParameter that is the accepted call
  // on parameter 0, whatever the refused call on parameter 15 left behind.
  auto find = [&](const char* op) {
    for (const KitCall& call : kit.calls) {
      if (call.op == op) return call;
    }
    // A name that was never recorded gives this placeholder, so the comparison fails without
    // reading past the list.
    return KitCall{"missing"};
  };
  EXPECT_EQ(find("System::setAdvancedSettings").a, 48);
  EXPECT_EQ(find("System::setSoftwareChannels").a, 48);
  EXPECT_EQ(find("System::init").a, 512);
  EXPECT_EQ(find("System::createDSPByType").a, kKitDspSfxReverb);
  const KitCall parameter = find("DSP::setParameter");
  // For this call, a holds the unit's type, b the parameter's index and value the number that was
  // set.
  EXPECT_EQ(parameter.a, kKitDspSfxReverb);
  EXPECT_EQ(parameter.b, 0);
  EXPECT_EQ(parameter.value, -10000.0f);
}

int32_t g_changes = 0;
KitResult CountChange(SoundKit*, int32_t type, void*, void*) {
  if (type == kKitSystemDeviceListChanged) ++g_changes;
  return kKitOk;
}

TEST_F(KitStartTest, DeviceChangesReachTheCallbackInUpdate) {
  kit.script.drivers = std::vector<KitDriver>{{"Device", 0, 2}};
  kit.SetCallback(&CountChange);
  ASSERT_EQ(kit.Init(512, 0, nullptr), kKitOk);
  // Reset after Init, so only notices from this point on are counted.
  g_changes = 0;
  kit.Update();
  EXPECT_EQ(g_changes, 0);
  GetScriptedOutput(kit).SignalDeviceChange();
  EXPECT_EQ(g_changes, 0);  // only in Update
  // Two updates follow a single signal, and the count of one shows that the first update used the
  // notice up.
  kit.Update();
  kit.Update();
  EXPECT_EQ(g_changes, 1);
}

TEST_F(KitStartTest, MemoryStatisticsFollowWhatTheKitHolds) {
  // The fixture has already created the system, and memory can be handed over only while no system
  // exists.
  kit.Release();
  std::vector<uint8_t> block(8u << 20);
  ASSERT_TRUE(kit.InitializeMemory(block.data(), block.size()));
  ASSERT_EQ(kit.Create(), kKitOk);
  EXPECT_FALSE(kit.InitializeMemory(block.data(), block.size()));  // not while the system lives
  InitNoSound();
  uint64_t before = 0;
  kit.GetMemoryStats(&before, nullptr, true);
  KitSound* sound = ConstantSound(48000, 1000);
  uint64_t after = 0;
  kit.GetMemoryStats(&after, nullptr, true);
  // 48000 mono frames of two bytes are 96000 bytes. The rest of the growth is the kit's own
  // bookkeeping, hence a lower bound and not an exact value.
  EXPECT_GE(after - before, 96000u);
  EXPECT_TRUE(kit.Pool().Owns(sound));
  sound->Release();
  kit.GetMemoryStats(&after, nullptr, true);
  EXPECT_EQ(after, before);
  // A sound bigger than the pool is refused.
  std::vector<int16_t> huge(5u << 20);
  KitCreateInfo info;
  // 5 Mi samples of two bytes are 10 MiB, more than the 8 MiB block can ever hold.
  info.length = static_cast<uint32_t>(huge.size() * 2);
  info.channels = 1;
  info.format = KitFormat::kPcm16;
  KitSound* refused = nullptr;
  EXPECT_EQ(kit.CreateSound(huge.data(), kKitModeOpenMemory | kKitModeOpenRaw, &info, &refused), kKitErrMemory);
  EXPECT_EQ(refused, nullptr);
  // The block is a local and is gone before the fixture's destructor runs, so the kit has to let
  // go of what it keeps there now.
  kit.Release();
}

}  // namespace
}  // namespace zyn::test
