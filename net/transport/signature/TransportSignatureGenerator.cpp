/*
 * Turns an IPv4 address and port into a 32-bit signature by running six bytes, the address and
 * then the port, through a keyed HMAC and keeping the first four bytes of the digest. Both
 * constructors set the key before any signature can be asked for, so Generate can answer from its
 * small table without clearing it. Generate writes that table and takes no lock of its own, so
 * calls on one object must not overlap.
 */
#include "net/transport/signature/TransportSignatureGenerator.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/text/Utf16.h"
#include "net/kit/streams/BitStream.h"
#include "net/kit/streams/ByteStream.h"
#include "net/kit/time/KitClock.h"
#include "net/transport/digests/MD5Checksum.h"

namespace Corvane {

namespace {
constexpr uint32_t kSignatureInputBytes = 6;
constexpr uint32_t kBitsPerByte = 8;
// A multiplicative hash: consecutive ports of one address fall in different slots.
constexpr uint32_t kSlotMixer = 0x9E3779B1u;
constexpr uint32_t kSlotShift = 8;
}  // namespace

TransportSignatureGenerator::TransportSignatureGenerator() {
  // The kit time's memory bytes: low word first on this little-endian machine.
  const uint64_t now = GetKitTime();
  Buffer in(sizeof(now));
  BitStream(in).Write(&now, kBitsPerByte * sizeof(now));
  Buffer digest(hmac_.GetSize());
  hmac_.Compute(in, digest);
  // Comes last because the digest that becomes the key is itself computed under the key hmac_
  // starts out with.
  hmac_.SetKey(Key(digest.GetData(), digest.GetLength()));
}

TransportSignatureGenerator::TransportSignatureGenerator(const char16_t* passphrase, uint32_t iterations) {
  // The zero fill makes a null passphrase count as length 0, so its key is derived from an empty
  // buffer.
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
  // Each address and port lands in one slot; a peer that shares it with another is worked
  // out again when the two alternate.
  const uint32_t mixed = address ^ (address >> 16) ^ (uint32_t{port} * kSlotMixer);
  // The mask keeps the index within 0 to 15. For address 0xC0A80102, port 1 gives slot 8 and port
  // 2 gives slot 2.
  Remembered& slot = remembered_[(mixed >> kSlotShift) & (kRememberedSignatures - 1)];
  if (!slot.known || slot.address != address || slot.port != port) {
    slot.signature = Compute(address, port);
    slot.address = address;
    slot.port = port;
    slot.known = true;
  }
  return slot.signature;
}

uint32_t TransportSignatureGenerator::Compute(uint32_t address, uint16_t port) {
  Buffer in(kSignatureInputBytes);
  BitStream out(in);
  out.Write(&address, kBitsPerByte * sizeof(address));
  out.Write(&port, kBitsPerByte * sizeof(port));
  Buffer digest(hmac_.GetSize());
  hmac_.Compute(in, digest);
  uint32_t signature = 0;
  BitStream(digest).Read(&signature, kBitsPerByte * sizeof(signature));
  return signature;
}

String TransportSignatureGenerator::GenerateHexKey(const char16_t* text, uint32_t bytes) {
  ByteStream stream;
  stream.AppendString(text);
  Buffer& written = *stream.GetBuffer();
  // The loop appends whole digests, so the result can run past the request: with 16-byte digests,
  // asking for 20 bytes yields 32, or 64 hex digits. A request for 0 gives an empty string.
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
