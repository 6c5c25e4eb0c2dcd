// A participant's trait gains: the flag of the item (and of its pair), the notice to the
// player's replicated object and profile, the refresh of what depends on traits, the item's
// effect and the "GainedTrait" event; and the counter-driven unlocks built on them.
#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "game/components/CapabilitiesComponent.h"
#include "game/components/neighbours/InventoryGameServices.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerTraitSet.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/ProgressionData.h"
#include "game/player/services/network/PlayerProfileStatistics.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/services/network/TraitGainServices.h"

namespace zyn {

namespace trait_gains {

constexpr const char* kGainedTraitEvent = "GainedTrait";
constexpr uint32_t kTraitPayloadKind = AGValue::kUnsigned;
// Items of these classes are marked unlocked in the profile when first gained.
constexpr int32_t kUnlockClasses[] = {3, 4};
// Items of this kind are outfits; a gain other than the default one is counted.
constexpr int32_t kOutfitKind = 9;
constexpr const char* kOutfitStatistic = "i32_SpUlOutfits";
// Items of this class can always be taken back.
constexpr int32_t kRemovableClass = 6;

bool IsUnlockClass(int32_t itemClass) {
  for (const int32_t c : kUnlockClasses)
    if (c == itemClass) return true;
  return false;
}

// A first gain of a local player with a profile: the profile's unlock mark and outfit count.
void RecordInProfile(Instance& instance, uint32_t item) {
  PlayerProfileStatistics& profile = GetPlayerProfileStatistics();
  const ProgressionData& data = ProgressionData::Current();
  const ProgressionTrait* trait = data.GetItem(static_cast<int32_t>(item));
  if (trait == nullptr || !profile.HasProfile(instance)) return;
  TraitGainServices& services = GetTraitGainServices();
  if (!services.ProfileWritesSuppressed() && trait->doNotRecord == 0 && IsUnlockClass(trait->type))
    services.MarkItemUnlocked(instance, item);
  if (trait->category == kOutfitKind && item != data.GetDefaultOutfit())
    profile.AddSinglePlayerStatistic(instance, kOutfitStatistic, 1);
}

void SendGainedTrait(Instance& instance, uint32_t item) {
  AGValue value;
  value.kind = kTraitPayloadKind;
  value.words[0] = item;
  if (EventManager* events = GetEventManager()) events->SendByName(kGainedTraitEvent, &instance, sizeof value, &value, 0);
}

}  // namespace trait_gains

void PlayerTraitSet::GainTrait(uint32_t item, bool fromNetwork, bool withPaired) {
  // A remote participant's traits change only by what its own station sends.
  Player* player = owner_ != nullptr && (owner_->local || fromNetwork) ? owner_->player : nullptr;
  if (player == nullptr) return;
  Instance* instance = player->instance;
  // Numbers past the table are never set, so they are never new either.
  const bool isNew = item < kTableSize && HasTrait(item) == 0;
  if (isNew && instance != nullptr) {
    InventoryGameServices& relay = GetInventoryGameServices();
    if (relay.PlayerStanding(*instance) == NetPlayerStanding::kSettledMaster) relay.SendTraitChange(*instance, item, true);
  }
  Gain(item);
  if (withPaired && GetPairedTrait(item) != kNoPair) Gain(GetPairedTrait(item));
  if (instance == nullptr) return;
  if (isNew && player->controlKind == Player::kControlLocal) trait_gains::RecordInProfile(*instance, item);
  RefreshAfterTraitChange(*instance, item, true);
  if (!fromNetwork) GetTraitGainServices().ApplyItemEffect(item, *instance, *this);
  if (!isNew) return;
  trait_gains::SendGainedTrait(*instance, item);
  if (GetPlayerNetwork().IsOffline()) GetTraitGainServices().ShowNewTrait(*instance, item);
}

void PlayerTraitSet::CountUnlock() {
  ++image_.unlockCounter;
  const ProgressionData& data = ProgressionData::Current();
  if (!data.IsValid()) return;
  const uint32_t first = data.GetSpecialTrait1();
  if (HasTrait(first) == 0 && image_.unlockCounter >= data.GetSetting48()) {
    const uint32_t companion = data.GetTraitValue50();
    GainTrait(first, false, false);
    GainTrait(companion, false, false);
    if (owner_ != nullptr) {
      owner_->ReportTraitPurchase(first);
      owner_->ReportTraitPurchase(companion);
    }
    return;
  }
  const uint32_t second = data.GetSpecialTrait2();
  if (HasTrait(second) != 0 || image_.unlockCounter < data.GetSetting54()) return;
  GainTrait(second, false, false);
  if (owner_ != nullptr) owner_->ReportTraitPurchase(second);
}

uint32_t PlayerTraitSet::RemoveTrait(uint32_t trait) {
  if (trait >= kTableSize) return kNoTrait;
  const ProgressionTrait* item = ProgressionData::Current().GetItem(static_cast<int32_t>(trait));
  const bool removable =
      item == nullptr || item->type == trait_gains::kRemovableClass || item->category == trait_gains::kOutfitKind;
  if (!removable && HasPairedTrait(trait) == 0) return 0;
  Set(trait, false);
  const uint32_t paired = GetPairedTrait(trait);
  if (paired != kNoPair) Set(paired, false);
  return paired;
}

}  // namespace zyn
