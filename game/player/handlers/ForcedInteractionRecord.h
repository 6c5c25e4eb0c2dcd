#pragma once
// The forced interaction as the player's activity record keeps it: the object and its
// interaction profile, the interaction id, the valid byte, the interaction slot it holds, the
// end time with its deadline byte, the in-progress byte, and the advertisement controller 1
// chose. The first words match her pending interaction, which her network player replicates.
//
//   zyn::ForcedInteractionRecord& forced = zyn::GetActivityData(ctx)->forced;
//   if (forced.valid != 0 && forced.profile != nullptr) ...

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

struct ForcedInteractionRecord {
  /// The interaction id meaning none.
  static constexpr uint16_t kNoInteraction = 0xFFFF;

  InstanceHandle instance{0, 0};
  const InteractProfile* profile = nullptr;
  uint16_t id = kNoInteraction;
  uint8_t spare = 0;
  uint8_t valid = 0;
  InteractionSlotReference slot;
  uint32_t endTime = 0;         ///< play-clock ms the interaction ended (or ends, with the deadline)
  uint8_t deadlineActive = 0;   ///< endTime is a deadline still to come
  uint8_t inProgress = 0;
  AdvertiseSlot advertise;
};

}  // namespace zyn
