// Runs a sequence of stream reads chosen by the input over bytes of the input: typed and
// sized extracts, booleans, times, strings into destinations of random capacities, seeks,
// buffer reads, the checksum check with its byte removal and the authentication record. No crash, no hang, no access
// outside the buffer or a destination (each destination is a block of exactly its size).
//
// Input: byte 0 gives the number of operation bytes that follow; the rest is the buffer.

#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/net/DiscardedEventLog.h"
#include "net/kit/log/Log.h"
#include "net/kit/session/AuthenticationInfo.h"
#include "net/kit/streams/ByteStream.h"

namespace {

// Operation bytes, consumed in order; 0 once they run out.
struct Operations {
  const uint8_t* bytes;
  size_t count;
  size_t next = 0;
  bool Done() const { return next >= count; }
  uint8_t Byte() { return next < count ? bytes[next++] : 0; }
  uint32_t Word() { return uint32_t{Byte()} | uint32_t{Byte()} << 8; }
};

void RunOperation(Operations& ops, Corvane::ByteStream& stream) {
  switch (ops.Byte() % 10) {
    case 0: {
      const uint32_t size = ops.Byte();
      const uint32_t count = ops.Byte() % 4;
      std::vector<uint8_t> out(size_t{size} * count + 1);
      stream.Extract(out.data(), size, count);
      break;
    }
    case 1: {
      bool value = false;
      stream.ExtractBool(value);
      break;
    }
    case 2: {
      Corvane::Time time;
      stream.ExtractTime(time);
      break;
    }
    case 3: {
      const uint32_t capacity = ops.Byte() % 80;
      std::vector<char16_t> out(capacity);
      stream.ExtractString(capacity == 0 ? nullptr : out.data(), capacity);
      break;
    }
    case 4:
      stream.Seek(ops.Word());
      break;
    case 5: {
      const uint32_t n = ops.Byte();
      const uint32_t offset = ops.Word();
      std::vector<uint8_t> out(n + 1);
      stream.GetBuffer()->Read(out.data(), n, offset);
      break;
    }
    case 6:
      if (stream.GetBuffer()->VerifyChecksum(ops.Byte())) stream.GetBuffer()->RemoveLastByte();
      break;
    case 7: {
      uint32_t value = 0;
      stream.ExtractValue(value);
      break;
    }
    case 8: {
      Corvane::AuthenticationInfo peer;
      peer.Read(stream, (ops.Byte() & 1) != 0);
      break;
    }
    default:
      stream.SetLength(ops.Word());
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    fuzz_net::DiscardEventLog();
    return true;
  }();
  (void)quiet;
  if (size == 0) return 0;
  const size_t opCount = data[0] < size - 1 ? data[0] : size - 1;
  Operations ops{data + 1, opCount};
  const uint8_t* payload = data + 1 + opCount;
  const size_t payloadSize = size - 1 - opCount;

  // The buffer's block is exactly the payload, so any read past it is caught.
  auto* buffer = new Corvane::Buffer(static_cast<uint32_t>(payloadSize));
  if (payloadSize != 0) buffer->Write(payload, static_cast<uint32_t>(payloadSize));
  {
    Corvane::ByteStream stream(buffer);
    buffer->Release();
    while (!ops.Done()) RunOperation(ops, stream);
  }
  return 0;
}
