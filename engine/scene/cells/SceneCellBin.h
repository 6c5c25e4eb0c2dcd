#pragma once
// One box of a cell's entity grid: the entities placed in it (those that receive lights
// first) and the lights that reach it wholly or partly.

#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"

namespace zyn {

class SceneCell;
class SceneEntity;

struct SceneCellBin {
  Vector4 centre{0.0f, 0.0f, 0.0f, 0.0f};
  Vector4 halfExtent{1.0f, 1.0f, 1.0f, 0.0f};
  SceneCell* owner = nullptr;
  uint32_t litCount = 0;
  uint32_t searchHint = 0;
  std::vector<SceneEntity*> entities;
  uint64_t insideLightMask = 0;
  uint64_t partlyInsideLightMask = 0;
  uint8_t queryMark = 0;
};

}  // namespace zyn
