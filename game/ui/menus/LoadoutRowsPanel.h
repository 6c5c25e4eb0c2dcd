#pragma once
// Sends a table of loadout rows to a screen's panel: the row count and the values per row, then
// per row its name, whether it is selected, whether it is locked and its display ids.
//
//   zyn::SendLoadoutRows(*this, "SetLoadoutSlotInfo", rows, count);

#include <cstdint>

#include "game/ui/menus/UiLoadoutLists.h"

namespace zyn {

class UiMenuStateBase;

/// The panel is called while the rows live: its texts point into them. Each name is cut at its
/// room first.
void SendLoadoutRows(UiMenuStateBase& screen, const char* function, UiLoadoutLists::Row* rows, uint32_t count);

}  // namespace zyn
