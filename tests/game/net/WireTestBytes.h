#pragma once
// The bytes a stream holds, and a stream over given bytes, for the wire tests.

#include <cstdint>
#include <vector>

#include "net/kit/streams/ByteStream.h"

namespace test {

inline std::vector<uint8_t> StreamBytes(Corvane::ByteStream& stream) {
  Corvane::Buffer& buffer = *stream.GetBuffer();
  return {buffer.GetData(), buffer.GetData() + buffer.GetLength()};
}

/// A stream to read the bytes from.
inline void FillStream(Corvane::ByteStream& stream, const std::vector<uint8_t>& bytes) {
  stream.Append(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

}  // namespace test
