/*
 * Lets a shader constant buffer borrow a pool buffer and write its registers through a discard
 * map. Map takes or keeps the pool record, SetRegisters copies into the mapped memory, and Unmap
 * ends the access; data_ is non-null only while a map is open.
 */
#include "engine/render/dx11/constants/PCDX11DynamicConstantBuffer.h"

#include <cstring>

#include "engine/core/log/Log.h"
#include "platform/d3d/RecordingContext.h"

namespace zyn {

PCDX11DynamicConstantBuffer::PCDX11DynamicConstantBuffer(PCDX11BufferPool* pool, int32_t registerCount)
    : PCDX11ConstantBuffer(registerCount), pool_(pool) {}

PCDX11DynamicConstantBuffer::~PCDX11DynamicConstantBuffer() {
  // With an older generation the record may be destroyed or in other hands, so it is left alone.
  if (HoldsRecord()) pool_->GiveBack(record_);
}

void PCDX11DynamicConstantBuffer::Map(platform::d3d::DeviceContext* context) {
  if (!HoldsRecord()) {
    record_ = pool_->AllocateBuffer(static_cast<uint32_t>(GetByteSize()));
    // Stored together with the record, since HoldsRecord judges the pointer by this number without
    // reading through it.
    generation_ = pool_->GetGeneration();
    buffer_ = record_ != nullptr ? record_->buffer : nullptr;
  }
  context_ = context;
  // Cleared first, so that after a failed map SetRegisters and Unmap do nothing.
  data_ = nullptr;
  platform::d3d::MappedSubresource mapped{};
  if (buffer_ == nullptr ||
      !platform::d3d::Succeeded(context->Map(buffer_, 0, platform::d3d::kMapWriteDiscard, 0, &mapped))) {
    Log("zyn::PCDX11DynamicConstantBuffer::Map map failure.");
    return;
  }
  data_ = static_cast<uint8_t*>(mapped.data);
}

void PCDX11DynamicConstantBuffer::SetRegisters(int32_t first, const void* source, int32_t count) {
  if (data_ == nullptr || first < 0 || count <= 0 || first + count > GetRegisterCount()) return;
  memcpy(data_ + static_cast<size_t>(first) * kConstantRegisterBytes, source,
         static_cast<size_t>(count) * kConstantRegisterBytes);
}

void PCDX11DynamicConstantBuffer::Unmap() {
  if (data_ != nullptr && context_ != nullptr) context_->Unmap(buffer_, 0);
  data_ = nullptr;
}

}  // namespace zyn
