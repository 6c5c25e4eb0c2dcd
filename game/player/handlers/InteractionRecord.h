#pragma once
// The interaction the player runs with an object, as her activity record keeps it: the
// object, the interaction entry of its interact component in use and that entry's index (the
// number the network knows it by), the wait and hold deadlines with their armed words, and
// the byte entry 273 sets when it starts. InteractExit (InteractExit.h) ends it.
//
//   zyn::PlayerInteractionRecord& record = zyn::GetActivityData(ctx)->interaction;
//   if (record.valid != 0 && zyn::GetInstance(record.object) != nullptr) ...

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle

namespace zyn {

struct InteractProfile;

struct PlayerInteractionRecord {
  /// The entry index meaning none.
  static constexpr uint16_t kNoEntryIndex = 0xFFFF;

  InstanceHandle object{0, 0};
  const InteractProfile* entry = nullptr;  ///< the entry record of the object's interact component
  uint16_t entryIndex = kNoEntryIndex;
  uint8_t valid = 0;          ///< the handle and the entry are set
  uint32_t waitDeadline = 0;  ///< game ms
  uint32_t holdDeadline = 0;  ///< game ms; 0: no hold
  uint32_t holdArmed = 0;
  uint8_t waitArmed = 0;
  uint8_t started = 0;
};

}  // namespace zyn
