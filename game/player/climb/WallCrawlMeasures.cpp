#include "game/player/climb/WallCrawlMeasures.h"

#include <cmath>

#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "platform/processor/PortableMath.h"

namespace zyn::WallCrawl {

namespace {

// Tuning limits in degrees (unsigned bytes): approach, steepness, facing.
constexpr uint32_t kApproachLimit = 2499, kSteepnessLimit = 2500, kFacingLimit = 2501;

float LimitCosine(const Player& player, uint32_t offset) {
  return zyn::Cos(static_cast<float>(player.data.U8(offset)) * kRadiansPerDegree);
}

}  // namespace

bool CanAttachToSurface(const Player& player, const Vector3& normal) {
  if (player.instance == nullptr) return false;
  const float steepness = static_cast<float>(player.data.U8(kSteepnessLimit)) * kRadiansPerDegree;
  if (std::fabs(normal.z) >= zyn::Sin(steepness)) return false;
  Vector3 motion = player.GetMoveVelocity();
  motion.z = 0.0f;
  if (motion.IsNearZero()) {
    motion = {0.0f, -1.0f, 0.0f, 0.0f};
  } else {
    motion.Normalize();
  }
  const Vector3 into = activity::Negate(activity::NormalOrZero(normal));
  if (LimitCosine(player, kApproachLimit) > Dot3(into, motion)) return false;
  return Dot3(into, activity::ForwardOf(*player.instance)) >= LimitCosine(player, kFacingLimit);
}

}  // namespace zyn::WallCrawl
