#include "game/player/motion/DisplacementSpheres.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceTransformParts.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/world/drawing/DisplacementPairs.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/services/PlayerAnimationService.h"

namespace zyn {

namespace displacement_spheres {

constexpr int32_t kListEnd = -1;

Vector3 Translation(const Matrix& m) { return {m.m[3][0], m.m[3][1], m.m[3][2], 0.0f}; }

// Her object data's chains: the list its offset names, inside her record's section, at most
// its count long; empty without one.
const DisplacementChain* Chains(const Player& player, uint32_t* count) {
  *count = 0;
  const uint32_t offset = player.data.U32(PlayerRecordField::kDisplacementChains);
  const uint32_t n = player.data.U32(PlayerRecordField::kDisplacementChainCount);
  if (offset == 0 || n == 0 || !player.data.Valid()) return nullptr;
  const auto* at = reinterpret_cast<const uint8_t*>(player.data.Head()) + offset;
  if (!player.data.Holds(at, static_cast<size_t>(n) * sizeof(DisplacementChain))) return nullptr;
  *count = n;
  return reinterpret_cast<const DisplacementChain*>(at);
}

void EmitChains(Player& player, float step) {
  Instance& instance = *player.instance;
  const TransformComponent* transform = TransformComponent::Of(&instance);
  if (transform == nullptr || transform->current == nullptr || transform->previous == nullptr) return;
  uint32_t chainCount = 0;
  const DisplacementChain* chains = Chains(player, &chainCount);
  if (chains == nullptr) return;
  InstanceTransformParts& parts = InstanceTransformPartsSlot().Get();
  const int32_t bones = static_cast<int32_t>(std::min(parts.ModelBoneCount(instance), transform->matrixCount));
  for (uint32_t c = 0; c < chainCount; ++c) {
    DisplacementChain chain;
    std::memcpy(&chain, chains + c, sizeof chain);
    if (chain.firstBone == kListEnd || chain.firstBone < 0 || chain.firstBone >= bones) break;
    if (chain.weight == 0.0f) continue;
    const int32_t last = std::min(chain.lastBone, bones - 1);
    for (int32_t bone = chain.firstBone; bone <= last; ++bone) {
      const int32_t parent = parts.ModelRestBone(instance, static_cast<uint32_t>(bone)).parent;
      if (parent < 0 || parent >= bones) continue;
      const Vector3 parentNow = Translation(transform->current[parent]);
      const Vector3 boneNow = Translation(transform->current[bone]);
      AddDisplacementPair(parentNow,
                          DisplacementRadius(parentNow, Translation(transform->previous[parent]), step) * chain.weight,
                          boneNow, DisplacementRadius(boneNow, Translation(transform->previous[bone]), step) * chain.weight);
    }
  }
}

// A remote player: one upright pair through the middle of her drawable's box.
void EmitUpright(Player& player, float step) {
  Instance& instance = *player.instance;
  const InstanceDrawable* drawable = InstanceDrawable::Of(&instance);
  if (drawable == nullptr) return;
  Vector3 low;
  Vector3 high;
  drawable->ComputeBounds(low, high);
  const Vector3& at = instance.position;
  const float x = at.x + (low.x + high.x) * 0.5f;
  const float y = at.y + (low.y + high.y) * 0.5f;
  const float radius = DisplacementRadius(at, instance.previousPosition, step);
  AddDisplacementPair({x, y, at.z + low.z, 0.0f}, radius, {x, y, at.z + high.z, 0.0f}, radius);
}

}  // namespace displacement_spheres

float DisplacementRadius(const Vector3& current, const Vector3& previous, float frameStep) {
  if (!(frameStep > 0.0f)) return 0.0f;
  const float dx = current.x - previous.x;
  const float dy = current.y - previous.y;
  const float dz = current.z - previous.z;
  const float speed = std::sqrt(dx * dx + dy * dy + dz * dz) / frameStep;
  return kDisplacementMaxRadius * std::sqrt(std::min(1.0f, speed / kDisplacementFullSpeed));
}

void Player::EmitDisplacementSpheres(bool local) {
  namespace ds = displacement_spheres;
  if (instance == nullptr) return;
  const float step = GetShellNeighbour().FrameTime();
  if (!local) {
    ds::EmitUpright(*this, step);
  } else if (GetPlayerAnimation().HasAnimatedComponent(*instance)) {
    ds::EmitChains(*this, step);
  }
}

}  // namespace zyn
