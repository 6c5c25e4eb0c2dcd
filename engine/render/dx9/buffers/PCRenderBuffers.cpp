/*
 * Gives vertex and index data one write path over two kinds of storage. Write copies into data_,
 * which is a heap copy for static buffers and pool memory of the current frame for dynamic ones.
 * Open and Close hold the shared steps and leave placement to the virtual hooks of the two kinds.
 * The frame index stamped by Open decides whether a dynamic buffer's pointers may still be used.
 */
#include "engine/render/dx9/buffers/PCRenderBuffers.h"

#include <cstring>
#include <new>

#include "engine/core/memory/MemorySystem.h"
#include "engine/render/device/ArenaBytes.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCDynamicBuffers.h"
#include "engine/render/dx9/PCIndexPool.h"
#include "engine/render/dx9/PCStaticIndexBuffer.h"
#include "engine/render/dx9/PCStaticVertexBuffer.h"
#include "engine/render/dx9/device/PCRenderDevice.h"

namespace zyn {

// A static buffer starts open, ready for Write. If its allocation fails, data_ stays null, and
// both Write and CloseStatic then do nothing with it.
PCRenderGeometryBuffer::PCRenderGeometryBuffer(PCRenderDevice* device, uint32_t count, uint32_t elementBytes,
                                               bool dynamic)
    : device_(device), count_(count), elementBytes_(elementBytes), dynamic_(dynamic), open_(!dynamic) {
  if (!dynamic && GetByteSize() != 0) {
    copy_ = static_cast<uint8_t*>(GameHeap().TryAlloc(GetByteSize(), kMemMisc));
    data_ = copy_;
  }
}

// Frees copy_ and not data_, since a dynamic buffer's data_ points into memory the pool owns.
PCRenderGeometryBuffer::~PCRenderGeometryBuffer() {
  if (copy_ != nullptr) GameHeap().Free(copy_);
}

void PCRenderGeometryBuffer::Write(const void* source, uint32_t bytes, uint32_t offset) {
  // A pointer from an earlier frame is stale, so new space is taken first; what was written in
  // that frame does not carry over.
  if (dynamic_ && openFrame_ != device_->GetFrameIndex()) Open();
  // Nothing is written past the data: a range the buffer does not hold would land on
  // whatever lies beyond it.
  if (data_ == nullptr || source == nullptr || offset > GetByteSize() || bytes > GetByteSize() - offset) return;
  std::memcpy(data_ + offset, source, bytes);
}

// The frame is stamped even when no space is found, so later writes in that frame are dropped
// without another try. Calling this twice in a frame takes space twice.
void PCRenderGeometryBuffer::Open() {
  open_ = true;
  openFrame_ = device_->GetFrameIndex();
  if (dynamic_) data_ = static_cast<uint8_t*>(OpenDynamic());
}

void PCRenderGeometryBuffer::Close() {
  if (dynamic_) {
    CloseDynamic();
  } else {
    // The copy is kept, so a static buffer can be written and closed again to replace its placed
    // data.
    CloseStatic(data_);
  }
  open_ = false;
}

PCRenderVertexBuffer::PCRenderVertexBuffer(PCRenderDevice* device, uint32_t count, uint32_t stride, bool dynamic)
    : PCRenderGeometryBuffer(device, count, stride, dynamic), stride_(stride) {}

PCRenderVertexBuffer::~PCRenderVertexBuffer() = default;

PCVertexBuffer* PCRenderVertexBuffer::GetDeviceBuffer() const {
  // The dynamic object lives in frame memory, so its pointer is returned only in the frame that
  // opened it. Close leaves the stamp alone, so drawing after Close still finds it.
  if (IsDynamic()) return GetOpenFrame() == GetDevice()->GetFrameIndex() ? dynamic_ : nullptr;
  return static_.get();
}

void* PCRenderVertexBuffer::OpenDynamic() {
  PCVertexBufferMemPool* pool = GetDevice()->GetCurrentVertexPool();
  void* memory = TakeArenaBytes(*GetDevice()->GetCurrentFrameArena(), sizeof(PCDynamicVertexBuffer));
  // Built in place in the arena, so it must not be deleted; the next Open simply overwrites the
  // pointer.
  dynamic_ = memory != nullptr ? new (memory) PCDynamicVertexBuffer(pool, stride_, GetCount()) : nullptr;
  return dynamic_ != nullptr ? dynamic_->GetWritePointer() : nullptr;
}

void PCRenderVertexBuffer::CloseStatic(const void* data) {
  PCStaticPool* pool = GetDevice()->GetManager()->GetStaticPool();
  // The old placement goes first, so without a pool or data the buffer ends up with none, and
  // GetDeviceBuffer returns null.
  static_.reset();
  if (pool == nullptr || data == nullptr) return;
  static_ = std::make_unique<PCStaticVertexBuffer>(pool);
  static_->Init(data, stride_, GetCount(), nullptr);
}

PCRenderIndexBuffer::PCRenderIndexBuffer(PCRenderDevice* device, uint32_t count, bool dynamic)
    : PCRenderGeometryBuffer(device, count, kIndexBytes, dynamic) {}

PCRenderIndexBuffer::~PCRenderIndexBuffer() = default;

PCIndexBuffer* PCRenderIndexBuffer::GetDeviceBuffer() const {
  if (IsDynamic()) return GetOpenFrame() == GetDevice()->GetFrameIndex() ? dynamic_ : nullptr;
  return static_.get();
}

void* PCRenderIndexBuffer::OpenDynamic() {
  // Unlike the vertex kind, the pool itself supplies the buffer object, and its count is in
  // indices, not bytes.
  dynamic_ = GetDevice()->GetCurrentIndexPool()->Alloc(GetCount());
  return dynamic_ != nullptr ? dynamic_->GetWritePointer() : nullptr;
}

void PCRenderIndexBuffer::CloseStatic(const void* data) {
  PCStaticPool* pool = GetDevice()->GetManager()->GetStaticPool();
  static_.reset();
  if (pool == nullptr || data == nullptr) return;
  static_ = std::make_unique<PCStaticIndexBuffer>(pool);
  static_->Init(static_cast<const uint16_t*>(data), GetCount());
}

void PCRenderIndexBuffer::CloseDynamic() {
  if (dynamic_ != nullptr) dynamic_->ClearWritePointer();
}

// Replaces the base's empty Release, so the object is queued and not destroyed within this call.
void PCExternalVertexBuffer::Release() { QueueRelease(); }

void PCExternalIndexBuffer::Release() { QueueRelease(); }

}  // namespace zyn
