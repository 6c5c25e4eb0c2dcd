#pragma once
// Lays out a class kit table (game/components/inventory/ClassKitTable.h): the table, its entries,
// and each entry's ammunition grants and item lists.
//
//   packer::ClassKitContents hunter;
//   hunter.classId = 2;
//   hunter.items1 = {bowObjectId};
//   hunter.defaultChosen[0] = knifeObjectId;
//   uint32_t at = packer::AppendClassKitTable(layout, {hunter});

#include <cstdint>
#include <vector>

#include "game/components/inventory/ClassKitTable.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct ClassKitContents {
  int32_t classId = 0;
  std::vector<zyn::InventoryGrantEntry> ammoGrants;
  std::vector<uint16_t> items1;  // granted first
  std::vector<uint16_t> items2;  // granted second, in game mode 11 only
  std::vector<uint16_t> items3;  // granted after the ammunition
  uint16_t defaultChosen[3] = {0, 0, 0};
};

/// Appends the table and what it points at; returns its offset.
uint32_t AppendClassKitTable(ByteLayout& out, const std::vector<ClassKitContents>& kits);

}  // namespace packer
