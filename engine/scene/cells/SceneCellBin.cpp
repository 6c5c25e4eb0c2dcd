/*
 * Keeps one entity list split at litCount, lit entities in front and the others behind, by
 * swapping or shifting pointers so that no gap is left. Removal and repositioning locate the
 * entity through FindEntity and change nothing when it is absent; AddEntity does not check for
 * duplicates.
 */
#include "engine/scene/cells/SceneCellBin.h"

#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/entities/SceneEntity.h"

namespace zyn {

void SceneCellBin::AddEntity(SceneEntity* entity) {
  if (!entity->IsLit()) {
    entities.push_back(entity);
    return;
  }
  // The first unlit entity moves to the end to make room at the lit count.
  if (litCount < entities.size()) {
    entities.push_back(entities[litCount]);
    entities[litCount] = entity;
  } else {
    entities.push_back(entity);
  }
  ++litCount;
  owner->LinkEntityLights(entity, this);
}

int32_t SceneCellBin::FindEntity(const SceneEntity* entity) {
  const auto count = static_cast<uint32_t>(entities.size());
  if (count == 0) return -1;
  // Removals can leave the hint past the end, so it falls back to 0.
  const uint32_t hint = searchHint < count ? searchHint : 0;
  auto found = [&](uint32_t i) {
    searchHint = i;
    return static_cast<int32_t>(i);
  };
  if (entities[hint] == entity) return found(hint);
  if (hint > 0 && entities[hint - 1] == entity) return found(hint - 1);
  for (uint32_t i = hint + 1; i < count; ++i) {
    if (entities[i] == entity) return found(i);
  }
  // Stops before hint - 1, which was already tested: with hint 3 it looks at 0 and 1.
  for (uint32_t i = 0; i + 1 < hint; ++i) {
    if (entities[i] == entity) return found(i);
  }
  return -1;
}

void SceneCellBin::RemoveEntity(const SceneEntity* entity) {
  const int32_t at = FindEntity(entity);
  if (at < 0) return;
  auto hole = static_cast<uint32_t>(at);
  if (hole < litCount) {
    // The last lit entity fills the hole; the hole moves to the new lit count.
    --litCount;
    entities[hole] = entities[litCount];
    hole = litCount;
  }
  // With A B C lit and D E behind, removing A gives C B lit, then E D.
  entities[hole] = entities.back();
  entities.pop_back();
}

void SceneCellBin::RepositionEntity(SceneEntity* entity, bool nowLit) {
  const int32_t at = FindEntity(entity);
  if (at < 0) return;
  auto index = static_cast<uint32_t>(at);
  if (!nowLit) {
    if (index >= litCount) return;
    // Shifting, unlike the swap in RemoveEntity, keeps the order of the other entities.
    for (; index + 1 < litCount; ++index) entities[index] = entities[index + 1];
    --litCount;
    entities[litCount] = entity;
  } else {
    if (index < litCount) return;
    for (; index > litCount; --index) entities[index] = entities[index - 1];
    entities[litCount] = entity;
    ++litCount;
  }
  // Puts the entity where the next search looks first: at the hint when it became unlit, at hint -
  // 1 when it became lit.
  searchHint = litCount;
}

}  // namespace zyn
