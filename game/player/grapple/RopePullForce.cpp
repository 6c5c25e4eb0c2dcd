#include "game/player/grapple/RopePullForce.h"

#include <algorithm>
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"

namespace zyn {

namespace {

// Tuning byte offsets: the pull force factor (per unit of mass) and the maximum pull force.
constexpr uint32_t kTuningPullFactor = 4476, kTuningMaxPull = 4480;
// The share of the body's mass that turns the velocity difference into a force.
constexpr float kPullMassShare = 0.25f;

}  // namespace

namespace Rope {

void ApplyPullForce(Instance* owner, PhysicsBody* body, const Vector3& point, const Vector3& targetVelocity) {
  const Player* player = Player::Of(owner);
  if (player == nullptr || body == nullptr) return;
  const float multiplier = player->grapple.pullMultiplier;
  float limit = activity::TuningFloat(*player, kTuningPullFactor) * body->mass * multiplier;
  const float maximum = activity::TuningFloat(*player, kTuningMaxPull);
  if (maximum > 0.0f) limit = std::min(limit, maximum * multiplier);

  Vector3 pointVelocity;
  body->GetPointVelocity(&pointVelocity, point);
  const float share = body->mass * kPullMassShare;
  Vector3 force = {(targetVelocity.x - pointVelocity.x) * share, (targetVelocity.y - pointVelocity.y) * share, 0.0f,
                   0.0f};
  const float length = std::sqrt(force.x * force.x + force.y * force.y);
  if (length > limit && length > 0.0f) force = activity::Scale(force, limit / length);
  body->Wake();
  body->AddForceAtPoint(force, point);
}

}  // namespace Rope
}  // namespace zyn
