// "locals.bin" as read from an archive: the checked table view must never read outside the
// bytes (plus the zero ReadWholeFile puts after them).
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/file/LocalsTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  std::vector<uint8_t> bytes(data, data + size);
  bytes.push_back(0);
  zyn::LocalsTable table;
  if (!zyn::ParseLocalsTable(bytes.data(), static_cast<uint32_t>(size), &table)) return 0;
  size_t total = 0;
  for (uint32_t i = 0; i < table.stringCount; ++i) total += strlen(table.strings[i]);
  for (uint32_t k = 0; k < table.keyCount; ++k) total += static_cast<uint32_t>(zyn::LocalsKeyEntry(table, k));
  zyn::FreeLocalsTable(&table);
  return total == 0xFFFFFFFFFFFFFFFFull ? 1 : 0;
}
