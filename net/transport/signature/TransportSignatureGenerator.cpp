#include "net/transport/signature/TransportSignatureGenerator.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/text/Utf16.h"
#include "net/kit/streams/ByteStream.h"
#include "net/kit/time/KitClock.h"
#include "net/transport/digests/MD5Checksum.h"

namespace Corvane {

namespace {
constexpr uint32_t kSignatureInputBytes = 6;
constexpr uint32_t kSignatureBytes = 4;
}  // namespace

TransportSignatureGenerator::TransportSignatureGenerator() {
  const uint64_t now = GetKitTime();
  uint8_t stamp[sizeof(now)];
  for (size_t i = 0; i < sizeof(now); ++i) stamp[i] = static_cast<uint8_t>(now >> (8 * i));
  Buffer in(sizeof(stamp));
  in.Write(stamp, sizeof(stamp));
  Buffer digest(hmac_.GetSize());
  hmac_.Compute(in, digest);
  hmac_.SetKey(Key(digest.GetData(), digest.GetLength()));
}

TransportSignatureGenerator::TransportSignatureGenerator(const char16_t* passphrase, uint32_t iterations) {
  char bytes[kMaxPassphraseBytes + 1] = "";
  if (passphrase != nullptr) zyn::Utf16ToUtf8(passphrase, -1, bytes, static_cast<int>(sizeof(bytes)));
  const auto length = static_cast<uint32_t>(strnlen(bytes, kMaxPassphraseBytes));
  Buffer text(length);
  if (length != 0) text.Write(bytes, length);
  MD5Checksum md5;
  Key key;
  md5.DeriveKey(key, text, iterations);
  hmac_.SetKey(key);
}

uint32_t TransportSignatureGenerator::Generate(uint32_t address, uint16_t port) {
  const uint8_t input[kSignatureInputBytes] = {static_cast<uint8_t>(address),       static_cast<uint8_t>(address >> 8),
                                               static_cast<uint8_t>(address >> 16), static_cast<uint8_t>(address >> 24),
                                               static_cast<uint8_t>(port),          static_cast<uint8_t>(port >> 8)};
  Buffer in(kSignatureInputBytes);
  in.Write(input, kSignatureInputBytes);
  Buffer digest(hmac_.GetSize());
  hmac_.Compute(in, digest);
  const uint8_t* d = digest.GetData();
  uint32_t signature = 0;
  for (uint32_t i = 0; i < kSignatureBytes; ++i) signature |= uint32_t{d[i]} << (8 * i);
  return signature;
}

String TransportSignatureGenerator::GenerateHexKey(const char16_t* text, uint32_t bytes) {
  ByteStream stream;
  stream.AppendString(text);
  Buffer& written = *stream.GetBuffer();
  Buffer collected(bytes + hmac_.GetSize());
  while (collected.GetLength() < bytes) hmac_.Compute(written, collected);
  std::string hex;
  for (uint32_t i = 0; i < collected.GetLength(); ++i) {
    char pair[3];
    std::snprintf(pair, sizeof(pair), "%02X", collected.GetData()[i]);
    hex += pair;
  }
  return String(hex.c_str());
}

}  // namespace Corvane
