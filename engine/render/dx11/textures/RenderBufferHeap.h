#pragma once
// The device memory of render textures: buffers kept by their exact size, format, sampling,
// kind and unordered access. A render texture takes one for the frame that uses it and gives
// it back when the frame is drawn, so transient targets of equal shape share device memory
// frame after frame. Buffers are never freed while the heap lives. Any thread; one lock.
//
//   zyn::PCDX11RenderBuffer* buffer = heap.Acquire(1280, 720, 28, 1, 0, false);
//   if (buffer->texture == nullptr) ...make it and its views...
//   heap.Release(buffer);                       // free for the next taker of that shape

#include <cstdint>

#include "platform/d3d/RecordedResources.h"
#include "platform/threads/CriticalSection.h"

namespace zyn {

class RenderBufferHeap;

/// Render-texture kinds.
constexpr uint8_t kRenderTextureColor = 0;
constexpr uint8_t kRenderTextureDepth = 1;

struct PCDX11RenderBuffer {
  PCDX11RenderBuffer(RenderBufferHeap* owner, uint32_t width, uint32_t height, uint32_t format, uint32_t samples,
                     uint8_t kind, bool unorderedAccess);
  /// Releases the texture and its five views.
  ~PCDX11RenderBuffer();
  PCDX11RenderBuffer(const PCDX11RenderBuffer&) = delete;
  PCDX11RenderBuffer& operator=(const PCDX11RenderBuffer&) = delete;

  PCDX11RenderBuffer* next = nullptr;
  RenderBufferHeap* heap;
  uint32_t width;
  uint32_t height;
  uint32_t format;
  uint32_t samples;
  uint8_t kind;
  bool unorderedAccess;
  platform::d3d::Resource* texture = nullptr;
  platform::d3d::View* targetView = nullptr;  // render-target or depth view
  platform::d3d::View* shaderView = nullptr;
  platform::d3d::View* stencilView = nullptr;
  platform::d3d::View* readOnlyView = nullptr;
  platform::d3d::View* accessView = nullptr;
};

class RenderBufferHeap {
 public:
  RenderBufferHeap() = default;
  ~RenderBufferHeap();  // frees every buffer
  RenderBufferHeap(const RenderBufferHeap&) = delete;
  RenderBufferHeap& operator=(const RenderBufferHeap&) = delete;

  /// A buffer of exactly that shape (sides of 0 count as 1): a free one, else a new one
  /// without a texture.
  PCDX11RenderBuffer* Acquire(uint32_t width, uint32_t height, uint32_t format, uint32_t samples, uint8_t kind,
                              bool unorderedAccess);
  /// Makes a buffer free again.
  void Release(PCDX11RenderBuffer* buffer);
  /// Buffers made so far (free and in use).
  uint32_t GetBufferCount() const;

 private:
  struct Key {
    uint32_t width;
    uint32_t height;
    uint32_t format;
    uint32_t samples;
    uint8_t kind;
    bool unorderedAccess;
    PCDX11RenderBuffer* used;
    PCDX11RenderBuffer* free;
    Key* next;
  };

  mutable platform::CriticalSection lock_;
  Key* keys_ = nullptr;
  uint32_t buffers_ = 0;
};

}  // namespace zyn
