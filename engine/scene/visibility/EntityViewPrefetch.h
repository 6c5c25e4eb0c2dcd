#pragma once
// What the view's serial stages (gathering the jobs' results, filtering, submission) read of
// an entity, fetched well ahead of the walk that reads it. Those walks spend a few dozen
// instructions on an entity, far less than a fetch from memory, and an entity's view state,
// drawable, flags and light list lie on different cache lines: fetching only its first line
// a few entries ahead leaves the walk waiting on every other line in turn.
//
//   for (uint32_t i = 0; i < count; ++i) {
//     zyn::PrefetchViewPartsAhead(list, i, count);
//     ...  // list[i]'s view state, drawable and lights
//   }

#include <cstdint>

#include "engine/scene/entities/SceneEntity.h"

namespace zyn {

/// How far down its list a serial walk fetches an entity's parts.
inline constexpr uint32_t kViewPartsPrefetchAhead = 16;
/// How far down it fetches the drawable an entity's fetched parts name.
inline constexpr uint32_t kDrawablePrefetchAhead = 8;

/// Fetches the entity's view state, public data (matrix, drawable, flags), culling flags and
/// light list. The qualified call reads no virtual table, which may not be fetched yet.
inline void PrefetchViewParts(const SceneEntity& entity) {
  const SceneEntityPublicData& data = entity.SceneEntity::GetPublicData();
  __builtin_prefetch(&entity);
  __builtin_prefetch(&entity.viewLights);
  __builtin_prefetch(&data.matrix);
  __builtin_prefetch(&data.drawable);
  __builtin_prefetch(&entity.CullData().kindFlags);
  __builtin_prefetch(&entity.Lights());
}

/// Fetches what asking an entity's drawable about the view reads first: the entity's head
/// and its public flags and drawable.
inline void PrefetchDrawableChoice(const SceneEntity& entity) {
  __builtin_prefetch(&entity);
  __builtin_prefetch(&entity.SceneEntity::GetPublicData().drawable);
}

/// Fetches the parts of the entity kViewPartsPrefetchAhead places after entry `at`.
inline void PrefetchViewPartsAhead(SceneEntity* const* list, uint32_t at, uint32_t count) {
  if (at + kViewPartsPrefetchAhead < count) PrefetchViewParts(*list[at + kViewPartsPrefetchAhead]);
}

/// Fetches the drawable of the entity kDrawablePrefetchAhead places after entry `at`, whose
/// parts were fetched before.
inline void PrefetchDrawableAhead(SceneEntity* const* list, uint32_t at, uint32_t count) {
  if (at + kDrawablePrefetchAhead >= count) return;
  const IDrawable* drawable = list[at + kDrawablePrefetchAhead]->SceneEntity::GetPublicData().drawable;
  if (drawable != nullptr) __builtin_prefetch(drawable);
}

}  // namespace zyn
