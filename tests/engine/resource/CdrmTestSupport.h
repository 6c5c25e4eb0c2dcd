#pragma once
// The CDRM layer's test fixture: a decompressor over a memory file system, a receiver that
// keeps what it is given and answers from a script, and the job system with a chosen
// number of workers.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/resource/ResolveDecompressor.h"
#include "tests/engine/core/jobs/JobTestSupport.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tools/packer/archives/CdrmWriter.h"

namespace zyn::test {

/// Keeps the bytes it takes at their stream offsets; a script of answers (offered -> taken)
/// runs first, then it takes everything.
class UnpackedReceiver : public FileReceiver {
 public:
  uint32_t Receive(FileRequest*, const uint8_t* data, uint32_t count, uint32_t streamOffset, bool*) override {
    uint32_t taken = count;
    if (!script.empty()) {
      taken = script.front()(count);
      script.pop_front();
    }
    if (bytes.size() < streamOffset + std::min(taken, count)) bytes.resize(streamOffset + std::min(taken, count));
    std::copy(data, data + std::min(taken, count), bytes.begin() + streamOffset);
    return taken;
  }
  void Start(FileRequest*, uint32_t totalSize) override { starts.push_back(totalSize); }
  void Cancelled(FileRequest*) override { ++cancelled; }
  void Done(FileRequest*) override { ++done; }

  std::deque<std::function<uint32_t(uint32_t)>> script;
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> starts;
  int cancelled = 0;
  int done = 0;
};

/// Compares the unpacked stream, ignoring the padding bytes between blocks.
inline void ExpectUnpacked(const std::vector<uint8_t>& got, const std::vector<packer::CdrmContainer>& containers) {
  size_t at = 0;
  for (const packer::CdrmContainer& container : containers) {
    at = (at + 15) & ~size_t{15};
    for (const packer::CdrmBlock& block : container.blocks) {
      at = (at + 15) & ~size_t{15};
      ASSERT_GE(got.size(), at + block.bytes.size());
      ASSERT_TRUE(std::equal(block.bytes.begin(), block.bytes.end(), got.begin() + static_cast<ptrdiff_t>(at)));
      at += block.bytes.size();
    }
  }
  EXPECT_EQ(got.size(), at);
}

/// Reads a file through the layer to its end.
inline void ReadAllThrough(FileSystem& layer, const std::string& path, UnpackedReceiver* receiver) {
  FileRequest* request = layer.RequestRead(receiver, path.c_str(), 0);
  request->Submit(3);
  layer.WaitForRequest(request);
  request->Release();
  layer.Sync();
}

/// The layer's chain is made when it is built: without workers, as the job system is not
/// started yet (ThreadedCdrm below starts it first).
class CdrmTest : public ::testing::Test {
 protected:
  void ReadAll(const std::string& path, UnpackedReceiver* receiver) { ReadAllThrough(layer, path, receiver); }

  MemoryFileSystem files;
  ResolveDecompressor layer{&files};
};

/// A decompressor built after the job system started with a given number of workers, so
/// its block groups run on them.
struct ThreadedCdrm {
  explicit ThreadedCdrm(uint32_t workers) : jobs(jobtest::LogicalForWorkers(workers)) {}
  void ReadAll(const std::string& path, UnpackedReceiver* receiver) { ReadAllThrough(layer, path, receiver); }

  jobtest::ScopedJobSystem jobs;
  MemoryFileSystem files;
  ResolveDecompressor layer{&files};
};

}  // namespace zyn::test
