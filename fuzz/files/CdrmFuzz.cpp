// libFuzzer target: CDRM containers read through the decompressing layer in pieces of random
// sizes, by a receiver that takes everything, part of each delivery or skips ahead. Input:
// 4 bytes that pick the piece sizes and the receiver, then the file. A fatal error is an
// expected answer to a broken container; a crash, a hang or a stray write is a finding.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/FatalError.h"
#include "engine/resource/ResolveDecompressor.h"
#include "tests/engine/resource/MemoryFileSystem.h"

namespace {

struct FatalThrown {};
void ThrowFatal(const char*) { throw FatalThrown{}; }

class FuzzReceiver : public zyn::FileReceiver {
 public:
  explicit FuzzReceiver(uint32_t seed) : state_(seed | 1), mode_(seed >> 28) {}
  uint32_t Receive(zyn::FileRequest*, const uint8_t* data, uint32_t count, uint32_t, bool*) override {
    state_ = state_ * 1664525u + 1013904223u;
    uint32_t sum = 0;
    for (uint32_t i = 0; i < count; ++i) sum += data[i];  // every offered byte must be readable
    sink_ += sum;
    switch (mode_ & 3) {
      case 1:
        return count == 0 ? 0 : 1 + (state_ >> 8) % count;  // part of it
      case 2:
        return count + (state_ >> 8) % 70000;  // skips ahead
      default:
        return count;
    }
  }

 private:
  uint32_t state_;
  uint32_t mode_;
  uint32_t sink_ = 0;
};

// The memory file system and the decompressing layer over it, made once per process (the
// layer's receivers, block table and output buffer are large) and made again after an input a
// fatal error cut short, whose stream may be left half read.
struct Layers {
  Layers() : layer(&files) {
    files.pieceSizes = [this] {
      state = state * 1664525u + 1013904223u;
      return 1 + (state >> 8) % largest;
    };
  }
  zyn::test::MemoryFileSystem files;
  zyn::ResolveDecompressor layer;
  uint32_t state = 1;
  uint32_t largest = 1;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    zyn::SetFatalErrorHandler(&ThrowFatal);
    return true;
  }();
  (void)ready;
  static std::unique_ptr<Layers> layers;
  if (size < 4) return 0;
  uint32_t seed;
  memcpy(&seed, data, 4);
  if (!layers) layers = std::make_unique<Layers>();
  layers->state = seed | 1;
  layers->largest = 1u << ((seed >> 4) % 18);
  layers->files.Add("x", std::vector<uint8_t>(data + 4, data + size));
  FuzzReceiver receiver(seed);
  try {
    zyn::FileRequest* request = layers->layer.RequestRead(&receiver, "x", 0);
    request->Submit(3);
    layers->layer.Sync();
    request->Release();
  } catch (const FatalThrown&) {
    layers.reset();
  }
  return 0;
}
