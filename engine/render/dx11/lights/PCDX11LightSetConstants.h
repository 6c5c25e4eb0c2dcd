#pragma once
// The constants of a lit draw's light set: a 69-register buffer at pixel slot 4 with up to six
// lights' blocks (a directional light in the seventh place), the shadow matrices of the first
// three, the shadow terms of the first two and the directional light's extra terms; with
// filtered shadows ("ShadowMode" 2) the filter constants at pixel slot 7 and the atlas at
// slots 10-13. A set's buffer is written once a frame, at its first bind.
//
//   zyn::BindLightSetForDraw(device, drawable.lightSet);   // before a lit set's material setup

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class PCDX11RenderDevice;
class PCDX11RenderLight;
struct PCDX11LightSet;

/// One light's six registers: what the lit shaders read of it. Runtime constants, never stored.
struct PCDX11LightBlock {
  Vector4 position;   ///< xyz (a directional light: its unit direction, w 0), w the range
  Vector4 direction;  ///< xyz unit direction, w the falloff row coordinate
  Vector4 colour;     ///< colour times flickered intensity, w the brightness
  Vector4 spot;       ///< spot scale, spot offset, tan(outer / 2), apex distance
  Vector4 fade;       ///< fade factor, fade offset, 1 when it has a shadow map this frame, cascades
  Vector4 fadeOut;    ///< the three fade-out values, 1 when fade-out is on
};
static_assert(sizeof(PCDX11LightBlock) == 96);

/// Byte places in the 69-register buffer.
struct PCDX11LightSetLayout {
  static constexpr int32_t kRegisters = 69;
  static constexpr uint32_t kBytes = kRegisters * 16;
  static constexpr uint32_t kSlot = 4;
  /// Lights 0-5, then a directional light at 6, whose block ends where the matrices begin
  /// (its last two registers are the first matrix's).
  static constexpr uint32_t kLights = 6;
  static constexpr uint32_t kDirectionalIndex = 6;
  static constexpr uint32_t kMatrixBase = 640;
  static constexpr uint32_t kShadowMatrices = 3;
  static constexpr uint32_t kShadowTermsBase = 832;
  static constexpr uint32_t kShadowTermsBytes = 48;
  static constexpr uint32_t kShadowTerms = 2;
  static constexpr uint32_t kDirectionalTermsBase = 928;
  static constexpr uint32_t kDirectionalTermsBytes = 32;
};
static_assert(PCDX11LightSetLayout::kDirectionalTermsBase + PCDX11LightSetLayout::kDirectionalTermsBytes <=
              PCDX11LightSetLayout::kBytes);
static_assert(PCDX11LightSetLayout::kShadowTermsBase ==
              PCDX11LightSetLayout::kMatrixBase + 64 * PCDX11LightSetLayout::kShadowMatrices);

/// Writes light `index`'s place of the 69-register image `bytes` (index 6 also writes the
/// projector matrix into uber buffer 2's registers 53-56 through `device`'s state manager).
void WriteLightConstants(uint8_t* bytes, const PCDX11RenderLight& light, uint32_t index, PCDX11RenderDevice* device);
/// Makes `set` the light set lit draws read (null: none); when it changed, or its buffer was
/// written in an earlier frame, writes and binds its constants. True when it was bound anew.
bool BindLightSetForDraw(PCDX11RenderDevice* device, const PCDX11LightSet* set);

}  // namespace zyn
