#pragma once
// Writes the bark layouts the game reads: a bark table data resource (its entries with their
// names, and its group lists with their bark indices), and a speaking object's VocalData with
// its own barks.
//
//   packer::BarkTableSource table;
//   table.barks = {{.soundId = 900, .name = "grunt", .priority = 5}};
//   table.groups = {{.group = 0, .indices = {0}}};
//   packer::ByteLayout bytes = packer::WriteBarkTable(table);

#include <cstdint>
#include <string>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct BarkEntrySource {
  uint32_t soundId = 0;
  bool enabled = true;
  bool measureWholeLine = false;
  std::string name = "bark";
  uint32_t priority = 10;
  float speakerDelay = 0.0f;
  float globalDelay = 0.0f;
};

struct BarkGroupListSource {
  uint8_t group = 0;
  std::vector<uint32_t> indices = {};
};

struct BarkTableSource {
  std::vector<BarkEntrySource> barks = {};
  std::vector<BarkGroupListSource> groups = {};
};

struct VocalDataSource {
  uint32_t barkTableId = 0;
  int16_t attachment = -1;
  bool measuringOn = false;
  float holdTime = 0.5f;
  float levelScale = 1.0f;
  uint16_t talkingVariable = 0;
  uint16_t levelVariable = 0;
  uint32_t startEvent = 0;
  uint32_t stopEvent = 0;
  std::vector<BarkEntrySource> ownBarks = {};
};

/// The table record at offset 0, then its entries, names and group lists.
ByteLayout WriteBarkTable(const BarkTableSource& table);
/// Appends a VocalData and its own barks to `out`; returns its offset.
uint32_t AppendVocalData(ByteLayout& out, const VocalDataSource& vocal);

}  // namespace packer
