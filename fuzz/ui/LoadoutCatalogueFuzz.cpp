// A fuzzed multiplayer item record (loaded into a low block with its marked words fixed up as
// addresses into it) as the loadout catalogue, and the input's first bytes as a profile's
// loadout block: every query of an accepted record is asked for both groups, every category
// and list, with ids and positions from the block, and both checks run over the block, so an
// item, upgrade list or default reaching out of the record, or a block word used as an index
// unchecked, shows.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/LowBlock.h"
#include "game/player/profile/PlayerProfileData.h"
#include "game/player/progression/MultiplayerItemData.h"
#include "game/ui/LoadoutCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > UINT32_MAX) return 0;
  zyn::LoadoutBlock block;
  block.Reset();
  std::memcpy(&block, data, std::min(size, sizeof block));
  fuzz::LowBlock low(data, size);
  low.RelocateMarkedWords(size);
  const zyn::MultiplayerItemData items(low.get(), static_cast<uint32_t>(size));
  const zyn::LoadoutCatalogue catalogue(items);
  const bool packBit = size > 0 && (data[0] & 1) != 0;
  const zyn::LoadoutCatalogue::ContentTest installed = [packBit](uint32_t pack, uint32_t) {
    return pack == 0 || packBit;
  };
  const zyn::LoadoutCatalogue::UnlockTest unlocked = [](const zyn::MpRequirementRecord& r) { return r.value < 3; };
  uint32_t sum = catalogue.GetLoadoutsPerGroup();
  std::vector<const zyn::MpItemRecord*> out;
  for (int32_t group : {3, zyn::LoadoutCatalogue::kSideZeroGroup, zyn::LoadoutCatalogue::kSideOneGroup}) {
    for (int32_t category = -1; category <= 6; ++category) catalogue.ListLoadoutItems(group, category, installed, &out);
    for (uint32_t slot = 0; slot < zyn::kLoadoutSlots; ++slot) {
      for (int32_t list = 0; list <= 3; ++list)
        catalogue.ListLoadoutAttachments(group, block.primary[slot], list, &out);
      const int8_t positions[4] = {
          static_cast<int8_t>(block.primaryUpgrades[slot][0]), static_cast<int8_t>(block.primaryUpgrades[slot][1]),
          static_cast<int8_t>(block.secondaryUpgrades[slot][0]), static_cast<int8_t>(block.secondaryUpgrades[slot][1])};
      int32_t names[zyn::LoadoutCatalogue::kResolvedNames];
      catalogue.ResolveLoadoutNames(group, block.primary[slot], block.secondary[slot], block.thrown[slot], positions,
                                    block.boosters[slot], block.relics[slot], names);
      for (int32_t name : names) sum += static_cast<uint32_t>(name);
      sum += static_cast<uint32_t>(catalogue.GetLoadoutItemNameByNumber(block.thrown[slot]));
      // The edit screens' stats of both firearms.
      const int32_t firearms[2] = {block.primary[slot], block.secondary[slot]};
      for (int32_t kind = zyn::LoadoutCatalogue::kPrimary; kind <= zyn::LoadoutCatalogue::kSecondary; ++kind)
        if (const zyn::MpItemRecord* weapon = catalogue.FindWeaponRecord(group, firearms[kind], kind))
          sum += weapon->statShown[zyn::MpItemRecord::kStatCount - 1] + weapon->upgradeCount;
    }
  }
  catalogue.ListLoadoutExtraRecordsA(&out);
  catalogue.ListLoadoutExtraRecordsB(&out);
  for (const zyn::MpItemRecord* item : out) sum += item->id + item->reserved[sizeof item->reserved - 1] + item->statShown[zyn::MpItemRecord::kStatCount - 1];
  zyn::LoadoutBlock checked = block;
  catalogue.ValidateLoadoutContent(&checked, installed);
  catalogue.ValidateLoadoutUnlocks(&checked, unlocked);
  // A checked block asks nothing more of the next check.
  if (catalogue.ValidateLoadoutUnlocks(&checked, unlocked)) __builtin_trap();
  return sum == 0xdeadbeef ? 1 : 0;
}
