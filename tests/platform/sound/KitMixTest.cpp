// The mixer: channels at their volume, pan and rate, loops and ends with their callbacks,
// groups that scale and pause, the 48 most audible of many channels heard, and the units of
// the graph (effects, program units, sends).
#include <cmath>
#include <cstring>

#include "tests/platform/sound/KitFixture.h"

namespace zyn::test {
namespace {

using KitMixTest = KitTest;

constexpr int16_t kHalf = 16384;  // 0.5 as a sample

// A sound is made, played alone and released in each pass, so the block read in one case holds
// nothing left over from the case before it.
TEST_F(KitMixTest, ChannelsMixAtTheirVolumeAndPan) {
  InitNoSound();
  struct Case {
    float volume;
    float pan;
    float left;
    float right;
  };
  // Pan lowers only the side it turns away from, and the centre leaves both sides at full level.
  // With pan 0.5 the left side is 0.5 * 1.0 * (1 - 0.5) = 0.25 and the right stays at 0.5. With
  // pan -1 and volume 0.5 the left is 0.5 * 0.5 = 0.25 and the right is 0.
  for (const Case& c : {Case{1.0f, 0.0f, 0.5f, 0.5f}, Case{0.5f, -1.0f, 0.25f, 0.0f}, Case{1.0f, 0.5f, 0.25f, 0.5f}}) {
    KitSound* sound = ConstantSound(48000, kHalf);
    KitChannel channel;
    // Starting paused lets volume and pan be set before the first frame is mixed.
    ASSERT_EQ(kit.PlaySound(sound, true, &channel), kKitOk);
    channel.SetVolume(c.volume);
    channel.SetPan(c.pan);
    channel.SetPaused(false);
    const std::vector<float> block = MixOne();
    // The block is interleaved stereo, so 100 is the left sample of frame 50 and 101 is its right
    // sample.
    EXPECT_FLOAT_EQ(block[100], c.left) << c.pan;
    EXPECT_FLOAT_EQ(block[101], c.right) << c.pan;
    sound->Release();
    bool playing = true;
    channel.IsPlaying(&playing);
    EXPECT_FALSE(playing);  // a released sound stops its channels
  }
}

// The callback has no access to the test's locals, so it reports through these two globals. Each
// case has to reset the count before it plays.
KitChannel g_ended;
int32_t g_endCount = 0;
// Only the end notice is counted; a call with another type returns kKitOk and leaves the globals
// alone.
KitResult OnChannelEnd(KitChannel channel, int32_t type, void*, void*) {
  if (type == kKitChannelEnd) {
    g_ended = channel;
    ++g_endCount;
  }
  return kKitOk;
}

TEST_F(KitMixTest, OneShotsEndAndLoopsRunTheirCount) {
  InitNoSound();
  struct Case {
    uint32_t mode;
    int32_t loopCount;
    uint32_t blocksUntilEnd;  // of 1024 frames for a 1500-frame sound at the output rate
  };
  // Without a loop, 1500 frames run out in the second block (1024 + 476). A loop count of 2 means
  // two repeats after the first pass, so 4500 frames: four blocks give 4096 and the fifth reaches
  // the end. A count of -1 repeats without end, which the table marks with 0 blocks.
  for (const Case& c : {Case{0, 0, 2}, Case{kKitModeLoopNormal, 2, 5}, Case{kKitModeLoopNormal, -1, 0}}) {
    g_endCount = 0;
    // The sound is built here and not through ConstantSound because that helper has no way to pass
    // the loop mode.
    samples_.emplace_back(1500, kHalf);
    KitCreateInfo info;
    // The length is in bytes: 1500 mono frames of two bytes each.
    info.length = 3000;
    info.channels = 1;
    info.format = KitFormat::kPcm16;
    info.defaultFrequency = 48000;
    KitSound* sound = nullptr;
    ASSERT_EQ(kit.CreateSound(samples_.back().data(), kKitModeOpenMemory | kKitModeOpenRaw | c.mode, &info, &sound),
              kKitOk);
    sound->SetLoopCount(c.loopCount);
    KitChannel channel;
    ASSERT_EQ(kit.PlaySound(sound, false, &channel), kKitOk);
    channel.SetCallback(&OnChannelEnd);
    uint32_t blocks = 0;
    bool playing = true;
    // The limit of 20 blocks is what stops the endless case. By then 20480 frames have gone by,
    // more than thirteen passes of the sound, so a loop that did end would have shown it.
    while (playing && blocks < 20) {
      kit.MixBlocks(1, nullptr);
      ++blocks;
      channel.IsPlaying(&playing);
    }
    EXPECT_EQ(g_endCount, 0);  // callbacks wait for Update
    kit.Update();
    if (c.blocksUntilEnd == 0) {
      EXPECT_TRUE(playing);
      EXPECT_EQ(g_endCount, 0);
    } else {
      EXPECT_EQ(blocks, c.blocksUntilEnd) << c.loopCount;
      EXPECT_EQ(g_endCount, 1);
      EXPECT_EQ(g_ended, channel);
      // The ended channel's handle is stale: its operations are refused.
      EXPECT_EQ(channel.SetVolume(1.0f), kKitErrInvalidHandle);
    }
    sound->Release();
  }
}

TEST_F(KitMixTest, FrequencyResamplesAndGroupsScaleAndPause) {
  InitNoSound();
  // At 24000 Hz against an output of 48000 Hz, each output frame moves half a frame through the
  // sound.
  KitSound* sound = ConstantSound(4096, kHalf, 1, 24000);
  KitChannelGroup* master = nullptr;
  kit.GetMasterChannelGroup(&master);
  KitChannelGroup* group = nullptr;
  ASSERT_EQ(kit.CreateChannelGroup("sfx", &group), kKitOk);
  ASSERT_EQ(master->AddGroup(group), kKitOk);
  KitChannel channel;
  kit.PlaySound(sound, false, &channel);
  // The channel is already playing when it changes group. No block has been mixed yet, so the
  // first one is scaled by the group from its first frame: 0.5 * 0.5 = 0.25.
  channel.SetChannelGroup(group);
  group->SetVolume(0.5f);
  std::vector<float> block = MixOne();
  EXPECT_FLOAT_EQ(block[0], 0.25f);
  uint32_t position = 0;
  channel.GetPosition(&position, kKitTimePcm);
  EXPECT_EQ(position, 512u);  // half the output rate: half a block of the sound
  int32_t count = 0;
  group->GetNumChannels(&count);
  EXPECT_EQ(count, 1);

  group->SetPaused(true);
  block = MixOne();
  EXPECT_EQ(block[0], 0.0f);
  channel.GetPosition(&position, kKitTimePcm);
  EXPECT_EQ(position, 512u);  // paused channels do not move
  group->SetPaused(false);
  group->Release();  // its channel moves to the master group
  channel.GetPosition(&position, kKitTimePcm);
  KitChannelGroup* now = nullptr;
  channel.GetChannelGroup(&now);
  EXPECT_EQ(now, master);
  block = MixOne();
  // The released group's volume of 0.5 no longer applies, so the sample is back at its own level.
  // A channel that still carried the old scale would give 0.25.
  EXPECT_FLOAT_EQ(block[0], 0.5f);
}

TEST_F(KitMixTest, OnlyTheMostAudibleChannelsAreHeard) {
  kit.SetSoftwareChannels(48);
  InitNoSound();
  KitSound* sound = ConstantSound(48000, kHalf);
  std::vector<KitChannel> channels(60);
  // Volumes rise from 0.01 to 0.60, so loudness follows the index and the channels that lose their
  // place are known in advance.
  for (size_t i = 0; i < channels.size(); ++i) {
    ASSERT_EQ(kit.PlaySound(sound, false, &channels[i]), kKitOk);
    channels[i].SetVolume(static_cast<float>(i + 1) / 100.0f);
  }
  channels[59].SetVolume(0.0f);  // volume 0: virtual whatever the count
  kit.MixBlocks(1, nullptr);
  int32_t virtualCount = 0;
  for (size_t i = 0; i < channels.size(); ++i) {
    bool isVirtual = false;
    channels[i].IsVirtual(&isVirtual);
    virtualCount += isVirtual;
    // With channel 59 silenced, 59 channels compete for 48 places. The 11 quietest, indices 0 to
    // 10, become virtual, and channel 59 makes the twelfth.
    if (i < 11 || i == 59) {
      EXPECT_TRUE(isVirtual) << i;
    }
    uint32_t position = 0;
    channels[i].GetPosition(&position, kKitTimePcm);
    EXPECT_EQ(position, 1024u) << i;  // virtual channels move on too
  }
  EXPECT_EQ(virtualCount, 12);
  // 512 channels at most: the next one is refused.
  for (size_t i = channels.size(); i < 512; ++i) {
    // These 452 channels start paused and still take up a place, so the limit counts channels in
    // use and not channels heard. The limit itself is the 512 that InitNoSound passes to Init by
    // default.
    KitChannel more;
    ASSERT_EQ(kit.PlaySound(sound, true, &more), kKitOk);
  }
  KitChannel refused;
  EXPECT_EQ(kit.PlaySound(sound, true, &refused), kKitErrNoChannel);
}

// Works on interleaved samples, so it covers frames * outChannels values. The input channel count
// is ignored, which holds only while input and output have the same number of channels.
KitResult Double(KitDsp*, const float* in, float* out, uint32_t frames, int32_t, int32_t outChannels) {
  for (uint32_t i = 0; i < frames * static_cast<uint32_t>(outChannels); ++i) out[i] = in[i] * 2.0f;
  return kKitOk;
}

TEST_F(KitMixTest, UnitsInsertBelowTheHeadAndLeaveJoiningTheirNeighbours) {
  InitNoSound();
  // 8192 / 32768 is 0.25, so the doubled signal is 0.5 and stays below full scale, where the
  // output stage would change it.
  KitSound* sound = ConstantSound(48000, 8192);
  KitChannel channel;
  kit.PlaySound(sound, false, &channel);
  KitChannelGroup* master = nullptr;
  kit.GetMasterChannelGroup(&master);
  KitDspDescription description{"double", 0, &Double, nullptr};
  KitDsp* doubler = nullptr;
  ASSERT_EQ(kit.CreateDsp(description, &doubler), kKitOk);
  KitDsp* lowpass = nullptr;
  ASSERT_EQ(kit.CreateDspByType(kKitDspLowpass, &lowpass), kKitOk);
  // Each unit added with these arguments goes directly below the head and pushes the earlier one
  // down. The lowpass is added second and so sits nearest the head, and sound passes through the
  // doubler before it.
  ASSERT_EQ(master->AddDsp(doubler, nullptr), kKitOk);
  ASSERT_EQ(master->AddDsp(lowpass, nullptr), kKitOk);
  // head -> lowpass -> doubler -> the group's mix
  KitDsp* head = nullptr;
  master->GetDspHead(&head);
  KitDsp* first = nullptr;
  head->GetInput(0, &first, nullptr);
  EXPECT_EQ(first, lowpass);
  KitDsp* second = nullptr;
  lowpass->GetInput(0, &second, nullptr);
  EXPECT_EQ(second, doubler);
  lowpass->SetParameter(0, 22000.0f);
  std::vector<float> block;
  // Only the fourth block is kept. Index 2000 is the left sample of its frame 1000, by which time
  // the filter has run over 3 * 1024 + 1000 = 4072 frames.
  for (int i = 0; i < 4; ++i) block = MixOne();
  EXPECT_NEAR(block[2000], 0.5f, 0.01f);  // 0.25 doubled, the lowpass settled
  EXPECT_EQ(lowpass->Remove(), kKitOk);
  head->GetInput(0, &first, nullptr);
  EXPECT_EQ(first, doubler);
  // A bypassed unit stays in the chain but hands its input on unchanged, so the level drops from
  // 0.5 to 0.25.
  doubler->SetBypass(true);
  block = MixOne();
  EXPECT_FLOAT_EQ(block[10], 0.25f);
  lowpass->Release();
  doubler->Release();
}

TEST_F(KitMixTest, ASendFeedsTheReverbBesideTheDryPath) {
  InitNoSound();
  KitChannelGroup* master = nullptr;
  kit.GetMasterChannelGroup(&master);
  KitDsp* reverb = nullptr;
  ASSERT_EQ(kit.CreateDspByType(kKitDspSfxReverb, &reverb), kKitOk);
  KitDsp* head = nullptr;
  master->GetDspHead(&head);
  // The reverb becomes a second input of the master head, next to the group's mix. What it
  // produces is added to the dry sound and does not replace it.
  head->AddInput(reverb, nullptr);
  reverb->SetParameter(0, -10000.0f);  // no dry signal through the reverb
  reverb->SetActive(true);
  KitSound* sound = ConstantSound(48000, kHalf);
  KitChannel channel;
  kit.PlaySound(sound, false, &channel);
  KitDsp* channelHead = nullptr;
  channel.GetDspHead(&channelHead);
  KitDspConnection* send = nullptr;
  // The channel's head now feeds two places, its group as before and the reverb through this
  // connection. The mix set on the connection scales only the reverb's share.
  ASSERT_EQ(reverb->AddInput(channelHead, &send), kKitOk);
  send->SetMix(0.5f);
  // Room level silent: the dry path alone is heard, once.
  std::vector<float> block = MixOne();
  // A dry signal leaking through the send would add 0.5 * 0.5 and raise this to about 0.75.
  EXPECT_FLOAT_EQ(block[0], 0.5f);
  // With the room on, the comb's echo comes after its delay.
  reverb->SetParameter(1, 0.0f);
  block = MixOne();
  block = MixOne();
  block = MixOne();
  // This is the left sample of frame 500 in the third block, 2 * 1024 + 500 = 2548 frames after
  // the room was turned on. The dry path alone gives 0.5, so anything above it comes from the
  // reverb.
  EXPECT_GT(block[1000], 0.5f);
  reverb->Release();
}

/// A codec of the test's: sub-sounds of 100 frames, each a constant of its index.
class ConstantCodec final : public KitCodec {
 public:
  explicit ConstantCodec(KitCodecFile& file) : file_(file) {}
  // The first byte of the data is the number of sub-sounds. Empty data or a count of zero is
  // refused as a format error, which the test uses with its {0} array.
  KitResult Open(uint32_t, KitCreateInfo*) override {
    uint8_t count = 0;
    uint32_t read = 0;
    file_.Read(&count, 1, &read);
    count_ = count;
    return read == 1 && count != 0 ? kKitOk : kKitErrFormat;
  }
  void Close() override {}
  int32_t SubSoundCount() const override { return count_; }
  KitResult GetWaveFormat(int32_t, KitWaveFormat* format) override {
    format->format = KitFormat::kPcm16;
    format->channels = 1;
    format->frequency = 22050;
    format->lengthPcm = 100;
    format->loopEnd = 99;
    return kKitOk;
  }
  // Fills the whole request and never reports an end, so the caller has to stop at the length
  // given by GetWaveFormat. The value depends on the sub-sound last chosen through SetPosition.
  KitResult Read(void* buffer, uint32_t bytes, uint32_t* read) override {
    auto* out = static_cast<int16_t*>(buffer);
    for (uint32_t i = 0; i < bytes / 2; ++i) out[i] = static_cast<int16_t>(current_ * 1000);
    *read = bytes;
    return kKitOk;
  }
  // The position inside the sub-sound can be ignored because its samples are all equal.
  KitResult SetPosition(int32_t sub, uint32_t, uint32_t) override {
    current_ = sub;
    return kKitOk;
  }
  KitResult GetPosition(uint32_t*, uint32_t) override { return kKitErrInvalidParam; }
  // Storing the index as the priority lets the test see that the hook ran for the right sub-sound.
  KitResult SoundCreate(int32_t sub, KitSound* sound) override {
    KitSoundDefaults defaults;
    sound->GetDefaults(&defaults);
    defaults.priority = sub;
    return sound->SetDefaults(defaults);
  }
  KitResult Reset() override { return kKitOk; }
  KitResult CanPoint() override { return kKitOk; }
  uint32_t GetMemoryUsed() const override { return sizeof(*this); }

 private:
  // The codec holds a reference and does not own the file, so the file has to outlive it.
  KitCodecFile& file_;
  int32_t count_ = 0;
  int32_t current_ = 0;
};

KitCodec* MakeConstantCodec(KitCodecFile& file, KitPool& pool, const KitCodecLimits&) { return KitNew<ConstantCodec>(pool, file); }

TEST_F(KitMixTest, ProgramCodecsDescribeAndDecodeSubSounds) {
  InitNoSound();
  // The 8 registered here is what suggestedType is matched against. Asking for 9 further down
  // finds no codec and gives kKitErrUnsupported.
  ASSERT_EQ(kit.RegisterCodec({"Constant", 1, kKitTimePcm, 8, &MakeConstantCodec}), kKitOk);
  const uint8_t data[] = {3};
  KitCreateInfo info;
  info.length = 1;
  info.suggestedType = 8;
  KitSound* sound = nullptr;
  ASSERT_EQ(kit.CreateSound(data, kKitModeOpenMemory, &info, &sound), kKitOk);
  int32_t count = 0;
  sound->GetNumSubSounds(&count);
  EXPECT_EQ(count, 3);
  KitSound* second = nullptr;
  ASSERT_EQ(sound->GetSubSound(2, &second), kKitOk);
  KitSoundDefaults defaults;
  second->GetDefaults(&defaults);
  EXPECT_EQ(defaults.frequency, 22050.0f);
  EXPECT_EQ(defaults.priority, 2);
  KitChannel channel;
  kit.PlaySound(second, false, &channel);
  // Sub-sound 2 holds the constant 2 * 1000. Resampling from 22050 Hz does not alter a constant,
  // so the first sample can be compared closely.
  EXPECT_NEAR(MixOne()[0], 2000.0f / 32768.0f, 1e-6f);
  const uint8_t empty[] = {0};
  KitSound* refused = nullptr;
  EXPECT_EQ(kit.CreateSound(empty, kKitModeOpenMemory, &info, &refused), kKitErrFormat);
  info.suggestedType = 9;
  EXPECT_EQ(kit.CreateSound(data, kKitModeOpenMemory, &info, &refused), kKitErrUnsupported);
  // Only the parent is released; the count of zero that follows shows that its sub-sounds went
  // with it.
  sound->Release();
  EXPECT_EQ(kit.SoundCount(), 0u);
}

TEST_F(KitMixTest, RefusalsAreScripted) {
  InitNoSound();
  kit.script.refuseSounds = true;
  kit.script.refuseDsps = true;
  KitSound* sound = nullptr;
  const int16_t data[4] = {};
  // The description is complete and valid, so the memory error can only come from the script's
  // refusal.
  KitCreateInfo info;
  info.length = sizeof(data);
  info.channels = 1;
  info.format = KitFormat::kPcm16;
  EXPECT_EQ(kit.CreateSound(data, kKitModeOpenMemory | kKitModeOpenRaw, &info, &sound), kKitErrMemory);
  KitDsp* unit = nullptr;
  EXPECT_EQ(kit.CreateDspByType(kKitDspLowpass, &unit), kKitErrMemory);
  kit.script.cpuUsage = 12.5f;
  float dsp = 0.0f;
  kit.GetCpuUsage(&dsp, nullptr, nullptr);
  EXPECT_EQ(dsp, 12.5f);
}

}  // namespace
}  // namespace zyn::test
