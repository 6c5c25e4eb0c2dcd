#include "engine/render/dx9/PCStaticVertexBuffer.h"

#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "platform/d3d/RecordingBuffer9.h"

namespace zyn {
namespace {

void CopyBytes(void* destination, const void* source, uint32_t count, uint32_t stride) {
  std::memcpy(destination, source, static_cast<size_t>(count) * stride);
}

}  // namespace

PCStaticVertexBuffer::PCStaticVertexBuffer(PCStaticPool* pool)
    : PCInternalResource(pool->GetManager()), pool_(pool) {}

PCStaticVertexBuffer::~PCStaticVertexBuffer() {
  OnReleaseDevice();
  if (owned_) GameHeap().Free(const_cast<void*>(data_));
}

void PCStaticVertexBuffer::Init(const void* data, uint32_t stride, uint32_t count, PCVertexCopy copy) {
  data_ = data;
  stride_ = stride;
  count_ = count;
  copy_ = copy != nullptr ? copy : CopyBytes;
  CreateIfReady();
}

bool PCStaticVertexBuffer::OnCreateDevice() {
  // A range left without a block (the block could not be made) is taken anew.
  if (allocation_.buffer == nullptr) {
    pool_->FreeVertices(&allocation_);
    allocation_ = pool_->AllocVertices(stride_, count_);
  }
  if (allocation_.block == nullptr) {
    // Larger than a block (or empty): the buffer has no device data and draws skip it; the
    // other resources are still made.
    Log("[Render] Static vertex buffer of %u x %u bytes has no place in the pool", count_, stride_);
    return true;
  }
  baseVertex_ = allocation_.offset / stride_;
  if (allocation_.buffer == nullptr) {
    // The pool reported the block it could not make; the range is of no use without one.
    pool_->FreeVertices(&allocation_);
    return false;
  }
  void* bits = nullptr;
  if (data_ == nullptr ||
      !platform::d3d::Succeeded(allocation_.buffer->Lock(allocation_.offset, allocation_.size, &bits, 0))) {
    GetManager()->OnDeviceError();
    return false;
  }
  copy_(bits, data_, count_, stride_);
  allocation_.buffer->Unlock();
  return true;
}

void PCStaticVertexBuffer::OnReleaseDevice() { pool_->FreeVertices(&allocation_); }

bool PCStaticVertexBuffer::OnResetDevice() { return allocation_.buffer != nullptr || OnCreateDevice(); }

}  // namespace zyn
