// The callbacks the player hangs on her own components: the cloth check after each step of her
// proxy, the wind her cloth feels, the damage filter of her health, and her input actions.

#include <cmath>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/physics/cloth/ClothComponent.h"
#include "game/physics/cloth/ClothComponentArray.h"
#include "game/physics/cloth/ClothParts.h"
#include "game/physics/cloth/HardAccessoryComponentArray.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "game/player/Player.h"
#include "game/player/services/network/PlayerNetwork.h"

namespace zyn {

namespace {

// A skeleton jump: bone 1 (or, in distance mode, the root-to-bone-1 distance) moved further
// than this in one step.
constexpr float kSkeletonJump = 50.0f;
constexpr float kSkeletonJumpSquared = kSkeletonJump * kSkeletonJump;
constexpr uint32_t kRootBone = 0;
constexpr uint32_t kSpreadBone = 1;
// Damage kinds an exposed player with the single-player gate still takes.
constexpr int32_t kGatedKindA = 1;
constexpr int32_t kGatedKindB = 6;
// The input action whose press a network player hands to the session, and the main
// controller's truth that lets it through.
constexpr int32_t kNetworkedAction = 492;
constexpr int16_t kNetworkedActionTruth = 666;
constexpr uint32_t kMainController = 0;
constexpr Vector3 kUpAxis = {0.0f, 0.0f, 1.0f, 0.0f};

Vector3 Difference(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }

// Whether the skeleton jumped since the last step; the spread is updated either way.
bool SkeletonJumped(Player& player, const ClothComponent& cloth, Instance& instance) {
  ClothParts& parts = ClothPartsSlot().Get();
  uint32_t count = 0;
  uint32_t previousCount = 0;
  const Matrix* now = parts.SkeletonMatrices(instance, false, &count);
  const Matrix* last = parts.SkeletonMatrices(instance, true, &previousCount);
  if (now == nullptr || count <= kSpreadBone) return false;
  const Vector3 root = now[kRootBone].GetTranslation();
  const Vector3 bone = now[kSpreadBone].GetTranslation();
  const float spread = Difference(root, bone).LengthSquared();
  bool jumped = false;
  if ((cloth.flags & kClothTeleported) != 0) {
    // Carried by a teleport: only a change of the skeleton's own size tells a jump.
    jumped = player.lastSkeletonSpread > 0.0f &&
             std::fabs(std::sqrt(spread) - std::sqrt(player.lastSkeletonSpread)) > kSkeletonJump;
  } else if (last != nullptr && previousCount > kSpreadBone) {
    jumped = Difference(bone, last[kSpreadBone].GetTranslation()).LengthSquared() > kSkeletonJumpSquared;
  }
  player.lastSkeletonSpread = spread;
  return jumped;
}

}  // namespace

void Player::OnPhysicsStep(Instance* instance) {
  Player* player = Player::Of(instance);
  if (player == nullptr) return;
  if (ClothComponent* cloth = FindClothComponent(instance)) {
    player->clothReset = 0;
    if (SkeletonJumped(*player, *cloth, *instance)) {
      cloth->ResetToPose();
      cloth->StepImmediately(false);
      cloth->flags |= kClothSkipUpdate;  // stepped already: the frame's update leaves it
      player->clothReset = 1;
    }
  }
  // The accessory set has no re-seat of its own: its step carries it along after a jump too.
  if (HardAccessoryComponent* accessory = FindHardAccessoryComponent(instance)) accessory->StepOnce();
}

void Player::OnClothWind(Instance* instance) {
  ClothComponent* cloth = FindClothComponent(instance);
  if (cloth == nullptr) return;
  Vector3 wind = ClothPartsSlot().Get().WindAt(instance->position);
  if (wind.IsNearZero()) {
    cloth->windOverride = {};
    return;
  }
  const float strength = wind.Length();
  Vector3 along = wind;
  along.MulAssign(1.0f / strength);
  Quaternion quarterTurn;
  quarterTurn.SetAxisAngle(kUpAxis, kHalfPi);
  const Vector3 across = QuaternionRotate(quarterTurn, along);
  Matrix world;
  instance->GetWorldMatrix(world);
  const Vector3 forward = {world.m[1][0], world.m[1][1], world.m[1][2], 0.0f};
  float tilt = -Dot3(forward, across);
  if (tilt > 0.0f) {
    // Wind along her side is bent downward, so her cloth does not fly up past her.
    tilt *= 0.5f;
    Vector3 bent = {(1.0f - tilt) * along.x, (1.0f - tilt) * along.y, (1.0f - tilt) * along.z - tilt, 0.0f};
    if (!bent.IsNearZero()) {
      bent.MulAssign(strength / bent.Length());
      wind = bent;
    }
  }
  wind.w = 0.0f;
  cloth->windOverride = wind;
}

bool Player::FilterDamage(Instance* instance, DamageFilterEvent& event) {
  const Player* player = Player::Of(instance);
  if (player == nullptr) return false;
  if ((player->damageFlags & kDamageFilterOff) == 0) {
    const ProjectileComponent* projectile = FindProjectileComponent(event.source);
    const bool special = projectile != nullptr && projectile->kind == kProjectileAlignsToVelocity;
    const Vector3 source = event.source != nullptr ? event.source->position : Vector3{};
    if (event.ranged == 0 || special || player->IsExposedFromCover(source, event.direction, false)) {
      if (player->singlePlayerDamageGate == 0 || !GetPlayerNetwork().IsOffline()) return false;
      if (event.kind == kGatedKindA || event.kind == kGatedKindB) return false;
    }
  }
  event.accept = 0;
  return true;
}

void Player::OnInputAction(int32_t action) {
  if (action != kNetworkedAction || instance == nullptr || GetPlayerNetwork().IsOffline()) return;
  bool allowed = false;
  if (GetStateControlBool(kNetworkedActionTruth, &allowed, kMainController) && allowed)
    GetPlayerNetwork().SendInputAction(*instance);
}

}  // namespace zyn
