// Reads a session description from arbitrary bytes, writes it again and reads that back,
// and parses the input as an attributes text: no crash, no hang, no read outside the
// input; a record that was read writes a record that reads back with all its pairs.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/net/DiscardedEventLog.h"
#include "net/kit/log/Log.h"
#include "net/kit/session/SessionDescription.h"

namespace {

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    fuzz_net::DiscardEventLog();
    return true;
  }();
  (void)quiet;
  if (size > 0xFFFFFFFFu) return 0;

  auto* buffer = new Corvane::Buffer(static_cast<uint32_t>(size));
  if (size != 0) buffer->Write(data, static_cast<uint32_t>(size));
  Corvane::SessionDescription read;
  {
    Corvane::ByteStream in(buffer);
    buffer->Release();
    if (read.Read(in)) {
      Corvane::ByteStream out;
      if (read.Write(out)) {
        Corvane::ByteStream again(out.GetBuffer());
        Corvane::SessionDescription reread;
        // The attributes text is cut in characters both ways, so every pair comes back.
        if (!reread.Read(again) || reread.GetAttributeCount() != read.GetAttributeCount()) std::abort();
      }
    }
  }

  // The input as UTF-16 units, in a block of exactly their count and a terminator.
  std::vector<char16_t> text(size / 2 + 1, u'\0');
  for (size_t i = 0; i + 1 < size; i += 2) text[i / 2] = static_cast<char16_t>(data[i] | data[i + 1] << 8);
  Corvane::SessionDescription parsed;
  parsed.ParseAttributesText(text.data());
  return 0;
}
