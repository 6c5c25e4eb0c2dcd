/*
 * Keeps one key per distinct buffer shape, each with a used and a free list, and moves buffers
 * between the two under one lock. A texture and views stored in a buffer stay with it through
 * Release, so the next taker of that shape finds them ready.
 */
#include "engine/render/dx11/textures/RenderBufferHeap.h"

namespace zyn {

PCDX11RenderBuffer::PCDX11RenderBuffer(RenderBufferHeap* owner, uint32_t width, uint32_t height, uint32_t format,
                                       uint32_t samples, uint8_t kind, bool unorderedAccess)
    : heap(owner),
      width(width),
      height(height),
      format(format),
      samples(samples),
      kind(kind),
      unorderedAccess(unorderedAccess) {}

PCDX11RenderBuffer::~PCDX11RenderBuffer() {
  platform::d3d::SafeRelease(accessView);
  platform::d3d::SafeRelease(readOnlyView);
  platform::d3d::SafeRelease(stencilView);
  platform::d3d::SafeRelease(shaderView);
  platform::d3d::SafeRelease(targetView);
  platform::d3d::SafeRelease(texture);
}

// Deletes buffers still in use as well, so no render texture may touch its buffer after the heap
// is gone.
RenderBufferHeap::~RenderBufferHeap() {
  while (keys_ != nullptr) {
    Key* key = keys_;
    keys_ = key->next;
    for (PCDX11RenderBuffer* list : {key->used, key->free}) {
      while (list != nullptr) {
        PCDX11RenderBuffer* buffer = list;
        list = buffer->next;
        delete buffer;
      }
    }
    delete key;
  }
}

PCDX11RenderBuffer* RenderBufferHeap::Acquire(uint32_t width, uint32_t height, uint32_t format, uint32_t samples,
                                              uint8_t kind, bool unorderedAccess) {
  // Done before the search, so that sides of 0 and 1 share a key.
  if (width == 0) width = 1;
  if (height == 0) height = 1;
  platform::ScopedLock hold(lock_);
  Key* key = keys_;
  while (key != nullptr && !(key->width == width && key->height == height && key->format == format &&
                             key->samples == samples && key->kind == kind && key->unorderedAccess == unorderedAccess)) {
    key = key->next;
  }
  if (key == nullptr) {
    key = new Key{width, height, format, samples, kind, unorderedAccess, nullptr, nullptr, keys_};
    keys_ = key;
  }
  // The free list is last in, first out: the buffer given back most recently is lent first.
  PCDX11RenderBuffer* buffer = key->free;
  if (buffer != nullptr) {
    key->free = buffer->next;
  } else {
    buffer = new PCDX11RenderBuffer(this, width, height, format, samples, kind, unorderedAccess);
    ++buffers_;
  }
  buffer->next = key->used;
  key->used = buffer;
  return buffer;
}

// Searches the used lists only, so a buffer that is already free matches nothing and the lists
// stay as they are. Walking by the address of each link lets the head be unlinked like any other
// entry.
void RenderBufferHeap::Release(PCDX11RenderBuffer* buffer) {
  if (buffer == nullptr) return;
  platform::ScopedLock hold(lock_);
  for (Key* key = keys_; key != nullptr; key = key->next) {
    for (PCDX11RenderBuffer** link = &key->used; *link != nullptr; link = &(*link)->next) {
      if (*link != buffer) continue;
      *link = buffer->next;
      buffer->next = key->free;
      key->free = buffer;
      return;
    }
  }
}

// The count never falls, since Release keeps the buffer.
uint32_t RenderBufferHeap::GetBufferCount() const {
  platform::ScopedLock hold(lock_);
  return buffers_;
}

}  // namespace zyn
