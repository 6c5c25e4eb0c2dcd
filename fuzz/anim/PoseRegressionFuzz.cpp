// Regression descriptors over fuzzed data: a descriptor with its features and coefficients
// made of the input (the two pointer words taken as offsets into the block) goes through the
// load check; an accepted one is built (precomputed, or fitted from a blend space whose probe
// points come from the input) and evaluated at a few points.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/anim/layered/channels/PoseRegression.h"
#include "fuzz/LowBlock.h"

namespace {

constexpr uint32_t kRegressionFuzzBones = 8;
constexpr size_t kRegressionBlockBytes = sizeof(zyn::RegressionDescriptor) + 1024;

struct ProbeBytes {
  const uint8_t* bytes;
  size_t size;
};

bool FuzzedSpace(void* user, const zyn::RegressionDescriptor&, float x, float y, zyn::Vector3* start,
                 zyn::Vector3* direction) {
  const auto& probe = *static_cast<const ProbeBytes*>(user);
  const uint8_t b = probe.size != 0 ? probe.bytes[static_cast<size_t>((x + 2.0f) * 7.0f + (y + 2.0f) * 3.0f) % probe.size] : 0;
  *start = {x * static_cast<float>(b & 7), y - static_cast<float>(b >> 5), static_cast<float>(b & 24), 0.0f};
  *direction = {static_cast<float>(b & 1), 0.0f, static_cast<float>((b >> 1) & 1), 0.0f};
  return (b & 0xC0) != 0xC0;
}

void FixPointer(uint8_t* block, size_t offset) {
  uint32_t word;
  memcpy(&word, block + offset, 4);
  word = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block)) + word % kRegressionBlockBytes;
  memcpy(block + offset, &word, 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(kRegressionBlockBytes);
  memcpy(bytes.data(), data, std::min(size, kRegressionBlockBytes));
  fuzz::LowBlock block(bytes.data(), bytes.size());
  FixPointer(block.get(), offsetof(zyn::RegressionDescriptor, features));
  FixPointer(block.get(), offsetof(zyn::RegressionDescriptor, coefficients));
  const auto* descriptor = reinterpret_cast<const zyn::RegressionDescriptor*>(block.get());
  const auto begin = reinterpret_cast<uintptr_t>(block.get());
  if (zyn::CheckRegressionDescriptor(descriptor, {begin, begin + kRegressionBlockBytes}, kRegressionFuzzBones) !=
      zyn::RegressionCheck::kGood) {
    return 0;
  }
  ProbeBytes probe = {data, size};
  const auto model = zyn::BuildRegressionModel(*descriptor, FuzzedSpace, &probe);
  if (!model) return 0;
  float x = 0.0f, y = 0.0f;
  for (const zyn::Vector3& p : {zyn::Vector3{0.0f, 0.0f, 0.0f, 0.0f}, zyn::Vector3{1.0f, -2.0f, 0.5f, 0.0f},
                                zyn::Vector3{-1e30f, 1e30f, 0.0f, 0.0f}}) {
    zyn::EvaluateRegression(*model, p, &x, &y);
  }
  return 0;
}
