#pragma once
// A stream type's payload compression. Callers go through the locked entry points, which
// time each call and count the bytes, since the transport thread and the game thread may
// both send.
//
//   Corvane::ZLibCompression zlib;
//   zlib.CompressWithStats(payload, packed);
//   ...
//   if (zlib.DecompressInPlace(received) != Corvane::kDecompressSuccess) drop;

#include <cstdint>

#include "net/kit/memory/RootObject.h"
#include "net/kit/statistics/ProfilingUnit.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/threads/CriticalSection.h"

namespace Corvane {

enum DecompressionStatus : uint32_t { kDecompressSuccess = 0, kDecompressFailure = 1, kDecompressOverflow = 2 };

class CompressionAlgorithm : public RootObject {
 public:
  /// The capacity of the buffer DecompressInPlace decompresses into first.
  static constexpr uint32_t kInPlaceCapacity = 1024;

  CompressionAlgorithm();
  CompressionAlgorithm(const CompressionAlgorithm&) = delete;
  CompressionAlgorithm& operator=(const CompressionAlgorithm&) = delete;

  /// Writes the compressed form of `in` to `out`; returns 0.
  virtual uint32_t Compress(Buffer& in, Buffer& out) = 0;
  /// Writes the payload `in` holds to `out`; returns a DecompressionStatus.
  virtual uint32_t Decompress(Buffer& in, Buffer& out) = 0;

  /// Compress under the lock, timed, with the byte totals.
  uint32_t CompressWithStats(Buffer& in, Buffer& out);
  /// Decompress under the lock, timed; the buffer then holds the output whatever the
  /// status.
  uint32_t DecompressInPlace(Buffer& buffer);

  uint32_t GetTotalIn() const { return totalIn_; }
  uint32_t GetTotalOut() const { return totalOut_; }
  const ProfilingUnit& GetCompressionProfile() const { return compression_; }
  const ProfilingUnit& GetDecompressionProfile() const { return decompression_; }

  /// "DecompressSuccess", "DecompressFailure", "DecompressOverflow" or
  /// "<unknown decompression status>".
  static const char* GetStatusName(uint32_t status);

 private:
  uint32_t totalIn_ = 0;
  uint32_t totalOut_ = 0;
  CriticalSection lock_{kLockLevelDefault};
  ProfilingUnit compression_;
  ProfilingUnit decompression_;
};

}  // namespace Corvane
