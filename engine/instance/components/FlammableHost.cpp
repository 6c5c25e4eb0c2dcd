/*
 * Supplies the fallback host that burning instances use until another is installed, and the hook
 * through which cloth is set alight. The fallback forwards cloth burning and events and leaves the
 * rest without effect.
 */
#include "engine/instance/components/FlammableHost.h"

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"

namespace zyn {

namespace {

ClothBurnStarter g_clothBurnStarter = nullptr;

class LeastFlammableHost final : public FlammableHost {
 public:
  // A count of 0 makes IgniteParts return before it creates any parts.
  uint32_t ModelPartCount(Instance& /*owner*/) override { return 0; }
  // False sends CountParts on to the model's part count.
  bool FirePartCount(Instance& /*owner*/, uint32_t& /*count*/) override { return false; }
  void BurnCloth(Instance& owner, uint32_t argument) override { StartClothBurning(owner, argument); }
  void StartEffect(Instance& /*owner*/, uint32_t /*effectId*/, uint32_t /*spawnValue*/) override {}
  void SetDrawableParams(Instance& /*owner*/, uint32_t /*first*/, const Vector3* /*vectors*/, uint32_t /*count*/,
                         uint32_t /*mask*/) override {}
  void SendEvent(Instance& owner, EventId id, uintptr_t argument) override {
    // The payload is the argument word itself; without an event manager the event is dropped.
    if (EventManager* events = GetEventManager()) events->Send(id, &owner, sizeof argument, &argument, 0);
  }
};

}  // namespace

void SetClothBurnStarter(ClothBurnStarter starter) { g_clothBurnStarter = starter; }

void StartClothBurning(Instance& owner, uint32_t argument) {
  if (g_clothBurnStarter != nullptr) g_clothBurnStarter(owner, argument);
}

ServiceSlot<FlammableHost>& FlammableHostSlot() {
  // Declared before the slot, which is built on a reference to it.
  static LeastFlammableHost least;
  static ServiceSlot<FlammableHost> slot(least);
  return slot;
}

}  // namespace zyn
