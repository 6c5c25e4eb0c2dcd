#pragma once
// Lays out an item definition (game/components/inventory/ItemDefinitionData.h) in a record:
// the definition, its animation set, state records (the Stowed record's alternative slot-key
// lists), animation-event records, slot keys, stow traits, capacity bonuses and capabilities.
// The plain fields are given in the definition itself; its pointer and count words are the
// writer's (listener and effect words stay null).
//
//   packer::ItemDefinitionContents bow;
//   bow.fields.itemKind = 1;
//   bow.slotKeys = {0};
//   uint32_t at = packer::AppendItemDefinition(layout, bow);

#include <cstdint>
#include <string>
#include <vector>

#include "game/components/inventory/ItemDefinitionData.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

/// A definition of zeros but for no linked slot.
zyn::ItemDefinition ItemDefinitionDefaults();

struct ItemDefinitionContents {
  zyn::ItemDefinition fields = ItemDefinitionDefaults();
  std::vector<zyn::AnimSetPair> animSet;
  std::vector<uint32_t> alternateKeys;        // the Stowed record's first alternative list
  std::vector<uint32_t> secondAlternateKeys;  // and its second
  std::vector<zyn::MemberStateRecord> animEvents;
  std::vector<uint32_t> slotKeys;
  std::vector<uint16_t> stowTraits;
  std::vector<zyn::InventoryGrantEntry> capacityBonuses;
  std::vector<uint16_t> capabilities;
  std::string name;             // the item's name; none when empty
  std::vector<uint32_t> names;  // the name list a weapon's required name is looked up in
  std::vector<uint32_t> carriedSlots;  // carried-object indices (0 to 3) the item may hold
  std::vector<uint32_t> memberData;    // the member data words
  bool hasGrips = false;               // the grip override set below is written
  zyn::ItemGripOverrideSet grips = {};
};

/// A state record with nothing hidden and no animation: active, visible and collidable.
zyn::MemberStateRecord PlainStateRecord();

/// Appends the definition and what it points at; returns its offset.
uint32_t AppendItemDefinition(ByteLayout& out, const ItemDefinitionContents& item);

}  // namespace packer
