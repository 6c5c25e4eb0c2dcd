// Verifies arbitrary messages with the digests the kit checks received data with: MD5
// at full and folded sizes, and HMAC-MD5 truncated, keyed from the input. No crash, no
// access outside the buffer; a message that was signed verifies.

#include <cstdint>
#include <cstdlib>

#include "net/transport/digests/HMACChecksum.h"
#include "net/transport/digests/MD5Checksum.h"

namespace {
constexpr size_t kKeyBytes = 16;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 + kKeyBytes || size > 0xFFFFu) return 0;
  const uint8_t truncated = static_cast<uint8_t>(data[0] % 17);  // 0: the full 16 bytes
  const Corvane::Key key(data + 1, kKeyBytes);
  const uint8_t* message = data + 1 + kKeyBytes;
  const auto n = static_cast<uint32_t>(size - 1 - kKeyBytes);

  Corvane::MD5Checksum md5;
  md5.SetTruncatedSize(truncated);
  Corvane::HMACChecksum hmac;
  hmac.SetTruncatedSize(truncated);
  if (!hmac.SetKey(key)) std::abort();
  for (Corvane::ChecksumAlgorithm* algorithm : {static_cast<Corvane::ChecksumAlgorithm*>(&md5),
                                                static_cast<Corvane::ChecksumAlgorithm*>(&hmac)}) {
    Corvane::Buffer received(n);
    if (n != 0) received.Write(message, n);
    const uint32_t before = received.GetLength();
    const bool verified = algorithm->VerifyChecksum(received);
    if (received.GetLength() > before) std::abort();
    (void)verified;

    Corvane::Buffer signed_(n + 16);
    if (n != 0) signed_.Write(message, n);
    if (!algorithm->AppendChecksum(signed_) || !algorithm->VerifyChecksum(signed_) || signed_.GetLength() != n) {
      std::abort();
    }
  }
  return 0;
}
