// Buying a trait with skill points, salvage and ammunition.

#include "game/player/progression/TraitPurchase.h"

#include "engine/core/hash/NameHash.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerTraitSet.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/ProgressionData.h"
#include "game/player/services/network/PlayerProfileStatistics.h"

namespace zyn {
namespace {
constexpr const char* kSkillsBoughtStatistic = "i32_SpUlSkills";
}  // namespace

// Reads the key through the record's pointer only after Holds() confirms that all four bytes lie
// in the current progression data.
TraitPurchaseCost TraitPurchaseCost::Of(const ProgressionTrait& item) {
  const uint32_t* key = item.otherAmmunition.Get();
  // A key outside the loaded record counts as none.
  const bool keyHeld = key != nullptr && ProgressionData::Current().Holds(key, sizeof(uint32_t));
  return {static_cast<uint32_t>(item.skillPointCost), static_cast<uint32_t>(item.salvageCost),
          static_cast<uint32_t>(item.otherCost), keyHeld ? *key : 0};
}

// Key 0 means "not named" and selects the hash of the default name in the ammunition scope.
uint32_t TraitPurchaseCost::PaidAmmoKey() const {
  return ammoKey != 0 ? ammoKey : NameHash(kAmmoScope, kDefaultAmmoName).Value();
}

void Player::BuyTrait(const ProgressionTrait* item, uint32_t number) {
  if (item != nullptr) BuyTrait(item, number, TraitPurchaseCost::Of(*item));
}

// Either the whole price is paid or nothing changes. With a price of 3 points and 10 salvage, a
// player holding 3 points and 9 salvage keeps both and gains no trait.
void Player::BuyTrait(const ProgressionTrait* item, uint32_t number, const TraitPurchaseCost& cost) {
  PlayerInfo* info = GetPlayerInfo();
  if (item == nullptr || info == nullptr) return;
  const uint32_t paidKey = cost.PaidAmmoKey();
  // Without an inventory both holdings count as 0, so only a price in skill points alone can pass.
  const uint32_t salvage = inventory != nullptr ? inventory->GetAmmoCount(SalvageAmmoKey()) : 0;
  const uint32_t ammunition = inventory != nullptr ? inventory->GetAmmoCount(paidKey) : 0;
  // All three parts are compared before the first is spent, since nothing below gives a payment
  // back.
  if (progression.skillPoints < cost.skillPoints || salvage < cost.salvage || ammunition < cost.ammunition) return;
  progression.SpendSkillPoints(cost.skillPoints);
  if (inventory != nullptr) {
    if (cost.salvage != 0) inventory->ConsumeAmmo(SalvageAmmoKey(), static_cast<int32_t>(cost.salvage));
    if (cost.ammunition != 0) inventory->ConsumeAmmo(paidKey, static_cast<int32_t>(cost.ammunition));
  }
  // The trait is gained before it is reported, because the achievement check reads the trait set.
  // CountUnlock() comes after and may grant further traits, which it reports itself.
  info->traits.GainTrait(number, false, false);
  info->ReportTraitPurchase(number);
  info->traits.CountUnlock();
  PlayerProfileStatistics& profile = GetPlayerProfileStatistics();
  if (instance != nullptr && profile.HasProfile(*instance)) profile.AddSinglePlayerStatistic(*instance, kSkillsBoughtStatistic, 1);
}

}  // namespace zyn
