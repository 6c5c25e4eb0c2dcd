/*
 * Spawns an arrow object on request and keeps its handle in one global table, which a later pass
 * over the table marks as stuck or gone. Both marks stay set until the reset, so the counts read
 * at the end still cover arrows that have left the world. ResetArrowObjects has to run before a
 * new practice, or its counts add to the old ones.
 */
#include "game/shell/level/BowArrowObjects.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/projectiles/ProjectileObjectFamily.h"

namespace zyn {
namespace bow_arrow_objects {

/// Arrows followed at most (a bow's quiver holds fewer).
constexpr uint32_t kMaxFollowed = 64;
constexpr float kArrowSpeed = 4.0f;
constexpr float kArrowDamage = 10.0f;

struct Followed {
  InstanceHandle arrow = {0, 0};
  bool stuck = false;
  bool gone = false;
};

struct ArrowObjects {
  Followed arrows[kMaxFollowed] = {};
  uint32_t launched = 0;
};

ArrowObjects g_arrows;  // main thread only

uint32_t FollowedCount() { return g_arrows.launched < kMaxFollowed ? g_arrows.launched : kMaxFollowed; }

}  // namespace bow_arrow_objects

void ResetArrowObjects() { bow_arrow_objects::g_arrows = {}; }

bool LooseArrowObject(Instance& player, Instance& bow, const Vector3& aim) {
  using namespace bow_arrow_objects;
  ProjectileSpawnRequest request;
  request.launcher = &player;
  request.aimOwner = &bow;
  request.aimPoint = &aim;
  request.objectId = kFiredArrowObject;
  request.launchSpeed = kArrowSpeed;
  request.damage = kArrowDamage;
  Instance* arrow = SpawnProjectile(request);
  if (arrow == nullptr) return false;
  // A 65th arrow finds no slot: it still counts as launched but is not followed, so it can't
  // appear among the stuck or the gone.
  if (g_arrows.launched < kMaxFollowed) g_arrows.arrows[g_arrows.launched].arrow = arrow->handle;
  ++g_arrows.launched;
  return true;
}

bool FollowArrowObjects(InstanceHandle post) {
  using namespace bow_arrow_objects;
  bool flying = false;
  for (uint32_t i = 0; i < FollowedCount(); ++i) {
    Followed& followed = g_arrows.arrows[i];
    if (followed.gone) continue;
    const Instance* arrow = GetInstance(followed.arrow);
    const ProjectileObjectState* state = arrow != nullptr && !arrow->IsDying() ? FindProjectileObjectState(arrow) : nullptr;
    // A dying arrow is already gone here, even while its handle still resolves.
    if (state == nullptr) {
      followed.gone = true;
      continue;
    }
    // Noted while the arrow exists, since its state can't be read once it is gone.
    if (state->stuckTo == post) followed.stuck = true;
    if (IsProjectileInFlight(*arrow) && !state->hit) flying = true;
  }
  return flying;
}

ArrowObjectCounts CountArrowObjects() {
  using namespace bow_arrow_objects;
  ArrowObjectCounts counts;
  counts.launched = g_arrows.launched;
  for (uint32_t i = 0; i < FollowedCount(); ++i) {
    counts.stuck += g_arrows.arrows[i].stuck ? 1 : 0;
    counts.gone += g_arrows.arrows[i].gone ? 1 : 0;
  }
  return counts;
}

}  // namespace zyn
