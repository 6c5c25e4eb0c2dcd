#include "engine/world/GameNotifier.h"

#include "engine/core/statics/Replaceable.h"
#include "engine/instance/ObjectSection.h"

namespace zyn {

namespace {
Replaceable<IGameNotifier> g_notifier;

// The object section handler lives below the world: it reaches the notifier through this.
class ObjectDataToNotifier final : public ObjectDataListener {
 public:
  void OnObjectConstructed(const ObjectData& facts) override { g_notifier.Get().OnUnitSectionFlagged(facts); }
  void OnObjectTakenDown(const ObjectData& facts) override { g_notifier.Get().OnObjectDataTakenDown(facts); }
};
ObjectDataToNotifier g_objectDataToNotifier;
}  // namespace

void SetGameNotifier(IGameNotifier* notifier) {
  g_notifier.Set(notifier);
  ObjectDataListenerSlot().Install(g_objectDataToNotifier);
}
IGameNotifier& GetGameNotifier() { return g_notifier.Get(); }

}  // namespace zyn
