/*
 * Hands out fog rows in registration order, falling back to the cleared row.
 */
#include "engine/render/dx11/frame/PCDX11FogScenes.h"

#include "engine/render/scene/CommonScene.h"

namespace zyn {

namespace {
// The half aims at the texel centre: row 225 gives 225.5 / 256, about 0.881.
float FogRowCoordinate(uint32_t row) {
  return (static_cast<float>(row) + 0.5f) / static_cast<float>(PCDX11FogScenes::kRows);
}
}  // namespace

float PCDX11FogScenes::Register(CommonScene* scene) {
  if (scene == nullptr || !scene->HasFog() || count == kCapacity) return FogRowCoordinate(kClearedRow);
  scenes[count] = scene;
  return FogRowCoordinate(kFirstRow + count++);
}

}  // namespace zyn
