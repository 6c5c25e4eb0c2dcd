#pragma once
// The NPC's animation events: cues that flag its locomotion, instructions that attach, show,
// holster, drop or fire its weapons, broadcast a stimulus or spawn an effect, and the events
// that tie an item's animation to the NPC's. Weapon ids and event data that name an item slot
// come from animation data: a slot outside 0-2 holds no item.
//
//   const int32_t answer = NpcAnimEventCallback(event, NpcAnimEvent::kInstruction, data, npc.locomotion);

#include <cstdint>

struct NpcLocomotion;

/// An instruction of an animation: its opcode and argument.
struct NpcAnimInstruction {
  uint16_t opcode = 0;
  int16_t argument = 0;
};

/// An animation event as the NPC's callback reads it (a run-time record).
struct NpcAnimEvent {
  /// Event types.
  static constexpr int32_t kCueOff = 0, kCueOn = 2, kSecondCue = 3, kInstruction = 4, kSourceSync = 5;
  static constexpr int32_t kObjectOn = 11, kObjectOff = 12, kAnimationState = 13;
  static constexpr int32_t kLocomotionQuery = 1001, kSourceFromSlot = 1002;
  /// Instruction kinds of type 4.
  static constexpr uint8_t kEffectKind = 1, kNpcKind = 2;
  /// The slot of the animation record that is not the NPC's item's.
  static constexpr int32_t kOwnRecordSlot = 17;

  uint8_t instructionKind = 0;
  NpcAnimInstruction instruction;
  int32_t recordSlots[2] = {kOwnRecordSlot, kOwnRecordSlot};  ///< type 5: its two records' slots
  int32_t* results = nullptr;                                 ///< type 5: where the result goes
  int32_t resultIndex = 0;
  int32_t animationState = 0;  ///< type 13
  void* object = nullptr;      ///< types 11 and 12
};

/// Bits the cues set on the locomotion: type 0 clears and type 2 sets the cue bit of its step
/// flags, type 3 sets the cue bit of its second step flags.
inline constexpr uint8_t kNpcAnimCueBit = 0x80;
inline constexpr uint8_t kNpcAnimSecondCueBit = 0x01;

/// The NPC's animation-event callback; `data` unless an event type answers otherwise.
int32_t NpcAnimEventCallback(const NpcAnimEvent& event, int32_t type, int32_t data, NpcLocomotion& locomotion);
