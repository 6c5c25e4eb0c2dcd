#pragma once
// The window-resize step of the PC shell: the active render back end takes the window's new
// client size, and the clip-to-texture matrix (clip space to texture space) is rebuilt and
// applied. The render core sits above the world code and reaches it through
// WindowRenderCore; until the game installs its own, the least one keeps the screen offset
// and the matrix, has back-end word 0 and resizes nothing.
//
//   if (sizeChanged) zyn::ResizeToWindow(window);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class WindowRenderCore {
 public:
  /// Back-end words.
  static constexpr int32_t kDirect3D9 = 0;
  static constexpr int32_t kDirect3D11 = 1;

  virtual ~WindowRenderCore() = default;
  /// The back end in use.
  virtual int32_t BackEndWord() = 0;
  /// Resizes back end `backEnd` to a client size.
  virtual void ResizeBackEnd(int32_t backEnd, uint32_t width, uint32_t height) = 0;
  /// The render core's screen offset vector and clip-to-texture matrix.
  virtual Vector4& ScreenOffset() = 0;
  virtual Matrix& ClipToTexture() = 0;
  /// Hands the clip-to-texture matrix to the back end.
  virtual void ApplyClipToTexture() = 0;
};
ServiceSlot<WindowRenderCore>& WindowRenderCoreSlot();

/// Resizes the active back end (Direct3D 9 for word 0, Direct3D 11 for 1; another word
/// resizes none) to the window's client size, clears the screen offset, and sets and applies
/// the clip-to-texture matrix: x and y halved and moved by 0.5, z kept, the translation
/// row's w left as it was. True.
bool ResizeToWindow(uint32_t window);

}  // namespace zyn
