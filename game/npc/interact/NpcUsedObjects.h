#pragma once
// The objects an NPC is using or has reserved for use, by handle: at most four entries, the
// first being the one its use actions and its queries mean ("the NPC uses an object"). An entry
// remembers which interaction it takes, its user slot, how often it may be used and the state
// of its reservation. NpcComponent keeps one list; its interaction services fill and empty it
// (interact/NpcUsedObjectList.cpp).
//
//   npc.AddUsedObject(door, 0, true, true, -1, 3, false, false);
//   if (npc.CountUse(door)) npc.ReleaseUsedObjectLater(door);   // used up

#include <cstdint>

#include "engine/core/events/EventManager.h"

/// One used object.
struct NpcUsedObject {
  static constexpr uint8_t kPrimary = 0x01;
  static constexpr uint8_t kReserved = 0x02;
  /// Set while a use runs. Adding an object in front only moves it first: nothing records that.
  static constexpr uint8_t kInUse = 0x04;
  static constexpr uint8_t kReleasePending = 0x08;
  static constexpr uint8_t kKeepBusy = 0x10;
  /// The bits a new entry takes over from the one it replaces at the same place.
  static constexpr uint8_t kKeptBits = 0xE0;

  zyn::InstanceHandle object = {0, 0};
  int32_t slot = -1;         ///< the user slot it takes; -1: none chosen
  int32_t limit = -1;        ///< uses before it is used up; negative: unlimited
  int32_t useCount = 0;
  int32_t interactionId = 0;
  uint8_t flags = 0;
};

struct NpcUsedObjectList {
  static constexpr uint32_t kCapacity = 4;
  NpcUsedObject entries[kCapacity] = {};
  uint32_t count = 0;
  /// The NPC keeps its interaction busy while it holds a reserved entry.
  bool interactionBusy = false;

  /// Removes entry `index`; the later ones move down one place.
  void RemoveAt(uint32_t index);
};
