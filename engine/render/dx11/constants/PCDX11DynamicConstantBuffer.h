#pragma once
// Constants written once per draw: the first Map takes a buffer of the register count's
// width from the device's buffer pool, and every Map discards its contents. Usually made in
// the frame's memory and never destroyed: the pool takes its buffers back at the frame's end.
// A buffer kept past that frame takes a fresh pool buffer at its next Map instead of one the
// pool has handed on or trimmed meanwhile.
//
//   auto* constants = new (device->AllocFrame(sizeof(...), tag)) zyn::PCDX11DynamicConstantBuffer(pool, 16);
//   constants->Map(context);
//   constants->SetRegisters(0, registers, 16);   // skipped while GetData() is null
//   constants->Unmap();

#include <cstdint>

#include "engine/render/dx11/constants/PCDX11BufferPool.h"
#include "engine/render/dx11/constants/PCDX11ConstantBuffer.h"

namespace platform::d3d {
class DeviceContext;
}

namespace zyn {

class PCDX11DynamicConstantBuffer final : public PCDX11ConstantBuffer {
 public:
  PCDX11DynamicConstantBuffer(PCDX11BufferPool* pool, int32_t registerCount);
  /// Gives the pool buffer back when it is still this buffer's.
  ~PCDX11DynamicConstantBuffer() override;

  /// Maps with discard; GetData() is null (logged) when the pool buffer could not be made
  /// or mapped.
  void Map(platform::d3d::DeviceContext* context);
  /// Copies `count` registers to register `first` of the mapped data (nothing when unmapped).
  void SetRegisters(int32_t first, const void* source, int32_t count);
  /// Unmaps on the context of the last Map.
  void Unmap();
  platform::d3d::Resource* GetBuffer() override { return buffer_; }

 private:
  bool HoldsRecord() const { return record_ != nullptr && generation_ == pool_->GetGeneration(); }

  PCDX11BufferPool* pool_;
  PCDX11PoolBuffer* record_ = nullptr;
  uint32_t generation_ = 0;  // the pool's when the record was taken
  platform::d3d::DeviceContext* context_ = nullptr;
};

}  // namespace zyn
