#include "game/npc/NpcStates.h"

#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"

namespace zyn {

namespace {

// The NPC component of the instance, or of the NPC it is attached to.
NpcComponent* NpcOfOrOfParent(const Instance& instance) {
  if (NpcComponent* npc = GetInstanceNpcComponent(&instance)) return npc;
  return GetInstanceNpcComponent(instance.parent);
}

class ComponentNpcStates final : public NpcStates {
 public:
  bool FromInstance(const Instance& instance, NpcState* out) override {
    const NpcComponent* npc = NpcOfOrOfParent(instance);
    if (npc == nullptr) return false;
    out->incapacitated = false;  // incapacitation belongs to the state control, not built here
    out->alarmed = npc->highAlert;
    out->aware = npc->IsHostileTo(npc->GetTarget());
    out->hearingRange = npc->rangeSetting;
    return true;
  }
  // The stimulus an alert gives belongs to the senses; until they exist it reaches no one.
  void Alert(Instance&, Instance&, float, float, bool) override {}
};

}  // namespace

ServiceSlot<NpcStates>& NpcStatesSlot() {
  static ComponentNpcStates states;
  static ServiceSlot<NpcStates> slot(states, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
