#include "game/npc/body/NpcItemServices.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/locomotion/NpcCorrectionLog.h"
#include "game/npc/senses/SenseSystem.h"
#include "game/player/services/objects/NpcItemSlots.h"
#include "game/player/services/objects/SharedSetNpcs.h"

namespace {

constexpr const char* kRequestedMoveLabel = "move to ground (shared set)";
// The bit of the NPC's first flag byte that a state's entry 54 writes: the NPC is active.
constexpr uint8_t kFirstFlagActive = 0x20;

class ItemSlotAnswers final : public zyn::NpcItemSlots {
 public:
  bool HasItemSlots(const zyn::Instance& npc) override { return GetInstanceNpcComponent(&npc) != nullptr; }
  zyn::Instance* GetItemInstance(const zyn::Instance& npc, int32_t slot) override {
    const NpcComponent* component = GetInstanceNpcComponent(&npc);
    if (component == nullptr || slot < 0 || slot >= zyn::kNpcHandSlots) return nullptr;
    return component->GetItemInstance(static_cast<uint32_t>(slot));
  }
  // Level logic's flag names nothing the NPC keeps: the weapon is selected either way. The
  // choice is the level's, so the NPC does not take its default weapon when it first shows.
  void SelectWeapon(zyn::Instance& npc, uint32_t weaponId, bool) override {
    NpcComponent* component = GetInstanceNpcComponent(&npc);
    if (component == nullptr) return;
    component->SelectWeapon(static_cast<int32_t>(weaponId));
    component->weaponChosen = true;
  }
  uint32_t LastSelectedWeapon(const zyn::Instance& npc) override {
    const NpcComponent* component = GetInstanceNpcComponent(&npc);
    return component != nullptr ? static_cast<uint32_t>(component->weaponIds[NpcComponent::kCurrentWeaponEntry]) : 0;
  }
};

// An NPC's answers.
class SharedSetAnswers final : public zyn::SharedSetNpcs {
 public:
  // The time the NPC last saw `about`.
  bool SenseEntryTime(zyn::Instance& npc, zyn::Instance& about, uint32_t* timeMs) override {
    NpcComponent* component = GetInstanceNpcComponent(&npc);
    const SenSys::SenseMemoryEntry* entry =
        component != nullptr ? component->senses.FindEntry(&about, SenSys::kSenseSeen, 0) : nullptr;
    if (entry == nullptr) return false;
    *timeMs = entry->lastTime;
    return true;
  }
  // The handle after the four recent victims: the last blow's victim.
  zyn::Instance* ExtraInstance(zyn::Instance& npc) override {
    const NpcComponent* component = GetInstanceNpcComponent(&npc);
    return component != nullptr ? zyn::GetInstance(component->meleeHits.lastVictim) : nullptr;
  }
  float FacingAngleTo(zyn::Instance& npc, const zyn::Vector3& point) override {
    const NpcComponent* component = GetInstanceNpcComponent(&npc);
    return component != nullptr ? component->GetFacingAngleTo(point) : 0.0f;
  }
  // The sets move a body onto the ground beneath it: the NPC's body is placed there as a
  // ground-follow correction (nothing on a client), whatever kind of move the mode names.
  void RequestMoveTo(zyn::Instance& npc, const zyn::Vector3& point, int32_t) override {
    if (NpcComponent* component = GetInstanceNpcComponent(&npc))
      component->CorrectPosition(point, kNpcSourceGroundFollow, kRequestedMoveLabel);
  }
  // The hold a state put on the NPC's mover ends once the body stands on the ground.
  void ReleaseMovementHold(zyn::Instance& npc, uint32_t, const char*) override {
    if (NpcComponent* component = GetInstanceNpcComponent(&npc)) component->locomotion.motion.SetMoverHold(false);
  }
  void FireHeldWeapon(zyn::Instance& npc, zyn::Instance* target) override {
    NpcComponent* component = GetInstanceNpcComponent(&npc);
    if (component != nullptr) component->FireHeldWeapon(target);
  }
  int32_t CurrentWeaponId(zyn::Instance& npc) override {
    const NpcComponent* component = GetInstanceNpcComponent(&npc);
    return component != nullptr ? component->weaponIds[NpcComponent::kCurrentWeaponEntry] : 0;
  }
  void SelectWeapon(zyn::Instance& npc, int32_t weaponId) override {
    if (NpcComponent* component = GetInstanceNpcComponent(&npc)) component->SelectWeapon(weaponId);
  }
  void RestoreDefaultWeapon(zyn::Instance& npc) override {
    NpcComponent* component = GetInstanceNpcComponent(&npc);
    if (component != nullptr) component->SelectWeapon(component->weaponIds[NpcComponent::kDefaultWeaponEntry]);
  }
  // The sets name bits of the NPC's first flag byte; of those only `active` is a plain mark
  // a state writes (death and despawn take their own steps). The bit alone is written, as
  // the state asks: the handler runs inside the NPC's state update, where switching the NPC
  // off through SetActive could kill and remove it.
  void SetComponentFlag(zyn::Instance& npc, uint8_t bits, bool on) override {
    NpcComponent* component = GetInstanceNpcComponent(&npc);
    if (component != nullptr && (bits & kFirstFlagActive) != 0) component->active = on;
  }
};

}  // namespace

zyn::NpcItemSlots& NpcItemSlotAnswers() {
  static ItemSlotAnswers answers;
  return answers;
}

zyn::SharedSetNpcs& NpcSharedSetAnswers() {
  static SharedSetAnswers answers;
  return answers;
}

void InstallNpcItemServices() {
  zyn::NpcItemSlotsSlot().Install(NpcItemSlotAnswers());
  zyn::SharedSetNpcsSlot().Install(NpcSharedSetAnswers());
}
