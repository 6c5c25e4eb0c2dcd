#pragma once
// Small routines the draw paths use to fill per-draw state: the two packers of a two-face
// stencil record, and the render core's draw-parameter setters and draw submission, reached
// through a device the game's rendering installs (the render core lies above this layer).
//
//   zyn::StencilState stencil{{0xFF00000Eu, 0xFF00000Eu, 0x0000FFFFu}};      // the draw code's start
//   zyn::SetStencilFirstFace(&stencil, {true, 5, 0, 0, 3, 1, 255, 255});
//   zyn::DrawParamDeviceSlot().Get().SetDepthRange(params, 0.0f, 0.98f);

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/instance/drawing/DrawableRender.h"

namespace zyn {

static_assert(sizeof(StencilState) == 12, "three packed words");

/// One face of a stencil state; values are cut to their field widths when packed.
struct StencilFace {
  bool enabled;
  uint32_t function;  ///< 3 bits
  uint32_t firstOp;   ///< 4 bits each
  uint32_t secondOp;
  uint32_t thirdOp;
  uint32_t firstByte;  ///< 8 bits each
  uint32_t secondByte;
  uint32_t thirdByte;
};

/// Packs the first face into word 0 and its third byte into byte 0 of word 2 (byte 1 kept,
/// the upper half cleared).
void SetStencilFirstFace(StencilState* state, const StencilFace& face);
/// Packs the second face into word 1 and its third byte into byte 1 of word 2 (byte 0 kept,
/// the upper half cleared).
void SetStencilSecondFace(StencilState* state, const StencilFace& face);

class DrawParams;  // the render core's draw parameters, reached through the device below
class Material;

/// The render core's draw parameters and draw submission as the draw paths use them: each
/// setter leaves parameters that already hold the value alone, and the render core copies
/// transient parameters' blocks on their first change. Installed by the game's rendering.
class DrawParamDevice {
 public:
  virtual ~DrawParamDevice() = default;
  virtual void SetFlags(DrawParams* params, uint32_t flags) = 0;
  virtual void SetMaterial(DrawParams* params, Material* material) = 0;
  /// The block's stream word.
  virtual void SetStreamWord(DrawParams* params, uint32_t word) = 0;
  /// Both floats compared exactly (a NaN differs) and stored, minimum first.
  virtual void SetDepthRange(DrawParams* params, float minimum, float maximum) = 0;
  /// The device's draw submission.
  virtual void SubmitDraw(DrawParams* params, uint32_t word, uint32_t count, float sortValue) = 0;
};

ServiceSlot<DrawParamDevice>& DrawParamDeviceSlot();

/// Forwards to the device's draw submission (the game's callers pass word 0).
void SubmitDraw(DrawParams* params, uint32_t word, uint32_t count, float sortValue);

}  // namespace zyn
