#pragma once
// Small byte-level helpers the tests share: addresses as numbers, words patched into bytes.

#include <cstdint>
#include <cstring>
#include <vector>

namespace test {

/// The address of `pointer` as a number (alignment and range checks).
inline uintptr_t Address(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

/// Overwrites the 32-bit little-endian word at `offset` (a test's way of breaking a file).
inline void SetWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

}  // namespace test
