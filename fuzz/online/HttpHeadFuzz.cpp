// Reads arbitrary bytes as the head of an HTTP answer, one line per LF, then finishes it
// against a fixed request URL and asks every reading: no crash, no hang, no read outside
// the input; the bounds hold (a usable answer never declares a body above the limit, and
// a character-set name never passes its cut).
//
//   cmake --build build/fuzz --target fuzz_http_head
//   build/fuzz/fuzz/fuzz_http_head -max_total_time=300 -detect_leaks=0 /tmp/corpus-http-head

#include <cstdint>
#include <cstdlib>

#include "fuzz/online/MallocAllocator.h"
#include "online/feldra/net/ZHttpResponseHead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  feldra_fuzz::InstallMallocAllocator();
  if (size > 2 * Feldra::ZHttpResponseHead::kMaxHeadBytes) return 0;
  const auto* text = reinterpret_cast<const char*>(data);
  Feldra::ZHttpResponseHead head;
  head.Reset();
  size_t start = 0;
  while (start < size) {
    size_t end = start;
    while (end < size && text[end] != '\n') ++end;
    if (end < size) ++end;
    if (head.AddLine(text + start, static_cast<uint32_t>(end - start)) != Feldra::ZHttpResponseHead::kMore) break;
    start = end;
  }
  static const Feldra::ZUrl requestUrl("https://kolv.services.test/kolv/Profiles");
  const bool usable = head.Finish(requestUrl);
  if (usable && head.GetContentLength() > Feldra::ZHttpResponseHead::kMaxBodyBytes) std::abort();
  if (head.GetCharset().Length() > static_cast<int32_t>(Feldra::ZHttpResponseHead::kMaxCharsetLength)) std::abort();
  int64_t first = 0;
  int64_t total = 0;
  head.GetContentRange(&first, &total);
  if (head.HasRedirect()) head.GetRedirect().ToString(false);
  head.GetAuthResponse();
  return 0;
}
