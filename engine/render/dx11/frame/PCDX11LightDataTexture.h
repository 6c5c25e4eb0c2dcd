#pragma once
// The 256 x 256 light-data texture the lit shaders read at pixel slot 15: one row per light
// resource in use (its falloff table), row 224 cleared, and from row 225 one fog lookup row
// per scene that asked for one. Written once per drawn frame on the drawing side.
//
//   texture.Upload(lights.GetFalloffTexels(), lights.GetFalloffRowCount(), fog.scenes, fog.count);
//   states->GetStage(kStagePixel).SetTexture(15, &texture.GetTexture(), filter, false, false);

#include <cstdint>

#include "engine/render/dx11/frame/PCDX11FogScenes.h"
#include "engine/render/dx11/textures/PCDX11BitmapTexture.h"

namespace zyn {

class CommonScene;
class PCDX11RenderDevice;

class PCDX11LightDataTexture {
 public:
  static constexpr uint32_t kSize = PCDX11FogScenes::kRows;
  static constexpr uint32_t kClearedRow = PCDX11FogScenes::kClearedRow;
  static constexpr uint32_t kFirstFogRow = PCDX11FogScenes::kFirstRow;
  static constexpr uint32_t kFogRows = PCDX11FogScenes::kCapacity;
  /// R8G8B8A8_UNORM.
  static constexpr uint32_t kFormat = 28;

  explicit PCDX11LightDataTexture(PCDX11RenderDevice* device);

  /// Writes the rows and uploads them now: `rows` falloff rows of 256 texels each (those at
  /// the cleared row and beyond are the fog's and are left out), then the fog rows of up to
  /// 31 scenes. The fog rows written.
  uint32_t Upload(const uint32_t* falloffTexels, uint32_t rows, CommonScene* const* fogScenes, uint32_t fogCount);
  PCDX11BitmapTexture& GetTexture() { return texture_; }
  /// The texels as last written (row-major, 256 a row).
  const uint32_t* GetTexels() const;

 private:
  PCDX11RenderDevice* device_;
  PCDX11BitmapTexture texture_;
};

}  // namespace zyn
