#pragma once
// The textures of the images the menus load: the texture id a loaded image file's material
// holds, and the release of the Flash texture made for a texture id. The Flash textures
// install the real answers; the least one knows no texture.
//
//   const uint32_t texture = GetUiImageTextures().TextureIdOf(imageFile);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class ResolveObject;

class UiImageTextures {
 public:
  static constexpr uint32_t kNoTexture = 0;

  virtual ~UiImageTextures() = default;
  /// The texture id of the loaded image file's material; kNoTexture when it holds none.
  virtual uint32_t TextureIdOf(const ResolveObject* image) = 0;
  /// Releases the Flash texture made for the texture id, when there is one.
  virtual void ReleaseFlashTexture(uint32_t textureId) = 0;
};

class LeastUiImageTextures final : public UiImageTextures {
 public:
  uint32_t TextureIdOf(const ResolveObject*) override { return kNoTexture; }
  void ReleaseFlashTexture(uint32_t) override {}
};

ServiceSlot<UiImageTextures>& UiImageTexturesSlot();
/// UiImageTexturesSlot().Get().
UiImageTextures& GetUiImageTextures();

}  // namespace zyn
