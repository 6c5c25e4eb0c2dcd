// A fuzzed progression record (and the same bytes as a multiplayer data record and as a
// multiplayer item record), loaded into
// a low block with its marked words fixed up as addresses into it: the views check their
// tables and texts, and a record they accept has every query walked over every entry, so a
// table or text reaching out of the record shows.

#include <cstdint>
#include <cstring>

#include "fuzz/LowBlock.h"
#include "game/player/progression/MultiplayerItemData.h"
#include "game/player/progression/ProgressionData.h"
#include "game/player/progression/ProgressionMpData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > UINT32_MAX) return 0;
  fuzz::LowBlock block(data, size);
  block.RelocateMarkedWords(size);
  // The same bytes read as a multiplayer data record: every entry and path of an accepted one.
  const zyn::ProgressionMpData mp(block.get(), static_cast<uint32_t>(size));
  uint32_t sum = mp.GetCount(zyn::ProgressionMpData::kList32);
  for (uint32_t i = 0; i < mp.GetCount(zyn::ProgressionMpData::kEntries); ++i) sum += mp.GetEntry(i)[15];
  for (uint32_t i = 0; i < mp.GetCount(zyn::ProgressionMpData::kMaps); ++i) {
    sum += mp.GetMapEntry(i)[55];
    if (const char* path = mp.GetMapPath(i)) sum += static_cast<uint32_t>(std::strlen(path));
  }
  // The same bytes as a multiplayer item record: every default, slot, item and upgrade.
  const zyn::MultiplayerItemData items(block.get(), static_cast<uint32_t>(size));
  for (uint32_t side = 0; side < zyn::MultiplayerItemData::kSides; ++side)
    for (uint32_t n = 0; n < zyn::MultiplayerItemData::kLoadoutsPerSide; ++n)
      if (const zyn::MpDefaultLoadout* loadout = items.GetDefaultLoadout(side, n)) sum += static_cast<uint32_t>(loadout->relic);
  for (uint32_t i = 0; i < items.GetSlotCount(); ++i) sum += items.GetSlotRequirement(i)->pad[2];
  for (uint32_t i = 0; i < items.GetItemCount(); ++i) sum += items.GetItemAt(i)->reserved[75] + items.GetItemAt(i)->featureMask;
  for (uint32_t c = 0; c < items.GetCategoryCount(); ++c) {
    const zyn::MpItemCategory& category = *items.GetCategoryAt(c);
    for (uint32_t i = 0; i < category.itemCount; ++i) {
      const zyn::MpItemRecord& item = category.items.Get()[i];
      for (uint32_t u = 0; u < item.upgradeCount; ++u) sum += category.items.Get()[item.upgrades.Get()[u]].id;
    }
  }
  const zyn::ProgressionData progression(block.get(), static_cast<uint32_t>(size));
  if (!progression.IsValid()) return sum == 0xdeadbeef ? 1 : 0;
  sum += progression.CountActiveLevels() + progression.GetSpecialTrait1() + progression.GetAchievementTrait();
  for (uint32_t table = 0; table < 2; ++table)
    for (uint32_t i = 0; i < progression.GetLevelCount(table); ++i)
      sum += progression.IsLevelEntrySet(static_cast<int32_t>(i), table) ? progression.GetLevelEntry(static_cast<int32_t>(i), table)->awardKey : 0;
  for (uint32_t i = 0; i < progression.GetItemCount(); ++i) {
    const zyn::ProgressionTrait* trait = progression.GetItem(static_cast<int32_t>(i));
    sum += progression.CountTiersFrom(static_cast<int32_t>(i)) + progression.FindItemIndex(*trait);
    if (!block.HoldsOrNull(trait + 1, size + 1)) __builtin_trap();
    if (trait->nameText.Get() != nullptr) sum += static_cast<uint32_t>(std::strlen(trait->nameText.Get()));
  }
  sum += progression.FindLevelEntryByAward("Lethal", 0) + progression.FindLevelEntryByAward("Shopaholic", 1);
  // The achievements of every award's id, and the texts they carry.
  for (uint32_t i = 0; i < progression.GetLevelCount(0); ++i) {
    const zyn::ProgressionAchievement* achievement =
        progression.FindAchievement(progression.GetLevelEntry(static_cast<int32_t>(i), 0)->achievementId);
    if (achievement != nullptr && achievement->text.Get() != nullptr)
      sum += achievement->bitIndex + static_cast<uint32_t>(std::strlen(achievement->text.Get()));
  }
  const uint16_t listed[] = {progression.GetSpecialTrait2(), 0, 1, 2};
  sum += progression.RequiresSpecialTrait(listed, 4);
  for (uint32_t kind = 4; kind <= 8; ++kind) sum += progression.HighestUpgradeLevel(kind, listed, 4);
  for (uint32_t i = 0; i < progression.GetRecord56Count(); ++i) sum += progression.GetRecord56(static_cast<int32_t>(i))[55];
  for (const uint32_t kind : zyn::ProgressionData::kUpgradeKinds)
    for (uint32_t i = 0; i <= progression.GetUpgradeCount(kind); ++i) {
      sum += progression.GetUpgradeId(kind, static_cast<int32_t>(i));
      // Names of entries past the traits and without a localization table answer the error text.
      sum += static_cast<uint32_t>(std::strlen(progression.GetUpgradeName(kind, static_cast<int32_t>(i) + 1)));
    }
  return sum == 0xdeadbeef ? 1 : 0;
}
