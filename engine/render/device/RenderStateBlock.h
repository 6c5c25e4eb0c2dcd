#pragma once
// The render state that a render scene copies when it is created, and that the device's own
// copy holds between scenes: targets, fog override, fixed vectors, state words, the sixteen
// vector registers, and the view's ambient colour and light vectors. A runtime record,
// never stored.

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class IRenderSurface;

/// Fog that overrides the scene's own: distances, colour and whether it applies.
struct RenderFogOverride {
  float start;
  float end;
  float red;
  float green;
  float blue;
  uint32_t enabled;
};

struct RenderStateBlock {
  static constexpr uint32_t kFixedVectorCount = 3;
  static constexpr uint32_t kStateWordCount = 8;
  static constexpr uint32_t kVectorRegisterCount = 16;
  static constexpr uint32_t kLightVectorCount = 3;

  IRenderSurface* colorTarget;
  IRenderSurface* depthTarget;
  uint32_t targetFlags;
  uint32_t spare;
  RenderFogOverride fog;
  Vector4 fixedVectors[kFixedVectorCount];
  /// Words passes publish for later passes of the scene (platform textures among them), so
  /// pointer-sized.
  uintptr_t stateWords[kStateWordCount];
  Vector4 vectorRegisters[kVectorRegisterCount];
  Vector4 ambientColour;  ///< r, g, b, 0
  Vector4 lightVectors[kLightVectorCount];

  /// Everything zero: no targets, no fog override.
  void Clear();
};

}  // namespace zyn
