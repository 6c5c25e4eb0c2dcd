#pragma once
// The screen effect that fills the deferred lights' own buffers in the depth post-process
// pass, before the co-lighting composite reads them in the colour pass of the same frame: the
// half-resolution buffer takes the low-resolution colour lights (colour channels) and the
// ambient occlusion pass's lights (alpha), and a full-resolution buffer takes the
// separate-buffer lights. A frame with no such draws makes no buffer.
//
//   manager.SetEffect(ScreenRenderMgr::kLowResLightSlot, std::make_unique<zyn::LowResLightRenderer>());
//   RenderTexture* lights = renderer.HalfResTexture();   // the composite's texture 2
//
// Both buffers are per-frame temporaries of the render device: Update forgets them.

#include <cstdint>

#include "game/render/screen/ScreenRenderMgr.h"

namespace zyn {

class IRenderSurface;
class RenderTexture;

class LowResLightRenderer final : public ScreenRenderMgr::IScreenRenderEffect {
 public:
  /// The half-resolution buffer: high precision (format 11) where the device can blend into
  /// it, else a plain temporary.
  static constexpr uint32_t kHighPrecisionFlags = 0x51;
  static constexpr uint32_t kHighPrecisionFormat = 11;
  static constexpr uint32_t kPlainFlags = 0x11;
  /// Colour-write masks: red, green and blue; alpha only.
  static constexpr uint32_t kColourChannels = 7;
  static constexpr uint32_t kAlphaChannel = 8;
  /// Blend words (the render core's encoding) of the occlusion lights into alpha and of the
  /// separate-buffer lights.
  static constexpr uint32_t kOcclusionBlend = 0x7501541u;
  static constexpr uint32_t kSeparateBlend = 0x7111011u;

  void Update(float dt, const CameraState& camera, int32_t streamUnitId, ScreenRenderMgr& manager) override;
  void Render(float dt, const CameraState& camera, int32_t streamUnitId, ScreenRenderMgr& manager,
              uint32_t passMask) override;

  IRenderSurface* HalfResBuffer() const { return halfResBuffer_; }
  IRenderSurface* SeparateBuffer() const { return separateBuffer_; }
  /// The buffers' textures; null without the buffer.
  RenderTexture* HalfResTexture() const;
  RenderTexture* SeparateTexture() const;
  /// The composite evicts the half-resolution buffer once it has read it.
  void ForgetHalfResBuffer() { halfResBuffer_ = nullptr; }

 private:
  IRenderSurface* halfResBuffer_ = nullptr;
  IRenderSurface* separateBuffer_ = nullptr;
};

}  // namespace zyn
