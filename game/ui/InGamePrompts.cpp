#include "game/ui/InGamePrompts.h"

namespace zyn {

ServiceSlot<InGamePrompts>& InGamePromptsSlot() {
  static LeastInGamePrompts least;
  static ServiceSlot<InGamePrompts> slot(least);
  return slot;
}

}  // namespace zyn
