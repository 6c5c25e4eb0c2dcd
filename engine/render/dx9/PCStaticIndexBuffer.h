#pragma once
// Static 16-bit indices in the static pool, copied (widened to 32 bits when the pool uses
// such indices) into a fresh range whenever the device is made; the source is not owned.
//
//   zyn::PCStaticIndexBuffer buffer(pool);
//   buffer.Init(indices, count);                 // copies now when the device is ready
//   device->SetIndices(buffer.GetD3DBuffer()); ... first index GetBaseIndex()

#include <cstdint>

#include "engine/render/dx9/PCDeviceBuffer.h"
#include "engine/render/dx9/PCInternalResource.h"
#include "engine/render/dx9/PCStaticPool.h"

namespace zyn {

class PCStaticIndexBuffer final : public PCIndexBuffer, public PCInternalResource {
 public:
  explicit PCStaticIndexBuffer(PCStaticPool* pool);
  ~PCStaticIndexBuffer() override;

  /// Keeps the source and creates when the device is ready.
  void Init(const uint16_t* data, uint32_t count);

  uint32_t GetBaseIndex() const override { return baseIndex_; }
  platform::d3d::Buffer9* GetD3DBuffer() const override { return allocation_.buffer; }
  uint32_t GetIndexCount() const override { return count_; }
  const PCStaticAllocation& GetAllocation() const { return allocation_; }

  bool OnCreateDevice() override;
  /// Gives the range back.
  void OnReleaseDevice() override;
  /// Keeps a range that still has its block.
  bool OnResetDevice() override;
  void OnLostDevice() override {}

 private:
  PCStaticPool* pool_;
  PCStaticAllocation allocation_;
  uint32_t count_ = 0;
  uint32_t baseIndex_ = 0;
  const uint16_t* data_ = nullptr;
};

}  // namespace zyn
