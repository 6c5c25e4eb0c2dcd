#pragma once
// The interaction entries a target offers an NPC, as target scoring and aiming read them: the
// first entry the NPC finds on the target (any id) or the entry of one id, through the
// target's interact component or its object family (NpcComponent::FindInteraction). Tests
// script the entries a target offers through the slot.
//
//   const NpcInteractionEntry* first = GetNpcTargetEntries().Find(npc, target, kAnyInteraction);
//   if (IsAttackPriorityMarker(first)) score += ...;

#include <bit>
#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/statics/Service.h"

class NpcComponent;

namespace zyn {
class Instance;
struct InteractionRecord;
}

/// Interaction ids target scoring asks for.
inline constexpr uint32_t kAnyInteraction = 0;
inline constexpr uint32_t kAttackPlaceInteraction = 2;
inline constexpr uint32_t kUsePlaceInteraction = 20;
inline constexpr uint32_t kAttackPriorityInteraction = 21;
inline constexpr uint32_t kGuardInteraction = 22;
inline constexpr uint32_t kInteraction12 = 12;

/// The data block of an interaction entry, read in place: the interaction record's id, flag
/// byte and character-type list, then the words the NPC reads from the rest of the record.
struct NpcInteractionEntry {
  /// Bits of `flags` the NPC's use tests read.
  static constexpr uint8_t kUsedFromAnyRange = 0x02;  ///< asked for without the use-range test
  static constexpr uint8_t kLimitedUse = 0x04;        ///< a place kept only within its use limit
  static constexpr uint8_t kNotInModeOne = 0x08;      ///< a place not kept while mode bit 1 is set
  /// Bits of `attackKinds`: which attack kinds a marked target allows.
  static constexpr uint32_t kPlainAttacks = 0x1;  ///< kinds 0, 1, 2, 4, 8, 11 and -1
  static constexpr uint32_t kHeavyAttacks = 0x2;  ///< kinds 6, 14 and 15
  static constexpr uint32_t kKind3Attacks = 0x4;  ///< kind 3
  uint32_t id;
  uint8_t flags;
  uint8_t pad5[3];
  uint8_t characterTypes[8];  ///< the record's character-type list and count, not read here
  uint32_t kind;              ///< 2: the NPC's own use limit; 3: the entry's
  int16_t limit;              ///< the entry's own use limit
  uint8_t pad22[2];
  uint32_t attackKinds;
  uint32_t aimPartCount;       ///< aim parts of an attack priority marker; a place's user slots
  zyn::Ptr32<const int32_t> aimParts;  ///< the segment key of each aim part or user slot
  int32_t value36;             ///< an id-22 entry's use limit; a place's slot search range (float)
  int32_t priority;            ///< an attack priority marker's priority

  /// The word at +36 read as a float: how far a place's user slots are searched.
  float SlotRange() const { return std::bit_cast<float>(value36); }
};
static_assert(offsetof(NpcInteractionEntry, kind) == 16 && offsetof(NpcInteractionEntry, limit) == 20 &&
              offsetof(NpcInteractionEntry, attackKinds) == 24 && offsetof(NpcInteractionEntry, aimParts) == 32 &&
              offsetof(NpcInteractionEntry, value36) == 36 && offsetof(NpcInteractionEntry, priority) == 40);

/// The data block of an interaction record (null for null).
const NpcInteractionEntry* InteractionEntryOf(const zyn::InteractionRecord* record);

/// True for an attack priority marker (an entry of id 21).
inline bool IsAttackPriorityMarker(const NpcInteractionEntry* entry) {
  return entry != nullptr && entry->id == kAttackPriorityInteraction;
}

class NpcTargetEntries {
 public:
  virtual ~NpcTargetEntries() = default;
  /// The target's entry of that id (kAnyInteraction: its first) for the NPC, or null.
  virtual const NpcInteractionEntry* Find(const NpcComponent& npc, zyn::Instance& target, uint32_t id) = 0;
};

/// The entries the NPC's interaction look-up finds on the target (the slot's default).
class InteractionTargetEntries final : public NpcTargetEntries {
 public:
  const NpcInteractionEntry* Find(const NpcComponent& npc, zyn::Instance& target, uint32_t id) override;
};

zyn::ServiceSlot<NpcTargetEntries>& NpcTargetEntriesSlot();
inline NpcTargetEntries& GetNpcTargetEntries() { return NpcTargetEntriesSlot().Get(); }
