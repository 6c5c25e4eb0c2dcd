/*
 * Rebuilds the light-data texels in place and uploads them within the same call. Falloff rows go
 * in first, then the zeroed row, then the fog rows the scenes build themselves, so each part stays
 * inside its own range of rows.
 */
#include "engine/render/dx11/frame/PCDX11LightDataTexture.h"

#include <algorithm>
#include <cstring>

#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/scene/CommonScene.h"
#include "engine/render/scene/FogVolume.h"

namespace zyn {

namespace {
constexpr uint32_t kRowBytes = PCDX11LightDataTexture::kSize * sizeof(uint32_t);
static_assert(FogVolume::kTableSize == PCDX11LightDataTexture::kSize);
}  // namespace

PCDX11LightDataTexture::PCDX11LightDataTexture(PCDX11RenderDevice* device) : device_(device), texture_(device) {
  texture_.CreateSync(kSize, kSize, 1, kFormat, 0, 0);
}

const uint32_t* PCDX11LightDataTexture::GetTexels() const {
  return reinterpret_cast<const uint32_t*>(texture_.GetLevelData(0));
}

uint32_t PCDX11LightDataTexture::Upload(const uint32_t* falloffTexels, uint32_t rows, CommonScene* const* fogScenes,
                                        uint32_t fogCount) {
  auto* texels = reinterpret_cast<uint32_t*>(texture_.GetLevelData(0));
  if (texels == nullptr) return 0;
  // Capped at 224 rows, so a longer falloff table cannot run into the cleared row or the fog rows.
  const uint32_t lightRows = std::min(rows, kClearedRow);
  if (falloffTexels != nullptr) memcpy(texels, falloffTexels, size_t{lightRows} * kRowBytes);
  // Scenes without a fog row of their own sample this one, so it has to hold zeros.
  memset(texels + kClearedRow * kSize, 0, kRowBytes);
  const uint32_t fogRows = std::min(fogCount, kFogRows);
  // Entries are used without a null test; PCDX11FogScenes::Register stores only scenes that are
  // not null.
  for (uint32_t i = 0; i < fogRows; ++i) fogScenes[i]->BuildFogTexels(texels + (kFirstFogRow + i) * kSize);
  texture_.MarkLevelDirty(0);
  // Written now for the frame being drawn: nothing is left for the next take-over.
  texture_.Update(device_);
  device_->CancelDeferredUpdate(&texture_);
  return fogRows;
}

}  // namespace zyn
