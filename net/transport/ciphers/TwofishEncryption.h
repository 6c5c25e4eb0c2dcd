#pragma once
// Twofish in CBC mode as the kit uses it: keyed with 64 hexadecimal characters (a 256-bit
// key), a chain started afresh for every call from an optional 16-byte context block,
// and the kit's padding to whole blocks.
//
//   Corvane::TwofishEncryption twofish;
//   twofish.SetKey(hexKey);                    // 64 characters 0-9, a-f, A-F
//   twofish.AddPadding(payload);
//   twofish.Encrypt(payload, sealed, &context);
//
// Calls run under the kit's main lock.

#include "net/transport/ciphers/EncryptionAlgorithm.h"
#include "net/transport/ciphers/Twofish.h"

namespace Corvane {

class TwofishEncryption : public EncryptionAlgorithm {
 public:
  static constexpr uint32_t kKeyLength = 64;
  static constexpr uint32_t kContextLength = 16;
  /// The cipher's states.
  static constexpr int32_t kNotInitialized = -1;
  static constexpr int32_t kReady = 0;
  static constexpr int32_t kBad = 1;

  TwofishEncryption() : EncryptionAlgorithm(kKeyLength, kKeyLength) {}

  uint32_t Encrypt(Buffer& in, Buffer& out, Buffer* context) override;
  uint32_t Decrypt(Buffer& in, Buffer& out, Buffer* context) override;
  using EncryptionAlgorithm::Decrypt;
  using EncryptionAlgorithm::Encrypt;
  /// 0x80 and then k bytes of value k up to the next whole block (two when fewer than 5
  /// bytes would be added).
  bool AddPadding(Buffer& buffer) override;
  /// Cuts padding off a whole number of blocks; a buffer without padding stays; false
  /// (with a warning) for a length that is not a whole number of blocks.
  bool RemovePadding(Buffer& buffer) override;
  bool UsesContext() const override { return true; }

  int32_t GetCipherState() const { return state_; }

 protected:
  void KeyChanged() override;

 private:
  uint32_t Run(Buffer& in, Buffer& out, Buffer* context, bool encrypt);

  Twofish cipher_;
  int32_t state_ = kNotInitialized;
};

}  // namespace Corvane
