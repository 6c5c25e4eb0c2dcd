#pragma once
// One box of a cell's entity grid: the entities placed in it (those that receive lights
// first, counted by the lit count) and the lights that reach it wholly or partly, one bit
// per light record of the cell.
//
//   bin.AddEntity(entity);                 // a lit entity is linked to the bin's lights
//   bin.RepositionEntity(entity, false);   // its light mode became 2
//   bin.RemoveEntity(entity);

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

  /// An unlit entity goes to the end; a lit one to the end of the lit part, linked to the
  /// lights of the bin.
  void AddEntity(SceneEntity* entity);
  /// The entity's index, or -1: looks at the hint, the one before it, then on to the end,
  /// then from the start; a find becomes the new hint.
  int32_t FindEntity(const SceneEntity* entity);
  /// Takes the entity out, keeping the lit part together; nothing when it is not here.
  void RemoveEntity(const SceneEntity* entity);
  /// Moves the entity across the lit boundary after its light mode crossed 2.
  void RepositionEntity(SceneEntity* entity, bool nowLit);
};

}  // namespace zyn
