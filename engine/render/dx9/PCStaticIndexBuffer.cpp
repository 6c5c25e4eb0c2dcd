#include "engine/render/dx9/PCStaticIndexBuffer.h"

#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "platform/d3d/RecordingBuffer9.h"

namespace zyn {

PCStaticIndexBuffer::PCStaticIndexBuffer(PCStaticPool* pool) : PCInternalResource(pool->GetManager()), pool_(pool) {}

PCStaticIndexBuffer::~PCStaticIndexBuffer() { OnReleaseDevice(); }

void PCStaticIndexBuffer::Init(const uint16_t* data, uint32_t count) {
  data_ = data;
  count_ = count;
  baseIndex_ = 0;
  CreateIfReady();
}

bool PCStaticIndexBuffer::OnCreateDevice() {
  // A range left without a block (the block could not be made) is taken anew.
  if (allocation_.buffer == nullptr) {
    pool_->FreeIndices(&allocation_);
    allocation_ = pool_->AllocIndices(count_);
  }
  if (allocation_.block == nullptr) {
    // Larger than a block (or empty): the buffer has no device data and draws skip it; the
    // other resources are still made.
    Log("[Render] Static index buffer of %u indices has no place in the pool", count_);
    return true;
  }
  baseIndex_ = allocation_.offset / pool_->GetIndexSize();
  if (allocation_.buffer == nullptr) {
    // The pool reported the block it could not make; the range is of no use without one.
    pool_->FreeIndices(&allocation_);
    return false;
  }
  void* bits = nullptr;
  if (data_ == nullptr ||
      !platform::d3d::Succeeded(allocation_.buffer->Lock(allocation_.offset, allocation_.size, &bits, 0))) {
    GetManager()->OnDeviceError();
    return false;
  }
  if (pool_->Uses32BitIndices()) {
    auto* wide = static_cast<uint32_t*>(bits);
    for (uint32_t index = 0; index < count_; ++index) wide[index] = data_[index];
  } else {
    std::memcpy(bits, data_, static_cast<size_t>(count_) * sizeof(uint16_t));
  }
  allocation_.buffer->Unlock();
  return true;
}

void PCStaticIndexBuffer::OnReleaseDevice() { pool_->FreeIndices(&allocation_); }

bool PCStaticIndexBuffer::OnResetDevice() { return allocation_.buffer != nullptr || OnCreateDevice(); }

}  // namespace zyn
