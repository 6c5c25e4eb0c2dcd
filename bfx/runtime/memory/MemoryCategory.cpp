#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {
namespace {

struct CategoryTable {
  const char* names[256] = {"DEFAULT", "Debug", "Temp"};
  uint8_t last = kCategoryTemp;
};

// Built on first use, so registrations from other files' static initialisers find it ready.
CategoryTable& Table() {
  static CategoryTable table;
  return table;
}

}  // namespace

uint8_t RegisterMemoryCategory(const char* name) {
  CategoryTable& table = Table();
  ++table.last;
  table.names[table.last] = name;
  return table.last;
}

const char* GetMemoryCategoryName(uint8_t id) {
  const CategoryTable& table = Table();
  return id <= table.last ? table.names[id] : nullptr;
}

uint8_t GetLastMemoryCategory() { return Table().last; }

}  // namespace bfx
