/*
 * Implements a composite's part that NPCs can use: which keys it offers, who occupies it and when
 * it accepts another. The constructor swaps in the game's handlers, copies its words from the
 * descriptor and registers the section with the NPC senses if one of its keys calls for it; the
 * destructor removes it. Occupants sit in a fixed array of slots, where a slot counts as taken
 * only while its handle still resolves to an instance. Callers are expected to ask CanAccept
 * before AddOccupant, which does not check the restriction, cooldown or maximum itself.
 */
#include "game/components/families/uber/UberObjectSection_VN8.h"

#include "engine/core/log/Log.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/damage/DamageServices.h"
#include "engine/instance/streaming/StateStreams.h"
#include "engine/instance/uber/UberFamilyRecord.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/uber/UberSectionParts.h"
#include "game/components/families/uber/UberSectionHandlers.h"
#include "game/components/families/uber/UberSectionWords.h"
#include "game/components/neighbours/NpcSensesNeighbour.h"

namespace zyn {
namespace {

// Keys of use entries that make a section known to the NPC senses: three sensing groups by
// id, and any member of the first.
constexpr int32_t kSensingGroupFirst = -7;
constexpr int32_t kSensingGroupLast = -5;
constexpr int32_t kSensingGroup = -5;
// The sensed-object list's flag for a section.
constexpr uint8_t kSensedSectionFlag = 1;
constexpr float kMillisecondsPerSecond = 1000.0f;

// The id range is tested first, so a key such as -6 passes without a group lookup.
bool IsSensingKey(int32_t key) {
  return (key >= kSensingGroupFirst && key <= kSensingGroupLast) ||
         GetNpcSensesNeighbour().IsInGroup(key, kSensingGroup);
}

// An entry's key may name a single id or a group, so the wanted key matches when it is equal to it
// or a member of it.
bool KeyMatches(const SectionUseEntry& entry, int32_t key) {
  for (uint32_t k = 0; k < entry.keyCount; ++k) {
    const int32_t entryKey = entry.keys[k];
    if (entryKey == key || GetNpcSensesNeighbour().IsInGroup(key, entryKey)) return true;
  }
  return false;
}

// The table belongs to the parent composite's instance; a section without one gets an empty span.
std::span<const UberInteractionPoint> EntryTable(const UberObjectSection& section) {
  Instance* composite = section.composite != nullptr ? section.composite->owner : nullptr;
  return composite != nullptr ? UberSectionPartsSlot().Get().InteractionPoints(*composite)
                              : std::span<const UberInteractionPoint>{};
}

std::span<const UberSectionLink> LinkTable(const UberObjectSection& section) {
  Instance* composite = section.composite != nullptr ? section.composite->owner : nullptr;
  return composite != nullptr ? UberSectionPartsSlot().Get().SectionLinks(*composite)
                              : std::span<const UberSectionLink>{};
}

}  // namespace

UberObjectSection_VN8::UberObjectSection_VN8(Instance& instance, UberObjectComposite* composite,
                                             const UberSectionDescriptor* descriptor, const ComponentBlock& block)
    : UberObjectSection(instance, composite, descriptor, block) {
  // The base made the instance a section with its own routines; the game's take their place.
  if (ObjectComponent* object = GetObjectComponent(&instance)) {
    object->handlers.update = &UberSectionProcess;
    object->handlers.query = &UberSectionQuery;
  }
  SetStateHandler(instance, &UberSectionStateHandler, 0);
  // Without a descriptor the section keeps its default words and is never registered.
  // RegisterWithSenses reads the descriptor unchecked, so this return must stay ahead of it.
  if (descriptor == nullptr) return;
  interactionPoint = descriptor->entryRef.Get();
  linkRef = descriptor->linkRef.Get();
  restricted = (descriptor->useFlags & kSectionRestricted) != 0 ? 1 : 0;
  RegisterWithSenses();
}

UberObjectSection_VN8::~UberObjectSection_VN8() {
  // Removal is requested whether or not the section was ever registered.
  if (owner != nullptr) GetNpcSensesNeighbour().RemoveSensedObject(*owner);
}

void UberObjectSection_VN8::RegisterWithSenses() {
  for (uint32_t e = 0; e < descriptor->useEntryCount; ++e) {
    const SectionUseEntry* entry = descriptor->useEntries[e].Get();
    for (uint32_t k = 0; entry != nullptr && k < entry->keyCount; ++k) {
      if (!IsSensingKey(entry->keys[k])) continue;
      // The descriptor's flag decides which of the two sense lists takes the section; it never
      // joins both.
      if ((descriptor->useFlags & kSectionAwareness) != 0) {
        GetNpcSensesNeighbour().AddAwareness(*owner);
      } else {
        GetNpcSensesNeighbour().AddSensedObject(*owner, kSensedSectionFlag);
      }
      sensed = 1;
      return;  // once per section
    }
  }
}

// Accepts a section's instance or a composite's. For a composite it answers with the section of
// the first part, so callers can pass either.
UberObjectSection_VN8* UberObjectSection_VN8::FromInstance(const Instance* instance) {
  if (instance == nullptr) return nullptr;
  if (auto* own = dynamic_cast<UberObjectSection_VN8*>(GetUberObjectSection(instance))) return own;
  const UberObjectComposite* composite = UberObjectComposite::FromInstance(instance);
  if (composite == nullptr || composite->sections.empty()) return nullptr;
  return dynamic_cast<UberObjectSection_VN8*>(GetUberObjectSection(GetInstance(composite->sections.front())));
}

// The cursor is both the start index and the place where the match is reported. To continue a
// search the caller must step it on: after a match at 4, passing 4 finds the same entry again and
// passing 5 moves past it. A value of 0 matches any entry value, and a failed search leaves the
// cursor unchanged.
const SectionUseEntry* UberObjectSection_VN8::FindEntry(int32_t key, int32_t value, int32_t* cursor) const {
  const uint32_t count = descriptor != nullptr ? descriptor->useEntryCount : 0;
  for (uint32_t e = cursor != nullptr && *cursor > 0 ? static_cast<uint32_t>(*cursor) : 0; e < count; ++e) {
    const SectionUseEntry* entry = descriptor->useEntries[e].Get();
    if (entry == nullptr || !KeyMatches(*entry, key) || (value != 0 && entry->value != value)) continue;
    if (cursor != nullptr) *cursor = static_cast<int32_t>(e);
    return entry;
  }
  return nullptr;
}

bool UberObjectSection_VN8::IsLive(const SectionOccupant& occupant) const {
  // The slot index is range-checked before the handle is looked up.
  return occupant.handle.IsSet() && occupant.handle.slotIndex < kInstanceSlotCount &&
         GetInstance(occupant.handle) != nullptr;
}

int32_t UberObjectSection_VN8::FindOccupantIndex(const Instance* instance) const {
  // A stale handle also resolves to null, so without this test a null instance would match a dead
  // slot.
  if (instance == nullptr) return -1;
  for (uint32_t i = 0; i < kOccupantSlots; ++i) {
    if (occupants[i].handle.IsSet() && GetInstance(occupants[i].handle) == instance) return static_cast<int32_t>(i);
  }
  return -1;
}

bool UberObjectSection_VN8::RemoveOccupant(const Instance* instance) {
  const int32_t index = FindOccupantIndex(instance);
  if (index < 0) return false;
  // Clearing the handle frees the slot. The old key and flag remain, but they are read only
  // together with IsLive, and AddOccupant overwrites them.
  occupants[index].handle = {0, 0};
  return true;
}

bool UberObjectSection_VN8::HasOccupantWithKey(int32_t key) const {
  for (const SectionOccupant& occupant : occupants) {
    if (occupant.key == key && IsLive(occupant)) return true;
  }
  return false;
}

uint32_t UberObjectSection_VN8::CountFlaggedOccupants() const {
  uint32_t count = 0;
  for (const SectionOccupant& occupant : occupants) count += occupant.flag != 0 && IsLive(occupant) ? 1 : 0;
  return count;
}

// Refuses in turn for a restriction, a running cooldown, a full section and a key already in use.
// With a maximum of 2, the second live occupant found ends the check.
bool UberObjectSection_VN8::CanAccept(uint32_t maximum, int32_t key, uint8_t bypassRestriction) const {
  if (restricted != 0 && bypassRestriction == 0) return false;
  if (DamageServicesSlot().Get().GameTimeMs() < cooldownUntil) return false;
  uint32_t live = 0;
  for (const SectionOccupant& occupant : occupants) {
    if (IsLive(occupant) && ++live >= maximum) return false;
  }
  // A negative key means no key, so any number of occupants may share it.
  return key < 0 || !HasOccupantWithKey(key);
}

bool UberObjectSection_VN8::AddOccupant(const Instance* instance, int32_t key) {
  if (instance == nullptr || (key >= 0 && HasOccupantWithKey(key))) return false;
  for (SectionOccupant& occupant : occupants) {
    // Slots whose occupant no longer exists are reused without an explicit removal. When all slots
    // are live the call returns false.
    if (IsLive(occupant)) continue;
    occupant = {HandleOf(instance), key, 0};
    return true;
  }
  return false;
}

bool UberObjectSection_VN8::MarkOccupant(const Instance* instance) {
  const int32_t index = FindOccupantIndex(instance);
  if (index < 0) return false;
  occupants[index].flag = 1;
  return true;
}

bool UberObjectSection_VN8::SaveState(StateWriter& writer) {
  // The base state is written first, and LoadState reads in the same order; the two must change
  // together or the stream falls out of step.
  return UberObjectSection::SaveState(writer) &&
         SaveSectionWords(writer, interactionPoint, EntryTable(*this), linkRef, LinkTable(*this));
}

bool UberObjectSection_VN8::LoadState(StateReader& reader) {
  return UberObjectSection::LoadState(reader) &&
         LoadSectionWords(reader, EntryTable(*this), LinkTable(*this), interactionPoint, linkRef);
}

void LogNpcUsableSections() {
  uint32_t sections = 0;
  uint32_t sensedSections = 0;
  uint32_t occupied = 0;
  for (Instance* instance = FirstUsedInstance(); instance != nullptr; instance = NextUsedInstance(*instance)) {
    // Uses the instance's own section and not FromInstance, which would count a composite's first
    // part a second time.
    const auto* section = dynamic_cast<const UberObjectSection_VN8*>(GetUberObjectSection(instance));
    if (section == nullptr) continue;
    ++sections;
    sensedSections += section->sensed;
    for (const SectionOccupant& occupant : section->occupants) occupied += section->IsLive(occupant) ? 1 : 0;
  }
  Log("[Uber] NPC-usable sections %u, %u of them known to the NPC senses, %u occupants", sections, sensedSections,
      occupied);
}

void SetSectionCooldown(const Instance* instance, float seconds) {
  UberObjectSection_VN8* section = UberObjectSection_VN8::FromInstance(instance);
  if (section == nullptr) return;
  // Replaces any earlier cooldown: 2.5 seconds ends it 2500 ms from now. Going through a signed
  // integer keeps a negative time well defined, so -1 gives a moment 1000 ms ago.
  section->cooldownUntil =
      DamageServicesSlot().Get().GameTimeMs() + static_cast<uint32_t>(static_cast<int64_t>(seconds * kMillisecondsPerSecond));
}

}  // namespace zyn
