#pragma once
// The name id of a menu item record: the case-insensitive scoped name hash of the item's
// name in the empty scope, computed on first use and kept in the record.
//
//   zyn::ItemRecord item{.name = "Salvage"};
//   uint32_t id = zyn::GetItemNameId(item);   // zyn::NameHash("", "Salvage").Value()

#include <cstdint>

namespace zyn {

struct ItemRecord {
  const char* name = nullptr;
  uint32_t nameId = 0;
  bool hasNameId = false;
};

/// The item's name id (an empty name for null), kept in the record after the first call.
uint32_t GetItemNameId(ItemRecord& item);

}  // namespace zyn
