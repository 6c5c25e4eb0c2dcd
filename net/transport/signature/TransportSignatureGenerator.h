#pragma once
// The 32-bit signature a PRUDP stream puts in its packets: the HMAC-MD5 of the peer's
// address and port under a key that never leaves the process (one made from the kit
// clock at start, or one derived from a passphrase).
//
//   Corvane::TransportSignatureGenerator signatures;
//   uint32_t signature = signatures.Generate(0xC0A80102, 9103);   // 192.168.1.2:9103

#include <cstdint>

#include "net/kit/memory/RootObject.h"
#include "net/kit/text/String.h"
#include "net/transport/digests/HMACChecksum.h"

namespace Corvane {

class TransportSignatureGenerator : public RootObject {
 public:
  /// Passphrase bytes taken at most.
  static constexpr uint32_t kMaxPassphraseBytes = 256;

  /// Keyed with the HMAC of the kit time now: different in every run.
  TransportSignatureGenerator();
  /// Keyed with the MD5 of the passphrase's bytes, digested `iterations` times.
  TransportSignatureGenerator(const char16_t* passphrase, uint32_t iterations);

  /// The signature of an IPv4 address (host order: first octet high) and port.
  uint32_t Generate(uint32_t address, uint16_t port);
  /// Uppercase hexadecimal of at least `bytes` bytes of HMAC digests of the text written
  /// as a kit string.
  String GenerateHexKey(const char16_t* text, uint32_t bytes);

  const HMACChecksum& GetChecksum() const { return hmac_; }

 private:
  /// A signature worked out before: a stream checks one on every packet it receives, from
  /// a few peers, and the key never changes once the generator is made.
  struct Remembered {
    uint32_t address = 0;
    uint16_t port = 0;
    bool known = false;
    uint32_t signature = 0;
  };
  static constexpr uint32_t kRememberedSignatures = 16;
  static_assert((kRememberedSignatures & (kRememberedSignatures - 1)) == 0, "slots are picked by a mask");

  uint32_t Compute(uint32_t address, uint16_t port);

  HMACChecksum hmac_;
  Remembered remembered_[kRememberedSignatures];
};

}  // namespace Corvane
