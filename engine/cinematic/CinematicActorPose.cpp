#include "engine/cinematic/CinematicActorPose.h"

#include <algorithm>

namespace zyn {
namespace {
constexpr uint32_t kBoneIdMask = 0xFFFF;
}  // namespace

void BindActorBones(CinematicActor& actor, const std::vector<uint32_t>& actorBoneIds, const int32_t* skeletonBoneIds,
                    uint32_t boneCount) {
  actor.boneMap.assign(boneCount, -1);
  const bool byIndex = actorBoneIds.empty() || static_cast<int32_t>(actorBoneIds[0]) < 0;
  // Only the actor's own groups drive bones: a model with more bones than the cinematic has
  // groups, or an id list longer than them, would read channels past the actor's.
  const auto groups = static_cast<uint32_t>(std::max(actor.boneCount, 0));
  for (uint32_t i = 0; i < boneCount; ++i) {
    if (byIndex) {
      if (i < groups) actor.boneMap[i] = static_cast<int32_t>(i);
      continue;
    }
    const int32_t id = skeletonBoneIds != nullptr ? skeletonBoneIds[i] : -1;
    if (id == -1) continue;
    for (size_t k = 0; k < actorBoneIds.size() && k < groups; ++k)
      if ((actorBoneIds[k] & kBoneIdMask) == (static_cast<uint32_t>(id) & kBoneIdMask)) {
        actor.boneMap[i] = static_cast<int32_t>(k);
        break;
      }
  }
}

float GroundSnapWeight(int32_t lastFrame, int32_t currentFrame) {
  if (currentFrame <= lastFrame - kGroundSnapFrames) return 0.0f;
  const float left = static_cast<float>(lastFrame - currentFrame) / static_cast<float>(kGroundSnapFrames);
  return std::clamp((1.0f - left) * kGroundSnapGain, 0.0f, 1.0f);
}

}  // namespace zyn
