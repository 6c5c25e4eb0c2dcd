#include "engine/collision/CollisionWorld.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"

namespace zyn {

namespace {
/// What a cast from her chest stops at: the solid world and the characters' bodies.
constexpr uint32_t kChestCastMask = 0xC7A41B83;
}  // namespace

Vector3 PlayerCombat::CastFromChest(const Vector3& offset) const {
  Vector3 start = instance != nullptr ? instance->position : Vector3{};
  start.z += player.GetChestHeight();
  Vector3 end = start;
  end += offset;
  SimpleRayHit hit;
  if (GetCollisionWorld().RayCastSimple(kChestCastMask, start, end, &hit, nullptr)) return hit.hit.point;
  return end;
}

}  // namespace zyn
