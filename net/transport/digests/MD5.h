#pragma once
// The MD5 message digest (RFC 1321) over bytes given in any number of pieces.
//
//   Corvane::MD5 md5;
//   md5.Update(data, length);
//   md5.Finalize();
//   const uint8_t* digest = md5.GetDigest();   // 16 bytes
//
// A finalized state refuses more data (an Error trace says so).

#include <cstddef>
#include <cstdint>

namespace Corvane {

class MD5 {
 public:
  static constexpr size_t kDigestSize = 16;
  static constexpr size_t kBlockSize = 64;

  MD5() { Reset(); }
  /// The initial chaining words and no data.
  void Reset();
  void Update(const void* data, size_t length);
  /// Pads, counts and makes the digest.
  void Finalize();
  /// The digest after Finalize.
  const uint8_t* GetDigest() const { return digest_; }
  bool IsFinalized() const { return finalized_; }

  /// The digest of one piece of bytes.
  static void Digest(const void* data, size_t length, uint8_t out[kDigestSize]);

 private:
  void Transform(const uint8_t block[kBlockSize]);

  uint32_t state_[4];
  uint64_t bitCount_;
  uint8_t buffer_[kBlockSize];
  uint8_t digest_[kDigestSize];
  bool finalized_;
};

}  // namespace Corvane
