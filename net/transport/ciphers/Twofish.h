#pragma once
// The Twofish block cipher (128-bit blocks; 128-, 192- or 256-bit keys) as published:
// its key schedule, sixteen rounds and the two whitening steps.
//
//   Corvane::Twofish cipher;
//   cipher.SetKey(key, 32);
//   cipher.EncryptBlock(plain, encrypted);

#include <cstddef>
#include <cstdint>

namespace Corvane {

class Twofish {
 public:
  static constexpr size_t kBlockSize = 16;

  /// False for a key that is not 16, 24 or 32 bytes.
  bool SetKey(const uint8_t* key, size_t length);
  void EncryptBlock(const uint8_t in[kBlockSize], uint8_t out[kBlockSize]) const;
  void DecryptBlock(const uint8_t in[kBlockSize], uint8_t out[kBlockSize]) const;

 private:
  static constexpr int kSubkeys = 40;
  /// The key-dependent g function, from its precomputed tables.
  uint32_t G(uint32_t x) const;

  uint32_t subkeys_[kSubkeys] = {};
  // g's four key-dependent S-boxes, each already multiplied through its MDS column.
  uint32_t sbox_[4][256] = {};
};

}  // namespace Corvane
