#pragma once
// This frame's space of a dynamic vertex or index buffer: a range of one page of the
// device's dynamic pool, made in the frame's memory. The page's buffer is bound at offset 0;
// the base vertex (or start index) places the draw inside the page.
//
//   auto* vertices = new (frameMemory) zyn::PCDX11DynamicVertexBuffer(pool, 32, 4);
//   memcpy(vertices->GetShadow(), data, 128);   // uploaded with the page at the frame's take-over
//   context->DrawIndexed(6, 0, vertices->GetBaseVertex());

#include <cstdint>

#include "engine/render/dx11/PCDX11Pool.h"

namespace zyn {

/// The common part: the range and where it lies.
class PCDX11DynamicPoolBuffer {
 public:
  /// The page's buffer (null when the pool refused the range).
  platform::d3d::Resource* GetD3DBuffer() const { return allocation_.buffer; }
  /// Where the data goes in the page's CPU copy (null when refused).
  uint8_t* GetShadow() const {
    return allocation_.shadow != nullptr ? allocation_.shadow + allocation_.offset : nullptr;
  }
  const PCDX11PoolAllocation& GetAllocation() const { return allocation_; }
  uint32_t GetCount() const { return count_; }
  /// The page is uploaded at the frame's take-over.
  void MarkDirty() { allocation_.pool->MarkDirty(allocation_); }

 protected:
  PCDX11DynamicPoolBuffer(PCDX11Pool* pool, uint32_t elementBytes, uint32_t count)
      : allocation_(pool->Alloc(elementBytes, count)), elementBytes_(elementBytes), count_(count) {
    allocation_.pool = pool;
  }
  uint32_t GetElementBytes() const { return elementBytes_; }

 private:
  PCDX11PoolAllocation allocation_;
  uint32_t elementBytes_;
  uint32_t count_;
};

class PCDX11DynamicVertexBuffer final : public PCDX11DynamicPoolBuffer {
 public:
  PCDX11DynamicVertexBuffer(PCDX11Pool* pool, uint32_t stride, uint32_t count)
      : PCDX11DynamicPoolBuffer(pool, stride, count) {}
  uint32_t GetStride() const { return GetElementBytes(); }
  uint32_t GetBaseVertex() const { return GetAllocation().offset / GetElementBytes(); }
};

class PCDX11DynamicIndexBuffer final : public PCDX11DynamicPoolBuffer {
 public:
  PCDX11DynamicIndexBuffer(PCDX11Pool* pool, uint32_t count)
      : PCDX11DynamicPoolBuffer(pool, sizeof(uint16_t), count) {}
  uint32_t GetStartIndex() const { return GetAllocation().offset / GetElementBytes(); }
};

}  // namespace zyn
