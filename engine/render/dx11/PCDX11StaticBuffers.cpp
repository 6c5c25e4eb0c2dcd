/*
 * Reserves ranges in shared pool pages and fills them later through the device's deferred updates.
 * The constructor allocates and queues, Update copies the data on the immediate context, and the
 * destructor cancels before giving the range back.
 */
#include "engine/render/dx11/PCDX11StaticBuffers.h"

#include <cstring>

#include "engine/core/memory/MemorySystem.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/PCDX11SimpleBuffers.h"
#include "platform/d3d/RecordingContext.h"

namespace zyn {

PCDX11StaticPoolBuffer::PCDX11StaticPoolBuffer(PCDX11RenderDevice* device, PCDX11StaticPool* pool, uint32_t stride,
                                               uint32_t count, const void* data)
    : device_(device), pool_(pool), stride_(stride), count_(count), data_(data) {
  pool_->Alloc(&allocation_, stride, count);
  // Queued only after the allocation succeeded, because Update needs the page and offset.
  if (data_ != nullptr && allocation_.range != nullptr) device_->QueueDeferredUpdate(this);
}

PCDX11StaticPoolBuffer::~PCDX11StaticPoolBuffer() {
  // The upload must not run on a buffer that is gone.
  device_->CancelDeferredUpdate(this);
  pool_->Free(&allocation_);
}

void PCDX11StaticPoolBuffer::Update(PCDX11RenderDevice*) {
  platform::d3d::DeviceContext* context = device_->GetManager()->GetImmediateContext();
  if (context == nullptr || allocation_.buffer == nullptr || data_ == nullptr) return;
  // For a buffer the box's left and right are byte positions: offset 256 and size 3200 cover 256
  // to 3456. The other extents must be 0 to 1, as an empty box copies nothing.
  const platform::d3d::Box box{allocation_.offset, 0, 0, allocation_.offset + allocation_.size, 1, 1};
  context->UpdateSubresource(allocation_.buffer, 0, &box, data_, 0, 0);
}

PCDX11StaticVertexBuffer::PCDX11StaticVertexBuffer(PCDX11RenderDevice* device, PCDX11StaticPool* pool,
                                                   uint32_t stride, uint32_t count, const void* data)
    : PCDX11StaticPoolBuffer(device, pool, stride, count, data) {}

PCDX11StaticIndexBuffer::PCDX11StaticIndexBuffer(PCDX11RenderDevice* device, PCDX11StaticPool* pool, uint32_t count,
                                                 const uint16_t* data)
    : PCDX11StaticPoolBuffer(device, pool, kDX11IndexBytes, count, data) {
  // The base was given null and queued no upload, so the block attached below reaches the page
  // only if Update runs later.
  if (data != nullptr) return;
  owned_ = static_cast<uint16_t*>(GameHeap().Alloc(size_t{count} * kDX11IndexBytes, kMemMisc));
  memset(owned_, 0, size_t{count} * kDX11IndexBytes);
  SetData(owned_);
}

PCDX11StaticIndexBuffer::~PCDX11StaticIndexBuffer() {
  if (owned_ != nullptr) GameHeap().Free(owned_);
}

}  // namespace zyn
