// Feeds arbitrary payloads to the compression adapter: Decompress into a buffer of a
// capacity the input picks and DecompressInPlace, then compresses what came out and
// checks that it decompresses to the same bytes. No crash, no hang, no access outside
// the buffers; any ratio byte, truncated and hostile zlib streams included.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "net/transport/compression/ZLibCompression.h"

namespace {
// Payloads of the kit's datagrams are at most about a thousand bytes; more only slows the
// search with 1050-fold buffers.
constexpr size_t kMaxPayload = 4096;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Corvane::ZLibCompression* zlib = new Corvane::ZLibCompression;
  if (size < 1 || size > kMaxPayload) return 0;
  const uint32_t capacity = data[0] * 16u;
  const auto n = static_cast<uint32_t>(size - 1);
  Corvane::Buffer in(n);
  if (n != 0) in.Write(data + 1, n);
  Corvane::Buffer out(capacity);
  const uint32_t status = zlib->Decompress(in, out);
  if (status > Corvane::kDecompressOverflow) std::abort();

  Corvane::Buffer inPlace(in);
  zlib->DecompressInPlace(inPlace);

  if (status == Corvane::kDecompressSuccess) {
    Corvane::Buffer packed(16);
    Corvane::Buffer back(16);
    zlib->CompressWithStats(out, packed);
    if (zlib->Decompress(packed, back) != Corvane::kDecompressSuccess || !back.Equals(out)) std::abort();
  }
  return 0;
}
