#pragma once
// Keyed checksums, and HMAC-MD5 (RFC 2104) among them: keys of 8 to 64 bytes.
//
//   Corvane::HMACChecksum hmac;
//   if (!hmac.SetKey(key)) ...;          // 7 bytes or fewer, or more than 64: refused
//   hmac.AppendChecksum(packet);

#include "net/transport/digests/ChecksumAlgorithm.h"
#include "net/transport/digests/MD5.h"
#include "net/transport/keys/LimitedKey.h"

namespace Corvane {

class KeyedChecksumAlgorithm : public ChecksumAlgorithm {
 public:
  KeyedChecksumAlgorithm(uint32_t minimumKeyLength, uint32_t maximumKeyLength)
      : key_(minimumKeyLength, maximumKeyLength) {}

  /// Ready while the key's length lies within the limits.
  bool IsReady() const override { return key_.IsWithinLimits(); }
  /// Takes the key when its length is within the limits; else keeps the old one.
  bool SetKey(const Key& key);
  const Key& GetKey() const { return key_.Get(); }

 protected:
  virtual void KeyChanged() {}

 private:
  LimitedKey key_;
};

class HMACChecksum : public KeyedChecksumAlgorithm {
 public:
  static constexpr uint32_t kMinimumKeyLength = 8;
  static constexpr uint32_t kMaximumKeyLength = 64;

  HMACChecksum();
  /// MD5(outer pad ‖ MD5(inner pad ‖ in)), 16 bytes. Before a key is set the pads are
  /// those of an empty key.
  void Compute(Buffer& in, Buffer& out) override;
  uint32_t GetSize() const override { return MD5::kDigestSize; }

 protected:
  /// Builds the pads from the key.
  void KeyChanged() override;

 private:
  uint8_t innerPad_[MD5::kBlockSize];
  uint8_t outerPad_[MD5::kBlockSize];
};

}  // namespace Corvane
