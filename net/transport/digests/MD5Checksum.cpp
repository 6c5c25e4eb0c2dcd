/*
 * Hashes the whole input in one call and writes the 16 raw digest bytes out.
 */
#include "net/transport/digests/MD5Checksum.h"

namespace Corvane {

void MD5Checksum::Compute(Buffer& in, Buffer& out) {
  uint8_t digest[MD5::kDigestSize];
  MD5::Digest(in.GetData(), in.GetLength(), digest);
  out.Write(digest, sizeof(digest));
}

}  // namespace Corvane
