#pragma once
// A kit buffer's bytes to and from a vector, for the transport tests.

#include <cstdint>
#include <vector>

#include "net/kit/streams/Buffer.h"

namespace transport_test {

inline std::vector<uint8_t> Bytes(Corvane::Buffer& buffer) {
  return {buffer.GetData(), buffer.GetData() + buffer.GetLength()};
}

/// The buffer holds exactly the bytes.
inline void Fill(Corvane::Buffer& buffer, const std::vector<uint8_t>& bytes) {
  buffer.Clear();
  if (!bytes.empty()) buffer.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

}  // namespace transport_test
