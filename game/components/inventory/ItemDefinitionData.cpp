/*
 * Checks a loaded item definition in place against the bounds of its section, and registers that
 * check for definitions of its kind. The check runs from the outside in: first the definition
 * itself, then each pointer and list it holds, then the records inside the animation-event list.
 * It stops at the first record that fails and passes a message naming it through the refusal
 * helper. Nothing is copied or changed, so a definition that passes is read where it lies.
 */
#include "game/components/inventory/ItemDefinitionData.h"

#include <cstring>

#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "game/components/inventory/LoadedDataChecks.h"

namespace zyn {

namespace {

// Tests only the listener, the one pointer every state record has in common. The slot-key lists in
// the middle bytes have meaning in the Stowed record alone, so the caller checks those separately.
bool StateRecordFits(const MemberStateRecord& record, const void* section, size_t size) {
  return LoadedWordFits(record.listener.Get(), section, size);
}

// Null, or a text whose terminating zero lies inside the section.
bool TextFits(const char* text, const void* section, size_t size) {
  if (text == nullptr) return true;
  // The first byte must lie inside before the distance to the section's end is taken, since that
  // distance becomes an unsigned length. For a text at offset 90 of a 100-byte section, the search
  // below covers 10 bytes and stops at the end.
  if (!SpanInsideSection(text, 1, 1, section, size)) return false;
  const char* end = static_cast<const char*>(section) + size;
  return std::memchr(text, 0, static_cast<size_t>(end - text)) != nullptr;
}


}  // namespace

bool ItemDefinitionFits(const ItemDefinition* item, const void* section, size_t size, const char** why) {
  // Must stay first: every later test reads fields of the definition.
  if (item == nullptr || !ElementsInsideSection(item, 1, section, size))
    return RefuseLoaded(why, "item definition: the definition lies outside the section");
  if (!LoadedListFits(item->animSet.Get(), item->animSetCount, section, size))
    return RefuseLoaded(why, "item definition: the animation set lies outside the section");
  if (!TextFits(item->name.Get(), section, size))
    return RefuseLoaded(why, "item definition: the name lies outside the section or is not terminated");
  if (!LoadedListFits(item->names.Get(), item->nameCount, section, size))
    return RefuseLoaded(why, "item definition: the name list lies outside the section");
  if (!LoadedListFits(item->carriedSlots.Get(), item->carriedSlotCount, section, size))
    return RefuseLoaded(why, "item definition: the carried-slot list lies outside the section");
  const MemberStateRecord& stowed = item->stowed;
  if (!StateRecordFits(stowed, section, size) || !StateRecordFits(item->equipped, section, size) ||
      !StateRecordFits(item->holstered, section, size))
    return RefuseLoaded(why, "item definition: a state record's listener lies outside the section");
  if (!LoadedListFits(stowed.alternateKeys.keys.Get(), stowed.alternateKeys.count, section, size) ||
      !LoadedListFits(stowed.secondAlternateKeys.keys.Get(), stowed.secondAlternateKeys.count, section, size) ||
      !LoadedListFits(item->slotKeys.keys.Get(), item->slotKeys.count, section, size))
    return RefuseLoaded(why, "item definition: a slot-key list lies outside the section");
  // The array has to fit before the loop reads its elements. Three events, for example, need 3 *
  // 56 = 168 bytes inside the section.
  if (!LoadedListFits(item->animEvents.Get(), item->animEventCount, section, size))
    return RefuseLoaded(why, "item definition: the animation-event records lie outside the section");
  for (uint32_t i = 0; i < item->animEventCount; ++i)
    if (!StateRecordFits(item->animEvents[i], section, size))
      return RefuseLoaded(why, "item definition: an animation-event record's listener lies outside the section");
  if (!LoadedWordFits(item->takeEffect.Get(), section, size) || !LoadedWordFits(item->dropEffect.Get(), section, size))
    return RefuseLoaded(why, "item definition: an effect record lies outside the section");
  if (!LoadedListFits(item->stowTraits.Get(), item->stowTraitCount, section, size))
    return RefuseLoaded(why, "item definition: the stow traits lie outside the section");
  if (!LoadedListFits(item->capacityBonuses.Get(), item->capacityBonusCount, section, size))
    return RefuseLoaded(why, "item definition: the capacity bonuses lie outside the section");
  // A null set means no override and passes; the grip records are stored inside the set, so no
  // further pointer needs following.
  const ItemGripOverrideSet* grips = item->gripOverrides.Get();
  if (grips != nullptr && !ElementsInsideSection(grips, 1, section, size))
    return RefuseLoaded(why, "item definition: the grip override set lies outside the section");
  if (!LoadedListFits(item->memberData.Get(), item->memberDataCount, section, size))
    return RefuseLoaded(why, "item definition: the member data lies outside the section");
  if (!LoadedListFits(item->capabilities.Get(), item->capabilityCount, section, size))
    return RefuseLoaded(why, "item definition: the capabilities lie outside the section");
  // These are value ranges rather than pointers: marker kinds 0 to 2 and a bone flag of 0 or 1
  // pass.
  if (item->attachment.ownKind > kLargestAttachmentKind || item->attachment.bonesAllowed > 1)
    return RefuseLoaded(why, "item definition: the attachment record's marker kind or bone flag is out of range");
  return true;
}

void InstallItemDefinitionHooks() {
  // The lambda captures nothing, so it converts to a plain function pointer; it restores the
  // definition's type from the untyped hook argument.
  constexpr ComponentDefinitionHooks::FitsFn kFits = [](const void* definition, const void* section, uint32_t size,
                                                       const char** why) {
    return ItemDefinitionFits(static_cast<const ItemDefinition*>(definition), section, size, why);
  };
  RegisterComponentDefinitionHooks({ComponentKey(kItemDefinitionName), kFits});
}

}  // namespace zyn
