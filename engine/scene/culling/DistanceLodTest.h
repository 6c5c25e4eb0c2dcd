#pragma once
// The per-view distance filter every culling job applies to an entity before any volume
// test: the view's draw filter, then the entity's level-of-detail distance, scaled for the
// view and kept in the entity's visibility range.
//
//   if (!zyn::DistanceLodTest(entity.cull, context, entity.lodDistance)) continue;

#include "engine/scene/culling/CullingContext.h"
#include "engine/scene/culling/EntityCullData.h"

namespace zyn {

/// The eye's distance to the entity: to its world bounds' surface (spheres and oriented
/// boxes; 0 for other kinds) when it asks for that, else to its focus point.
float EntityEyeDistance(const EntityCullData& entity, const Vector4& eye);

/// False when the entity's mask fails the view's draw filter, or when its transformed
/// distance falls outside its visibility range; `lodDistance` is then left as it was.
/// Otherwise the distance (never below 0; a NaN passes) goes to `lodDistance`.
bool DistanceLodTest(const EntityCullData& entity, const CullingContext& context, float& lodDistance);

}  // namespace zyn
