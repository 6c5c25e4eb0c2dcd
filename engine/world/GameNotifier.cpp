#include "engine/world/GameNotifier.h"

#include "engine/instance/ObjectSection.h"
#include "engine/world/LeastGameNotifier.h"

namespace zyn {

namespace {
// The object section handler lives below the world: it reaches the notifier through this.
class ObjectDataToNotifier final : public ObjectDataListener {
 public:
  void OnObjectConstructed(const ObjectData& facts) override { GetGameNotifier().OnUnitSectionFlagged(facts); }
  void OnObjectTakenDown(const ObjectData& facts) override { GetGameNotifier().OnObjectDataTakenDown(facts); }
};
}  // namespace

ServiceSlot<IGameNotifier>& GameNotifierSlot() {
  static LeastGameNotifier least;
  static ServiceSlot<IGameNotifier> slot(least);
  static ObjectDataToNotifier toNotifier;
  static const bool listening = (ObjectDataListenerSlot().Install(toNotifier), true);
  (void)listening;
  return slot;
}

IGameNotifier& GetGameNotifier() { return GameNotifierSlot().Get(); }

}  // namespace zyn
