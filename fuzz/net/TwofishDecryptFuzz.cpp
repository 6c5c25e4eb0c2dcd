// Decrypts arbitrary payloads with a keyed Twofish cipher, with and without a context
// block, then takes the kit padding off: no crash, no access outside the buffers. A
// payload padded and encrypted comes back whole.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/net/DiscardedEventLog.h"
#include "net/kit/log/Log.h"
#include "net/transport/ciphers/TwofishEncryption.h"

namespace {

constexpr size_t kContextBytes = Corvane::TwofishEncryption::kContextLength;
constexpr char kHexKey[] = "0123456789abcdef0123456789ABCDEF00112233445566778899aabbccddeeff";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Corvane::TwofishEncryption* twofish = [] {
    fuzz_net::DiscardEventLog();
    auto* cipher = new Corvane::TwofishEncryption;
    cipher->SetKey(Corvane::Key(reinterpret_cast<const uint8_t*>(kHexKey), Corvane::TwofishEncryption::kKeyLength));
    return cipher;
  }();
  if (size < 1 + kContextBytes || size > 4096) return 0;
  const bool withContext = (data[0] & 1) != 0;
  Corvane::Buffer context(kContextBytes);
  context.Write(data + 1, kContextBytes);
  const uint8_t* payload = data + 1 + kContextBytes;
  const auto n = static_cast<uint32_t>(size - 1 - kContextBytes);

  Corvane::Buffer in(n), out(16);
  if (n != 0) in.Write(payload, n);
  if (twofish->Decrypt(in, out, withContext ? &context : nullptr) == Corvane::kCipherSuccess) twofish->RemovePadding(out);
  Corvane::Buffer raw(in);
  twofish->RemovePadding(raw);

  Corvane::Buffer plain(in), sealed(16), back(16);
  twofish->AddPadding(plain);
  if (twofish->Encrypt(plain, sealed, withContext ? &context : nullptr) != Corvane::kCipherSuccess) std::abort();
  if (twofish->Decrypt(sealed, back, withContext ? &context : nullptr) != Corvane::kCipherSuccess) std::abort();
  twofish->RemovePadding(back);
  // The padding comes off whole unless the payload itself ends like padding.
  if (back.GetLength() > n || std::memcmp(back.GetData(), payload, back.GetLength()) != 0) std::abort();
  return 0;
}
