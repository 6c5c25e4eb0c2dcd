#pragma once
// Compression over zlib with a one-byte header: 0 and the payload as it is, or a size
// ratio (1 to 255) and a zlib stream. The ratio tells the receiver how large a buffer to
// prepare.
//
//   byte 0 = min(255, trunc(input / compressed + 1)), bytes 1.. = deflate with zlib header
//
// The two zlib streams take their memory through the kit's counted blocks.

#include <zlib.h>

#include "net/transport/compression/CompressionAlgorithm.h"

namespace Corvane {

class ZLibCompression : public CompressionAlgorithm {
 public:
  /// The largest ratio byte; a payload with it is inflated into input × 1050 bytes.
  static constexpr uint8_t kMaxRatio = 255;
  static constexpr uint32_t kMaxRatioCapacityFactor = 1050;

  ZLibCompression();
  ~ZLibCompression() override;

  uint32_t Compress(Buffer& in, Buffer& out) override;
  /// An empty input gives an empty output and success.
  uint32_t Decompress(Buffer& in, Buffer& out) override;

 private:
  z_stream deflate_{};
  z_stream inflate_{};
  bool deflateReady_ = false;
  bool inflateReady_ = false;
};

}  // namespace Corvane
