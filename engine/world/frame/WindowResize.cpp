/*
 * Carries a window's size over to the render core. The core hands out its offset and matrix by
 * reference and ResizeToWindow edits them in place, so the matrix has to be complete before
 * ApplyClipToTexture is called.
 */
#include "engine/world/frame/WindowResize.h"

#include <algorithm>

#include "platform/window/SdlWindow.h"

namespace zyn {

namespace {

// Clip space x and y run over [-1, 1]; texture coordinates over [0, 1].
constexpr float kClipToTextureScale = 0.5f;
// With the scale, clip -1 becomes -1 * 0.5 + 0.5 = 0 and clip 1 becomes 1.
constexpr float kClipToTextureOffset = 0.5f;

class LeastWindowRenderCore final : public WindowRenderCore {
 public:
  // Identity makes m[3][3] 1, the value ResizeToWindow carries over on each rebuild.
  LeastWindowRenderCore() { clipToTexture_.SetIdentity(); }
  int32_t BackEndWord() override { return kDirect3D9; }
  void ResizeBackEnd(int32_t, uint32_t, uint32_t) override {}
  Vector4& ScreenOffset() override { return screenOffset_; }
  Matrix& ClipToTexture() override { return clipToTexture_; }
  void ApplyClipToTexture() override {}

 private:
  Vector4 screenOffset_ = {};
  Matrix clipToTexture_ = {};
};

}  // namespace

ServiceSlot<WindowRenderCore>& WindowRenderCoreSlot() {
  static LeastWindowRenderCore least;
  static ServiceSlot<WindowRenderCore> slot(least);
  return slot;
}

bool ResizeToWindow(uint32_t window) {
  WindowRenderCore& core = WindowRenderCoreSlot().Get();
  const platform::Rect client = platform::GetWindowClientRect(window);
  const int32_t backEnd = core.BackEndWord();
  if (backEnd == WindowRenderCore::kDirect3D9 || backEnd == WindowRenderCore::kDirect3D11) {
    // A negative width or height becomes 0 first, since the cast to unsigned would turn -1 into
    // 4294967295.
    core.ResizeBackEnd(backEnd, static_cast<uint32_t>(std::max(client.Width(), 0)),
                       static_cast<uint32_t>(std::max(client.Height(), 0)));
  }
  core.ScreenOffset() = {};
  Matrix& matrix = core.ClipToTexture();
  // Saved here because SetIdentity overwrites it; it is put back once the scale and offset are
  // set.
  const float w = matrix.m[3][3];
  matrix.SetIdentity();
  matrix.m[0][0] = kClipToTextureScale;
  matrix.m[1][1] = kClipToTextureScale;
  matrix.m[3][0] = kClipToTextureOffset;
  matrix.m[3][1] = kClipToTextureOffset;
  matrix.m[3][3] = w;
  core.ApplyClipToTexture();
  return true;
}

}  // namespace zyn
