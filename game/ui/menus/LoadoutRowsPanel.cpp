/*
 * Flattens the rows into one argument list led by its two sizes, so that the panel can cut it back
 * into rows, and makes a single call with it.
 */
#include "game/ui/menus/LoadoutRowsPanel.h"

#include <vector>

#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiMenuStateBase.h"
#include "platform/flash/KitValue.h"

namespace zyn {

void SendLoadoutRows(UiMenuStateBase& screen, const char* function, UiLoadoutLists::Row* rows, uint32_t count) {
  std::vector<flashkit::Value> args;
  args.reserve(2 + count * UiLoadoutLists::kValuesPerRow);
  args.push_back(PanelNumber(static_cast<int32_t>(count)));
  args.push_back(PanelNumber(static_cast<int32_t>(UiLoadoutLists::kValuesPerRow)));
  for (uint32_t i = 0; i < count; ++i) {
    UiLoadoutLists::Row& row = rows[i];
    // The value is built from a plain character pointer, so the text must end inside its array.
    row.name[UiLoadoutLists::kNameBytes - 1] = '\0';
    args.emplace_back(row.name);
    args.emplace_back(row.selected);
    args.emplace_back(row.locked);
    for (const int32_t id : row.displayIds) args.push_back(PanelNumber(id));
  }
  screen.Invoke(function, nullptr, args.data(), static_cast<uint32_t>(args.size()));
}

}  // namespace zyn
