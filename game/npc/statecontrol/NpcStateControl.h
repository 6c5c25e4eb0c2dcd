#pragma once
// An NPC's state machine: the controller built from the definition its NpcData names, with
// the shared template's entries and the NPC set's handler lists (NpcHandlerLists.h), started
// as the NPC's (owner kind 2) and stepped in its frame update; and a record kept beside it.
// The NPC's other code reads its entries as properties and asks for state changes through
// NpcComponent::RequestTransition.
//
//   auto sc = std::make_unique<NpcStateControl>(*instance);   // at the NPC's initialisation
//   sc->Start(); sc->EnterInitialStates();
//   each frame: sc->Update();
//   float f; if (sc->GetFloat(entry, &f)) ...                // a property of controller 0
//   sc->FilterMessage(messageId, data);                       // every instance message
//   sc->Stop(); sc.reset();                                   // when the NPC lets go
//
// Main thread only. An instance that is not an NPC gives a state control without `npc` and
// `npcData` and no controller; such an object is not to be used.

#include <cstdint>

#include "game/npc/statecontrol/NpcStateControlDefinitions.h"
#include "game/player/statecontrol/PlayerAnimationVariables.h"
#include "game/player/statecontrol/StateControlData.h"

namespace zyn {
class Instance;
class StateControl;
class StateControlEntry;
}  // namespace zyn

class NpcComponent;
struct NpcData;

/// The record created beside the controller; what reads it lies outside the state control,
/// which only makes it and frees it (with the buffer it owns).
struct NpcStateAuxRecord {
  static constexpr int32_t kInitialMode = 7;
  uint32_t leading[7] = {};
  uint32_t ownsBuffer = 0;       ///< non-zero: `buffer` is freed with the record
  uint8_t* buffer = nullptr;
  int32_t mode = kInitialMode;
  float values[3] = {};
  uint32_t trailing[21] = {};
};

class NpcStateControl {
 public:
  /// The owner kind the controllers carry.
  static constexpr uint32_t kNpcOwnerKind = 2;

  /// Builds the controller of the NPC's data (none without one, or for an instance that is not
  /// an NPC) and the record; the definitions lie in the instance's object section.
  explicit NpcStateControl(zyn::Instance& instance);
  /// The same with the section the definitions lie in given.
  NpcStateControl(zyn::Instance& instance, zyn::StateControlSection section);
  /// Frees the controller, then the record and its owned buffer.
  virtual ~NpcStateControl();
  NpcStateControl(const NpcStateControl&) = delete;
  NpcStateControl& operator=(const NpcStateControl&) = delete;

  /// Starts the controllers, owned by the NPC; controller 0 first publishes the defender's
  /// melee-collision variable when the instance has an animated component.
  void Start();
  /// Once every controller has started: each settles its default state (a transition check,
  /// so a controller that reads another sees it started), then each posts its graph events.
  void EnterInitialStates();
  /// The per-frame step: each ready controller updates and notes whether it changed state;
  /// then controller 0's pending contact priority goes to the NPC's body.
  void Update();
  /// Lets every controller go of its listeners, then stops each.
  void Stop();
  /// The NPC's message filter (NpcMessageFilter.cpp): the animation-done messages go to the
  /// action runner, a melee contact is resolved, a few ids act on the controller, and the
  /// rest are offered to controller 0's transitions. True when the message passes on (always
  /// without a controller), false when it was consumed.
  bool FilterMessage(uint32_t messageId, const void* data);

  /// Controller `index`, null when the data defines none there.
  zyn::StateControl* Controller(uint32_t index) const {
    return index < kNpcStateControlSlots ? controllers[index] : nullptr;
  }
  /// Controllers built.
  uint32_t Count() const;
  /// Whether controller `index` changed state in the last update.
  bool Changed(uint32_t index) const { return index < kNpcStateControlSlots && changed_[index] != 0; }

  /// Entry `index` of controller 0; null when it is not ready or the index is outside the table.
  const zyn::StateControlEntry* GetProperty(int16_t index) const;
  /// The property's value as a float / truth value: true and written when controller 0 is
  /// ready and the property has a value; false and `out` untouched otherwise.
  bool GetFloat(int16_t index, float* out) const;
  bool GetBool(int16_t index, bool* out) const;
  /// States the controllers entered since they started (their starts not counted).
  uint32_t StateChanges() const;

  zyn::StateControl* controllers[kNpcStateControlSlots] = {};
  NpcStateAuxRecord* auxRecord = nullptr;
  NpcComponent* npc = nullptr;
  const NpcData* npcData = nullptr;

 private:
  uint32_t enteredAtStart_[kNpcStateControlSlots] = {};
  uint8_t changed_[kNpcStateControlSlots] = {};
  /// The melee-collision variable's getter context: the state control lives until its NPC
  /// component goes with the instance, or until a new one binds the variable again.
  zyn::PlayerVariableContext meleeContext_ = {};
  void Link(uint32_t count);
};

/// Reads through a holder that may have no state control.
struct StateControlRef {
  /// NpcStateControl::GetBool of the holder; false without one.
  static bool GetBool(const NpcStateControl* holder, int16_t index, bool* out) {
    return holder != nullptr && holder->GetBool(index, out);
  }
};
