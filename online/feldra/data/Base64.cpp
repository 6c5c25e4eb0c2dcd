/*
 * Encodes bytes as Base64 by letting OpenSSL fill a temporary buffer, building the string from it
 * and then freeing it.
 */
#include "online/feldra/data/Base64.h"

#include <openssl/evp.h>

#include "online/feldra/core/Allocation.h"

namespace Feldra {
namespace {

constexpr uint32_t kInputGroup = 3;
constexpr uint32_t kOutputGroup = 4;
// The largest input whose text length still fits the encoder's int.
constexpr uint32_t kMaxInput = static_cast<uint32_t>(INT32_MAX) / kOutputGroup * kInputGroup;

}  // namespace

ZString Base64Encode(const uint8_t* bytes, uint32_t count) {
  if (count == 0 || !bytes) return ZString("");
  if (count > kMaxInput) return ZString();
  // Each started group of three bytes becomes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
  // The extra byte allocated below holds the terminating zero that EVP_EncodeBlock writes.
  const uint32_t textLength = (count + kInputGroup - 1) / kInputGroup * kOutputGroup;
  auto* text = static_cast<unsigned char*>(Alloc(textLength + 1));
  if (!text) return ZString();
  const int written = EVP_EncodeBlock(text, bytes, static_cast<int>(count));
  ZString result(reinterpret_cast<const char*>(text), static_cast<uint32_t>(written));
  FreeMemory(text);
  return result;
}

}  // namespace Feldra
