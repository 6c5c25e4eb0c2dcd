// Decodes arbitrary bytes in the encoding its first line names, and counts the rest as
// UTF-8: no crash, no hang, no read outside the input; a decoded character is -1 or a
// code point below 0x10000, and the UTF-8 lengths stay inside the text.
//
//   cmake --build build/fuzz --target fuzz_text_decoder
//   build/fuzz/fuzz/fuzz_text_decoder -max_total_time=300 -detect_leaks=0 /tmp/corpus-decoder

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/online/MallocAllocator.h"
#include "online/feldra/core/text/ZTextDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  feldra_fuzz::InstallMallocAllocator();
  if (size > 65536) return 0;
  const uint8_t* newline = static_cast<const uint8_t*>(std::memchr(data, '\n', size));
  const size_t nameLength = newline ? static_cast<size_t>(newline - data) : 0;
  const size_t bodyStart = newline ? nameLength + 1 : 0;

  Feldra::ZTextDecoder decoder(Feldra::ZString(reinterpret_cast<const char*>(data), static_cast<uint32_t>(nameLength)));
  for (size_t i = bodyStart; i < size; ++i) {
    decoder.Feed(data[i]);
    const int32_t character = decoder.Current();
    if (character < -1 || character > 0xFFFF) std::abort();
  }

  const std::string text(reinterpret_cast<const char*>(data) + bodyStart, size - bodyStart);
  const uint32_t characters = Feldra::CountUtf8Chars(text.c_str());
  const size_t bytes = std::strlen(text.c_str());
  if (characters > bytes || Feldra::Utf8ByteLength(text.c_str(), characters) > bytes) std::abort();
  if (characters > 0 && Feldra::Utf8ByteLength(text.c_str(), characters - 1) >= Feldra::Utf8ByteLength(text.c_str(), characters))
    std::abort();
  return 0;
}
