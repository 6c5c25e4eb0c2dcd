// The multiplayer half of the profile: loadouts, experience, salvage and prestige, the item
// store and the items the player has looked at.
#include <algorithm>

#include "game/player/profile/PlayerProfile.h"

namespace zyn {
namespace profile_loadouts {

constexpr const char* kShopaholic = "Shopaholic";
constexpr const char* kLoadoutChanged = "evMPActionLoadoutChanged";
constexpr uint32_t kMultiplayerList = 1;
constexpr uint32_t kGrip = 0;
constexpr uint32_t kBarrel = 1;
// The kinds of the menu item lists; 0 and 1 are the firearms, which carry attachments.
constexpr uint32_t kMenuItemKinds = 5;
constexpr uint32_t kLastFirearmKind = 1;
constexpr uint32_t kMenuListCapacity = 256;

// Fills a block from the default loadout data, once, when that data is loaded.
void ApplyDefaults(LoadoutBlock& block) {
  // The flag is set after the last slot is filled. If a default is missing the function returns
  // early with the flag still 0, so the next call starts over from the first slot.
  if (block.defaultsApplied != 0) return;
  ProfileServices& game = GetProfileServices();
  for (uint32_t side = 0; side < kLoadoutSides; ++side) {
    for (uint32_t n = 0; n < kLoadoutsPerSide; ++n) {
      DefaultLoadout defaults;
      if (!game.GetDefaultLoadout(side, n, &defaults)) return;
      // Both sides share one flat array: side 1, loadout 2 is slot kLoadoutsPerSide + 2.
      // SetLoadoutBlock finds the selected slot the same way.
      const uint32_t slot = side * kLoadoutsPerSide + n;
      block.primary[slot] = defaults.primary;
      block.secondary[slot] = defaults.secondary;
      block.thrown[slot] = defaults.thrown;
      block.boosters[slot] = defaults.booster;
      block.relics[slot] = defaults.relic;
    }
  }
  block.defaultsApplied = 1;
}

bool SameSeen(uint32_t idA, uint32_t catA, uint32_t idB, uint32_t catB) { return idA == idB && catA == catB; }

}  // namespace profile_loadouts

int32_t PlayerProfile::MpValue(uint32_t key) {
  PlayerProfileData* data = GetProfileData();
  return data != nullptr ? data->set6.values[key] : 0;
}

// The common path of the XP, salvage and prestige setters. It marks the set as changed and,
// outside an offline game, sends the three values together, read back after the store so that the
// new one is included. The key is not checked, so it must be a valid index of set6.
void PlayerProfile::StoreMpValue(uint32_t key, int32_t value) {
  if (local_ == nullptr) return;
  local_->base.set6.values[key] = value;
  local_->base.set6.changed = 1;
  const ProfileNetRole role = GetProfileServices().GetNetRole();
  if (role != ProfileNetRole::kOffline)
    GetProfileServices().SetNetProfileValues(GetMpXP(), GetMpSalvage(), GetMpPrestige());
}

const LoadoutBlock* PlayerProfile::GetLoadoutData() {
  PlayerProfileData* data = GetProfileData();
  if (data == nullptr) return nullptr;
  // Defaults are filled in on access, because the loadout data may load later than the profile.
  // The pointer returned is to the live block, so callers that edit take a copy first.
  profile_loadouts::ApplyDefaults(data->loadout);
  return &data->loadout;
}

// Replaces the stored block, then mirrors the selected loadout into the multiplayer values and
// upgrades, so those stay in step with the block. The block is stored first because team and
// selection are validated on the stored copy, and the game is given that copy last.
void PlayerProfile::SetLoadoutBlock(const LoadoutBlock& block, bool save) {
  using namespace profile_loadouts;
  if (local_ == nullptr) return;
  LoadoutBlock& stored = local_->base.loadout;
  stored = block;
  // A loaded block is untrusted: a team or selection out of range reads as its reset value.
  const int32_t team = stored.ValidTeam();
  const uint32_t side = LoadoutBlock::SideOfTeam(team);
  const uint32_t slot = side * kLoadoutsPerSide + stored.ValidSelection(side);
  MpProfileValues& values = local_->base.set6;
  values.values[kMpTeam] = team;
  values.values[kMpCharacter] = stored.characters[team];
  values.values[kMpPriWeap] = stored.primary[slot];
  values.values[kMpSecWeap] = stored.secondary[slot];
  values.values[kMpThrowWeap] = stored.thrown[slot];
  values.values[kMpBooster] = stored.boosters[slot];
  values.values[kMpRelic] = stored.relics[slot];
  values.changed = 1;
  MpProfileUpgrades& upgrades = local_->base.set8;
  // Going through signed char makes a byte of 0xFF arrive as -1 and not 255.
  upgrades.values[kMpPriGrip] = static_cast<signed char>(stored.primaryUpgrades[slot][kGrip]);
  upgrades.values[kMpPriBarrel] = static_cast<signed char>(stored.primaryUpgrades[slot][kBarrel]);
  upgrades.values[kMpSecGrip] = static_cast<signed char>(stored.secondaryUpgrades[slot][kGrip]);
  upgrades.values[kMpSecBarrel] = static_cast<signed char>(stored.secondaryUpgrades[slot][kBarrel]);
  upgrades.changed = 1;
  GetProfileServices().ApplyLoadout(playerInfo_, stored);
  if (save) GetProfileServices().RequestProfileSave(false);
}

void PlayerProfile::SelectLoadout(uint32_t loadout) {
  using namespace profile_loadouts;
  const LoadoutBlock* current = GetLoadoutData();
  if (current == nullptr || local_ == nullptr || loadout >= kLoadoutsPerSide) return;
  LoadoutBlock copy = *current;
  ProfileServices& game = GetProfileServices();
  // The net game is told before the comparison below, so it hears of a selection that changes
  // nothing here. It may answer with the side to use; a negative answer falls back to the side of
  // the stored team.
  const int32_t netSide = game.SelectNetLoadout(loadout);
  const uint32_t side = netSide >= 0 ? static_cast<uint32_t>(netSide) : LoadoutBlock::SideOfTeam(copy.ValidTeam());
  copy.selectedLoadout[std::min(side, kLoadoutSides - 1)] = static_cast<int8_t>(loadout);
  // An unchanged selection ends here, without rewriting the values or sending the event.
  if (copy.SameAs(*current)) return;
  SetLoadoutBlock(copy, false);
  if (playerInfo_ != nullptr)
    game.SendPlayerEvent(playerInfo_, kLoadoutChanged, game.GetNetRole() != ProfileNetRole::kHost);
}

void PlayerProfile::SetMpXP(int32_t xp) {
  const uint32_t count = GetLevelCount();
  // XP stops at the threshold of the last level: with a last threshold of 50000, 60000 is stored
  // as 50000. Without a level table there is no cap.
  if (count > 0) xp = static_cast<int32_t>(std::min<int64_t>(xp, GetLevelThreshold(count)));
  StoreMpValue(kMpXP, xp);
}

void PlayerProfile::SetMpSalvage(int32_t salvage) { StoreMpValue(kMpSalvage, std::min(salvage, kMaxSalvage)); }

void PlayerProfile::SetMpPrestige(int32_t prestige) { StoreMpValue(kMpPrestige, prestige); }

uint32_t PlayerProfile::GetLevelCount() {
  MpLevelTable table;
  return GetProfileServices().GetMpLevelTable(&table) && table.entries != nullptr ? table.count : 0;
}

uint32_t PlayerProfile::GetLevelThreshold(uint32_t level) {
  MpLevelTable table;
  if (!GetProfileServices().GetMpLevelTable(&table) || table.entries == nullptr || level < 1 || level > table.count) return 0;
  return table.entries[level - 1].threshold;
}

// Gives the highest level whose threshold the XP reaches. With thresholds 0, 100 and 300, an XP of
// 150 gives level 2; an XP below the first threshold gives 0, as does a missing table.
uint32_t PlayerProfile::GetLevelForXP(int32_t xp) {
  MpLevelTable table;
  if (!GetProfileServices().GetMpLevelTable(&table) || table.entries == nullptr) return 0;
  uint32_t level = 0;
  // The comparison is made in 64 bits so that a negative XP stays negative beside the threshold.
  for (uint32_t n = 1; n <= table.count; ++n)
    if (static_cast<int64_t>(xp) >= table.entries[n - 1].threshold) level = n;
  return level;
}

bool PlayerProfile::IsMaxLevel() {
  const uint32_t count = GetLevelCount();
  // Without the count test a missing table would make level 0 of 0 the highest level.
  return count > 0 && GetMpLevel() == count;
}

bool PlayerProfile::CanPrestige() {
  MpLevelTable table;
  return IsMaxLevel() && GetProfileServices().GetMpLevelTable(&table) && GetMpPrestige() < table.maxPrestige;
}

bool PlayerProfile::MeetsRequirement(const ItemRequirement& requirement) {
  switch (requirement.kind) {
    case ItemRequirement::kLevel:
      // A player with a prestige can pass a level requirement whatever the current level: level 3
      // with prestige 1 meets level 30 if the requirement allows it.
      if (requirement.anyPrestigeMeetsLevel != 0 && GetMpPrestige() > 0) return true;
      return static_cast<int64_t>(GetMpLevel()) >= requirement.value;
    case ItemRequirement::kPrestige:
      return GetMpPrestige() >= requirement.value;
    default:
      return true;
  }
}

bool PlayerProfile::MeetsSlotRequirement(uint32_t slot) {
  ItemRequirement requirement;
  // A slot for which the game gives no requirement is open.
  return !GetProfileServices().GetSlotRequirement(slot, &requirement) || MeetsRequirement(requirement);
}

bool PlayerProfile::IsItemOwned(const StoreItem& item) const {
  if (item.priced == 0 || item.contentIndex == kAlwaysUnlocked) return true;
  return IsContentUnlocked(item.contentIndex);
}

bool PlayerProfile::CanBuyItem(const StoreItem& item) {
  return item.priced == 0 || (GetMpSalvage() >= item.price && !IsItemOwned(item));
}

// Takes the price, unlocks the content and asks for a save. The conditions are tested here again,
// so a caller need not ask CanBuyItem first. With 500 salvage an item at 300 leaves 200, and a
// priced item already owned is refused before anything is taken.
bool PlayerProfile::BuyItem(const StoreItem& item) {
  using namespace profile_loadouts;
  if (item.priced != 0 && (local_ == nullptr || GetMpSalvage() < item.price || IsItemOwned(item))) return false;
  ProfileServices& game = GetProfileServices();
  if (item.priced != 0) SetMpSalvage(GetMpSalvage() - item.price);
  if (local_ != nullptr && item.contentIndex < LocalPlayerProfileData::kContentCount) {
    local_->unlockedContent[item.contentIndex] = 1;
    game.RequestProfileSave(false);
  }
  game.RequestProfileSave(false);
  // Tested after the unlock above, so that the item just bought counts. Later purchases may get
  // here again, but GiveAward refuses an award already given.
  if (AllStoreItemsOwned()) GiveAwardByName(kShopaholic, kMultiplayerList);
  return true;
}

void PlayerProfile::RevokeItem(const StoreItem& item) {
  // Takes back the unlock alone: the price is not refunded and an award already given stays.
  if (local_ != nullptr && item.priced != 0 && item.contentIndex < LocalPlayerProfileData::kContentCount)
    local_->unlockedContent[item.contentIndex] = 0;
}

bool PlayerProfile::AllStoreItemsOwned() const {
  // Without item data (or without a priced item) nothing was bought: false, so that a new
  // profile made before the data loads is not given "Shopaholic".
  ProfileServices& game = GetProfileServices();
  const uint32_t count = game.GetStoreItemCount();
  bool priced = false;
  for (uint32_t i = 0; i < count; ++i) {
    StoreItem item;
    if (!game.GetStoreItem(i, &item) || item.priced == 0) continue;
    if (!IsItemOwned(item)) return false;
    priced = true;
  }
  return priced;
}

// The list is kept sorted by id, then category, and this gives the place where the pair is or
// would go. With (5, 0) and (5, 2) in the list, a search for (5, 1) points at (5, 2), so callers
// must compare the entry before using it.
std::vector<PlayerProfile::SeenItem>::const_iterator PlayerProfile::FindSeen(uint32_t id, uint32_t category) const {
  return std::lower_bound(seen_.begin(), seen_.end(), SeenItem{id, category, 0}, [](const SeenItem& a, const SeenItem& b) {
    return a.id != b.id ? a.id < b.id : a.category < b.category;
  });
}

void PlayerProfile::MarkItemSeen(uint16_t id, uint32_t category) {
  auto at = FindSeen(id, category);
  if (at != seen_.end() && profile_loadouts::SameSeen(at->id, at->category, id, category)) return;
  // Inserting at the place found keeps the order that FindSeen's binary search depends on.
  seen_.insert(at, SeenItem{id, category, 1});
}

bool PlayerProfile::IsItemSeen(uint16_t id, uint32_t category) const {
  auto at = FindSeen(id, category);
  return at != seen_.end() && profile_loadouts::SameSeen(at->id, at->category, id, category) && at->seen != 0;
}

bool PlayerProfile::IsNewItem(const LoadoutMenuItem& item, uint32_t category) {
  // An item whose requirement is not met yet is not new; it becomes new once the player meets it.
  return !IsItemSeen(item.id, category) && MeetsRequirement(item.requirement);
}

// Tells whether the category has a new item, and also changes the seen list: a firearm with a new
// attachment loses its seen entry, so that the firearm is shown as new as well. The loops run to
// the end after the first hit, since later firearms may need the same.
bool PlayerProfile::HasNewItems(uint32_t category, bool withAttachments) {
  using namespace profile_loadouts;
  ProfileServices& game = GetProfileServices();
  std::vector<LoadoutMenuItem> items(kMenuListCapacity);
  std::vector<LoadoutMenuItem> attachments(kMenuListCapacity);
  bool any = false;
  for (uint32_t kind = 0; kind < kMenuItemKinds; ++kind) {
    const uint32_t count = std::min(game.GetMenuItems(category, kind, items.data(), kMenuListCapacity), kMenuListCapacity);
    for (uint32_t i = 0; i < count; ++i) {
      const LoadoutMenuItem& item = items[i];
      if (withAttachments && kind <= kLastFirearmKind) {
        const uint32_t n = std::min(game.GetMenuItemAttachments(category, item.id, attachments.data(), kMenuListCapacity),
                                    kMenuListCapacity);
        for (uint32_t a = 0; a < n; ++a) {
          if (!IsNewItem(attachments[a], category)) continue;
          any = true;
          // Looked up again for each new attachment, because an erase makes earlier iterators
          // invalid.
          auto seen = FindSeen(item.id, category);
          if (seen != seen_.end() && SameSeen(seen->id, seen->category, item.id, category)) seen_.erase(seen);
        }
      }
      // Comes after the attachments, so that a firearm just taken off the seen list is judged by
      // its new state.
      if (IsNewItem(item, category)) any = true;
    }
  }
  return any;
}

void PlayerProfile::WriteSeenItemsToBlock() {
  const LoadoutBlock* current = GetLoadoutData();
  if (current == nullptr || local_ == nullptr) return;
  LoadoutBlock copy = *current;
  // The block has room for kStoredSeenItems pairs. The list is sorted, so when it is longer the
  // highest ids are the ones left out.
  const size_t count = std::min<size_t>(seen_.size(), kStoredSeenItems);
  for (size_t i = 0; i < count; ++i) {
    copy.seenIds[i] = static_cast<int32_t>(seen_[i].id);
    copy.seenCategories[i] = static_cast<uint8_t>(seen_[i].category);
  }
  if (copy.SameAs(*current)) return;
  SetLoadoutBlock(copy, true);
}

void PlayerProfile::ReadSeenItemsFromBlock() {
  seen_.clear();
  const PlayerProfileData* data = GetProfileData();
  if (data == nullptr) return;
  // Goes through MarkItemSeen and not a plain copy, which sorts the entries and drops repeated
  // pairs.
  for (uint32_t i = 0; i < kStoredSeenItems; ++i)
    MarkItemSeen(static_cast<uint16_t>(data->loadout.seenIds[i]), data->loadout.seenCategories[i]);
}

}  // namespace zyn
