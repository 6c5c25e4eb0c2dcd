#pragma once
// Small routines the draw paths use to fill per-draw state: the two packers of a two-face
// stencil record, the copy-on-write setters of a draw-parameter block (the block is copied into
// the current frame's memory before the first change of a transient object), and a forwarder
// to the render device's draw submission.
//
//   zyn::StencilState stencil{{0xFF00000Eu, 0xFF00000Eu, 0x0000FFFFu}};      // the draw code's start
//   zyn::SetStencilFirstFace(&stencil, {true, 5, 0, 0, 3, 1, 255, 255});
//   zyn::DrawParamObject::SetDepthRange(&params, 0.0f, 0.98f);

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

/// A draw-parameter block (run-time only): the fields the setters change, in block order.
struct DrawParamBlock {
  uint32_t flags;
  float depthMin;
  float depthMax;
  const void* material;
  const void* vertexBuffer;
  uint32_t streamWord;
  uint8_t rest[44];  ///< the other draw state, copied along
};

/// A draw-parameter object: its block, the used-sub-block flags and the transient byte.
struct DrawParamObject {
  DrawParamBlock* block;
  uint16_t usedSubBlocks;
  uint8_t transient;

  /// Each setter: nothing when the value is the stored one; else a transient object with no
  /// used sub-block gets its own copy of the block first (MakeWritable), bit 0 of the used
  /// flags is set and the value stored.
  static void SetFlags(DrawParamObject* params, uint32_t flags);
  static void SetMaterial(DrawParamObject* params, const void* material);
  static void SetStreamWord(DrawParamObject* params, uint32_t word);
  /// Both floats compared exactly (a NaN differs) and stored, minimum first.
  static void SetDepthRange(DrawParamObject* params, float minimum, float maximum);
};

/// The render core's draw-parameter memory and device, as the setters and the submission use them.
class DrawParamDevice {
 public:
  virtual ~DrawParamDevice() = default;
  /// Gives the object a copy of its block in the current frame's memory.
  virtual void MakeWritable(DrawParamObject* params) = 0;
  /// The device's draw submission.
  virtual void SubmitDraw(DrawParamObject* params, uint32_t word, uint32_t count, float sortValue) = 0;
};

/// Copies blocks into its own store (one frame's worth, reused round-robin) and submits nothing.
class LeastDrawParamDevice final : public DrawParamDevice {
 public:
  static constexpr uint32_t kFrameBlocks = 256;
  void MakeWritable(DrawParamObject* params) override;
  void SubmitDraw(DrawParamObject*, uint32_t, uint32_t, float) override {}

 private:
  DrawParamBlock blocks_[kFrameBlocks] = {};
  uint32_t next_ = 0;
};

ServiceSlot<DrawParamDevice>& DrawParamDeviceSlot();

/// Forwards to the device's draw submission (the game's callers pass word 0).
void SubmitDraw(DrawParamObject* params, uint32_t word, uint32_t count, float sortValue);

}  // namespace zyn
