#pragma once
// The interaction the player runs with an object, as her activity record keeps it. One record
// serves both ways in: an interaction forced on her by an event (ForcedInteraction.h) fills
// its first words, the same words her pending interaction and her network player replicate;
// entry 273's Enter starts it and arms its deadlines; InteractExit (InteractExit.h) and entry
// 276 (ForceInteract_End) end it. The wait deadline is the end time the forced interaction's
// finish and cooldown tests read, its armed byte their deadline byte, and the started byte
// their in-progress byte.
//
//   zyn::PlayerInteractionRecord& record = zyn::GetActivityData(ctx)->interaction;
//   if (record.valid != 0 && zyn::GetInstance(record.object) != nullptr) ...

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle

namespace zyn {

struct AdvertiseEntry;
struct InteractProfile;

/// An interaction slot of an owner: its handle, the slot index inside the group, the group's key.
struct InteractionSlotReference {
  InstanceHandle owner{0, 0};
  int32_t slotIndex = 0;
  int32_t slotKey = 0;
};

/// An advertisement of the player's interaction entry list: its object, record and word.
struct AdvertiseSlot {
  InstanceHandle instance{0, 0};
  const AdvertiseEntry* entry = nullptr;
  int32_t word = 0;
};

struct PlayerInteractionRecord {
  /// The entry index meaning none; the record starts with it.
  static constexpr uint16_t kNoEntryIndex = 0xFFFF;

  InstanceHandle object{0, 0};
  const InteractProfile* entry = nullptr;  ///< the entry record (interaction profile) in use
  uint16_t entryIndex = kNoEntryIndex;     ///< its index in the object's table: the interaction id
  uint8_t spare = 0;
  uint8_t valid = 0;                       ///< the handle and the entry are set
  InteractionSlotReference slot;           ///< the interaction slot a forced interaction holds
  uint32_t waitDeadline = 0;  ///< ms: end of the entry's wait; where an interaction last ended
  uint32_t holdDeadline = 0;  ///< game ms; 0: no hold
  uint32_t holdArmed = 0;
  uint8_t waitArmed = 0;  ///< waitDeadline is a deadline still to come
  uint8_t started = 0;    ///< an interaction is in progress
  AdvertiseSlot advertise;  ///< the advertisement controller 1 chose
};

}  // namespace zyn
