#pragma once
// The RC4 stream cipher: every call runs the key stream from its start, so encrypting and
// decrypting are one operation and each buffer is independent.
//
//   Corvane::RC4Encryption rc4;     // keyed with a default key of 5 bytes
//   rc4.SetKey(key);                // 5 to 64 bytes
//   rc4.Encrypt(payload);

#include <cstdint>

#include "net/kit/threads/CriticalSection.h"
#include "net/transport/ciphers/EncryptionAlgorithm.h"

namespace Corvane {

class RC4Encryption : public EncryptionAlgorithm {
 public:
  static constexpr uint32_t kMinimumKeyLength = 5;
  static constexpr uint32_t kMaximumKeyLength = 64;

  RC4Encryption();

  /// XORs the key stream over the buffer, in place; 0.
  uint32_t Encrypt(Buffer& buffer) override;
  uint32_t Decrypt(Buffer& buffer) override { return Encrypt(buffer); }
  /// Copies in to out and works on out; 0.
  uint32_t Encrypt(Buffer& in, Buffer& out, Buffer* context) override;
  uint32_t Decrypt(Buffer& in, Buffer& out, Buffer* context) override { return Encrypt(in, out, context); }

 protected:
  /// The key schedule into the base permutation.
  void KeyChanged() override;

 private:
  uint8_t base_[256];
  uint8_t baseI_ = 0;
  uint8_t baseJ_ = 0;
  uint8_t working_[256];
  uint8_t workingI_ = 0;
  uint8_t workingJ_ = 0;
  CriticalSection lock_{kLockLevelDefault};
};

}  // namespace Corvane
