#pragma once
// How game code describes a draw: a handle whose block names what the draw uses, and which
// the back end snapshots into frame memory when the draw is queued, so the main thread can
// go on changing the parameters while the device threads render the snapshot. Parts that
// change are copied on write: a snapshot shares every sub-block not changed since the last
// one.
//
//   zyn::DrawParams* params = device->CreateDrawParams(false);   // persistent
//   params->SetFlags(flags);
//   params->SetVector(7, tint);                                   // vectorCount 8
//   zyn::DrawParamBlock* snapshot = params->MakeWritable();       // this frame's copy
//   params->Release();
//
// Main thread only.

#include <cstdint>

#include "engine/render/params/DrawParamBlock.h"

namespace zyn {

class CommonRenderDevice;

class DrawParams {
 public:
  /// Dirty bits: which parts were given a private copy since the last snapshot.
  static constexpr uint16_t kDirtyBlock = 1u << 0;
  static constexpr uint16_t kDirtyVectors = 1u << 1;
  static constexpr uint16_t kDirtyTextures = 1u << 2;
  static constexpr uint16_t kDirtyWorldMatrix = 1u << 3;
  static constexpr uint16_t kDirtySecondMatrix = 1u << 4;
  static constexpr uint16_t kDirtyExtraVector = 1u << 5;
  static constexpr uint16_t kDirtySecondExtraVector = 1u << 6;
  static constexpr uint16_t kDirtyAll = 0x7F;
  /// Frame-memory tag of parameters and their blocks.
  static constexpr uint32_t kFrameTag = 5;
  /// Vectors in use from the start for transient parameters.
  static constexpr uint8_t kTransientVectorCount = 5;

  /// Transient parameters live in this frame's memory (a null block when the frame arena is
  /// full: every operation then does nothing); others take their block from persistent
  /// memory.
  DrawParams(bool transient, CommonRenderDevice* device);
  DrawParams(const DrawParams&) = delete;
  DrawParams& operator=(const DrawParams&) = delete;

  /// Frees a persistent block and its sub-blocks; nothing for transient parameters.
  void Release();
  /// This frame's snapshot of the block (a still-valid one when nothing changed); null when
  /// frame memory is full.
  DrawParamBlock* MakeWritable();
  /// Becomes transient parameters over the other's snapshot; the other's dirty bits clear.
  void Derive(DrawParams* other);

  void SetFlags(uint32_t flags);
  void SetMaterial(Material* material);
  /// The block's two floats, the depth range of the draw; compared exactly (a NaN differs).
  void SetDepthRange(float minimum, float maximum);
  /// The block's word after the material, the draw's stream word.
  void SetStreamWord(uint32_t word);
  void SetVertexDecl(const VertexDecl* decl);
  /// The buffers' platform objects, null for none.
  void SetVertexBuffer(const void* platformBuffer);
  void SetIndexBuffer(const void* platformBuffer);
  /// Index 0..23 (another changes nothing); raises vectorCount to at least index + 1.
  void SetVector(uint32_t index, const Vector4& vector);
  /// All 24 vectors in use, writable.
  Vector4* GetVectors();
  /// Slot 0..4 (another changes nothing); nothing when the slot already holds it.
  void SetTexture(uint32_t slot, RenderTexture* texture);
  void SetMatrix(const Matrix& matrix);
  void SetSecondMatrix(const Matrix& matrix);
  void SetExtraVector(const Vector4& vector);
  /// The draw's stencil record (both faces and the mask word); nothing when it is the same.
  void SetStencilState(const StencilState& state);
  /// The draw's value (the stereo depth the back end draws it at); the largest float when
  /// never set. Compared exactly (a NaN differs).
  void SetDrawValue(float value);

  DrawParamBlock* block;
  DrawParamBlock* frameCopy;
  int32_t frameIndex;
  uint32_t passMask = 0;
  uint16_t dirty;
  uint8_t vectorCount;
  bool transient;
  CommonRenderDevice* device;

 private:
  /// The block ready for a write: transient parameters with nothing private get their own
  /// snapshot first. Null when there is no block.
  DrawParamBlock* BlockForWrite();
  /// The sub-block behind `slot` ready for a write of `bytes` (zeroed when new).
  void* SubBlockForWrite(void** slot, uint16_t dirtyBit, uint32_t bytes);
};

}  // namespace zyn
