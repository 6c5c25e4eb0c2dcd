/*
 * Hands out vertex memory by advancing a position through linked chains of dynamic buffers, one
 * chain per slot. Alloc moves forward along the current chain, locking a buffer at its first use
 * and appending a node when the chain runs out. NextFrame unlocks and rewinds that chain before
 * the next slot takes over. Nodes outlive the device: releasing it drops their buffers, and
 * creating it fills the same nodes again.
 */
#include "engine/render/dx9/PCVertexBufferMemPool.h"

#include "engine/render/dx9/PCDeviceManager.h"
#include "platform/d3d/RecordingBuffer9.h"
#include "platform/d3d/RecordingDevice9.h"

namespace zyn {

uint32_t DynamicBufferUsage(const PCDeviceManager* manager) {
  return (manager->GetBehaviourFlags() & kSoftwareVertexProcessing9) != 0 ? kDynamicBufferUsageSoftware
                                                                          : kDynamicBufferUsage;
}

// At least one slot is kept, so slots_[0] exists and the modulus in NextFrame is never zero. Nodes
// start without buffers.
PCVertexBufferMemPool::PCVertexBufferMemPool(PCDeviceManager* manager, uint32_t bufferSize, uint32_t slots)
    : PCInternalResource(manager), bufferSize_(bufferSize), slots_(slots != 0 ? slots : 1, nullptr) {
  for (Node*& first : slots_) first = new Node;
  current_ = slots_[0];
  CreateIfReady();
}

PCVertexBufferMemPool::~PCVertexBufferMemPool() {
  OnReleaseDevice();
  for (Node* node : slots_) {
    while (node != nullptr) {
      Node* next = node->next;
      delete node;
      node = next;
    }
  }
}

// Having no device, or a buffer already, counts as success, so this can be repeated over a chain
// and fills just the gaps.
bool PCVertexBufferMemPool::MakeBuffer(Node* node) {
  platform::d3d::Device9* device = GetManager()->GetDevice();
  if (device == nullptr || node->buffer != nullptr) return true;
  if (!platform::d3d::Succeeded(device->CreateVertexBuffer(bufferSize_, DynamicBufferUsage(GetManager()), 0,
                                                           platform::d3d::kPool9Default, &node->buffer))) {
    GetManager()->OnDeviceError();
    return false;
  }
  return true;
}

// The node stays linked even if its buffer could not be made; Alloc then returns null on reaching
// it.
PCVertexBufferMemPool::Node* PCVertexBufferMemPool::Append(Node* last) {
  last->next = new Node;
  if (GetManager()->GetStatus() == kD3D9StatusCreated) MakeBuffer(last->next);
  return last->next;
}

void* PCVertexBufferMemPool::Alloc(uint32_t bytes, uint32_t alignment, platform::d3d::Buffer9** buffer,
                                   uint32_t* offset) {
  *buffer = nullptr;
  *offset = 0;
  // Larger than a buffer: no chain could ever hold it, and the chain would grow for nothing.
  if (bytes == 0 || bytes > bufferSize_) return nullptr;
  Node* node = current_;
  uint64_t position = node->position;
  // Division instead of a bit mask lets any stride serve as alignment: position 100 with stride 12
  // becomes 111 / 12 * 12 = 108, which is vertex 9.
  if (alignment > 1) position = (position + alignment - 1) / alignment * alignment;
  // Nodes after the current one are unused since the last rewind, so they start at 0. The loop
  // ends because a request no larger than a buffer fits an empty node. The skipped tail stays
  // unused until the rewind.
  while (position + bytes > bufferSize_) {
    node = node->next != nullptr ? node->next : Append(node);
    position = 0;
  }
  current_ = node;
  // Locked once and kept mapped: a second discard lock would give the buffer new storage and cut
  // off the pointers already handed out.
  if (node->locked == nullptr) {
    void* bits = nullptr;
    if (node->buffer == nullptr) return nullptr;
    if (!platform::d3d::Succeeded(node->buffer->Lock(0, 0, &bits, platform::d3d::kLock9Discard))) {
      GetManager()->OnDeviceError();
      return nullptr;
    }
    node->locked = static_cast<uint8_t*>(bits);
  }
  node->position = static_cast<uint32_t>(position) + bytes;
  *buffer = node->buffer;
  *offset = static_cast<uint32_t>(position);
  return node->locked + position;
}

void PCVertexBufferMemPool::NextFrame() {
  for (Node* node = slots_[currentSlot_]; node != nullptr; node = node->next) {
    node->position = 0;
    if (node->locked != nullptr) node->buffer->Unlock();
    node->locked = nullptr;
  }
  // A chain comes round again after as many calls as there are slots; with two, the order is 0, 1,
  // 0.
  currentSlot_ = (currentSlot_ + 1) % static_cast<uint32_t>(slots_.size());
  current_ = slots_[currentSlot_];
}

uint32_t PCVertexBufferMemPool::CountNodes(uint32_t slot) const {
  uint32_t count = 0;
  for (const Node* node = slot < slots_.size() ? slots_[slot] : nullptr; node != nullptr; node = node->next) ++count;
  return count;
}

bool PCVertexBufferMemPool::OnCreateDevice() {
  for (Node* first : slots_) {
    for (Node* node = first; node != nullptr; node = node->next) {
      if (!MakeBuffer(node)) return false;
    }
  }
  return true;
}

// Unlocks before releasing, and keeps the nodes so that OnCreateDevice can restore chains of the
// same length.
void PCVertexBufferMemPool::OnReleaseDevice() {
  for (Node* first : slots_) {
    for (Node* node = first; node != nullptr; node = node->next) {
      if (node->locked != nullptr) node->buffer->Unlock();
      node->locked = nullptr;
      node->position = 0;
      platform::d3d::SafeRelease(node->buffer);
    }
  }
  current_ = slots_[currentSlot_];
}

}  // namespace zyn
