/*
 * Builds a little-endian table image in one buffer: three header words, the key words, one offset
 * word per string, then the texts, with offsets counted from the buffer's start.
 */
#include "tools/packer/script/LocalsTableWriter.h"

#include <cstring>

namespace packer {
namespace {

void PutWord(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> WriteLocalsTable(const LocalsTableSource& source) {
  const size_t keyTable = 12;
  const size_t stringTable = keyTable + 4 * source.keys.size();
  std::vector<uint8_t> out(stringTable + 4 * source.strings.size());
  PutWord(out, 0, source.firstWord);
  PutWord(out, 4, static_cast<uint32_t>(source.keys.size()));
  PutWord(out, 8, static_cast<uint32_t>(source.strings.size()));
  for (size_t k = 0; k < source.keys.size(); ++k)
    PutWord(out, keyTable + 4 * k, static_cast<uint32_t>(source.keys[k]));
  for (size_t s = 0; s < source.strings.size(); ++s) {
    if (source.strings[s].empty()) continue;  // offset 0
    // The current size is where the text will land, so this comes before the append; with 3 keys
    // and 3 strings the first text sits at 12 + 12 + 12 = 36.
    PutWord(out, stringTable + 4 * s, static_cast<uint32_t>(out.size()));
    out.insert(out.end(), source.strings[s].begin(), source.strings[s].end());
    out.push_back(0);
  }
  return out;
}

}  // namespace packer
