/*
 * Holds the slot through which triggers count script references, filled at first with an
 * implementation that counts nothing.
 */
#include "engine/world/triggers/TriggerObjects.h"

namespace zyn {

namespace {
class LeastTriggerScriptRefs final : public TriggerScriptRefs {
 public:
  void RetainInstanceObject(Instance& /*instance*/) override {}
  void ReleaseInstanceObject(Instance& /*instance*/) override {}
  void RetainHandle(uint32_t /*handle*/) override {}
  void ReleaseHandle(uint32_t /*handle*/) override {}
};
}  // namespace

ServiceSlot<TriggerScriptRefs>& TriggerScriptRefsSlot() {
  // Declared before the slot, so it is destroyed after it.
  static LeastTriggerScriptRefs least;
  static ServiceSlot<TriggerScriptRefs> slot(least);
  return slot;
}

}  // namespace zyn
