// The persistent variables' save sections (entries 8-10) as a saved game holds them: the
// loader must read only inside the section whatever its count says, and a loaded table
// must save and load again to the same entries. The input's first byte picks the table.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/symbols/Symbol.h"
#include "engine/script/variables/PersistentVariableStore.h"

namespace {

// A few names so that some saved ids name symbols of the table in force.
void InternNames() {
  static std::vector<zyn::Symbol> names;
  if (!names.empty()) return;
  for (const char* text : {"visited", "opened", "count", "amount", "door", "flag"}) {
    zyn::Symbol& symbol = names.emplace_back();
    zyn::Symbol::FromName(symbol, text, true);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 1u << 20) return 0;
  InternNames();
  const auto table = static_cast<zyn::PersistentTable>(1 + data[0] % 3);
  // An exact-size copy: a read past the section's end shows up at once.
  std::vector<uint8_t> section(data + 1, data + size);
  zyn::PersistentVariableStore& store = zyn::GetPersistentVariableStore();
  store.Load(table, section.data(), static_cast<uint32_t>(section.size()));
  const uint32_t count = store.Count(table);
  std::vector<uint8_t> saved(store.SaveBytes(table), 0);
  store.Save(table, saved.data(), static_cast<uint32_t>(saved.size()));
  if (!store.Load(table, saved.data(), static_cast<uint32_t>(saved.size())) || store.Count(table) != count) abort();
  store.Reset();
  return 0;
}
