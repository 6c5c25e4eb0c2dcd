// The CDRM layer with its block groups on the job workers while the updating thread runs
// the groups' queued jobs too: many cycles of inflate and copy jobs unpack to the written
// bytes, a read finishes while no worker is free, and a cancelled stream leaves the shared
// buffer to the next one.
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "tests/engine/resource/CdrmTestSupport.h"

namespace zyn::test {
namespace {

std::vector<uint8_t> TextLikeBytes(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>((random() % 5 == 0) ? random() : 'a' + i % 23);
  return bytes;
}

// Zlib groups of every size up to the largest block, broken up by stored groups that
// need copy jobs, over a few output cycles.
std::vector<packer::CdrmContainer> ManyCycles() {
  constexpr uint32_t kZlibSizes[] = {4096, 60000, 200000, 0x40000 - 16, 33000};
  packer::CdrmContainer container;
  for (uint32_t i = 0; i < 30; ++i) {
    const bool stored = i % 4 == 3;
    const size_t size = stored ? 3000 + i * 1000 : kZlibSizes[i % 5];
    container.blocks.push_back({.type = static_cast<uint8_t>(stored ? 0 : 2), .bytes = TextLikeBytes(size, i),
                                .streamSize = 0, .packed = {}});
  }
  return {container};
}

class CdrmThreadsTest : public ::testing::TestWithParam<uint32_t> {
 protected:
  ThreadedCdrm cdrm{GetParam()};
};

TEST_P(CdrmThreadsTest, ManyCyclesUnpackToTheWrittenBytes) {
  const std::vector<packer::CdrmContainer> containers = ManyCycles();
  cdrm.files.Add("x.drm", packer::WriteCdrm(containers));
  for (const uint32_t piece : {1u << 20, 100000u}) {
    cdrm.files.pieceSize = piece;
    UnpackedReceiver receiver;
    cdrm.ReadAll("x.drm", &receiver);
    EXPECT_EQ(receiver.done, 1);
    ExpectUnpacked(receiver.bytes, containers);
  }
}

TEST_P(CdrmThreadsTest, ACancelledStreamLeavesTheBufferToTheNextOne) {
  const std::vector<packer::CdrmContainer> containers = ManyCycles();
  cdrm.files.Add("x.drm", packer::WriteCdrm(containers));
  UnpackedReceiver cancelled;
  FileRequest* request = cdrm.layer.RequestRead(&cancelled, "x.drm", 0);
  request->Submit(3);
  for (int i = 0; i < 3; ++i) cdrm.layer.Update();  // jobs of the first cycle issued, some run
  request->Cancel();
  cdrm.layer.Sync();
  request->Release();
  EXPECT_EQ(cancelled.cancelled, 1);
  UnpackedReceiver next;
  cdrm.ReadAll("x.drm", &next);
  EXPECT_EQ(next.done, 1);
  ExpectUnpacked(next.bytes, containers);
}

INSTANTIATE_TEST_SUITE_P(Workers, CdrmThreadsTest, ::testing::Values(1u, 2u, 5u),
                         [](const auto& info) { return std::to_string(info.param) + "Workers"; });

TEST(CdrmOneWorkerTest, AReadFinishesWhileTheOnlyWorkerIsBusyElsewhere) {
  ThreadedCdrm cdrm(1);
  jobtest::Gate gate;
  JobChain elsewhere({.ring = 0, .help = 0});
  elsewhere.AddJob(jobtest::MakeJob(&gate));
  gate.WaitUntilEntered();
  // Should the updating thread leave the jobs to the worker, the watchdog frees it after a
  // while, so the test fails instead of hanging.
  std::atomic<bool> readDone{false};
  std::atomic<bool> freedByWatchdog{false};
  std::thread watchdog([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!readDone.load() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    freedByWatchdog.store(!readDone.load());
    gate.open.Signal();
  });
  const std::vector<packer::CdrmContainer> containers = ManyCycles();
  cdrm.files.Add("x.drm", packer::WriteCdrm(containers));
  UnpackedReceiver receiver;
  cdrm.ReadAll("x.drm", &receiver);
  readDone.store(true);
  watchdog.join();
  EXPECT_FALSE(freedByWatchdog.load());
  ExpectUnpacked(receiver.bytes, containers);
}

}  // namespace
}  // namespace zyn::test
