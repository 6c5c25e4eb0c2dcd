#pragma once
// The distance filter as the culling jobs apply it to a scene entity: the entity's LOD
// distance is stored when it passes. Two jobs of one view that test the same entity store the
// same distance, so the stores are relaxed; the scene's thread reads it after the drain. A
// distance already stored is not stored again: the many jobs of a view's lights that test one
// entity would otherwise pass its cache line from core to core with every test.
//
//   zyn::PrefetchCullDataAhead(list, i, count);         // while entity i is tested
//   const zyn::EntityCullData& data = entity.CullData();
//   if (!zyn::PassesEntityDistanceFilter(entity, data, context)) continue;

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "engine/scene/culling/DistanceLodTest.h"
#include "engine/scene/entities/SceneEntity.h"

namespace zyn {

/// The cache line size the culling part is fetched by.
inline constexpr size_t kCullDataFetchStep = 64;
/// How far down its list a culling loop fetches ahead: one entity's tests take less time than
/// a fetch from memory, so the next entity alone would still be on its way.
inline constexpr uint32_t kCullDataPrefetchAhead = 4;

inline bool PassesEntityDistanceFilter(SceneEntity& entity, const EntityCullData& data, const CullingContext& context) {
  const float stored = entity.lodDistance.load(std::memory_order_relaxed);
  float lod = stored;
  if (!DistanceLodTest(data, context, lod)) return false;
  // Compared as bits, so a NaN distance is stored once too.
  if (std::bit_cast<uint32_t>(lod) != std::bit_cast<uint32_t>(stored)) {
    entity.lodDistance.store(lod, std::memory_order_relaxed);
  }
  return true;
}

/// Fetches the entity's culling part ahead of its tests.
inline void PrefetchCullData(const SceneEntity& entity) {
  const auto* bytes = reinterpret_cast<const char*>(&entity.CullData());
  for (size_t at = 0; at < sizeof(EntityCullData); at += kCullDataFetchStep) __builtin_prefetch(bytes + at);
}

/// Fetches the culling part of the entity kCullDataPrefetchAhead places after entry `at` of a
/// list of `count`, when there is one.
inline void PrefetchCullDataAhead(SceneEntity* const* list, uint32_t at, uint32_t count) {
  if (at + kCullDataPrefetchAhead < count) PrefetchCullData(*list[at + kCullDataPrefetchAhead]);
}

}  // namespace zyn
