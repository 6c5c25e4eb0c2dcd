#pragma once
// What callers of CommonRenderDevice::DrawImmediate hand over for a material: textures for
// slots 0 to 4, the draw's two floats, an optional extra vector and all 24 shader vectors.
// Callers may set bit 0 of the block's address as a marker, so the device reads a block only
// through Unmarked. A runtime record, never stored.

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class RenderTexture;

struct MaterialParamBlock {
  static constexpr uint32_t kTextureSlots = 5;
  static constexpr uint32_t kVectorCount = 24;
  static constexpr uintptr_t kMarkerBit = 1;

  RenderTexture* textures[kTextureSlots];  ///< null leaves the slot as it is
  float firstFloat;
  float secondFloat;
  const Vector4* extraVector;              ///< null for none
  Vector4 vectors[kVectorCount];

  /// The block behind a possibly marked address; null stays null.
  static const MaterialParamBlock* Unmarked(const MaterialParamBlock* block) {
    return reinterpret_cast<const MaterialParamBlock*>(reinterpret_cast<uintptr_t>(block) & ~kMarkerBit);
  }
};

}  // namespace zyn
