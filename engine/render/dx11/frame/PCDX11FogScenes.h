#pragma once
// The scenes of one frame that draw fog, in the order they end: each is given a fog lookup
// row of the light-data texture (PCDX11LightDataTexture.h) from row 225. A scene without fog,
// or one past the 31 rows, reads the cleared row 224 and so draws no fog. The building side
// fills one list per frame and hands it to the drawing side with the frame.
//
//   float row = fog.Register(scene);   // the scene's row coordinate, at the scene's end

#include <cstdint>

namespace zyn {

class CommonScene;

struct PCDX11FogScenes {
  static constexpr uint32_t kClearedRow = 224;
  static constexpr uint32_t kFirstRow = 225;
  static constexpr uint32_t kRows = 256;
  static constexpr uint32_t kCapacity = kRows - kFirstRow;
  CommonScene* scenes[kCapacity] = {};
  uint32_t count = 0;

  /// The scene's row coordinate (row + 0.5) / 256, registering it when it draws fog.
  float Register(CommonScene* scene);
};

}  // namespace zyn
