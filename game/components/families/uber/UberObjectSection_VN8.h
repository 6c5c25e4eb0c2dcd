#pragma once
// The game's section of an uber object: a place NPCs use. It offers use entries keyed by NPC
// ids or groups, holds up to 8 occupants with a key and a flag each, can be restricted and put
// on a cooldown, and saves its two table references as indices.
//
//   auto* section = zyn::UberObjectSection_VN8::FromInstance(bench);
//   if (section && section->CanAccept(2, npcKey, 0)) section->AddOccupant(npc, npcKey);
//   zyn::SetSectionCooldown(bench, 1.5f);                       // no one new for 1500 ms

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/instance/uber/UberObjectSection.h"

namespace zyn {

struct SectionUseEntry;
struct UberSectionLink;

/// One NPC using a section. Empty when both handle words are 0.
struct SectionOccupant {
  InstanceHandle handle = {0, 0};
  int32_t key = -1;
  uint8_t flag = 0;
};

class UberObjectSection_VN8 : public UberObjectSection {
 public:
  /// Occupant slots of a section.
  static constexpr uint32_t kOccupantSlots = 8;

  /// Builds the base section, gives the instance the game section's routines
  /// (UberSectionHandlers.h), copies the descriptor's link reference and restriction, and
  /// registers the section with the NPC senses when a use entry addresses the sensing groups.
  UberObjectSection_VN8(Instance& instance, UberObjectComposite* composite, const UberSectionDescriptor* descriptor,
                        const ComponentBlock& block);
  /// Leaves the NPC senses' sensed-object list.
  ~UberObjectSection_VN8() override;

  /// The section heading the instance's user data; else the first part's section of the
  /// composite the instance holds; else null.
  static UberObjectSection_VN8* FromInstance(const Instance* instance);

  /// The first use entry from the cursor's index on with a key equal to `key` (or a group key
  /// of which `key` is a member) and, when `value` is non-zero, that value; the cursor is left
  /// at its index. Null when none.
  const SectionUseEntry* FindEntry(int32_t key, int32_t value, int32_t* cursor) const;

  bool HasOccupant(const Instance* instance) const { return FindOccupantIndex(instance) >= 0; }
  /// Clears the handle of the instance's slot (its key and flag stay); false when not found.
  bool RemoveOccupant(const Instance* instance);
  /// True when a live slot holds the key.
  bool HasOccupantWithKey(int32_t key) const;
  /// Live slots whose flag is set.
  uint32_t CountFlaggedOccupants() const;
  /// The slot index 0-7 that resolves to the instance, -1 when none.
  int32_t FindOccupantIndex(const Instance* instance) const;
  /// Whether a new occupant with the key may come: not while restricted (unless bypassed) or
  /// cooling down, nor once the live occupants reach `maximum`, nor when the key (>= 0) is taken.
  bool CanAccept(uint32_t maximum, int32_t key, uint8_t bypassRestriction) const;
  /// Puts the instance in the first empty or dead slot; false for null, a taken key (>= 0) or
  /// a full section.
  bool AddOccupant(const Instance* instance, int32_t key);
  /// Sets the flag of the instance's slot; false when it holds none.
  bool MarkOccupant(const Instance* instance);
  /// Not empty, below the instance slots, and its handle still resolves.
  bool IsLive(const SectionOccupant& occupant) const;

  /// The base's state, then the two references as table indices.
  bool SaveState(StateWriter& writer) override;
  /// Mirrors SaveState; an index outside its table loads as null.
  bool LoadState(StateReader& reader) override;

  /// The base's interaction point is this section's entry reference (query 86's answer).
  const UberSectionLink* linkRef = nullptr;
  uint32_t cooldownUntil = 0;  ///< game milliseconds before which no one new is accepted
  uint8_t restricted = 0;
  SectionOccupant occupants[kOccupantSlots];
  uint8_t sensed = 0;  ///< the section joined one of the NPC senses' lists

 private:
  void RegisterWithSenses();
};

/// Logs the live game sections, how many joined the NPC senses and their live occupants.
void LogNpcUsableSections();

/// Cooldown of the instance's section: now + 1000 x seconds (truncated). Nothing without one.
void SetSectionCooldown(const Instance* instance, float seconds);

}  // namespace zyn
