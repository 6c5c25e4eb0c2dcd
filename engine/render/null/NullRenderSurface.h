#pragma once
// A render target or depth buffer of the least back end: its size, flags and format, a
// texture of its size that holds no texels, and how often it was discarded. The least back
// end places its per-frame temporaries in frame memory, gone with the frame.

#include <cstdint>

#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/resources/IRenderSurface.h"

namespace zyn {

class NullRenderSurface final : public IRenderSurface {
 public:
  NullRenderSurface(uint32_t width, uint32_t height, uint32_t flags, uint32_t format, bool depth)
      : texture_(static_cast<int32_t>(width), static_cast<int32_t>(height)),
        flags(flags),
        format(format),
        depth(depth) {}

  RenderTexture* GetRenderTexture() override { return &texture_; }
  int32_t GetWidth() const override { return texture_.GetWidth(); }
  int32_t GetHeight() const override { return texture_.GetHeight(); }
  void Discard() override { ++discards; }
  void MarkUsed() override {}
  void Release() override {}

 private:
  NullRenderTexture texture_;

 public:
  const uint32_t flags;
  const uint32_t format;
  const bool depth;  ///< a depth buffer
  uint32_t discards = 0;
};

}  // namespace zyn
