#pragma once
// The base of the back end's shader constant buffers: a device buffer and the registers
// written into it, counted in 16-byte registers of four 32-bit values.
//
//   zyn::PCDX11ConstantBuffer* constants = ...;          // static, dynamic or uber
//   context->SetConstantBuffer(stage, slot, constants->GetBuffer());

#include <cstdint>

#include "platform/d3d/RecordedResources.h"

namespace zyn {

/// Bytes of one shader constant register.
constexpr uint32_t kConstantRegisterBytes = 16;

class PCDX11ConstantBuffer {
 public:
  virtual ~PCDX11ConstantBuffer() = default;
  PCDX11ConstantBuffer(const PCDX11ConstantBuffer&) = delete;
  PCDX11ConstantBuffer& operator=(const PCDX11ConstantBuffer&) = delete;

  /// The device buffer to bind (null when it could not be made).
  virtual platform::d3d::Resource* GetBuffer() = 0;
  /// The CPU copy (static, uber) or the mapped registers (dynamic, between Map and Unmap).
  uint8_t* GetData() const { return data_; }
  int32_t GetRegisterCount() const { return registerCount_; }
  int32_t GetByteSize() const { return byteSize_; }

 protected:
  explicit PCDX11ConstantBuffer(int32_t registerCount)
      : registerCount_(registerCount), byteSize_(registerCount * static_cast<int32_t>(kConstantRegisterBytes)) {}

  platform::d3d::Resource* buffer_ = nullptr;
  uint8_t* data_ = nullptr;

 private:
  int32_t registerCount_;
  int32_t byteSize_;
};

}  // namespace zyn
