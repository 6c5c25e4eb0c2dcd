/*
 * Wraps a derived class's Compress and Decompress in one lock, which also guards the totals and
 * both timing profiles.
 */
#include "net/transport/compression/CompressionAlgorithm.h"

#include "net/kit/time/Stopwatch.h"

namespace Corvane {

CompressionAlgorithm::CompressionAlgorithm() : compression_(u"Compression", 0), decompression_(u"Decompression", 0) {}

uint32_t CompressionAlgorithm::CompressWithStats(Buffer& in, Buffer& out) {
  ScopedCS hold(lock_);
  // Created once the lock is held, so waiting for another thread is not timed.
  Stopwatch watch;
  const uint32_t result = Compress(in, out);
  compression_.Add(watch.Elapsed(false));
  totalIn_ += in.GetLength();
  totalOut_ += out.GetLength();
  return result;
}

uint32_t CompressionAlgorithm::DecompressInPlace(Buffer& buffer) {
  ScopedCS hold(lock_);
  Stopwatch watch;
  // A separate output is needed because an implementation may clear it before reading the input,
  // as ZLibCompression does.
  Buffer output(kInPlaceCapacity);
  const uint32_t status = Decompress(buffer, output);
  decompression_.Add(watch.Elapsed(false));
  buffer.Assign(output);
  return status;
}

const char* CompressionAlgorithm::GetStatusName(uint32_t status) {
  switch (status) {
    case kDecompressSuccess: return "DecompressSuccess";
    case kDecompressFailure: return "DecompressFailure";
    case kDecompressOverflow: return "DecompressOverflow";
    default: return "<unknown decompression status>";
  }
}

}  // namespace Corvane
