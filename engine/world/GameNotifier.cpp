#include "engine/world/GameNotifier.h"

namespace zyn {

namespace {
IGameNotifier g_defaultNotifier;
IGameNotifier* g_notifier = &g_defaultNotifier;
}  // namespace

void SetGameNotifier(IGameNotifier* notifier) { g_notifier = notifier != nullptr ? notifier : &g_defaultNotifier; }
IGameNotifier& GetGameNotifier() { return *g_notifier; }

}  // namespace zyn
