/*
 * Gives vertex and index data one write interface over two kinds of storage. Static data is
 * gathered in a heap block and copied into a pool buffer by Commit. Dynamic data goes straight
 * into the CPU copy of a page in the device's dynamic pool, through a small object in frame memory
 * that Open makes. A dynamic buffer therefore needs a new Open in each later frame before it is
 * written, and the draw reads its buffer and start position from here.
 */
#include "engine/render/dx11/streams/PCDX11RenderBuffers.h"

#include <cstring>
#include <new>

#include "engine/core/memory/MemorySystem.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"

namespace zyn {
namespace {
constexpr uint32_t kDynamicBufferTag = 0;
}  // namespace

PCDX11RenderGeometryBuffer::PCDX11RenderGeometryBuffer(PCDX11RenderDevice* device, uint32_t elementBytes, uint32_t count,
                                       bool dynamic)
    : device_(device), elementBytes_(elementBytes), count_(count), dynamic_(dynamic), open_(!dynamic) {
  // Dynamic buffers get no memory here; data_ is set by Open.
  if (dynamic_) return;
  const size_t bytes = size_t{elementBytes} * count;
  block_ = static_cast<uint8_t*>(GameHeap().Alloc(bytes, kMemMisc));
  // Zeroed so that parts never written reach the static buffer as zeros.
  memset(block_, 0, bytes);
  data_ = block_;
}

PCDX11RenderGeometryBuffer::~PCDX11RenderGeometryBuffer() {
  // A dynamic buffer's object lives in frame memory and is forgotten with it.
  delete staticBuffer_;
  if (block_ != nullptr) GameHeap().Free(block_);
}

void PCDX11RenderGeometryBuffer::Write(const void* source, uint32_t bytes, uint32_t offset) {
  // Only the very first write opens the buffer by itself; in later frames the caller must call
  // Open.
  if (dynamic_ && !open_ && openFrame_ == kNeverOpened) Open();
  // Last frame's place in the page is another draw's now.
  if (dynamic_ && openFrame_ != device_->GetFrameIndex()) return;
  // The sum is taken in 64 bits so it cannot wrap: offset 0xFFFFFFF0 plus 0x20 bytes would be 0x10
  // in 32 bits and pass. Writes that don't fit are dropped whole.
  if (data_ == nullptr || uint64_t{offset} + bytes > GetByteSize()) return;
  memcpy(data_ + offset, source, bytes);
}

void PCDX11RenderGeometryBuffer::Commit() {
  open_ = false;
  if (dynamic_) return;
  delete staticBuffer_;
  // The heap block is kept, so a static buffer can be changed in part and committed again; until
  // then the writes stay in the block.
  staticBuffer_ = MakeStatic(block_);
}

void PCDX11RenderGeometryBuffer::Open() {
  openFrame_ = device_->GetFrameIndex();
  open_ = true;
  if (!dynamic_) return;
  dynamicBuffer_ = MakeDynamic();
  // When frame memory or the pool has no room, data_ becomes null and Write drops its data.
  data_ = dynamicBuffer_ != nullptr ? dynamicBuffer_->GetShadow() : nullptr;
  if (data_ != nullptr) dynamicBuffer_->MarkDirty();
}

platform::d3d::Resource* PCDX11RenderVertexBuffer::GetD3DBuffer() const {
  if (IsDynamic()) return dynamicBuffer_ != nullptr ? dynamicBuffer_->GetD3DBuffer() : nullptr;
  return staticBuffer_ != nullptr ? staticBuffer_->GetD3DBuffer() : nullptr;
}

// For dynamic data this is the page offset over the stride: offset 128 with stride 32 gives 4.
// Without a buffer it is 0, so check GetD3DBuffer for null.
uint32_t PCDX11RenderVertexBuffer::GetBaseVertex() const {
  if (IsDynamic()) {
    return dynamicBuffer_ != nullptr ? static_cast<PCDX11DynamicVertexBuffer*>(dynamicBuffer_)->GetBaseVertex() : 0;
  }
  return staticBuffer_ != nullptr ? static_cast<PCDX11StaticVertexBuffer*>(staticBuffer_)->GetBaseVertex() : 0;
}

PCDX11StaticPoolBuffer* PCDX11RenderVertexBuffer::MakeStatic(const void* data) {
  return new PCDX11StaticVertexBuffer(GetDevice(), GetDevice()->GetStaticVertexPool(), stride_, GetVertexCount(),
                                      data);
}

PCDX11DynamicPoolBuffer* PCDX11RenderVertexBuffer::MakeDynamic() {
  void* place = GetDevice()->AllocFrame(sizeof(PCDX11DynamicVertexBuffer), kDynamicBufferTag);
  if (place == nullptr) return nullptr;
  // Built in place in frame memory, so it must not be deleted.
  return new (place) PCDX11DynamicVertexBuffer(GetDevice()->GetDynamicVertexPool(), stride_, GetVertexCount());
}

platform::d3d::Resource* PCDX11RenderIndexBuffer::GetD3DBuffer() const {
  if (IsDynamic()) return dynamicBuffer_ != nullptr ? dynamicBuffer_->GetD3DBuffer() : nullptr;
  return staticBuffer_ != nullptr ? staticBuffer_->GetD3DBuffer() : nullptr;
}

// Counted in 16-bit indices for dynamic data: a page offset of 12 bytes gives start index 6.
uint32_t PCDX11RenderIndexBuffer::GetStartIndex() const {
  if (IsDynamic()) {
    return dynamicBuffer_ != nullptr ? static_cast<PCDX11DynamicIndexBuffer*>(dynamicBuffer_)->GetStartIndex() : 0;
  }
  return staticBuffer_ != nullptr ? static_cast<PCDX11StaticIndexBuffer*>(staticBuffer_)->GetStartIndex() : 0;
}

PCDX11StaticPoolBuffer* PCDX11RenderIndexBuffer::MakeStatic(const void* data) {
  return new PCDX11StaticIndexBuffer(GetDevice(), GetDevice()->GetStaticIndexPool(), GetIndexCount(),
                                     static_cast<const uint16_t*>(data));
}

PCDX11DynamicPoolBuffer* PCDX11RenderIndexBuffer::MakeDynamic() {
  void* place = GetDevice()->AllocFrame(sizeof(PCDX11DynamicIndexBuffer), kDynamicBufferTag);
  if (place == nullptr) return nullptr;
  return new (place) PCDX11DynamicIndexBuffer(GetDevice()->GetDynamicIndexPool(), GetIndexCount());
}

}  // namespace zyn
