#pragma once
// Lays out the tagged record of a part object (object family 30) as loaded data: the
// definition, then its part definitions (each with its damage states and damage filter), its
// trigger definitions and the action each one names, every pointer word noted for relocation.
//
//   packer::PartObjectContents fence;
//   fence.parts.resize(6);
//   fence.triggers.push_back({.trigger = {...}, .action = {...}});
//   packer::ByteLayout out;
//   uint32_t record = packer::AppendPartObjectRecord(out, fence);

#include <cstdint>
#include <vector>

#include "game/components/families/partobject/PartObjectData.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct PieceContents {
  zyn::PieceDefinition fields = {};  ///< pointer words are written by the writer
  std::vector<zyn::PieceDamageState> damageStates;
  bool hasFilter = false;
  std::vector<uint32_t> filterSources;
  uint32_t filterFlags = 0;
};

struct TriggerContents {
  zyn::TriggerDefinition trigger = {};  ///< its action word is written by the writer
  bool hasAction = true;
  zyn::PartTriggerAction action = {};
};

struct PartObjectContents {
  zyn::PartObjectDefinition fields = {};  ///< head, counts and pointer words are the writer's
  std::vector<PieceContents> parts;
  std::vector<TriggerContents> triggers;
};

/// Writes one 32-byte piece definition at `at`, appending its damage states and filter.
void AppendPieceDefinition(ByteLayout& out, uint32_t at, const PieceContents& piece);
/// Appends the record and its lists; returns the record's offset.
uint32_t AppendPartObjectRecord(ByteLayout& out, const PartObjectContents& contents);

}  // namespace packer
