/*
 * Builds the fallback editor and then its slot on first use, and later calls share both.
 */
#include "game/ui/menus/options/UiGraphicsEditor.h"

namespace zyn {

ServiceSlot<UiGraphicsEditor>& UiGraphicsEditorSlot() {
  static LeastUiGraphicsEditor least;
  static ServiceSlot<UiGraphicsEditor> slot(least);
  return slot;
}

UiGraphicsEditor& GetUiGraphicsEditor() { return UiGraphicsEditorSlot().Get(); }

}  // namespace zyn
