/*
 * Answers the player combat code's questions about NPCs through the CombatNpcs interface. Answers
 * are looked up at call time in the battle conductor, the instance's NPC component or SenseWorld,
 * and this class stores nothing itself. An instance without an NPC component counts as no NPC,
 * unaware and not ambushing.
 */
#include "game/npc/NpcCombatAnswers.h"

#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/player/combat/CombatNpcs.h"
#include "game/player/senses/SenseWorld.h"

namespace {

class NpcCombatAnswers final : public zyn::CombatNpcs {
 public:
  uint32_t CharacterCount() override { return BattleConductor::Get().GetNumIndividuals(); }
  zyn::InstanceHandle CharacterAt(uint32_t row) override { return BattleConductor::Get().IndividualHandleAt(row); }
  bool NpcAlliance(zyn::Instance& character, int32_t* alliance) override {
    const NpcComponent* npc = GetInstanceNpcComponent(&character);
    if (npc == nullptr) return false;
    *alliance = npc->alliance;
    return true;
  }
  bool IsAwareOf(zyn::Instance& npcInstance, zyn::Instance& player) override {
    const NpcComponent* npc = GetInstanceNpcComponent(&npcInstance);
    if (npc == nullptr) return false;
    if (npc->target == player.handle) return true;
    // The second bound keeps the scan inside the fixed array should the count exceed it.
    for (uint32_t i = 0; i < npc->targetListCount && i < NpcComponent::kTargetListEntries; ++i)
      if (npc->targetList[i].handle == player.handle) return true;
    return false;
  }
  bool IsAmbushing(zyn::Instance& npc) override {
    const NpcComponent* component = GetInstanceNpcComponent(&npc);
    return component != nullptr && component->ambushMode;
  }
  bool AreAlliancesHostile(int32_t a, int32_t b) override { return zyn::GetSenseWorld().AreAlliancesHostile(a, b); }
  bool StateTruth(zyn::Instance&, int16_t, bool*) override { return false; }  // no NPC state control yet
  void ForgetInstance(zyn::Instance& instance) override {
    BattleConductor& conductor = BattleConductor::Get();
    // All three roles are dropped; left registered, the instance could still be handed out by
    // CharacterAt.
    conductor.ReleaseInstance(&instance, nullptr, -1);
    conductor.RemoveAssaulter(&instance);
    conductor.RemoveIndividual(&instance);
  }
};

}  // namespace

void InstallNpcCombatAnswers() {
  // Static because the object stays installed after this call returns.
  static NpcCombatAnswers answers;
  zyn::CombatNpcsSlot().Install(answers);
}
