#pragma once
// The statements of an object source's multiplayer item record ("record mp-items", see
// ObjectSources.h):
//   default-loadout SIDE LOADOUT PRIMARY SECONDARY THROWN BOOSTER|none RELIC|none
//                                   the weapons a loadout starts with; all ten (sides 0 and 1,
//                                   loadouts 0 to 4) or none
//   slot-requirement SLOT REQUIREMENT
//                                   the requirement of loadout slot 0, 1, ... in order
//   category NUMBER                 starts the items of a menu category
//   mp-item ID KIND REQUIREMENT PRICE|free CONTENT|none
//                                   an item of the category: its 16-bit id, its menu kind (0
//                                   and 1 firearms, 2 to 4 the rest), its store price in
//                                   salvage and its unlocked-content index
//   upgrades ID...                  the last item's upgrades: ids of items of its category
//   stats V1 ... V7                 the last item's seven stats on the loadout screens (an
//                                   upgrade's: its additions); hidden:V keeps one off them
// REQUIREMENT is none, level:N, prestige:N or level-or-prestige:N (level N, or any prestige).

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "game/player/progression/MultiplayerItemData.h"
#include "tools/packer/archives/ObjectFileWriter.h"

namespace packer {

struct MpItemSource {
  uint16_t id = 0;
  int32_t kind = 0;
  zyn::MpRequirementRecord requirement = {};
  bool priced = false;
  int32_t price = 0;
  uint16_t contentIndex = zyn::MpItemRecord::kNoContent;
  uint32_t packMask = 0;
  uint32_t featureMask = 0;
  std::vector<uint16_t> upgradeIds;
  float stats[zyn::MpItemRecord::kStatCount] = {};
  uint8_t statShown[zyn::MpItemRecord::kStatCount] = {};
};

struct MpItemCategorySource {
  uint32_t number = 0;
  std::vector<MpItemSource> items;
};

struct MultiplayerItemSource {
  std::vector<std::pair<bool, zyn::MpDefaultLoadout>> defaults =
      std::vector<std::pair<bool, zyn::MpDefaultLoadout>>(zyn::MultiplayerItemData::kSides *
                                                          zyn::MultiplayerItemData::kLoadoutsPerSide);
  std::vector<zyn::MpRequirementRecord> slots;
  std::vector<MpItemCategorySource> categories;
};

/// Applies one statement above to the source; false with `problem` set when it is malformed
/// or unknown.
bool ReadMultiplayerItemLine(const std::string& keyword, std::istringstream& in, MultiplayerItemSource* source,
                             std::string* problem);
/// The record into the object; false with `problem` set when some default loadouts are
/// missing or an upgrade names no item of its category.
bool WriteMultiplayerItemRecord(const MultiplayerItemSource& source, ObjectContents* object, std::string* problem);

}  // namespace packer
