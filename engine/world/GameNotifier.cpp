#include "engine/world/GameNotifier.h"

#include "engine/instance/ObjectSection.h"

namespace zyn {

namespace {
IGameNotifier g_defaultNotifier;
IGameNotifier* g_notifier = &g_defaultNotifier;

// The object section handler lives below the world: it reaches the notifier through this.
class ObjectDataToNotifier final : public ObjectDataListener {
 public:
  void OnObjectConstructed(const ObjectData& facts) override { g_notifier->OnUnitSectionFlagged(facts); }
  void OnObjectTakenDown(const ObjectData& facts) override { g_notifier->OnObjectDataTakenDown(facts); }
};
ObjectDataToNotifier g_objectDataToNotifier;
}  // namespace

void SetGameNotifier(IGameNotifier* notifier) {
  g_notifier = notifier != nullptr ? notifier : &g_defaultNotifier;
  SetObjectDataListener(&g_objectDataToNotifier);
}
IGameNotifier& GetGameNotifier() { return *g_notifier; }

}  // namespace zyn
