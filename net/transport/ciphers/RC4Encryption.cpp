#include "net/transport/ciphers/RC4Encryption.h"

#include <cstring>
#include <utility>

namespace Corvane {

namespace {
// The key a new cipher has until it is given one.
constexpr uint8_t kDefaultKey[RC4Encryption::kMinimumKeyLength] = {0x56, 0x61, 0x6C, 0x4B, 0x31};
constexpr int kPermutationSize = 256;
}  // namespace

RC4Encryption::RC4Encryption() : EncryptionAlgorithm(kMinimumKeyLength, kMaximumKeyLength) {
  SetKey(Key(kDefaultKey, sizeof(kDefaultKey)));
}

void RC4Encryption::KeyChanged() {
  ScopedCS hold(lock_);
  const Key& key = GetKey();
  for (int i = 0; i < kPermutationSize; ++i) base_[i] = static_cast<uint8_t>(i);
  uint8_t j = 0;
  for (int i = 0; i < kPermutationSize; ++i) {
    j = static_cast<uint8_t>(j + base_[i] + key.GetData()[i % key.GetLength()]);
    std::swap(base_[i], base_[j]);
  }
  baseI_ = baseJ_ = 0;
}

uint32_t RC4Encryption::Encrypt(Buffer& buffer) {
  ScopedCS hold(lock_);
  if (GetKey().GetLength() == 0) return kCipherSuccess;
  std::memcpy(working_, base_, sizeof(working_));
  workingI_ = baseI_;
  workingJ_ = baseJ_;
  uint8_t* bytes = buffer.GetData();
  const uint32_t n = buffer.GetLength();
  for (uint32_t k = 0; k < n; ++k) {
    workingI_ = static_cast<uint8_t>(workingI_ + 1);
    workingJ_ = static_cast<uint8_t>(workingJ_ + working_[workingI_]);
    std::swap(working_[workingI_], working_[workingJ_]);
    bytes[k] ^= working_[static_cast<uint8_t>(working_[workingI_] + working_[workingJ_])];
  }
  return kCipherSuccess;
}

uint32_t RC4Encryption::Encrypt(Buffer& in, Buffer& out, Buffer* /*context*/) {
  if (&in != &out) out.Assign(in);
  return Encrypt(out);
}

}  // namespace Corvane
