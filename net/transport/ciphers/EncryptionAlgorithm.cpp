/*
 * Supplies the in-place and keying steps that ciphers share, leaving the three-buffer forms and
 * KeyChanged to the derived class.
 */
#include "net/transport/ciphers/EncryptionAlgorithm.h"

#include <cstring>

namespace Corvane {

namespace {
constexpr char16_t kErrorText[] = u"Encryption Error";
constexpr uint32_t kErrorTextLength = 16;
}  // namespace

uint32_t EncryptionAlgorithm::Encrypt(Buffer& buffer) {
  Buffer out(kInPlaceCapacity);
  const uint32_t status = Encrypt(buffer, out, nullptr);
  if (status == kCipherSuccess) buffer.Assign(out);
  return status;
}

uint32_t EncryptionAlgorithm::Decrypt(Buffer& buffer) {
  Buffer out(kInPlaceCapacity);
  const uint32_t status = Decrypt(buffer, out, nullptr);
  if (status == kCipherSuccess) buffer.Assign(out);
  return status;
}

bool EncryptionAlgorithm::GetErrorString(char16_t* text, uint32_t capacity) {
  if (text == nullptr || capacity <= kErrorTextLength) return false;
  // The copy is 17 characters with the terminator, hence the refusal of a capacity of 16.
  std::memcpy(text, kErrorText, sizeof(kErrorText));
  return true;
}

bool EncryptionAlgorithm::SetKey(const Key& key) {
  if (!key_.Take(key)) return false;
  // Called after the key is stored, since overrides read it back through GetKey.
  KeyChanged();
  return true;
}

}  // namespace Corvane
