#pragma once
// One call frame of a script execution context: the method it runs, the object it runs on,
// where it is in the code, its value stack and its locals block.
//
// Locals are shared by a frame and the fork copies made from it, so blocks that forks can
// reach are counted: each frame holding one keeps a count, and the last to end destroys
// the values and frees the block. Function frames of code without forks take locals and
// stack from the step pool instead.

#include <cstdint>

#include "engine/script/types/ScriptRecords.h"

namespace zyn {

class ScriptObject;
class ScriptType;

struct ScriptFrame {
  /// Frame kinds: latent frames keep their locals on the heap between steps; a fork copy
  /// shares the locals of the frame it was copied from; a function runs to its end.
  enum Kind : uint32_t { kLatent = 0, kFork = 1, kFunction = 2, kLatentWithResult = 3 };

  uint32_t kind = kFunction;
  ScriptObject* self = nullptr;
  uint8_t finished = 0;
  uint8_t pooled = 0;         // the stack (and a function's locals) came from the step pool
  uint8_t stateAtCreation = 0;
  uint8_t countedLocals = 0;  // the locals block is counted (heap), not pooled
  // Holds its method's records: a frame collected after its object may outlive every other
  // reference to the type.
  ScriptType* heldType = nullptr;
  const uint32_t* ip = nullptr;
  int32_t stackIndex = -1;
  uint32_t* stack = nullptr;
  uint8_t* locals = nullptr;
  const MethodRecord* method = nullptr;
  uint32_t poolMark = 0;
};

/// The frame kind of a signature kind; false when the kind makes no frame.
inline bool FrameKindOf(uint8_t signatureKind, uint32_t* kind) {
  switch (signatureKind) {
    case 0: *kind = ScriptFrame::kFunction; return true;
    case 1: *kind = ScriptFrame::kLatentWithResult; return true;
    case 2: *kind = ScriptFrame::kLatent; return true;
    default: return false;
  }
}

/// A zero-filled counted locals block (count 1) of the game heap.
uint8_t* NewCountedLocals(uint32_t size);
/// One more holder of a counted block.
void RetainCountedLocals(uint8_t* locals);
/// One holder less; true when it was the last (the caller destroys the values, then frees).
bool DropCountedLocals(uint8_t* locals);
void FreeCountedLocals(uint8_t* locals);

}  // namespace zyn
