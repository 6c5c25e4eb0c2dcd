/*
 * Lays out an item definition: the plain fields first, then the lists, name and records they point
 * at, with the matching counts. Callers start from ItemDefinitionDefaults and PlainStateRecord,
 * adjust them, and hand the result to AppendItemDefinition. Pointers inside the caller's
 * structures are not carried over as links; lists come from the vectors of ItemDefinitionContents.
 */
#include "tools/packer/objects/items/ItemDefinitionWriter.h"

#include <cstddef>
#include <initializer_list>

#include "tools/packer/objects/LoadedListWriter.h"

namespace packer {

namespace {

using zyn::ItemDefinition;
using zyn::MemberStateRecord;
using zyn::SlotKeyList;

void PutKeyList(ByteLayout& out, uint32_t at, const std::vector<uint32_t>& keys) {
  PutCount(out, at + offsetof(SlotKeyList, count), keys.size());
  PutList(out, at + offsetof(SlotKeyList, keys), keys);
}

}  // namespace

// Everything is zero except linkedSlotKey, which needs the explicit kNoLinkedSlot marker to say
// that no slot is linked.
zyn::ItemDefinition ItemDefinitionDefaults() {
  ItemDefinition item = {};
  item.linkedSlotKey = zyn::kNoLinkedSlot;
  return item;
}

// A state that is active, visible and collidable, with animation -1 in place of the 0 that zeroing
// leaves.
MemberStateRecord PlainStateRecord() {
  MemberStateRecord record = {};
  record.active = 1;
  record.visible = 1;
  record.collidable = 1;
  record.animation = -1;
  return record;
}

uint32_t AppendItemDefinition(ByteLayout& out, const ItemDefinitionContents& item) {
  const uint32_t at = out.Append(sizeof(ItemDefinition));
  // Must come before the writes below, which set single pointers and counts inside the same
  // record; run later, it could overwrite them.
  PutFields(out, at, item.fields);
  PutList(out, at + offsetof(ItemDefinition, animSet), item.animSet);
  PutCount(out, at + offsetof(ItemDefinition, animSetCount), item.animSet.size());
  // Clears the listener in the three embedded state records, since an address held in item.fields
  // would belong to the packer's own memory.
  for (const size_t record : {offsetof(ItemDefinition, stowed), offsetof(ItemDefinition, equipped),
                              offsetof(ItemDefinition, holstered)})
    out.Put<uint32_t>(static_cast<uint32_t>(at + record + offsetof(MemberStateRecord, listener)), 0);
  // The alternate key lists of the contents go to the stowed record alone.
  const uint32_t stowed = at + offsetof(ItemDefinition, stowed);
  PutKeyList(out, stowed + offsetof(MemberStateRecord, alternateKeys), item.alternateKeys);
  PutKeyList(out, stowed + offsetof(MemberStateRecord, secondAlternateKeys), item.secondAlternateKeys);
  PutCount(out, at + offsetof(ItemDefinition, animEventCount), item.animEvents.size());
  const uint32_t events = AppendRows(out, at + offsetof(ItemDefinition, animEvents), item.animEvents.size(),
                                     sizeof(MemberStateRecord));
  for (size_t i = 0; i < item.animEvents.size(); ++i) {
    // Works on a copy because the contents are const. The listener and both key lists are cleared
    // before the row is written, so key lists set on an anim event by the caller do not reach the
    // layout.
    MemberStateRecord record = item.animEvents[i];
    record.listener = nullptr;
    record.alternateKeys = {};
    record.secondAlternateKeys = {};
    PutFields(out, static_cast<uint32_t>(events + i * sizeof(MemberStateRecord)), record);
  }
  out.Put<uint32_t>(at + offsetof(ItemDefinition, takeEffect), 0);
  out.Put<uint32_t>(at + offsetof(ItemDefinition, dropEffect), 0);
  PutKeyList(out, at + offsetof(ItemDefinition, slotKeys), item.slotKeys);
  PutList(out, at + offsetof(ItemDefinition, stowTraits), item.stowTraits);
  // This count field is 16 bits wide and is written at that width, so the bytes after it stay
  // untouched. It holds up to 65535 traits.
  out.Put<uint16_t>(at + offsetof(ItemDefinition, stowTraitCount), static_cast<uint16_t>(item.stowTraits.size()));
  PutList(out, at + offsetof(ItemDefinition, capacityBonuses), item.capacityBonuses);
  PutCount(out, at + offsetof(ItemDefinition, capacityBonusCount), item.capacityBonuses.size());
  // An unnamed item gets a null pointer, not a pointer to an empty text.
  if (item.name.empty())
    out.Put<uint32_t>(at + offsetof(ItemDefinition, name), 0);
  else
    out.Point(at + offsetof(ItemDefinition, name), out.AppendText(item.name));
  PutList(out, at + offsetof(ItemDefinition, names), item.names);
  PutCount(out, at + offsetof(ItemDefinition, nameCount), item.names.size());
  PutList(out, at + offsetof(ItemDefinition, carriedSlots), item.carriedSlots);
  PutCount(out, at + offsetof(ItemDefinition, carriedSlotCount), item.carriedSlots.size());
  PutList(out, at + offsetof(ItemDefinition, memberData), item.memberData);
  PutCount(out, at + offsetof(ItemDefinition, memberDataCount), item.memberData.size());
  // Wraps the optional grips in a list of none or one, so PutList can handle both cases. No count
  // is written for them.
  std::vector<zyn::ItemGripOverrideSet> grips;
  if (item.hasGrips) grips.push_back(item.grips);
  PutList(out, at + offsetof(ItemDefinition, gripOverrides), grips);
  PutList(out, at + offsetof(ItemDefinition, capabilities), item.capabilities);
  PutCount(out, at + offsetof(ItemDefinition, capabilityCount), item.capabilities.size());
  return at;
}

}  // namespace packer
