/*
 * Builds the prompt table slot once, on first use, around the least table.
 */
#include "game/components/interact/InteractPromptTable.h"

namespace zyn {

ServiceSlot<InteractPromptTable>& InteractPromptTableSlot() {
  static LeastInteractPromptTable least;
  static ServiceSlot<InteractPromptTable> slot(least);
  return slot;
}

}  // namespace zyn
