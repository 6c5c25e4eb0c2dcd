/*
 * Answers each poll straight from the live NPC component table, walking its used-slot links from
 * the start for every lookup and keeping no copy.
 */
#include "game/npc/senses/NpcSensorTargets.h"

#include "game/npc/NpcComponentArray.h"

namespace zyn {

namespace {

class ComponentNpcSensorTargets final : public NpcSensorTargets {
 public:
  uint32_t Count() override { return NpcComponentArray().Count(); }
  Instance* InstanceAt(uint32_t index) override {
    NpcComponentStore& array = NpcComponentArray();
    uint32_t row = 0;
    // The row counts used slots, not slot numbers: with slots 4, 9 and 2 linked in that order,
    // index 1 gives slot 9.
    for (uint16_t slot = array.FirstUsedSlot(); slot != kNoLink; slot = array.NextUsedSlot(slot), ++row) {
      if (row != index) continue;
      NpcComponent* npc = array.Find(slot, array.OwnerOf(slot));
      return npc != nullptr ? npc->instance : nullptr;
    }
    return nullptr;
  }
};

}  // namespace

ServiceSlot<NpcSensorTargets>& NpcSensorTargetsSlot() {
  static ComponentNpcSensorTargets targets;
  static ServiceSlot<NpcSensorTargets> slot(targets, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
