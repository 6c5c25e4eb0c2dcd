// A fuzzed class kit table as a section carries it: the input is the section, placed in one low
// block, the table at its start; a word with its top bit set becomes an address in (or a little
// past) the block. The load-time check runs; a table it accepts has every list it names read
// whole, and a player of each listed class (and of a class none lists) is given its kit (no
// object is resident: each grant waits, and goes with the character's inventory).

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "fuzz/LowBlock.h"
#include "fuzz/components/InventoryFuzzWorld.h"
#include "game/components/inventory/ClassKitTable.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryGrants.h"
#include "game/components/neighbours/InventoryGameServices.h"
#include "game/components/neighbours/PlayerNeighbour.h"

namespace {

constexpr size_t kMaxSection = 1 << 16;

// Every instance is a player.
class AllPlayers final : public zyn::PlayerNeighbour {
 public:
  zyn::Instance* LocalPlayer() override { return nullptr; }
  bool IsPlayer(const zyn::Instance&) override { return true; }
  uint32_t PlayerCount() override { return 1; }
  bool ProgressionItemClass(uint32_t, int32_t&) override { return false; }
  uint32_t UpgradeChainCount(uint32_t) override { return 0; }
  uint16_t UpgradeChainItem(uint32_t, uint32_t) override { return kNoItem; }
  bool PlayerHasGainedTrait(const zyn::Instance&, uint32_t) override { return false; }
  zyn::PlayerInteractState* InteractStateOf(const zyn::Instance&) override { return nullptr; }
  void InteractProfileRemoved(zyn::Instance&, const void*) override {}
};

// The player's class is the one the input is about; game mode 11 gives the second list too.
class ClassOf final : public zyn::InventoryGameServices {
 public:
  int32_t playerClass = 0;
  void RecordPickup(zyn::Instance&, uint32_t, int32_t, int32_t) override {}
  void RecordAmmoUsed(zyn::Instance&, uint32_t, int32_t) override {}
  void AddSalvageFound(zyn::Instance&, int32_t) override {}
  uint32_t ProgressionItemCount() override { return 0; }
  bool ProgressionItemAt(uint32_t, zyn::ProgressionItemFacts&) override { return false; }
  bool MeetsPurchaseRequirements(const zyn::Instance&, uint32_t) override { return false; }
  int32_t UpgradePartsNeeded(uint32_t) override { return 0; }
  const char* UpgradeName(uint32_t, int32_t) override { return nullptr; }
  void RunDeferredObjectSteps() override {}
  const char* PickupName(uint32_t) override { return nullptr; }
  void NotifyActivation(zyn::Instance&) override {}
  void RefreshCurrentWeapon(zyn::Instance&) override {}
  void RefreshWeaponInfo(zyn::Instance&) override {}
  void RefreshAmmoDisplay(zyn::Instance&, int32_t) override {}
  void RefreshSlotWeaponDisplay(zyn::Instance&, zyn::Instance*) override {}
  int32_t GameMode() override { return 11; }
  bool GameModeGivesStartingItems() override { return true; }
  bool PlayerClass(const zyn::Instance&, int32_t& classId) override {
    classId = playerClass;
    return true;
  }
  zyn::NetPlayerStanding PlayerStanding(const zyn::Instance&) override { return zyn::NetPlayerStanding::kNone; }
  void SendTraitChange(const zyn::Instance&, uint32_t, bool) override {}
};

uint32_t ReadIds(const zyn::ClassKitItemList& list) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < list.count; ++i) sum += list.ids[i];
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(zyn::ClassKitTable) || size > kMaxSection) return 0;
  const size_t sectionSize = size & ~size_t{3};
  const fuzz::LowBlock block(data, sectionSize);
  block.RelocateMarkedWords(sectionSize);
  const auto& table = *reinterpret_cast<const zyn::ClassKitTable*>(block.get());
  const char* why = nullptr;
  if (!zyn::ClassKitTableFits(&table, block.get(), sectionSize, &why)) return 0;
  uint32_t sum = 0;
  for (uint32_t i = 0; i < table.count; ++i) {
    const zyn::ClassKitEntry& entry = table.entries[i];
    for (uint32_t g = 0; g < entry.ammoGrants.count; ++g) sum += entry.ammoGrants.entries[g].count;
    sum += ReadIds(entry.items1) + ReadIds(entry.items2) + ReadIds(entry.items3) + entry.defaultChosen[2];
  }
  AllPlayers players;
  ClassOf game;
  zyn::ScopedService<zyn::PlayerNeighbour> usePlayers(zyn::PlayerNeighbourSlot(), players);
  zyn::ScopedService<zyn::InventoryGameServices> useGame(zyn::InventoryGameServicesSlot(), game);
  fuzz::InventoryFuzzWorld world;
  const zyn::InventoryData empty = {};
  if (zyn::InventoryComponent* character = world.Character(&empty)) {
    for (uint32_t i = 0; i <= table.count && i < 4; ++i) {
      game.playerClass = i < table.count ? table.entries[i].classId : INT32_MIN;
      character->GrantClassKit(&table, 0, static_cast<uint16_t>(sum), 0);
    }
    sum += character->SlotCount() + world.LoadRequests() + zyn::PendingInventoryGrantCount();
  }
  volatile uint32_t sink = sum;
  (void)sink;
  return 0;
}
