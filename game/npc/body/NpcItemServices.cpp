#include "game/npc/body/NpcItemServices.h"

#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/player/services/objects/NpcItemSlots.h"
#include "game/player/services/objects/SharedSetNpcs.h"

namespace {

class ItemSlotAnswers final : public zyn::NpcItemSlots {
 public:
  bool HasItemSlots(const zyn::Instance& npc) override { return GetInstanceNpcComponent(&npc) != nullptr; }
  zyn::Instance* GetItemInstance(const zyn::Instance& npc, int32_t slot) override {
    const NpcComponent* component = GetInstanceNpcComponent(&npc);
    if (component == nullptr || slot < 0 || slot >= zyn::kNpcHandSlots) return nullptr;
    return component->GetItemInstance(static_cast<uint32_t>(slot));
  }
  // Level logic's flag names nothing the NPC keeps: the weapon is selected either way.
  void SelectWeapon(zyn::Instance& npc, uint32_t weaponId, bool) override {
    if (NpcComponent* component = GetInstanceNpcComponent(&npc)) component->SelectWeapon(static_cast<int32_t>(weaponId));
  }
  uint32_t LastSelectedWeapon(const zyn::Instance& npc) override {
    const NpcComponent* component = GetInstanceNpcComponent(&npc);
    return component != nullptr ? static_cast<uint32_t>(component->weaponIds[NpcComponent::kCurrentWeaponEntry]) : 0;
  }
};

// The weapon calls answer for the NPC; the others are not the items' and answer as no NPC.
class SharedSetAnswers final : public zyn::SharedSetNpcs {
 public:
  bool SenseEntryTime(zyn::Instance&, zyn::Instance&, uint32_t*) override { return false; }
  zyn::Instance* ExtraInstance(zyn::Instance&) override { return nullptr; }
  float FacingAngleTo(zyn::Instance&, const zyn::Vector3&) override { return 0.0f; }
  void RequestMoveTo(zyn::Instance&, const zyn::Vector3&, int32_t) override {}
  void ReleaseMovementHold(zyn::Instance&, uint32_t, const char*) override {}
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
  void SetComponentFlag(zyn::Instance&, uint8_t, bool) override {}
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
