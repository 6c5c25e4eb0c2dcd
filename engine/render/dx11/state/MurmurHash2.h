#pragma once
// The 32-bit hash the state caches key their descriptions by: MurmurHash2 over whole 32-bit
// words (descriptions are word-sized structures, so no tail bytes are ever hashed).
//
//   uint32_t key = zyn::MurmurHash2(&description, sizeof(description), zyn::kStateHashSeed);

#include <cstddef>
#include <cstdint>

namespace zyn {

constexpr uint32_t kStateHashSeed = 4;

/// Hashes the whole words of `bytes` bytes at `data`.
uint32_t MurmurHash2(const void* data, size_t bytes, uint32_t seed);

}  // namespace zyn
