/*
 * Builds the whole text in memory, taking the header's count from the list and keeping the entries
 * in order.
 */
#include "tools/packer/script/SymbolIdsWriter.h"

namespace packer {

std::string WriteSymbolIds(const std::vector<SymbolIdEntry>& entries, int32_t firstNumber) {
  std::string text = std::to_string(firstNumber) + "," + std::to_string(entries.size()) + "\r\n";
  for (const SymbolIdEntry& entry : entries) text += std::to_string(entry.id) + "," + entry.name + "\r\n";
  return text;
}

}  // namespace packer
