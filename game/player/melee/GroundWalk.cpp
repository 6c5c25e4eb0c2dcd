#include "game/player/melee/GroundWalk.h"

#include <cmath>

#include "engine/collision/CollisionWorld.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/melee/MeleeCharacters.h"

namespace zyn {

namespace {

/// The spacing of the ground probes.
constexpr float kProbeSpacing = 50.0f;
/// How far above the higher point the probes start, and below the lower one they end (the
/// last probe, at the higher point, reaches further down).
constexpr float kProbeAbove = 5.0f;
constexpr float kProbeBelow = 5.0f;
constexpr float kLastProbeBelow = 50.0f;

/// The ground height under (x, y) between the two heights; false when nothing is hit.
bool GroundAt(float x, float y, float top, float bottom, float* height) {
  SimpleRayHit hit;
  if (!RayCastGameWorld(kApproachRayMask, {x, y, top, 0.0f}, {x, y, bottom, 0.0f}, &hit, nullptr)) return false;
  *height = hit.hit.point.z;
  return true;
}

Vector3 Raised(const Vector3& v, float h) { return {v.x, v.y, v.z + h, 0.0f}; }

}  // namespace

bool HasClearApproach(Instance* player, Instance* target) {
  const Player* hero = MeleePlayerOf(player);
  if (hero == nullptr || target == nullptr) return false;
  const float height = activity::TuningFloat(*hero, kTuningApproachHeight);
  const float step = activity::TuningFloat(*hero, kTuningApproachStep);
  SimpleRayHit hit;
  if (RayCastGameWorld(kApproachRayMask, Raised(player->position, height), Raised(target->position, height), &hit,
                       player)) {
    return false;
  }
  return IsGroundWalkable(player->position, target->position, step);
}

bool IsGroundWalkable(const Vector3& a, const Vector3& b, float step) {
  const Vector3& low = a.z < b.z ? a : b;
  const Vector3& high = a.z < b.z ? b : a;
  if (step >= high.z - low.z) return true;
  const float dx = high.x - low.x;
  const float dy = high.y - low.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  const float ux = length > 0.0f ? dx / length : 0.0f;
  const float uy = length > 0.0f ? dy / length : 0.0f;
  const auto probes = static_cast<int32_t>(length / kProbeSpacing);
  const float top = high.z + kProbeAbove;
  float reference = b.z;
  for (int32_t k = 1; k <= probes + 1; ++k) {
    const bool last = k > probes;
    const float x = last ? high.x : low.x + kProbeSpacing * static_cast<float>(k) * ux;
    const float y = last ? high.y : low.y + kProbeSpacing * static_cast<float>(k) * uy;
    const float bottom = low.z - (last ? kLastProbeBelow : kProbeBelow);
    float ground = 0.0f;
    if (!GroundAt(x, y, top, bottom, &ground)) continue;
    if (std::fabs(reference - ground) > step) return false;
    reference = ground;
  }
  return true;
}

}  // namespace zyn
