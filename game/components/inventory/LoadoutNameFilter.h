#pragma once
// Admits a character by the name byte of the loadout its equipped weapon has selected: a
// player passes only while that name is one the filter accepts; other characters always pass.
// The name byte is the first of the loadout's five requirement bytes.
//
//   const uint8_t accepted[] = {3, 7};
//   zyn::LoadoutNameFilter filter{{accepted, 2}};
//   if (filter.Allows(hero)) ...

#include <cstdint>

namespace zyn {

class Instance;

/// The loadout names a filter accepts.
struct LoadoutNameFilterRecord {
  const uint8_t* names = nullptr;
  uint32_t count = 0;
};

class LoadoutNameFilter {
 public:
  /// True when the record lists the name.
  static bool Passes(const LoadoutNameFilterRecord& record, uint8_t name);
  /// False for null; true for a character that is not a player; false without a filter
  /// record; for a player with an inventory and a selected loadout, whether that loadout's
  /// name passes; otherwise true.
  bool Allows(const Instance* instance) const;

  const LoadoutNameFilterRecord* record = nullptr;  ///< null: no filter record
};

}  // namespace zyn
