#pragma once
// Lays out a character's inventory block (game/components/inventory/InventoryData.h) in a
// record: capacity grants, default counts, starting items and slot sets. The default
// activation listener stays null.
//
//   packer::InventoryDataContents hunter;
//   hunter.capacityGrants.push_back({.key = arrows, .count = 12, .trait = zyn::kGrantNoTrait});
//   hunter.firstItems = {bowObjectId};
//   uint32_t at = packer::AppendInventoryData(layout, hunter);

#include <cstdint>
#include <vector>

#include "game/components/inventory/InventoryData.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct InventorySlotSetContents {
  uint32_t key = 0;
  std::vector<uint32_t> ammoKeys;
};

struct InventoryDataContents {
  std::vector<zyn::InventoryGrantEntry> capacityGrants;
  std::vector<zyn::DefaultCountEntry> defaultCounts;
  std::vector<zyn::InventoryGrantEntry> ammoGrants;  // the starting ammunition
  std::vector<uint16_t> firstItems;                  // starting object ids, granted after the ammunition
  std::vector<uint16_t> secondItems;                 // granted before it
  std::vector<InventorySlotSetContents> slotSets;
  int32_t defaultSlotSet = zyn::kNoSlotSet;
};

/// Appends the block and what it points at; returns its offset.
uint32_t AppendInventoryData(ByteLayout& out, const InventoryDataContents& inventory);

}  // namespace packer
