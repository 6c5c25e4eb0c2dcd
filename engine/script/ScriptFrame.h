#pragma once
// One call frame of a script execution context: the method it runs, the object it runs on,
// where it is in the code, its value stack and its locals block.

#include <cstdint>

#include "engine/script/ScriptRecords.h"

namespace zyn {

class ScriptObject;

struct ScriptFrame {
  /// Frame kinds: latent frames keep their locals on the heap between steps; a fork copy
  /// shares the locals of the frame it was copied from; a function runs to its end.
  enum Kind : uint32_t { kLatent = 0, kFork = 1, kFunction = 2, kLatentWithResult = 3 };

  uint32_t kind = kFunction;
  ScriptObject* self = nullptr;
  uint8_t finished = 0;
  uint8_t stateAtCreation = 0;
  const uint32_t* ip = nullptr;
  int32_t stackIndex = -1;
  uint32_t* stack = nullptr;
  uint8_t* locals = nullptr;
  const MethodRecord* method = nullptr;
};

/// The frame kind of a signature kind; false when the kind makes no frame.
bool FrameKindOf(uint8_t signatureKind, uint32_t* kind);

}  // namespace zyn
