#pragma once
// This frame's vertices and indices in the per-frame pools: made in place in frame memory,
// never destroyed one by one, valid until the pools' NextFrame.
//
//   auto* vertices = new (frameMemory) zyn::PCDynamicVertexBuffer(pool, stride, count);
//   if (vertices->GetWritePointer() != nullptr) ...fill, draw from GetBaseVertex()...

#include <cstdint>

#include "engine/render/dx9/PCDeviceBuffer.h"

namespace zyn {

class PCVertexBufferMemPool;

class PCDynamicVertexBuffer final : public PCVertexBuffer {
 public:
  /// Takes stride x count bytes aligned to the stride (none when the pool has no room).
  PCDynamicVertexBuffer(PCVertexBufferMemPool* pool, uint32_t stride, uint32_t count);

  uint32_t GetBaseVertex() const override { return baseVertex_; }
  platform::d3d::Buffer9* GetD3DBuffer() const override { return buffer_; }
  uint32_t GetVertexCount() const override { return count_; }
  uint32_t GetStride() const override { return stride_; }
  void* GetWritePointer() const { return write_; }

 private:
  platform::d3d::Buffer9* buffer_ = nullptr;
  void* write_ = nullptr;
  uint32_t stride_;
  uint32_t baseVertex_ = 0;
  uint32_t count_;
};

class PCDynamicIndexBuffer final : public PCIndexBuffer {
 public:
  PCDynamicIndexBuffer(platform::d3d::Buffer9* buffer, uint16_t* write, uint32_t firstIndex, uint32_t count)
      : buffer_(buffer), write_(write), firstIndex_(firstIndex), count_(count) {}

  uint32_t GetBaseIndex() const override { return firstIndex_; }
  platform::d3d::Buffer9* GetD3DBuffer() const override { return buffer_; }
  uint32_t GetIndexCount() const override { return count_; }
  uint16_t* GetWritePointer() const { return write_; }
  /// The buffer is closed for writing.
  void ClearWritePointer() { write_ = nullptr; }

 private:
  platform::d3d::Buffer9* buffer_;
  uint16_t* write_;
  uint32_t firstIndex_;
  uint32_t count_;
};

}  // namespace zyn
