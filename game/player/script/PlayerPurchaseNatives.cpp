// The player script's natives of buying progression items: the cost tests against her skill
// points, salvage and other ammunition, the gain test with prerequisites, taking the other
// cost, and the purchases through her trait set (with or without the milestone count).

#include "game/player/script/PlayerBaseNatives.h"

#include <cstdint>

#include "engine/instance/Instance.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/components/Traits.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerTraitSet.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/ProgressionData.h"
#include "game/player/progression/TraitPurchase.h"
#include "game/player/script/PlayerNativeAccess.h"

namespace zyn {

namespace {

/// What a purchase asks of her, and what she holds of it.
struct PurchaseCosts {
  uint32_t skillPoints;
  int32_t salvage;
  int32_t other;
  uint32_t otherKey;
};

// The record's price as a purchase reads it (the same as Player::BuyTrait's), with the costs
// signed as the record holds them.
PurchaseCosts CostsOf(const ProgressionTrait& item) {
  const TraitPurchaseCost cost = TraitPurchaseCost::Of(item);
  return {cost.skillPoints, static_cast<int32_t>(cost.salvage), static_cast<int32_t>(cost.ammunition),
          cost.PaidAmmoKey()};
}

int32_t Count(const InventoryComponent* inventory, uint32_t key) {
  return inventory != nullptr ? inventory->GetAmmoCount(key) : 0;
}

// 111 and 112: pays every cost or changes nothing, then gains and counts the item; 112 also
// counts the purchase toward the milestone rewards.
template <bool kCountsMilestone>
void PlayerPurchaseTrait(void* self, uint32_t n, const uint32_t* a, void*) {
  TraitArgument trait;
  if (!ReadTraitArgument(n, a, 0, trait)) return;
  Player* player = PlayerOfNative(self);
  PlayerTraitSet* traits = player != nullptr ? player->GetTraitSet() : nullptr;
  InventoryComponent* inventory = player != nullptr ? player->inventory : nullptr;
  if (traits == nullptr || inventory == nullptr || trait.item == nullptr) return;
  const PurchaseCosts costs = CostsOf(*trait.item);
  if (player->progression.skillPoints < costs.skillPoints || Count(inventory, SalvageAmmoKey()) < costs.salvage ||
      Count(inventory, costs.otherKey) < costs.other)
    return;
  if (costs.skillPoints != 0) player->progression.SpendSkillPoints(costs.skillPoints);
  RemoveAmmunition(*inventory, SalvageAmmoKey(), costs.salvage);
  RemoveAmmunition(*inventory, costs.otherKey, costs.other);
  traits->GainTrait(trait.index, false, false);
  if (PlayerInfo* owner = traits->GetOwner()) owner->ReportTraitPurchase(trait.index);
  if (kCountsMilestone) traits->CountUnlock();
}

// 120, 122, 123: she has a trait set and holds enough for one part of the item's cost.
enum class CostPart { kOther, kSalvage, kSkillPoints };

template <CostPart kPart>
void PlayerAffords(void* self, uint32_t n, const uint32_t* a, void* result) {
  TraitArgument trait;
  if (!ReadTraitArgument(n, a, 0, trait)) return;
  const Player* player = PlayerOfNative(self);
  if (player == nullptr || player->GetTraitSet() == nullptr || trait.item == nullptr) {
    StoreBoolResult(result, false);
    return;
  }
  const PurchaseCosts costs = CostsOf(*trait.item);
  bool affords = false;
  switch (kPart) {
    case CostPart::kOther:
      affords = Count(player->inventory, costs.otherKey) >= costs.other;
      break;
    case CostPart::kSalvage:
      affords = Count(player->inventory, SalvageAmmoKey()) >= costs.salvage;
      break;
    case CostPart::kSkillPoints:
      affords = player->progression.skillPoints >= costs.skillPoints;
      break;
  }
  StoreBoolResult(result, affords);
}

void PlayerTakeOtherCost(void* self, uint32_t n, const uint32_t* a, void* result) {
  TraitArgument trait;
  if (!ReadTraitArgument(n, a, 0, trait)) return;
  const Player* player = PlayerOfNative(self);
  if (player == nullptr || player->GetTraitSet() == nullptr || player->inventory == nullptr || trait.item == nullptr) {
    StoreIntResult(result, 0);
    return;
  }
  const PurchaseCosts costs = CostsOf(*trait.item);
  RemoveAmmunition(*player->inventory, costs.otherKey, costs.other);
  StoreIntResult(result, costs.other);
}

void PlayerCanGainItem(void* self, uint32_t n, const uint32_t* a, void* result) {
  TraitArgument trait;
  if (!ReadTraitArgument(n, a, 0, trait)) return;
  StoreBoolResult(result, ProgressionData::Current().MeetsRequirements(BoundInstance(self), BoolArgument(n, a, 1), trait.item));
}

constexpr BuiltNative kPurchaseNatives[] = {
    {111, &PlayerPurchaseTrait<false>},
    {112, &PlayerPurchaseTrait<true>},
    {120, &PlayerAffords<CostPart::kOther>},
    {121, &PlayerTakeOtherCost},
    {122, &PlayerAffords<CostPart::kSalvage>},
    {123, &PlayerAffords<CostPart::kSkillPoints>},
    {124, &PlayerCanGainItem},
};

}  // namespace

std::span<const BuiltNative> PlayerBasePurchaseNatives() { return kPurchaseNatives; }

}  // namespace zyn
