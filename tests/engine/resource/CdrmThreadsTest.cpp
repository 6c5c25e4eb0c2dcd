// The CDRM layer with its block groups on the job workers while the updating thread runs
// the groups' queued jobs too: many cycles of inflate and copy jobs unpack to the written
// bytes, a read finishes while no worker is free, and a cancelled stream leaves the shared
// buffer to the next one. In the game's stack (the threaded layer over it over the native
// file system) a stored file passes into the caller's memory once its first bytes have shown
// it is no container, a container never lands there packed, and the "FileSystem" thread runs
// the unpacking jobs when no worker is free.
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "engine/file/MSFileSystem.h"
#include "engine/file/MSThreadedFileSystem.h"
#include "tests/engine/file/FileTestSupport.h"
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

// Holds the only worker with another chain's job until the read is done, or until a
// watchdog frees it after a while, so that a read that leaves its jobs to the worker fails
// the test instead of hanging it.
class OnlyWorkerHeld {
 public:
  OnlyWorkerHeld() {
    elsewhere_.AddJob(jobtest::MakeJob(&gate_));
    gate_.WaitUntilEntered();
    watchdog_ = std::thread([this] {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!readDone_.load() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      freedByWatchdog_.store(!readDone_.load());
      gate_.open.Signal();
    });
  }
  /// Frees the worker; true when the read was done before the watchdog had to.
  bool ReadDoneInTime() {
    readDone_.store(true);
    watchdog_.join();
    return !freedByWatchdog_.load();
  }

 private:
  jobtest::Gate gate_;
  JobChain elsewhere_{{.ring = 0, .help = 0}};
  std::atomic<bool> readDone_{false};
  std::atomic<bool> freedByWatchdog_{false};
  std::thread watchdog_;
};

TEST(CdrmOneWorkerTest, AReadFinishesWhileTheOnlyWorkerIsBusyElsewhere) {
  ThreadedCdrm cdrm(1);
  OnlyWorkerHeld held;
  const std::vector<packer::CdrmContainer> containers = ManyCycles();
  cdrm.files.Add("x.drm", packer::WriteCdrm(containers));
  UnpackedReceiver receiver;
  cdrm.ReadAll("x.drm", &receiver);
  EXPECT_TRUE(held.ReadDoneInTime());
  ExpectUnpacked(receiver.bytes, containers);
}

// The game's stack: the threaded layer over the CDRM layer over the native file system.
struct CdrmStack {
  explicit CdrmStack(uint32_t workers) : jobs(jobtest::LogicalForWorkers(workers)) {
    native.AddSource("local", "", source);
    native.SetDefaultSource("local");
  }
  // Reads a file to its end on this thread, checking every receiver call is made here.
  void ReadAll(const char* path, test::RecordingReceiver* receiver) {
    const std::thread::id main = std::this_thread::get_id();
    receiver->onReceive = [main] { EXPECT_EQ(std::this_thread::get_id(), main); };
    FileRequest* request = threaded.RequestRead(receiver, path, 0);
    request->Submit(3);
    threaded.WaitForRequest(request);
    EXPECT_EQ(request->GetState(), FileRequestState::Done);
    request->Release();
    threaded.Sync();
  }

  jobtest::ScopedJobSystem jobs;
  test::ScriptedSource* source = new test::ScriptedSource;  // the native file system owns it
  MSFileSystem native;
  ResolveDecompressor cdrm{&native};
  MSThreadedFileSystem threaded{&cdrm};
};

bool LiesIn(const uint8_t* pointer, const std::vector<uint8_t>& memory) {
  return pointer >= memory.data() && pointer < memory.data() + memory.size();
}

TEST(CdrmStackTest, AStoredFileLandsInTheCallersMemoryOnceItsFirstBytesShowedItIsNoContainer) {
  CdrmStack stack(2);
  const std::vector<uint8_t> file = test::PatternBytes(3u << 20, 5);
  stack.source->Add("x.bin", file);
  test::RecordingReceiver receiver;
  receiver.OfferStreamBuffer(file.size());
  stack.ReadAll("x.bin", &receiver);
  EXPECT_EQ(receiver.bytes, file);
  EXPECT_EQ(receiver.starts, std::vector<uint32_t>{static_cast<uint32_t>(file.size())});
  EXPECT_EQ(receiver.done, 1);
  ASSERT_GE(receiver.calls.size(), 2u);
  EXPECT_FALSE(receiver.calls.front().inPlace);  // the layer could not know before
  EXPECT_TRUE(receiver.calls.back().inPlace);
  uint32_t next = 0;
  for (const test::RecordingReceiver::Call& call : receiver.calls) {
    EXPECT_EQ(call.streamOffset, next);
    next += call.count;
  }
  EXPECT_EQ(next, file.size());
  bool readInPlace = false;
  for (const test::ScriptedSource::Read& read : stack.source->reads) {
    if (!LiesIn(read.destination, receiver.bytes)) continue;
    readInPlace = true;
    EXPECT_EQ(read.destination, receiver.bytes.data() + read.position);
  }
  EXPECT_TRUE(readInPlace);
}

TEST(CdrmStackTest, AContainerNeverLandsPackedInTheCallersMemory) {
  CdrmStack stack(2);
  const std::vector<packer::CdrmContainer> containers = ManyCycles();
  stack.source->Add("x.drm", packer::WriteCdrm(containers));
  test::RecordingReceiver receiver;
  receiver.OfferStreamBuffer(16u << 20);  // larger than the unpacked stream: never moved
  const uint8_t* memory = receiver.bytes.data();
  stack.ReadAll("x.drm", &receiver);
  ASSERT_EQ(receiver.bytes.data(), memory);
  uint32_t end = 0;
  for (const test::RecordingReceiver::Call& call : receiver.calls) {
    EXPECT_FALSE(call.inPlace) << call.streamOffset;
    end = std::max(end, call.streamOffset + call.count);
  }
  for (const test::ScriptedSource::Read& read : stack.source->reads) EXPECT_FALSE(LiesIn(read.destination, receiver.bytes));
  receiver.bytes.resize(end);
  EXPECT_EQ(receiver.done, 1);
  ExpectUnpacked(receiver.bytes, containers);
}

TEST(CdrmStackTest, TheFileSystemThreadRunsTheUnpackingJobsWhileTheOnlyWorkerIsBusy) {
  CdrmStack stack(1);
  OnlyWorkerHeld held;
  const std::vector<packer::CdrmContainer> containers = ManyCycles();
  stack.source->Add("x.drm", packer::WriteCdrm(containers));
  test::RecordingReceiver receiver;
  stack.ReadAll("x.drm", &receiver);
  EXPECT_TRUE(held.ReadDoneInTime());
  EXPECT_EQ(receiver.done, 1);
  ExpectUnpacked(receiver.bytes, containers);
}

}  // namespace
}  // namespace zyn::test
