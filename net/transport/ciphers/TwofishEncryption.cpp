/*
 * Runs Twofish over whole buffers in CBC mode, under a state that KeyChanged sets from the
 * hexadecimal key and Run insists on. Both directions share Run, which builds its result aside and
 * replaces the output at the end. Padding is a separate step: callers pad before encrypting and
 * cut the padding after decrypting, as Run refuses partial blocks.
 */
#include "net/transport/ciphers/TwofishEncryption.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "net/kit/core/MainLockHold.h"
#include "net/kit/log/Log.h"

namespace Corvane {

namespace {

constexpr uint32_t kBlock = Twofish::kBlockSize;
constexpr uint8_t kPadMark = 0x80;
// A remainder from which one block would add fewer than 5 bytes: two are added.
constexpr uint32_t kSecondBlockFrom = 12;
constexpr uint32_t kKeyBytes = TwofishEncryption::kKeyLength / 2;

// Gives -1 for a character that is not a hexadecimal digit; KeyChanged tests for that before
// combining two digits.
int HexDigit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void TraceError(const char* format, uint32_t value) {
  if (EventLog::GetInstance().Passes(kLogError)) Trace(kLogError, format, value);
}

}  // namespace

void TwofishEncryption::KeyChanged() {
  state_ = kNotInitialized;
  const Key& key = GetKey();
  if (key.GetLength() != kKeyLength) {
    TraceError("Cannot init encryption cipher: key must have a length of %u bytes.", kKeyLength);
    state_ = kBad;
    return;
  }
  uint8_t bytes[kKeyBytes];
  for (uint32_t i = 0; i < kKeyBytes; ++i) {
    const int high = HexDigit(key.GetData()[2 * i]);
    const int low = HexDigit(key.GetData()[2 * i + 1]);
    if (high < 0 || low < 0) {
      if (EventLog::GetInstance().Passes(kLogError)) {
        Trace(kLogError, "%s", "Cannot init key schedule: key must have chars in hex range [0-9][a-f][A-F].");
      }
      state_ = kBad;
      return;
    }
    // Two characters make one byte, high digit first: "4f" gives 0x4F. A bad character returns
    // before cipher_ is touched, and the kBad state keeps Run from using whatever schedule it
    // still holds.
    bytes[i] = static_cast<uint8_t>(high << 4 | low);
  }
  // The result needs no test, as 32 bytes is a length the cipher takes.
  cipher_.SetKey(bytes, kKeyBytes);
  state_ = kReady;
}

uint32_t TwofishEncryption::Run(Buffer& in, Buffer& out, Buffer* context, bool encrypt) {
  MainLockHold hold;
  const uint32_t n = in.GetLength();
  const char* verb = encrypt ? "encrypt" : "decrypt";
  // Checked ahead of the state: 20 bytes given to an unkeyed cipher yield kCipherBadLength, not
  // kCipherBadState.
  if (n % kBlock != 0) {
    if (EventLog::GetInstance().Passes(kLogError)) {
      Trace(kLogError, "Cannot %s buffer of %u size. Must be a multiple of 16 bytes.", verb, n);
    }
    return kCipherBadLength;
  }
  if (state_ != kReady) {
    if (EventLog::GetInstance().Passes(kLogError)) {
      Trace(kLogError, state_ == kNotInitialized ? "Cannot %s buffer: cipher is not initialized." : "Cannot %s buffer: cipher in bad state.",
            verb);
    }
    return kCipherBadState;
  }
  uint8_t chain[kBlock] = {};
  if (context != nullptr) {
    if (context->GetLength() != kContextLength) {
      TraceError("Context buffer must have a size of %u bytes to be used as IV.", kContextLength);
      return kCipherBadState;
    }
    uint8_t sealed[kBlock];
    // Encrypted in both directions, since decryption must start from the same chain. The
    // regrouping below takes chain[0] from sealed[3] and chain[5] from sealed[6].
    cipher_.EncryptBlock(context->GetData(), sealed);
    // Each 4-byte group of the sealed context, reversed.
    for (uint32_t i = 0; i < kBlock; ++i) chain[i] = sealed[(i & ~3u) + 3 - (i & 3u)];
  }
  // A buffer apart from both arguments, so in and out may be the same object, and out is untouched
  // when a check above fails.
  std::vector<uint8_t> result(n);
  const uint8_t* source = in.GetData();
  for (uint32_t offset = 0; offset < n; offset += kBlock) {
    uint8_t block[kBlock];
    if (encrypt) {
      for (uint32_t i = 0; i < kBlock; ++i) block[i] = source[offset + i] ^ chain[i];
      cipher_.EncryptBlock(block, result.data() + offset);
      std::memcpy(chain, result.data() + offset, kBlock);
    } else {
      cipher_.DecryptBlock(source + offset, block);
      for (uint32_t i = 0; i < kBlock; ++i) result[offset + i] = block[i] ^ chain[i];
      // The next block is chained to the encrypted bytes, still intact in the source because the
      // plain ones went to the result.
      std::memcpy(chain, source + offset, kBlock);
    }
  }
  out.Clear();
  if (n != 0 && !out.Write(result.data(), n)) return kCipherBadState;
  return kCipherSuccess;
}

uint32_t TwofishEncryption::Encrypt(Buffer& in, Buffer& out, Buffer* context) { return Run(in, out, context, true); }

uint32_t TwofishEncryption::Decrypt(Buffer& in, Buffer& out, Buffer* context) { return Run(in, out, context, false); }

bool TwofishEncryption::AddPadding(Buffer& buffer) {
  const uint32_t length = buffer.GetLength();
  const uint32_t r = length % kBlock;
  if (r == 0) return true;
  // For 20 bytes r is 4 and the target 32, so k is 11: the mark and eleven bytes of 0x0B. For 30
  // bytes r is 14 and the target 48, so k is 17. Whole blocks get nothing added.
  const uint32_t target = length - r + (r < kSecondBlockFrom ? kBlock : 2 * kBlock);
  // One less than the gap, as the mark takes a byte. k runs from 4 (r = 11) to 19 (r = 12), so it
  // cannot equal the mark and at most 20 of the 32 bytes are used.
  const auto k = static_cast<uint8_t>(target - length - 1);
  uint8_t padding[2 * kBlock];
  padding[0] = kPadMark;
  std::fill(padding + 1, padding + 1 + k, k);
  return buffer.Write(padding, k + 1u);
}

bool TwofishEncryption::RemovePadding(Buffer& buffer) {
  const uint32_t length = buffer.GetLength();
  if (length == 0) return true;
  if (length % kBlock != 0) {
    if (EventLog::GetInstance().Passes(kLogWarning)) {
      Trace(kLogWarning, "TwofishEncryption::BufferRemovePadding: buffer of size %u must be a multiple of 16 bytes.", length);
    }
    return false;
  }
  const uint8_t* bytes = buffer.GetData();
  const uint8_t k = bytes[length - 1];
  uint32_t i = length - 1;
  while (i > 0 && bytes[i] == k) --i;
  // The run of k must be preceded by the mark and have exactly k bytes: with 32 bytes ending in
  // eleven 0x0B, i is 20 and 20 + 11 + 1 = 32, so 20 remain. Otherwise the bytes count as payload.
  if (bytes[i] == kPadMark && i + k + 1 == length) buffer.SetLength(i);
  return true;
}

}  // namespace Corvane
