// The kit's stream file callbacks: a streamed bank opened by path and read through the
// engine's file system, the main thread handing the kit's reads on and delivering them.
#include "engine/sound/KitFileCallbacks.h"

#include <cmath>
#include <thread>

#include "tests/engine/resource/MemoryFileSystem.h"
#include "tests/engine/sound/SoundFixtures.h"
#include "tools/packer/archives/SoundBankWriter.h"

namespace zyn::test {
namespace kit_files {

constexpr uint32_t kRampFrames = 30000;
constexpr uint32_t kRampTop = 20000;

// A one-sample bank whose frames climb 1, 2, ... 20000, 1, 2, ...; a looping one loops
// between its frames `loopStart` and `loopEnd`.
std::vector<uint8_t> RampBank(uint32_t frames = kRampFrames, bool loops = false, uint32_t loopStart = 0,
                              uint32_t loopEnd = 0) {
  packer::SoundBankSample sample;
  sample.name = "ramp";
  sample.pcm.resize(frames);
  for (uint32_t i = 0; i < frames; ++i) sample.pcm[i] = static_cast<int16_t>(i % kRampTop + 1);
  if (loops) {
    sample.extraMode = kBankSampleLoopNormal;
    sample.loopStart = loopStart;
    sample.loopEnd = loopEnd;
  }
  return packer::WriteSoundBank({sample}, {});
}

class KitFileCallbacksTest : public BankKitTest {
 protected:
  KitFileCallbacksTest() {
    kit.SetFileSystem(KitFileCallbacks());
    memory.Add("sounds\\ramp.fsb", RampBank());
  }
  ~KitFileCallbacksTest() override { EXPECT_EQ(PendingKitFileReads(), 0u); }

  // What the main thread does each frame for the kit's reads.
  void Pump() {
    ServiceKitFileReads();
    memory.Update();
    std::this_thread::yield();
  }

  // Opens a stream by name and waits until it is ready; answers the sub-sound that plays.
  KitSound* OpenStream(const char* name, KitSound** stream) {
    KitCreateInfo info;
    info.suggestedType = 8;
    *stream = nullptr;
    EXPECT_EQ(kit.CreateSound(name, kKitModeStream | kKitModeNonBlocking, &info, stream), kKitOk);
    if (*stream == nullptr) return nullptr;
    int32_t state = -1;
    for (int i = 0; i < 100000 && (*stream)->GetOpenState(&state) == kKitOk && state != kKitOpenReady; ++i) Pump();
    EXPECT_EQ((*stream)->GetOpenState(&state), kKitOk);
    EXPECT_EQ(state, kKitOpenReady);
    KitSound* played = nullptr;
    EXPECT_EQ((*stream)->GetSubSound(0, &played), kKitOk);
    return played;
  }

  // Plays the sound to its end: the ramp values heard on the left channel in order (blocks
  // that waited for data hear silence, which is skipped). After each block the channel's
  // position is the sample after the last one heard (a ramp value is its sample + 1), or the
  // loop start right where the loop goes back; `misplaced` counts the blocks where it is not.
  std::vector<int32_t> HearToTheEnd(KitSound* played, uint32_t* misplaced = nullptr, uint32_t loopStart = 0,
                                    uint32_t loopEnd = 0) {
    KitChannel channel;
    EXPECT_EQ(kit.PlaySound(played, false, &channel), kKitOk);
    channel.SetVolume(1.0f);
    channel.SetPan(0.0f);
    channel.SetFrequency(48000.0f);
    std::vector<float> block(SoundKit::kDefaultBlockFrames * 2);
    std::vector<int32_t> heard;
    bool playing = true;
    for (int i = 0; playing && i < 100000; ++i) {
      Pump();
      kit.MixBlocks(1, block.data());
      for (size_t f = 0; f < block.size(); f += 2) {
        if (block[f] != 0.0f) heard.push_back(static_cast<int32_t>(std::lround(block[f] * 32768.0f)));
      }
      uint32_t position = 0;
      if (misplaced != nullptr && !heard.empty() && channel.GetPosition(&position, kKitTimePcm) == kKitOk) {
        const auto next = static_cast<uint32_t>(heard.back());
        const bool atLoop = loopEnd != 0 && next == loopEnd + 1 && position == loopStart;
        if (position != next && !atLoop) ++*misplaced;
      }
      channel.IsPlaying(&playing);
    }
    EXPECT_FALSE(playing);
    return heard;
  }

  // How many frames heard differ from the ramp's frames `first`, `first + 1`, ...
  static uint32_t WrongFrames(const std::vector<int32_t>& heard, size_t from, size_t count, uint32_t first) {
    uint32_t wrong = 0;
    for (size_t i = 0; i < count && from + i < heard.size(); ++i) {
      if (heard[from + i] != static_cast<int32_t>((first + i) % kRampTop + 1)) ++wrong;
    }
    return wrong;
  }

  MemoryFileSystem memory;
  ScopedTopFileSystem top{&memory};
};

TEST_F(KitFileCallbacksTest, StreamedBankPlaysFromTheFileSystem) {
  KitCreateInfo info;
  info.suggestedType = 8;
  KitSound* missing = nullptr;
  EXPECT_EQ(kit.CreateSound("sounds\\none.fsb", kKitModeStream | kKitModeNonBlocking, &info, &missing),
            kKitErrFileNotFound);
  KitSound* stream = nullptr;
  KitSound* played = OpenStream("sounds\\ramp.fsb", &stream);
  ASSERT_NE(played, nullptr);
  const std::vector<int32_t> heard = HearToTheEnd(played);
  EXPECT_EQ(heard.size(), kRampFrames);
  EXPECT_EQ(WrongFrames(heard, 0, heard.size(), 0), 0u);
  stream->Release();
  EXPECT_GE(memory.reads.size(), 2u) << "the bank's headers, then its data";
}

// A streamed sound loops as a sound in memory does: its loop range again and again, as
// many times as its loop count says, then on to its end; its channel's position goes back
// with it.
TEST_F(KitFileCallbacksTest, StreamedBanksLoopTheirCountBetweenTheirLoopPoints) {
  constexpr uint32_t kFrames = 3000;
  constexpr uint32_t kLoopStart = 1000;
  constexpr uint32_t kLoopEnd = 2499;  // inclusive
  constexpr uint32_t kSpan = kLoopEnd + 1 - kLoopStart;
  memory.Add("sounds\\loop.fsb", RampBank(kFrames, true, kLoopStart, kLoopEnd));
  memory.Add("sounds\\once.fsb", RampBank(kFrames, false));
  struct Case {
    const char* name;
    const char* file;
    int32_t loopCount;  // set once the stream is open, before its data is read; -2 leaves it
    uint32_t loops;     // passes of the loop range after the first
  };
  for (const Case& c : {Case{"loops twice more", "sounds\\loop.fsb", 2, 2},
                        Case{"loop count 0 plays once", "sounds\\loop.fsb", 0, 0},
                        Case{"a bank without a loop plays once", "sounds\\once.fsb", -2, 0}}) {
    KitSound* stream = nullptr;
    KitSound* played = OpenStream(c.file, &stream);
    ASSERT_NE(played, nullptr) << c.name;
    if (c.loopCount != -2) {
      ASSERT_EQ(played->SetLoopCount(c.loopCount), kKitOk);
    }
    uint32_t misplaced = 0;
    const std::vector<int32_t> heard = HearToTheEnd(played, &misplaced, kLoopStart, kLoopEnd);
    ASSERT_EQ(heard.size(), kFrames + c.loops * kSpan) << c.name;
    EXPECT_EQ(misplaced, 0u) << c.name << ": the channel's position is the sample's";
    EXPECT_EQ(WrongFrames(heard, 0, kLoopEnd + 1, 0), 0u) << c.name;
    for (uint32_t n = 0; n < c.loops; ++n) {
      EXPECT_EQ(WrongFrames(heard, kLoopEnd + 1 + n * kSpan, kSpan, kLoopStart), 0u) << c.name << " loop " << n;
    }
    const size_t tail = kLoopEnd + 1 + c.loops * kSpan;
    EXPECT_EQ(WrongFrames(heard, tail, kFrames - kLoopEnd - 1, kLoopEnd + 1), 0u) << c.name;
    stream->Release();
  }
}

// An IMA ADPCM stream loops to a loop start inside a block: the block is decoded and its
// first frames dropped, so every pass repeats the first pass's frames exactly.
TEST_F(KitFileCallbacksTest, AnAdpcmStreamLoopsToAStartInsideABlock) {
  constexpr uint32_t kFrames = 64 * 47;
  constexpr uint32_t kLoopStart = 1000;  // 40 frames into a block
  constexpr uint32_t kLoopEnd = 2499;
  constexpr uint32_t kSpan = kLoopEnd + 1 - kLoopStart;
  packer::SoundBankSample sample;
  sample.name = "adpcm";
  sample.format = packer::SoundSampleFormat::kImaAdpcm;
  for (uint32_t i = 0; i < kFrames; ++i) sample.pcm.push_back(static_cast<int16_t>(8000 + (i * 7) % 3000));
  sample.extraMode = kBankSampleLoopNormal;
  sample.loopStart = kLoopStart;
  sample.loopEnd = kLoopEnd;
  memory.Add("sounds\\adpcm.fsb", packer::WriteSoundBank({sample}, {}));
  KitSound* stream = nullptr;
  KitSound* played = OpenStream("sounds\\adpcm.fsb", &stream);
  ASSERT_NE(played, nullptr);
  ASSERT_EQ(played->SetLoopCount(2), kKitOk);
  const std::vector<int32_t> heard = HearToTheEnd(played);
  ASSERT_EQ(heard.size(), kFrames + 2 * kSpan);
  uint32_t differing = 0;
  for (uint32_t pass = 1; pass <= 2; ++pass) {
    for (uint32_t k = 0; k < kSpan; ++k) {
      if (heard[kLoopEnd + 1 + (pass - 1) * kSpan + k] != heard[kLoopStart + k]) ++differing;
    }
  }
  EXPECT_EQ(differing, 0u);
  // After the last pass, the rest of the sample, close to what was encoded.
  double error = 0.0;
  for (uint32_t k = kLoopEnd + 1; k < kFrames; ++k) error += std::abs(heard[k + 2 * kSpan] - sample.pcm[k]);
  EXPECT_LT(error / (kFrames - kLoopEnd - 1), 100.0);
  stream->Release();
}

// Turning a stream's loop off on its channel lets it play on to its end.
TEST_F(KitFileCallbacksTest, AStreamLoopingForEverEndsWhenItsChannelTurnsTheLoopOff) {
  memory.Add("sounds\\loop.fsb", RampBank(3000, true, 1000, 2499));
  KitSound* stream = nullptr;
  KitSound* played = OpenStream("sounds\\loop.fsb", &stream);
  ASSERT_NE(played, nullptr);
  int32_t count = 0;
  played->GetLoopCount(&count);
  EXPECT_EQ(count, -1);
  KitChannel channel;
  ASSERT_EQ(kit.PlaySound(played, false, &channel), kKitOk);
  std::vector<float> block(SoundKit::kDefaultBlockFrames * 2);
  uint32_t heard = 0;
  for (int i = 0; i < 100000 && heard < 20000; ++i) {
    Pump();
    kit.MixBlocks(1, block.data());
    for (size_t f = 0; f < block.size(); f += 2) heard += block[f] != 0.0f ? 1 : 0;
  }
  EXPECT_GE(heard, 20000u) << "still looping well past its length";
  ASSERT_EQ(channel.SetMode(kKitModeLoopOff), kKitOk);
  bool playing = true;
  for (int i = 0; playing && i < 100000; ++i) {
    Pump();
    kit.MixBlocks(1, block.data());
    channel.IsPlaying(&playing);
  }
  EXPECT_FALSE(playing);
  stream->Release();
}

TEST_F(KitFileCallbacksTest, StreamReleasedWhileItsReadWaitsEndsWithoutTheAnswer) {
  KitCreateInfo info;
  info.suggestedType = 8;
  KitSound* stream = nullptr;
  ASSERT_EQ(kit.CreateSound("sounds\\ramp.fsb", kKitModeStream | kKitModeNonBlocking, &info, &stream), kKitOk);
  // The stream thread asks for the bank's headers; the main thread does not hand them on.
  for (int i = 0; i < 100000 && PendingKitFileReads() == 0; ++i) std::this_thread::yield();
  ASSERT_EQ(PendingKitFileReads(), 1u);
  stream->Release();  // the waiting read is cancelled rather than waited for
  EXPECT_EQ(PendingKitFileReads(), 0u);
  ServiceKitFileReads();
  memory.Sync();
  EXPECT_TRUE(memory.reads.empty());
}

// Reads handed to the callbacks directly, as the kit's stream thread hands them.
TEST_F(KitFileCallbacksTest, ReadsAreAnsweredAtTheirOffsetAndCancelledOnesAreLeftAlone) {
  uint32_t size = 0;
  void* handle = nullptr;
  void* user = nullptr;
  ASSERT_EQ(KitFileOpen("sounds\\ramp.fsb", &size, &handle, &user), kKitOk);
  const std::vector<uint8_t> bank = RampBank();
  ASSERT_EQ(size, bank.size());
  struct Case {
    const char* name;
    uint32_t offset, bytes;
    int cancelAfter;  // 0 before the service, 1 after it, -1 never
    int32_t result;
    uint32_t bytesRead;
  };
  const Case cases[] = {
      {"within", 100, 600, -1, kKitOk, 600},
      {"past the end", size - 10, 64, -1, kKitErrFileEof, 10},
      {"cancelled while queued", 0, 64, 0, kKitErrNotReady, 0},
      {"cancelled in flight", 0, 64, 1, kKitErrNotReady, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> buffer(c.bytes, 0xEE);
    KitAsyncRead read;
    read.handle = handle;
    read.offset = c.offset;
    read.sizeBytes = c.bytes;
    read.buffer = buffer.data();
    ASSERT_EQ(KitFileReadAsync(&read, user), kKitOk);
    if (c.cancelAfter == 0) KitFileCancel(&read, user);
    ServiceKitFileReads();
    if (c.cancelAfter == 1) KitFileCancel(&read, user);
    memory.Sync();
    EXPECT_EQ(read.result.load(), c.result) << c.name;
    EXPECT_EQ(read.bytesRead, c.bytesRead) << c.name;
    for (uint32_t i = 0; i < c.bytes; ++i) {
      const uint8_t expected = i < c.bytesRead ? bank[c.offset + i] : 0xEE;
      ASSERT_EQ(buffer[i], expected) << c.name << " byte " << i;
    }
  }
  EXPECT_EQ(KitFileClose(handle, user), kKitOk);
  EXPECT_EQ(KitFileOpen("sounds\\none.fsb", &size, &handle, &user), kKitErrFileNotFound);
  EXPECT_EQ(KitFileOpen("..\\outside.fsb", &size, &handle, &user), kKitErrFileNotFound);
}

}  // namespace kit_files
}  // namespace zyn::test
