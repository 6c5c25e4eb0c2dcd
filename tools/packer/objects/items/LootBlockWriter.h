#pragma once
// Lays out an object's loot block (game/components/interact/LootData.h): its tables of 28-byte
// entries with their trait conditions, the inventory conditions, the fallback item, the part
// lists and the multipliers.
//
//   packer::LootBlockContents chest;
//   chest.tables.push_back({{.weight = 100, .key = arrows, .minimum = 3, .maximum = 5}});
//   uint32_t at = packer::AppendLootBlock(layout, chest);

#include <cstdint>
#include <optional>
#include <vector>

#include "game/components/interact/LootData.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct LootEntryContents {
  int32_t weight = 0;
  uint32_t kind = 0;
  uint32_t reference = 0;
  uint32_t key = 0;
  uint32_t minimum = 0;
  uint32_t maximum = 0;
  std::optional<zyn::LootTraitCondition> trait{};
};

struct LootFallbackContents {
  uint32_t kind = 0;
  uint32_t reference = 0;
  uint32_t key = 0;
  uint16_t count = 0;
};

struct LootBlockContents {
  std::vector<std::vector<LootEntryContents>> tables;
  uint8_t needsRoom = 0;
  uint8_t belowMax = 0;
  std::optional<LootFallbackContents> fallback{};
  std::vector<int32_t> fullParts;
  std::vector<int32_t> emptyParts;
  uint8_t instinctOffWhenEmpty = 0;
  uint8_t countsEmptied = 0;
  std::vector<zyn::LootMultiplier> multipliers;
};

/// Appends the block and what it points at; returns its offset.
uint32_t AppendLootBlock(ByteLayout& out, const LootBlockContents& block);

}  // namespace packer
