#pragma once
// Static vertices in the static pool: the source data stays in system memory and is copied
// into a fresh range whenever the device is made; a reset keeps the managed block and the
// range, so the base vertex stays the same.
//
//   zyn::PCStaticVertexBuffer buffer(pool);
//   buffer.Init(vertices, stride, count, nullptr);   // copies now when the device is ready
//   device->SetStreamSource(0, buffer.GetD3DBuffer(), 0, stride); ... base vertex GetBaseVertex()

#include <cstdint>

#include "engine/render/dx9/PCDeviceBuffer.h"
#include "engine/render/dx9/PCInternalResource.h"
#include "engine/render/dx9/PCStaticPool.h"

namespace zyn {

/// Copies `count` vertices of `stride` bytes into the locked range.
using PCVertexCopy = void (*)(void* destination, const void* source, uint32_t count, uint32_t stride);

class PCStaticVertexBuffer final : public PCVertexBuffer, public PCInternalResource {
 public:
  explicit PCStaticVertexBuffer(PCStaticPool* pool);
  ~PCStaticVertexBuffer() override;

  /// Keeps the source (not owned unless TakeOwnership) and creates when the device is ready;
  /// a null copy copies count x stride bytes.
  void Init(const void* data, uint32_t stride, uint32_t count, PCVertexCopy copy);
  /// The source is freed on the game heap when the buffer goes.
  void TakeOwnership() { owned_ = true; }

  uint32_t GetBaseVertex() const override { return baseVertex_; }
  platform::d3d::Buffer9* GetD3DBuffer() const override { return allocation_.buffer; }
  uint32_t GetVertexCount() const override { return count_; }
  uint32_t GetStride() const override { return stride_; }
  const PCStaticAllocation& GetAllocation() const { return allocation_; }

  bool OnCreateDevice() override;
  /// Gives the range back.
  void OnReleaseDevice() override;
  /// Keeps a range that still has its block.
  bool OnResetDevice() override;
  void OnLostDevice() override {}

 private:
  PCStaticAllocation allocation_;
  uint32_t stride_ = 0;
  uint32_t count_ = 0;
  uint32_t baseVertex_ = 0;
  const void* data_ = nullptr;
  bool owned_ = false;
  PCStaticPool* pool_;
  PCVertexCopy copy_ = nullptr;
};

}  // namespace zyn
