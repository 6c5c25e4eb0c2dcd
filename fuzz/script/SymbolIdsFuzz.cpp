// "symbol.ids" as read from the data: the reader must stay within the text and its arrays
// whatever the line count, ids and names say.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/resource/SymbolIdReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  // An exact-size copy without a terminator: reads past the end show up at once.
  std::vector<char> text(data, data + size);
  zyn::SymbolIdReader reader;
  reader.ReadText(text.data(), static_cast<uint32_t>(size));
  size_t total = 0;
  for (uint32_t id = 0; id <= reader.GetLargestId() + 1; ++id) total += strlen(reader.GetName(id));
  return total == 0xFFFFFFFFFFFFFFFFull ? 1 : 0;
}
