#pragma once
// The MD5 digest as a checksum: 16 bytes.

#include "net/transport/digests/ChecksumAlgorithm.h"
#include "net/transport/digests/MD5.h"

namespace Corvane {

class MD5Checksum : public ChecksumAlgorithm {
 public:
  void Compute(Buffer& in, Buffer& out) override;
  uint32_t GetSize() const override { return MD5::kDigestSize; }
};

}  // namespace Corvane
