#pragma once
// A scene entity of the world's scene whose drawable measures a small model's on-screen
// pixels (OcclusionQueryDrawable.h), for effects and NPC code. Kind 1 measures with the
// shared query model and the first query material, kind 2 with the second material, any
// other kind with the second model and its own material (OcclusionQueryModels.h). An instance
// places it at the instance's world matrix; in a loaded unit it lives in that unit's cell
// group and takes no scene lights.
//
//   zyn::SceneEntity* entity = zyn::CreateOcclusionQueryEntity(&instance, zyn::kOcclusionQuerySharedFirst);
//   auto* query = static_cast<zyn::OcclusionQueryDrawable*>(entity->GetDrawable());   // null: none made

#include <cstdint>

namespace zyn {

class Instance;
class SceneEntity;

/// The kinds of occlusion-query entity.
inline constexpr uint32_t kOcclusionQuerySecondModel = 0;
inline constexpr uint32_t kOcclusionQuerySharedFirst = 1;
inline constexpr uint32_t kOcclusionQuerySharedSecond = 2;

/// The entity (named "OcclusionQueryDrawable"), or null when the scene makes none; without a
/// drawable when the kind's model is missing or the query drawable could not be made.
SceneEntity* CreateOcclusionQueryEntity(const Instance* instance, uint32_t kind);

}  // namespace zyn
