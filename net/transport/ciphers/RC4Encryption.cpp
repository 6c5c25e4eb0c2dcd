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
  // Worked on in locals, so the stores into the buffer cannot make the compiler reload
  // the permutation; the working state is kept when done.
  uint8_t s[kPermutationSize];
  std::memcpy(s, base_, sizeof(s));
  uint8_t i = baseI_;
  uint8_t j = baseJ_;
  uint8_t* bytes = buffer.GetData();
  const uint32_t n = buffer.GetLength();
  for (uint32_t k = 0; k < n; ++k) {
    i = static_cast<uint8_t>(i + 1);
    j = static_cast<uint8_t>(j + s[i]);
    std::swap(s[i], s[j]);
    bytes[k] ^= s[static_cast<uint8_t>(s[i] + s[j])];
  }
  std::memcpy(working_, s, sizeof(working_));
  workingI_ = i;
  workingJ_ = j;
  return kCipherSuccess;
}

uint32_t RC4Encryption::Encrypt(Buffer& in, Buffer& out, Buffer* /*context*/) {
  if (&in != &out) out.Assign(in);
  return Encrypt(out);
}

}  // namespace Corvane
