/*
 * Holds the notifier slot, which starts out with the default notifier, a function-local static
 * built on first use; installing null puts that same object back.
 */
#include "engine/instance/events/GameNotifier.h"

#include "engine/instance/events/DefaultGameNotifier.h"

namespace zyn {

DefaultGameNotifier& GetDefaultGameNotifier() {
  static DefaultGameNotifier notifier;
  return notifier;
}

ServiceSlot<IGameNotifier>& GameNotifierSlot() {
  static ServiceSlot<IGameNotifier> slot(GetDefaultGameNotifier());
  return slot;
}

IGameNotifier& GetGameNotifier() { return GameNotifierSlot().Get(); }

void SetGameNotifier(IGameNotifier* notifier) {
  GameNotifierSlot().Install(notifier != nullptr ? *notifier : GetDefaultGameNotifier());
}

}  // namespace zyn
