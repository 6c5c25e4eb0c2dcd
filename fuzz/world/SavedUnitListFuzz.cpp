// A saved unit list (from a save game) read from any bytes; an accepted list's names are
// read back.

#include <cstdint>
#include <cstring>

#include "engine/world/streaming/SavedUnitList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyn::SavedUnitList list;
  if (!zyn::ReadSavedUnitList(data, static_cast<uint32_t>(size), list)) return 0;
  size_t total = 0;
  for (uint32_t i = 0; i < list.count; ++i) total += std::strlen(list.units[i].name);
  return total > size ? 1 : 0;
}
