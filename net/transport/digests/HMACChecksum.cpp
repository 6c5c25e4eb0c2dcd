/*
 * Keeps two pads derived from the key, so that each Compute only has to hash pad and data. The
 * pads are rebuilt whenever a key is accepted.
 */
#include "net/transport/digests/HMACChecksum.h"

#include <cstring>

namespace Corvane {

namespace {
// The bytes each pad's key bytes are XORed with.
constexpr uint8_t kInnerPadByte = 0x36;
constexpr uint8_t kOuterPadByte = 0x5C;
}  // namespace

bool KeyedChecksumAlgorithm::SetKey(const Key& key) {
  // A refused key returns before KeyChanged, so the pads still match the key that was kept.
  if (!key_.Take(key)) return false;
  KeyChanged();
  return true;
}

HMACChecksum::HMACChecksum() : KeyedChecksumAlgorithm(kMinimumKeyLength, kMaximumKeyLength) { KeyChanged(); }

void HMACChecksum::KeyChanged() {
  uint8_t block[MD5::kBlockSize] = {};
  const Key& key = GetKey();
  if (key.GetLength() > MD5::kBlockSize) {
    MD5::Digest(key.GetData(), key.GetLength(), block);
  } else if (key.GetLength() != 0) {
    // The block starts zeroed, so a short key is padded with zeros: with 8 key bytes, pad bytes 8
    // onwards are plain 0x36 and 0x5C.
    std::memcpy(block, key.GetData(), key.GetLength());
  }
  for (size_t i = 0; i < MD5::kBlockSize; ++i) {
    innerPad_[i] = block[i] ^ kInnerPadByte;
    outerPad_[i] = block[i] ^ kOuterPadByte;
  }
}

void HMACChecksum::Compute(Buffer& in, Buffer& out) {
  MD5 inner;
  inner.Update(innerPad_, sizeof(innerPad_));
  inner.Update(in.GetData(), in.GetLength());
  inner.Finalize();
  MD5 outer;
  outer.Update(outerPad_, sizeof(outerPad_));
  outer.Update(inner.GetDigest(), MD5::kDigestSize);
  outer.Finalize();
  out.Write(outer.GetDigest(), MD5::kDigestSize);
}

}  // namespace Corvane
