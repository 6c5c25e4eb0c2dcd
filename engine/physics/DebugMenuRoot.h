#pragma once
// The development menu's root table, recorded at game start when the combination input
// device exists, with the second word of its first ending entry as the menu's current value.
//
//   static const zyn::DebugMenuEntry kRoot[] = {{zyn::kDebugMenuTitle, 0, 0, "Vallorn", nullptr, 0},
//                                               {zyn::kDebugMenuEnd, 0, 0, nullptr, nullptr, 0}};
//   zyn::SetDebugMenuRoot(kRoot);

#include <cstdint>

namespace zyn {

/// Entry kinds of the development menu tables.
enum DebugMenuKind : int32_t {
  kDebugMenuToggleMask = 0,
  kDebugMenuEditNumber = 3,
  kDebugMenuAction = 7,
  kDebugMenuLink = 8,
  kDebugMenuTitle = 9,
  kDebugMenuEnd = 10,  ///< ends a menu; every table ends with one
};

struct DebugMenuEntry {
  int32_t kind;
  int32_t value;         ///< the second word
  int32_t number;
  const char* label;
  const void* target;    ///< variable, action routine or linked table
  uint32_t mask;
};

/// Records `table` as the root and the second word of its first kDebugMenuEnd entry (the
/// first entry included) as the current value. The table must end with such an entry;
/// null clears both.
void SetDebugMenuRoot(const DebugMenuEntry* table);
/// The root recorded last, or null.
const DebugMenuEntry* GetDebugMenuRoot();
/// The current value recorded with it.
int32_t GetDebugMenuValue();

}  // namespace zyn
