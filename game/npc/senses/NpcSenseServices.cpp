#include "game/npc/senses/NpcSenseServices.h"

#include "engine/instance/Instance.h"
#include "game/components/sensible/SensingParts.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/senses/SenseSweeps.h"
#include "game/player/services/objects/NpcBodyTurns.h"
#include "game/player/services/objects/SeizeNpcReactions.h"

namespace {

class NpcSeizeNotice final : public zyn::SeizeNpcReactions {
 public:
  void Turn(zyn::Instance& npc, const zyn::Euler& rotation) override {
    zyn::GetNpcBodyTurns().Turn(npc, rotation, zyn::kSeizeTurnSource);
  }
  /// An NPC whose sensing is switched off notices nothing new.
  bool IsNoticeLocked(zyn::Instance& npc) override {
    const NpcComponent* component = GetInstanceNpcComponent(&npc);
    return component != nullptr && !component->sensingEnabled;
  }
  void NoticeInstance(zyn::Instance& npc, zyn::Instance& noticed, float seconds) override {
    if (NpcComponent* component = GetInstanceNpcComponent(&npc)) component->RememberInstance(&noticed, seconds);
  }
};

// Sensible instances (animals, objects) join what NPC senses sweep; an NPC registers itself at
// its birth and a player character is swept from the player list, so both are left alone
// here. Anchors, controllers and the ground reach are not NPC knowledge: they keep the least
// answers.
class SensibleRegistry final : public zyn::SensingParts {
 public:
  void Register(zyn::Instance& instance) override {
    if ((instance.flags & (zyn::Instance::kNpcFlag | zyn::Instance::kPlayerFlag)) == 0)
      SenSys::RegisterSensable(&instance, SenSys::kSensableObject);
  }
  void Unregister(zyn::Instance& instance) override { SenSys::UnregisterSensable(instance); }
  zyn::Instance* ControllingInstance(zyn::Instance& instance) override { return rest_.ControllingInstance(instance); }
  bool ResolveAnchor(zyn::Instance* querier, uint32_t anchor, zyn::Vector3* out) override {
    return rest_.ResolveAnchor(querier, anchor, out);
  }
  bool GroundReach(zyn::Instance* querier, const zyn::Vector3& point, float radius, zyn::Vector3* reached) override {
    return rest_.GroundReach(querier, point, radius, reached);
  }

 private:
  zyn::LeastSensingParts rest_;
};

}  // namespace

zyn::SensingParts& NpcSensibleRegistry() {
  // Never destroyed: sensible components still unregister while the arrays empty at exit.
  static SensibleRegistry& registry = *new SensibleRegistry();
  return registry;
}

void InstallNpcSenseServices() {
  static NpcSeizeNotice seizeNotice;
  zyn::SeizeNpcReactionsSlot().Install(seizeNotice);
  zyn::SensingPartsSlot().Install(NpcSensibleRegistry());
}
