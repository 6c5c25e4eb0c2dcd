#pragma once
// The device's five default textures, one texel each (R8G8B8A8): what a draw samples where it
// binds no texture of its own. Made at device construction, each waited for before the next.
//
//   zyn::PCDX11DefaultTextures textures(device);
//   pixelStage.SetTexture(0, textures.Get(zyn::kDefaultWhite), zyn::kLargestFilterCode, false, false);

#include <cstdint>
#include <memory>

namespace zyn {

class PCDX11RenderDevice;
class PCDX11Texture;

/// The default textures, in the order they are made.
enum PCDX11DefaultTexture : uint32_t {
  kDefaultWhite = 0,
  kDefaultTransparentBlack = 1,
  kDefaultFlatNormal = 2,  // (255, 128, 128, 128)
  kDefaultCube = 3,
  kDefaultWhiteKindOne = 4,
  kDefaultTextureCount = 5,
};

class PCDX11DefaultTextures {
 public:
  /// Makes the five textures on the device manager's worker and waits for each.
  explicit PCDX11DefaultTextures(PCDX11RenderDevice* device);
  ~PCDX11DefaultTextures();
  PCDX11DefaultTextures(const PCDX11DefaultTextures&) = delete;
  PCDX11DefaultTextures& operator=(const PCDX11DefaultTextures&) = delete;

  PCDX11Texture* Get(PCDX11DefaultTexture which) const { return textures_[which].get(); }

 private:
  std::unique_ptr<PCDX11Texture> textures_[kDefaultTextureCount];
};

}  // namespace zyn
