/*
 * Hands out index ranges from a linked chain of buffers, moving forward through a frame and
 * growing when the chain is full. Alloc locks a buffer once and leaves it locked for later
 * requests; NextFrame unlocks and rewinds them all. The nodes outlive the device, so a release
 * drops just the buffers and a creation fills the same chain again.
 */
#include "engine/render/dx9/PCIndexPool.h"

#include <new>

#include "engine/core/memory/LinearArena.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCDynamicBuffers.h"
#include "engine/render/dx9/PCVertexBufferMemPool.h"
#include "platform/d3d/RecordingBuffer9.h"
#include "platform/d3d/RecordingDevice9.h"

namespace zyn {
namespace {

constexpr uint32_t kIndexBufferBytes = kIndexPoolBufferIndices * sizeof(uint16_t);

}  // namespace

PCIndexPool::PCIndexPool(PCDeviceManager* manager, uint32_t nodes) : PCInternalResource(manager) {
  first_ = new Node;
  Node* last = first_;
  for (uint32_t made = 1; made < nodes; ++made) last = last->next = new Node;
  current_ = first_;
  // Comes last because creating walks the node chain built above.
  CreateIfReady();
}

PCIndexPool::~PCIndexPool() {
  OnReleaseDevice();
  while (first_ != nullptr) {
    Node* next = first_->next;
    delete first_;
    first_ = next;
  }
}

// A node that has its buffer is left alone, so a repeated creation neither leaks nor replaces it.
bool PCIndexPool::MakeBuffer(Node* node) {
  platform::d3d::Device9* device = GetManager()->GetDevice();
  if (device == nullptr || node->buffer != nullptr) return true;
  if (!platform::d3d::Succeeded(device->CreateIndexBuffer(kIndexBufferBytes, DynamicBufferUsage(GetManager()),
                                                          platform::d3d::kFormat9Index16,
                                                          platform::d3d::kPool9Default, &node->buffer))) {
    GetManager()->OnDeviceError();
    return false;
  }
  return true;
}

PCDynamicIndexBuffer* PCIndexPool::Alloc(uint32_t count) {
  // More than one buffer holds would append nodes for ever.
  if (count == 0 || count > kIndexPoolBufferIndices) return nullptr;
  Node* node = current_;
  // A request never spans two buffers: at position 65,000, 600 more indices would reach 65,600,
  // past 65,535, so the next node is tried. The tail skipped this way stays unused until the
  // rewind.
  while (node->position + count > kIndexPoolBufferIndices) {
    if (node->next == nullptr) {
      node->next = new Node;
      // The result can be ignored: a failed creation leaves the buffer null, which is tested
      // before the lock.
      if (GetManager()->GetStatus() == kD3D9StatusCreated) MakeBuffer(node->next);
    }
    node = node->next;
  }
  current_ = node;
  if (node->locked == nullptr) {
    void* bits = nullptr;
    if (node->buffer == nullptr) return nullptr;
    if (!platform::d3d::Succeeded(node->buffer->Lock(0, 0, &bits, platform::d3d::kLock9Discard))) {
      GetManager()->OnDeviceError();
      return nullptr;
    }
    node->locked = static_cast<uint16_t*>(bits);
  }
  if (frame_ == nullptr) return nullptr;
  constexpr uintptr_t kAlignment = alignof(PCDynamicIndexBuffer);
  // Rounds up to the record's alignment: with 8, address 0x1003 becomes 0x1008.
  const uintptr_t at = (reinterpret_cast<uintptr_t>(frame_->current) + kAlignment - 1) & ~(kAlignment - 1);
  const uintptr_t end = reinterpret_cast<uintptr_t>(frame_->begin) + frame_->size;
  if (at + sizeof(PCDynamicIndexBuffer) > end) return nullptr;
  frame_->current = reinterpret_cast<unsigned char*>(at + sizeof(PCDynamicIndexBuffer));
  const uint32_t first = node->position;
  // The position advances only once the record fits, so a failed request uses up no indices.
  node->position += count;
  return new (reinterpret_cast<void*>(at)) PCDynamicIndexBuffer(node->buffer, node->locked + first, first, count);
}

void PCIndexPool::NextFrame() {
  for (Node* node = first_; node != nullptr; node = node->next) {
    node->position = 0;
    if (node->locked != nullptr) node->buffer->Unlock();
    node->locked = nullptr;
  }
  // Every frame needs a new SetFrameAllocator call, or Alloc returns null.
  frame_ = nullptr;
  current_ = first_;
}

uint32_t PCIndexPool::CountNodes() const {
  uint32_t count = 0;
  for (const Node* node = first_; node != nullptr; node = node->next) ++count;
  return count;
}

bool PCIndexPool::OnCreateDevice() {
  for (Node* node = first_; node != nullptr; node = node->next) {
    if (!MakeBuffer(node)) return false;
  }
  return true;
}

void PCIndexPool::OnReleaseDevice() {
  for (Node* node = first_; node != nullptr; node = node->next) {
    // A locked buffer is unlocked before its release, and the write pointers already handed out
    // end here.
    if (node->locked != nullptr) node->buffer->Unlock();
    node->locked = nullptr;
    node->position = 0;
    platform::d3d::SafeRelease(node->buffer);
  }
  current_ = first_;
}

}  // namespace zyn
