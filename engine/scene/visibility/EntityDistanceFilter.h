#pragma once
// The distance filter as the culling jobs apply it to a scene entity: the entity's LOD
// distance is stored when it passes. Two jobs of one view that test the same entity store the
// same distance, so the stores are relaxed; the scene's thread reads it after the drain.
//
//   const zyn::EntityCullData& data = entity.CullData();
//   if (!zyn::PassesEntityDistanceFilter(entity, data, context)) continue;

#include <atomic>

#include "engine/scene/culling/DistanceLodTest.h"
#include "engine/scene/entities/SceneEntity.h"

namespace zyn {

inline bool PassesEntityDistanceFilter(SceneEntity& entity, const EntityCullData& data, const CullingContext& context) {
  float lod = entity.lodDistance.load(std::memory_order_relaxed);
  if (!DistanceLodTest(data, context, lod)) return false;
  entity.lodDistance.store(lod, std::memory_order_relaxed);
  return true;
}

}  // namespace zyn
