#pragma once
// A kit record read from a fuzz input's bytes, through the buffer and stream the kit reads
// packets with.
//
//   Corvane::SessionDescription description;
//   if (!fuzz_net::ReadFromBytes(data, length, description)) return 0;

#include <cstdint>

#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"

namespace fuzz_net {

/// True when `record.Read` took the `length` bytes at `data` as a whole record.
template <class Record>
bool ReadFromBytes(const uint8_t* data, uint32_t length, Record& record) {
  auto* buffer = new Corvane::Buffer(length);
  if (length != 0) buffer->Write(data, length);
  Corvane::ByteStream in(buffer);
  buffer->Release();
  return record.Read(in);
}

}  // namespace fuzz_net
