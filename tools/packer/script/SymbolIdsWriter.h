#pragma once
// Writes "symbol.ids" in the text form the engine reads (engine/resource/SymbolIdReader.h):
// a first line "<first>,<count>" and one "id,name" line per entry, each ending in CR LF.
//
//   std::string text = packer::WriteSymbolIds({{1, "door"}, {2, "zplacement_7"}});

#include <cstdint>
#include <string>
#include <vector>

namespace packer {

struct SymbolIdEntry {
  uint32_t id;
  std::string name;
};

/// The file's text; `firstNumber` is the header's unused first field.
std::string WriteSymbolIds(const std::vector<SymbolIdEntry>& entries, int32_t firstNumber = 0);

}  // namespace packer
