#pragma once
// A render target or depth buffer as the common device sees it: its size, and the discard
// that gives its memory back after the frame that used it.

#include <cstdint>

namespace zyn {

class RenderTexture;

class IRenderSurface {
 public:
  /// The texture that shaders read the surface through.
  virtual RenderTexture* GetRenderTexture() = 0;
  virtual int32_t GetWidth() const = 0;
  virtual int32_t GetHeight() const = 0;
  /// Gives the surface's memory back once the frame that used it is drawn.
  virtual void Discard() = 0;
  /// Records that the surface was used this frame.
  virtual void MarkUsed() = 0;
  virtual void Release() = 0;

 protected:
  virtual ~IRenderSurface() = default;
};

}  // namespace zyn
