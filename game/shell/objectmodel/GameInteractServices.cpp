/*
 * Answers the interact and loot code's questions by passing each call to the system that holds the
 * answer. Experience goes to progression through the player list, region loot and items come from
 * the region manager under the key of the instance's region, and group tests go to the battle
 * conductor. The remaining calls are forwarded to a default implementation held as a member. The
 * install function must run before callers reach these answers through the slot.
 */
#include "game/shell/objectmodel/GameInteractServices.h"

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/components/interact/InteractServices.h"
#include "game/npc/BattleConductor.h"
#include "game/player/records/PlayerList.h"
#include "game/player/progression/ProgressionRewards.h"
#include "game/player/regions/RegionManager.h"

namespace zyn {

namespace {

// The region of the unit she stands in; outside any, the manager answers for region 0.
uint32_t RegionKeyOf(const Instance& instance) { return RegionManager::GetInstance().GetInstanceRegion(instance); }

class GameInteractServices final : public InteractServices {
 public:
  bool HasScript(const Instance& instance) override { return least_.HasScript(instance); }
  void CallScript(Instance& scriptOwner, InteractScriptEvent event, Instance& user, const char* profile) override {
    least_.CallScript(scriptOwner, event, user, profile);
  }
  // The conductor takes the character type first and the group second, the reverse of this
  // interface. Both are int32_t, so the compiler would not catch a swap.
  bool IsInGroup(int32_t group, int32_t characterType) override {
    return BattleConductor::Get().IsInGroup(characterType, group);
  }
  bool InHeldItemRegistry(const Instance& instance) override { return least_.InHeldItemRegistry(instance); }
  void AddToHeldItemRegistry(Instance& instance) override { least_.AddToHeldItemRegistry(instance); }
  void RemoveFromHeldItemRegistry(Instance& instance) override { least_.RemoveFromHeldItemRegistry(instance); }
  // An award to an instance that is no player's goes nowhere.
  void AwardExperience(Instance& player, int32_t points, const char* label) override {
    if (Player* awarded = GetPlayerList().FindPlayerOf(player))
      ProgressionRewards::GetInstance().AwardExperience(*awarded, points, label, /*campaign=*/false);
  }
  int32_t TakeRegionReward(Instance& player, int32_t kind, int32_t count, bool testOnly) override {
    // Kind and count must not be negative: the casts would turn -1 into 4294967295.
    const uint32_t granted = RegionManager::GetInstance().GiveRegionLoot(
        RegionKeyOf(player), static_cast<uint32_t>(kind), static_cast<uint32_t>(count), testOnly);
    // The manager counts unsigned, the interface signed. A grant above INT32_MAX is capped, so
    // 3000000000 comes back as 2147483647 and not as a negative number.
    return granted > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(granted);
  }
  uint32_t TakeRegionItem(Instance& player, bool testOnly) override {
    return RegionManager::GetInstance().GetRegionLootItem(RegionKeyOf(player), testOnly);
  }
  int32_t EmbeddedArrows(const Instance& instance) override { return least_.EmbeddedArrows(instance); }
  void SetModelPartVisible(Instance& instance, int32_t part, bool visible) override {
    least_.SetModelPartVisible(instance, part, visible);
  }
  void ShowSalvagePickup(Instance& player, uint32_t key, int32_t count) override {
    least_.ShowSalvagePickup(player, key, count);
  }

 private:
  DefaultInteractServices least_;
};

}  // namespace

void InstallGameInteractServices() {
  // Built on the first call and kept until the program ends; a repeated call installs the same
  // object again.
  static GameInteractServices services;
  InteractServicesSlot().Install(services);
}

}  // namespace zyn
