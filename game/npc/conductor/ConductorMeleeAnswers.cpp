/*
 * Lets the melee code read and update an NPC's melee state without knowing its component. Group
 * questions go to the battle conductor; the others find the component from the instance on each
 * call. The current attack and the last victim live in that component, so what one call stores a
 * later one reads back.
 */
#include "game/npc/conductor/ConductorMeleeAnswers.h"

#include "engine/instance/InstanceArray.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/player/services/objects/MeleeNpcs.h"

namespace {

class NpcMeleeConductorAnswers final : public zyn::LeastMeleeNpcs {
 public:
  int32_t ConductorId(zyn::Instance& npc) override { return SightKind(&npc); }
  bool IsInConductorGroup(int32_t id, int32_t group) override { return BattleConductor::Get().IsInGroup(id, group); }
  // The attack its blows land with and the victims they landed on (body/NpcMeleeContact.cpp).
  const zyn::MeleeAttack* CurrentAttack(zyn::Instance& npc) override {
    const NpcComponent* c = GetInstanceNpcComponent(&npc);
    return c != nullptr ? c->currentMeleeAttack : nullptr;
  }
  void SetCurrentAttack(zyn::Instance& npc, const zyn::MeleeAttack* attack) override {
    // Without an NPC component the attack is dropped silently, and CurrentAttack then answers
    // null.
    if (NpcComponent* c = GetInstanceNpcComponent(&npc)) c->currentMeleeAttack = attack;
  }
  zyn::Instance* LastVictim(zyn::Instance& npc) override {
    const NpcComponent* c = GetInstanceNpcComponent(&npc);
    // The victim is kept as a handle and looked up anew on each call, so no instance pointer is
    // held between blows.
    return c != nullptr ? zyn::GetInstance(c->meleeHits.lastVictim) : nullptr;
  }
  void NoteMeleeVictim(zyn::Instance& npc, zyn::Instance& victim, int32_t amount) override {
    if (NpcComponent* c = GetInstanceNpcComponent(&npc)) {
      // The blow is recorded with its amount and the NPC clock's time; the handle is then stored
      // separately because LastVictim reads only that field.
      c->meleeHits.NoteVictim(victim.handle, amount, NpcNow());
      c->meleeHits.lastVictim = victim.handle;
    }
  }
  zyn::Instance* WeaponInstance(zyn::Instance& npc, uint32_t which) override {
    const NpcComponent* component = GetInstanceNpcComponent(&npc);
    return component != nullptr ? component->GetItemInstance(which) : nullptr;
  }
  // The object in its hands, while it hangs from it.
  zyn::Instance* HeldInstance(zyn::Instance& npc) override {
    const NpcComponent* component = GetInstanceNpcComponent(&npc);
    // The carried handle alone is not enough: an object that is not attached is answered as null.
    return component != nullptr && component->carriesAttached ? zyn::GetInstance(component->carriedObject) : nullptr;
  }
};

}  // namespace

zyn::MeleeNpcs& ConductorMeleeAnswers() {
  static NpcMeleeConductorAnswers answers;
  return answers;
}

void InstallConductorMeleeAnswers() { zyn::MeleeNpcsSlot().Install(ConductorMeleeAnswers()); }
