/*
 * Draws sixteen random bytes, stamps the UUID version and variant bits over them, and writes them
 * as text.
 */
#include "game/net/session/SessionId.h"

#include <array>
#include <cstdint>
#include <random>

namespace zyn {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr size_t kUuidBytes = 16;
constexpr size_t kVersionByte = 6;
constexpr size_t kVariantByte = 8;

}  // namespace

std::u16string NewSessionId() {
  std::random_device entropy;
  std::mt19937_64 generator((static_cast<uint64_t>(entropy()) << 32) ^ entropy());
  std::array<uint8_t, kUuidBytes> bytes{};
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(generator());
  // Keeps the low four bits and forces the high digit to 4: 0xAB becomes 0x4B.
  bytes[kVersionByte] = static_cast<uint8_t>((bytes[kVersionByte] & 0x0F) | 0x40);
  bytes[kVariantByte] = static_cast<uint8_t>((bytes[kVariantByte] & 0x3F) | 0x80);
  std::u16string text;
  text.reserve(kSessionIdLength);
  for (size_t i = 0; i < kUuidBytes; ++i) {
    // Dashes precede bytes 4, 6, 8 and 10: 32 digits and 4 dashes fill the 36 reserved characters.
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back(u'-');
    text.push_back(static_cast<char16_t>(kHexDigits[bytes[i] >> 4]));
    text.push_back(static_cast<char16_t>(kHexDigits[bytes[i] & 0x0F]));
  }
  return text;
}

}  // namespace zyn
