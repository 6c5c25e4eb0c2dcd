#include "engine/scene/entities/SceneEntity.h"

namespace zyn {

// The drawable bits are the cull record's bits: "answered its draw distances" is "uses the
// visibility record", "focus on the bounds" is "distance to the bounds".
static_assert(SceneEntity::kHasDrawDistances == EntityCullData::kUsesVisibilityRecord);
static_assert(SceneEntity::kFocusOnBounds == EntityCullData::kDistanceToBounds);

EntityCullData SceneEntity::CullData() const {
  EntityCullData data{};
  data.worldBounds = worldBounds_;
  data.focusPoint = focusPoint_;
  data.kindFlags = kindFlags_;
  data.passMask = passMask_;
  data.entityMask = entityMask_;
  data.fadeMinimum = fade_[0];
  data.fadeMaximum = fade_[1];
  data.fadeScale = fade_[2];
  data.fadeBias = fade_[3];
  data.bits = drawableBits_;
  data.packedWord = packed_;
  return data;
}

}  // namespace zyn
