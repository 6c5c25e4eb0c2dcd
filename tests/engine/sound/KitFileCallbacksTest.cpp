// The kit's stream file callbacks: a streamed bank opened by path and read through the
// engine's file system, the main thread handing the kit's reads on and delivering them.
#include "engine/sound/KitFileCallbacks.h"

#include <thread>

#include "tests/engine/resource/MemoryFileSystem.h"
#include "tests/engine/sound/SoundFixtures.h"
#include "tools/packer/archives/SoundBankWriter.h"

namespace zyn::test {
namespace kit_files {

constexpr uint32_t kRampFrames = 30000;

// A one-sample bank whose frames climb 1, 2, ... 20000, 1, 2, ...
std::vector<uint8_t> RampBank() {
  packer::SoundBankSample sample;
  sample.name = "ramp";
  sample.pcm.resize(kRampFrames);
  for (uint32_t i = 0; i < kRampFrames; ++i) sample.pcm[i] = static_cast<int16_t>(i % 20000 + 1);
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
  ASSERT_EQ(kit.CreateSound("sounds\\ramp.fsb", kKitModeStream | kKitModeNonBlocking, &info, &stream), kKitOk);
  int32_t state = -1;
  for (int i = 0; i < 100000 && stream->GetOpenState(&state) == kKitOk && state != kKitOpenReady; ++i) Pump();
  ASSERT_EQ(stream->GetOpenState(&state), kKitOk);
  ASSERT_EQ(state, kKitOpenReady);
  KitSound* played = nullptr;
  ASSERT_EQ(stream->GetSubSound(0, &played), kKitOk);

  KitChannel channel;
  ASSERT_EQ(kit.PlaySound(played, false, &channel), kKitOk);
  channel.SetVolume(1.0f);
  channel.SetPan(0.0f);
  channel.SetFrequency(48000.0f);
  // Each frame heard (left channel) is the next of the ramp; blocks that waited hear silence.
  std::vector<float> block(SoundKit::kDefaultBlockFrames * 2);
  uint32_t next = 0;
  uint32_t wrong = 0;
  bool playing = true;
  for (int i = 0; playing && i < 100000; ++i) {
    Pump();
    kit.MixBlocks(1, block.data());
    for (size_t f = 0; f < block.size(); f += 2) {
      if (block[f] == 0.0f) continue;
      const int16_t expected = static_cast<int16_t>(next % 20000 + 1);
      if (std::abs(block[f] - expected / 32768.0f) > 1e-4f) ++wrong;
      ++next;
    }
    channel.IsPlaying(&playing);
  }
  EXPECT_FALSE(playing);
  EXPECT_EQ(next, kRampFrames);
  EXPECT_EQ(wrong, 0u);
  stream->Release();
  EXPECT_GE(memory.reads.size(), 2u) << "the bank's headers, then its data";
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
