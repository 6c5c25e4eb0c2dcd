/*
 * Folds a block into a 32-bit key word by word, then shifts and multiplies once more to spread the
 * last word's bits.
 */
#include "engine/render/dx11/state/MurmurHash2.h"

#include <cstring>

namespace zyn {

namespace {
constexpr uint32_t kMultiplier = 0x5BD1E995u;
constexpr int kShift = 24;
}  // namespace

uint32_t MurmurHash2(const void* data, size_t bytes, uint32_t seed) {
  uint32_t h = seed ^ static_cast<uint32_t>(bytes);
  const auto* cursor = static_cast<const uint8_t*>(data);
  // Ten bytes give two words; the two left over count only through the length in `h`.
  for (size_t i = 0; i + sizeof(uint32_t) <= bytes; i += sizeof(uint32_t)) {
    uint32_t k = 0;
    std::memcpy(&k, cursor + i, sizeof(k));
    k *= kMultiplier;
    k ^= k >> kShift;
    k *= kMultiplier;
    h = (h * kMultiplier) ^ k;
  }
  h ^= h >> 13;
  h *= kMultiplier;
  h ^= h >> 15;
  return h;
}

}  // namespace zyn
