#pragma once
// Small operations the game layer performs on instances that belong to no one component:
// recognising the player object and its player record, matching an instance to an object,
// switching an instance's presence as a whole, storing handles, statistics counters, the
// gameplay component pass and the layered keyframe animation set-up.
//
//   zyn::ApplyPresence(crate, {false, false, false}, -1);   // hidden, no collision, suspended
//   if (zyn::InstanceUserData* player = zyn::GetPlayer(hero)) ...

#include <cstdint>

#include "engine/core/events/EventManager.h"

namespace zyn {

class Instance;
class InstanceUserData;
struct ObjectData;

/// True when the instance exists and has the player flag.
bool IsPlayerObject(const Instance* instance);
/// The player record (the first user-data record) of a player object; null otherwise.
InstanceUserData* GetPlayer(const Instance* instance);
/// True when the instance's tagged object record names the object (low 16 bits of the id).
bool IsInstanceOfObject(const Instance* instance, uint32_t objectId);
/// The same test on an object's own tagged record.
bool IsObjectDataOfObject(const ObjectData* objectData, uint32_t objectId);
/// True when the instance has no tagged record or its record carries the tag.
bool HasValidObjectRecord(const Instance& instance);
/// The instance's handle ({0, 0} for null) into `out`.
void StoreInstanceHandle(InstanceHandle& out, const Instance* instance);

/// What ApplyPresence switches.
struct PresenceSwitches {
  bool shown;
  bool collisionOn;
  bool active;
};
/// Shows or hides the drawable, turns collision on (selecting the collision set, whose
/// answer is returned) or off, and clears or sets the suspended state; 0 with collision off.
uint16_t ApplyPresence(Instance& instance, const PresenceSwitches& switches, int32_t collisionSet);

/// A statistics record: 71 counters and a changed flag.
struct StatCounters {
  static constexpr uint32_t kCounters = 71;
  uint32_t header = 0;
  int32_t counters[kCounters] = {};
  uint8_t changed = 0;
  /// Adds to counter n (0 to 70) and marks the record changed; other n change nothing.
  void Add(uint32_t n, int32_t amount);
};

/// The game layer's per-frame component pass: weapons, then dynamic markups.
void UpdateGameComponents();

/// Kind of the instance extension that holds its layered animation component.
inline constexpr uint32_t kAnimComponentExtension = 14;
/// Creates the layered animation component from an animated definition (layer count at
/// byte 30, the animation to play at the 16-bit word 32, 0xFFFF meaning 0): layer 0 full
/// weight on the whole skeleton, layers 1-4 silent as the object's slots give them, then
/// plays the animation on channel 0 of layer 0 to its end. Nothing without the object's
/// animation-layer data or when no component could be made.
void CreateAnimComponent(Instance& instance, const void* animatedDefinition);
/// CreateAnimComponent with the object's animated definition unless the object is one of
/// the old animation objects (header flag byte 0x8).
void CreateAnimComponentIfAllowed(Instance& instance);
/// The birth variant: every layer at full weight, enabled, on the whole skeleton, started.
void CreateFullWeightAnimComponent(Instance& instance, const void* animatedDefinition);

}  // namespace zyn
