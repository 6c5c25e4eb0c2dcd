/*
 * Builds appending, verifying and key derivation on the one Compute a subclass supplies. Both
 * checksum paths go through FoldedDigest, so sender and receiver must use the same truncated size
 * to agree.
 */
#include "net/transport/digests/ChecksumAlgorithm.h"

#include <cstring>

namespace Corvane {

uint8_t ChecksumAlgorithm::GetTruncatedSize() {
  if (truncatedSize_ == 0) truncatedSize_ = static_cast<uint8_t>(GetSize());
  return truncatedSize_;
}

void ChecksumAlgorithm::Fold(uint8_t* digest, uint32_t size, uint32_t truncated) {
  if (truncated == 0) return;
  // With 16 digest bytes and 4 kept, bytes 4 to 15 are XORed into byte 3, and bytes 0 to 2 stay as
  // they are.
  for (uint32_t i = truncated; i < size; ++i) digest[truncated - 1] ^= digest[i];
}

bool ChecksumAlgorithm::FoldedDigest(Buffer& buffer, uint32_t length, Buffer& out) {
  const uint32_t whole = buffer.GetLength();
  // Compute digests a whole buffer, so the length is cut for the call and then put back.
  buffer.SetLength(length);
  Compute(buffer, out);
  buffer.SetLength(whole);
  if (out.GetLength() < GetSize()) return false;
  Fold(out.GetData(), GetSize(), GetTruncatedSize());
  out.SetLength(GetTruncatedSize());
  return true;
}

bool ChecksumAlgorithm::AppendChecksum(Buffer& buffer) {
  if (!IsReady()) return false;
  Buffer digest(GetSize());
  return FoldedDigest(buffer, buffer.GetLength(), digest) && buffer.Write(digest.GetData(), digest.GetLength());
}

bool ChecksumAlgorithm::VerifyChecksum(Buffer& buffer) {
  const uint32_t truncated = GetTruncatedSize();
  if (!IsReady() || buffer.GetLength() < truncated) return false;
  const uint32_t rest = buffer.GetLength() - truncated;
  Buffer digest(GetSize());
  if (!FoldedDigest(buffer, rest, digest)) return false;
  const bool equal = std::memcmp(digest.GetData(), buffer.GetData() + rest, truncated) == 0;
  // Shortened only after the comparison, which reads the bytes past rest. They come off on a
  // mismatch too.
  buffer.SetLength(rest);
  return equal;
}

bool ChecksumAlgorithm::DeriveKey(Key& key, Buffer& buffer, uint32_t iterations) {
  Buffer current(buffer);
  for (uint32_t i = 0; i < iterations; ++i) {
    // Compute appends, so each round needs a fresh buffer. Zero iterations leave the input bytes
    // themselves as the key.
    Buffer next(GetSize());
    Compute(current, next);
    if (!current.Assign(next)) return false;
  }
  key.Assign(current.GetData(), current.GetLength());
  return true;
}

bool ChecksumAlgorithm::DeriveKey(Key& key, const char* text, uint32_t iterations) {
  const auto length = static_cast<uint32_t>(std::strlen(text));
  Buffer bytes(length);
  if (length != 0 && !bytes.Write(text, length)) return false;
  return DeriveKey(key, bytes, iterations);
}

}  // namespace Corvane
