/*
 * Keeps a package's types in one array sorted by name id, where LowerBound serves lookup,
 * insertion and removal alike. The type pointers are stored without taking a reference.
 */
#include "engine/script/types/Package.h"

namespace zyn {

// With ids 3, 7, 9, asking for 7 gives 1 and asking for 8 gives 2, the place where 8 would be
// inserted.
uint32_t Package::LowerBound(uint16_t nameSymbol) const {
  uint32_t low = 0;
  uint32_t high = entries_.Count();
  while (low < high) {
    const uint32_t middle = (low + high) / 2;
    if (entries_[middle].name.Id() < nameSymbol) low = middle + 1;
    else high = middle;
  }
  return low;
}

void Package::Store(uint16_t nameSymbol, ScriptType* type) {
  const uint32_t at = LowerBound(nameSymbol);
  if (at < entries_.Count() && entries_[at].name.Id() == nameSymbol) {
    entries_[at].type = type;
    return;
  }
  const Entry entry{Symbol(nameSymbol), type};
  entries_.Insert(entries_.begin() + at, &entry, &entry + 1);
}

void Package::Remove(uint16_t nameSymbol, const ScriptType* type) {
  const uint32_t at = LowerBound(nameSymbol);
  if (at < entries_.Count() && entries_[at].name.Id() == nameSymbol && entries_[at].type == type) entries_.EraseAt(at);
}

ScriptType* Package::Find(uint16_t nameSymbol) const {
  const uint32_t at = LowerBound(nameSymbol);
  return at < entries_.Count() && entries_[at].name.Id() == nameSymbol ? entries_[at].type : nullptr;
}

}  // namespace zyn
