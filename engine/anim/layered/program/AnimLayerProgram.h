#pragma once
// A layer's animation program: bytecode from its animation set's program table (run by the
// layer's interpreter) or a native program object, with Start, Tick and Stop entries. A
// bytecode program that breaks the interpreter's rules is stopped, logged with its id, and
// the game goes on.
//
//   uint32_t serial = zyn::StartProgram(layer, 3, 0, set);   // row 3 of the set's programs
//   ... each frame: zyn::TickProgram(layer);                 // from the layer's update
//   zyn::StopProgram(layer);

#include <cstdint>

namespace zyn {

class AnimLayer;
struct AnimSetData;

/// A program built into the game: ids 0x10000 + its index select it.
class AnimNativeProgram {
 public:
  virtual ~AnimNativeProgram() = default;
  virtual void Start(AnimLayer& layer) = 0;
  virtual void Tick(AnimLayer& layer) = 0;
  virtual void Stop(AnimLayer& layer) = 0;
};

/// Ids from this one up to kAnimNativeProgramEnd select native programs.
inline constexpr uint32_t kAnimNativeProgramFirst = 0x10000;
inline constexpr uint32_t kAnimNativeProgramEnd = 0x20000;
/// Native program slots (the low 16 bits of an id).
inline constexpr uint32_t kAnimNativeProgramSlots = 0x10000;

/// Installs (or with null removes) the native program of a slot; a slot past the table is ignored.
void SetAnimNativeProgram(uint32_t slot, AnimNativeProgram* program);

/// Stops the running program, takes the set (null: the instance's) and the argument, starts
/// program `id` and returns the new play serial.
uint32_t StartProgram(AnimLayer& layer, uint32_t id, uint8_t argument, const AnimSetData* set);
/// Runs the program's Stop entry, forgets the program and stops the sequence queue.
void StopProgram(AnimLayer& layer);
/// Runs the program's Tick entry, then plays the next queued entry when one is pending.
void TickProgram(AnimLayer& layer);

}  // namespace zyn
