// Drives an answer's body reader with arbitrary operations: the declared length and
// coding from the first bytes, then deliveries, reads, skips, seeks and the transfer's
// end. No crash, no read outside the input; the reader never hands out more than
// arrived nor past a declared length, and an ended body stays ended.
//
//   cmake --build build/fuzz --target fuzz_http_body
//   build/fuzz/fuzz/fuzz_http_body -max_total_time=120 -detect_leaks=0 /tmp/corpus-http-body

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "fuzz/online/MallocAllocator.h"
#include "online/feldra/net/ZHttpStreamReader.h"

namespace {

constexpr size_t kSetupBytes = 5;
constexpr uint32_t kLargestStep = 64 * 1024;

uint32_t Amount(const uint8_t* data, size_t size, size_t& at) {
  if (at + 2 > size) return 0;
  const uint32_t value = (uint32_t{data[at]} << 8 | data[at + 1]) * 3 % kLargestStep;
  at += 2;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  feldra_fuzz::InstallMallocAllocator();
  if (size < kSetupBytes) return 0;
  const bool chunked = (data[0] & 1) != 0;
  const bool declared = (data[0] & 2) != 0;
  const int64_t length = declared ? (int64_t{data[1]} << 16 | int64_t{data[2]} << 8 | data[3]) : -1;
  Feldra::ZHttpStreamReader body;
  body.Init(length, chunked);
  static char scratch[kLargestStep];
  uint64_t delivered = 0;
  bool ended = false;
  for (size_t at = kSetupBytes; at < size;) {
    const uint8_t operation = data[at++] % 6;
    const uint32_t n = Amount(data, size, at);
    switch (operation) {
      case 0: {
        const uint32_t take = static_cast<uint32_t>(std::min<size_t>(n, size - at));
        if (!ended && body.Deliver(data + at, take)) delivered += take;
        at += take;
        break;
      }
      case 1: body.Read(scratch, n); break;
      case 2: body.Skip(static_cast<int64_t>(n) - 256); break;
      case 3: body.SkipTo(n); break;
      case 4: body.SkipAll(); break;
      case 5:
        body.EndTransfer();
        ended = true;
        break;
    }
    if (body.BytesRead() > delivered) std::abort();
    if (!chunked && length >= 0 && body.BytesRead() > length) std::abort();
    if (delivered > Feldra::ZHttpStreamReader::kMaxBodyBytes) std::abort();
    if (ended && body.Available() == 0 && !body.AtEnd()) std::abort();
    if (body.Remaining() < -1) std::abort();
  }
  body.EndTransfer();
  body.SkipAll();
  if (!body.AtEnd()) std::abort();
  if (chunked && body.GetContentLength() != body.BytesRead()) std::abort();
  return 0;
}
