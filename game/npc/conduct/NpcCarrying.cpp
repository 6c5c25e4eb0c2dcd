#include "game/npc/conduct/NpcCarrying.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstancePhysicsWorld.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/conduct/CarryInteraction.h"

namespace {

class LeastNpcCarrying final : public NpcCarrying {
 public:
  zyn::Instance* CarriedObject(NpcComponent& npc) override { return zyn::GetInstance(npc.carriedObject); }
  void SetCarriedObject(NpcComponent& npc, zyn::Instance* object) override {
    npc.carriedObject = object != nullptr ? object->handle : zyn::InstanceHandle{0, 0};
    npc.carriesAttached = false;
  }
  bool CarryReady(NpcComponent& npc) override { return npc.carriesAttached && CarriedObject(npc) != nullptr; }
  void PickUpObject(NpcComponent& npc, zyn::Instance& object) override {
    npc.carriedObject = object.handle;
    npc.carriesAttached = true;
  }
  void ThrowCarriedObject(NpcComponent& npc) override { npc.DropCarriedObject(); }
  zyn::Instance* FindThrowObject(NpcComponent& npc, zyn::Instance&) override {
    return npc.FindUsableObject(kCarryInteraction, 0, nullptr);
  }
  bool MayAttackFromRange(NpcComponent& npc, zyn::Instance& target, int32_t attackType, float, bool, bool) override {
    return BattleConductor::Get().RequestAttackChannel(npc.instance, &target, attackType, AttackChannelMode::kAskOnly,
                                                       false, -1.0f);
  }
  void SetAttacking(NpcComponent& npc, int32_t, zyn::Instance* target) override {
    npc.attackActionActive = target != nullptr;
  }
  bool HasRigidBody(zyn::Instance& object) override {
    return zyn::InstancePhysicsWorldSlot().Get().FindRigidBody(object) != nullptr;
  }
};

}  // namespace

zyn::ServiceSlot<NpcCarrying>& NpcCarryingSlot() {
  static LeastNpcCarrying least;
  static zyn::ServiceSlot<NpcCarrying> slot(least);
  return slot;
}
