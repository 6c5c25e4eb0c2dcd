/*
 * Hands out one shared match-layer slot, whose fallback is constructed before it and therefore
 * destroyed after it.
 */
#include "game/ui/menus/multiplayer/UiMatchSessions.h"

namespace zyn {

ServiceSlot<UiMatchSessions>& UiMatchSessionsSlot() {
  static LeastUiMatchSessions least;
  static ServiceSlot<UiMatchSessions> slot(least);
  return slot;
}

UiMatchSessions& GetUiMatchSessions() { return UiMatchSessionsSlot().Get(); }

}  // namespace zyn
