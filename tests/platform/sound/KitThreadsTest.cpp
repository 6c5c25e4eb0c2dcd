// The kit's threads: a device thread mixing while the main thread plays and stops sounds,
// and a stream opened without blocking, read through asynchronous reads that another
// thread finishes, played as the stream thread decodes ahead.
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/platform/sound/KitFixture.h"

namespace zyn::test {
namespace {

using KitThreadsTest = KitTest;

// Polls once a millisecond and has no time limit. A condition passed here must therefore also
// become true when something fails, or the test hangs.
void WaitUntil(const std::function<bool()>& done) {
  while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST_F(KitThreadsTest, TheDeviceThreadMixesWhileTheMainThreadPlays) {
  kit.script.drivers = std::vector<KitDriver>{{"Device", 0, 2}};
  kit.script.deviceThread = true;
  ASSERT_EQ(kit.Init(64, 0, nullptr), kKitOk);
  KitSound* sound = ConstantSound(2000, 1000);
  // Fifty plays stay below the 64 channels given to Init, so no play is refused even if the device
  // thread has not yet finished a single sound. Odd rounds also stop their channel at once, while
  // that thread may be mixing it.
  for (int round = 0; round < 50; ++round) {
    KitChannel channel;
    ASSERT_EQ(kit.PlaySound(sound, false, &channel), kKitOk);
    channel.SetVolume(0.5f);
    if (round % 2) channel.Stop();
    kit.Update();
  }
  const uint64_t start = kit.BlocksMixed();
  // Waits on the mixer's own count and not on elapsed time, so a slow machine only takes longer.
  // At 1024 frames a block, a sound of 2000 frames needs two blocks, and twenty leave a wide
  // margin.
  WaitUntil([&] { return kit.BlocksMixed() >= start + 20; });
  int32_t left = 0;
  KitChannelGroup* master = nullptr;
  kit.GetMasterChannelGroup(&master);
  master->GetNumChannels(&left);
  EXPECT_EQ(left, 0);  // every 2000-frame sound has ended
  sound->Release();
  kit.Release();
}

/// The program's file side: a file in memory whose reads a worker thread finishes.
struct MemoryFiles {
  // Filled before Start and not changed afterwards, which lets the worker read it without taking
  // the lock.
  std::vector<uint8_t> bytes;
  // Guards pending, which the kit's callbacks and the worker both change.
  std::mutex lock;
  // Reads waiting for the worker, oldest first. The entries belong to the kit; the list only
  // points at them.
  std::vector<KitAsyncRead*> pending;
  std::atomic<bool> stop{false};
  std::atomic<int> opened{0};
  std::atomic<int> closed{0};
  std::thread worker;

  void Start() {
    worker = std::thread([this] {
      while (!stop.load()) {
        KitAsyncRead* read = nullptr;
        {
          // The lock is held just long enough to take one read. The copy runs outside it, so
          // ReadFile can queue more in the meantime.
          std::lock_guard<std::mutex> hold(lock);
          if (!pending.empty()) {
            read = pending.front();
            pending.erase(pending.begin());
          }
        }
        if (read == nullptr) {
          std::this_thread::sleep_for(std::chrono::microseconds(200));
          continue;
        }
        const uint32_t size = static_cast<uint32_t>(bytes.size());
        // Cuts the read at the end of the file. With 48000 bytes, a read of 2048 at offset 47104
        // gives 896, and one at or past the end gives 0 and still succeeds. Testing the offset
        // first keeps the unsigned subtraction from wrapping.
        const uint32_t count = read->offset >= size ? 0 : std::min(read->sizeBytes, size - read->offset);
        if (count != 0) memcpy(read->buffer, bytes.data() + read->offset, count);
        read->bytesRead = count;
        // Must stay the last write. The release order makes the buffer and bytesRead visible to a
        // thread that sees this result with an acquire load; stored earlier, it could announce
        // data that is not there yet.
        read->result.store(kKitOk, std::memory_order_release);
      }
    });
  }
  // The worker uses the other members, so it has to finish before they are destroyed. Destroying a
  // thread that is still joinable would also end the program.
  ~MemoryFiles() {
    stop.store(true);
    if (worker.joinable()) worker.join();
  }
};
MemoryFiles* g_files = nullptr;

// Only "tone" exists. A refused name returns before the counter, so the attempt to open "nothing"
// does not add to opened.
KitResult OpenFile(const char* name, uint32_t* size, void** handle, void** userData) {
  if (strcmp(name, "tone") != 0) return kKitErrFileNotFound;
  *size = static_cast<uint32_t>(g_files->bytes.size());
  *handle = g_files;
  *userData = nullptr;
  ++g_files->opened;
  return kKitOk;
}
KitResult CloseFile(void*, void*) {
  ++g_files->closed;
  return kKitOk;
}
// Only queues the read and returns; kKitOk here means accepted, not finished. The outcome arrives
// later through the read's own result, stored by the worker.
KitResult ReadFile(KitAsyncRead* read, void*) {
  std::lock_guard<std::mutex> hold(g_files->lock);
  g_files->pending.push_back(read);
  return kKitOk;
}
// Drops a read that is still queued. One the worker has already taken is no longer in the list, so
// the erase finds nothing.
KitResult CancelFile(KitAsyncRead* read, void*) {
  std::lock_guard<std::mutex> hold(g_files->lock);
  std::erase(g_files->pending, read);
  return kKitOk;
}

/// A codec over raw 16-bit mono data read from the file.
class RawCodec final : public KitCodec {
 public:
  explicit RawCodec(KitCodecFile& file) : file_(file) {}
  KitResult Open(uint32_t, KitCreateInfo*) override { return file_.Size() >= 2 ? kKitOk : kKitErrFormat; }
  void Close() override {}
  int32_t SubSoundCount() const override { return 1; }
  // The file has no header, so the format is fixed and the length follows from the size: 48000
  // bytes are 24000 frames.
  KitResult GetWaveFormat(int32_t, KitWaveFormat* format) override {
    format->format = KitFormat::kPcm16;
    format->channels = 1;
    format->frequency = 48000;
    format->lengthPcm = file_.Size() / 2;
    return kKitOk;
  }
  KitResult Read(void* buffer, uint32_t bytes, uint32_t* read) override { return file_.Read(buffer, bytes, read); }
  // Positions come in frames and the file seeks in bytes, two for each mono frame.
  KitResult SetPosition(int32_t, uint32_t position, uint32_t) override { return file_.Seek(position * 2); }
  KitResult GetPosition(uint32_t*, uint32_t) override { return kKitErrInvalidParam; }
  KitResult SoundCreate(int32_t, KitSound*) override { return kKitOk; }
  KitResult Reset() override { return kKitOk; }
  KitResult CanPoint() override { return kKitErrCannotPoint; }
  uint32_t GetMemoryUsed() const override { return sizeof(*this); }

 private:
  KitCodecFile& file_;
};
KitCodec* MakeRawCodec(KitCodecFile& file, KitPool& pool, const KitCodecLimits&) { return KitNew<RawCodec>(pool, file); }

TEST_F(KitThreadsTest, ANonBlockingStreamOpensAndPlaysThroughAsynchronousReads) {
  MemoryFiles files;
  files.bytes.resize(2 * 48000 / 2);  // half a second of a ramp
  // The ramp makes each sample tell its place in the file. It wraps at 20000 to stay within 16
  // bits, so the last of the 24000 samples is 3999.
  for (size_t i = 0; i < files.bytes.size() / 2; ++i) {
    const int16_t value = static_cast<int16_t>(i % 20000);
    memcpy(&files.bytes[i * 2], &value, 2);
  }
  // The file callbacks reach the files only through this pointer, so it is set before the kit can
  // call them.
  g_files = &files;
  files.Start();
  InitNoSound();
  kit.RegisterCodec({"Raw", 1, kKitTimePcm, 8, &MakeRawCodec});
  KitFileSystem callbacks;
  callbacks.open = &OpenFile;
  callbacks.close = &CloseFile;
  callbacks.asyncRead = &ReadFile;
  callbacks.asyncCancel = &CancelFile;
  callbacks.blockAlign = 2048;
  kit.SetFileSystem(callbacks);

  KitCreateInfo info;
  info.suggestedType = 8;
  KitSound* missing = nullptr;
  EXPECT_EQ(kit.CreateSound("nothing", kKitModeStream | kKitModeNonBlocking, &info, &missing), kKitErrFileNotFound);
  KitSound* stream = nullptr;
  ASSERT_EQ(kit.CreateSound("tone", kKitModeStream | kKitModeNonBlocking, &info, &stream), kKitOk);
  int32_t state = -1;
  // An error from GetOpenState ends the wait as well, so a failed open shows up in the assertion
  // below and does not hang here.
  WaitUntil([&] { return stream->GetOpenState(&state) != kKitOk || state == kKitOpenReady; });
  ASSERT_EQ(stream->GetOpenState(&state), kKitOk);
  KitChannel channel;
  ASSERT_EQ(kit.PlaySound(stream, false, &channel), kKitOk);
  // Mix until the stream has played out: what is heard follows the file, frame for frame.
  std::vector<float> heard;
  bool playing = true;
  // The limit ends the loop if the stream never finishes. The short sleep gives the stream thread
  // and the file worker time to get ahead of the mixing.
  for (int blocks = 0; playing && blocks < 2000; ++blocks) {
    const std::vector<float> block = MixOne();
    // Takes the left sample of each stereo frame; the mono stream is the same on both sides.
    for (size_t i = 0; i < block.size(); i += 2) heard.push_back(block[i]);
    channel.IsPlaying(&playing);
    if (playing) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  EXPECT_FALSE(playing);
  size_t checked = 0;
  size_t at = 0;
  for (float value : heard) {
    if (value == 0.0f) continue;  // blocks that waited for data
    // Each sample should be one step above the last one heard, so silent gaps do not upset the
    // count. At the wrap, the zero after 19999 is skipped and the 1 after it is compared with 0;
    // that difference of 1/32768, about 0.00003, is within the tolerance.
    const int16_t expected = static_cast<int16_t>((at + 1) % 20000);
    if (std::abs(value - expected / 32768.0f) < 1e-4f) ++checked;
    at = static_cast<size_t>(std::lround(value * 32768.0f));
  }
  // The ramp has 23998 samples that are not zero, so this asks for well over three quarters of
  // them in the right order.
  EXPECT_GT(checked, 20000u);
  stream->Release();
  EXPECT_EQ(files.opened.load(), 1);
  EXPECT_EQ(files.closed.load(), 1);
  // The kit is released while the files still exist and before the pointer is cleared, because its
  // callbacks use both.
  kit.Release();
  g_files = nullptr;
}

}  // namespace
}  // namespace zyn::test
