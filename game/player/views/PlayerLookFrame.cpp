#include "game/player/views/PlayerLookFrame.h"

#include <cmath>

#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/views/PlayerLookSources.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace look_frame {
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.295776f;
// The state-control entry that replaces the rate limit's turn per frame-time unit (degrees).
constexpr int16_t kLookRateEntry = 346;
// The stored look direction counts above this squared length.
constexpr float kStoredDirectionMinimum = 0.0001f;
// Mode kLevelHead: a head looking steeper than 45 degrees up or down takes its up axis.
constexpr float kSteepLookCos = 0.7071f;
// The head's bone index: the second of the record's bone indices.
constexpr uint32_t kHeadBoneField = PlayerRecordField::kBoneIndices + 4;

Vector3 RowOf(const Matrix& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2], 0.0f}; }

Vector3 Reversed(const Vector3& v) { return {-v.x, -v.y, -v.z, 0.0f}; }

// The direction of the look mode before the rate limit.
Vector3 ModeDirection(const Player& player, const PlayerLookFrame& look, const Matrix& head, const Matrix& caller) {
  const Vector3 headForward = Reversed(RowOf(head, 1));
  switch (static_cast<LookMode>(look.mode)) {
    case LookMode::kHead:
      return headForward;
    case LookMode::kThreat: {
      Vector3 threat;
      return GetPlayerLookSources().GetNearestThreatDirection(player, &threat) ? threat : headForward;
    }
    case LookMode::kStored: {
      if (look.storedDirection.LengthSquared() <= kStoredDirectionMinimum) return headForward;
      Vector3 stored = look.storedDirection;
      stored.NormalizeOrZero();
      return stored;
    }
    case LookMode::kLevelHead: {
      Vector3 v = std::fabs(headForward.z) > kSteepLookCos ? RowOf(head, 2) : headForward;
      v.z = 0.0f;
      v.NormalizeOrZero();
      return v;
    }
    default:
      return RowOf(caller, 2);
  }
}

// The axis the rate limit turns about: cached x d, or for opposite directions (no cross
// product) a horizontal axis across the cached one, so the turn never divides by zero.
Vector3 TurnAxis(const Vector3& cached, const Vector3& d) {
  const Vector3 axis = Cross(cached, d);
  if (axis.IsNormalizable()) return axis;
  const Vector3 across = {-cached.y, cached.x, 0.0f, 0.0f};
  return across.IsNormalizable() ? across : Vector3{1.0f, 0.0f, 0.0f, 0.0f};
}

}  // namespace look_frame

Matrix Player::GetHeadBoneMatrix() const {
  const TransformComponent* transform = TransformComponent::Of(instance);
  if (transform == nullptr) return Matrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  return transform->GetBoneMatrix(data.I32(look_frame::kHeadBoneField));
}

void Player::ComputeLookFrame(Matrix* matrix) {
  const uint32_t frame = GetSystemObjectState().frameCounter;
  if (lookFrame.cacheValid && lookFrame.cacheFrame == frame) {
    *matrix = lookFrame.cache;
    return;
  }
  lookFrame.cacheFrame = frame;
  Vector3 d = look_frame::ModeDirection(*this, lookFrame, GetHeadBoneMatrix(), *matrix);

  const Vector3 cached = look_frame::RowOf(lookFrame.cache, 2);
  if (lookFrame.rateLimit != 0 && lookFrame.cacheValid && !cached.IsNearZero()) {
    float rate = PlayerLookFrame::kDefaultRateDegrees;
    GetStateControlFloat(look_frame::kLookRateEntry, &rate, kMergedController);
    const float maximum = GetShellNeighbour().FrameTime() * rate * look_frame::kDegreesToRadians;
    if (Cos(maximum) > Dot3(cached, d)) {
      Quaternion turn;
      turn.SetAxisAngle(look_frame::TurnAxis(cached, d), maximum);
      d = QuaternionRotate(turn, cached);
    }
  }

  Matrix& m = *matrix;
  const Vector3 side = {-d.y, d.x, 0.0f, 0.0f};
  const Vector3 up = Cross(side, look_frame::Reversed(d));
  m = Matrix{{{side.x, side.y, side.z, 0.0f}, {up.x, up.y, up.z, 0.0f}, {d.x, d.y, d.z, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}};
  lookFrame.cache = m;
  lookFrame.cacheValid = true;
}

Vector3 Player::GetLookDirection() {
  Matrix frame = GetHeadBoneMatrix();
  ComputeLookFrame(&frame);
  return look_frame::RowOf(frame, 2);
}

bool IsPointInViewCone(const Instance& instance, const Vector3& point, float distance, float angle) {
  Vector3 d = {point.x - instance.position.x, point.y - instance.position.y, point.z - instance.position.z, 0.0f};
  if (!(d.LengthSquared() < distance * distance)) return false;
  if (!d.IsNormalizable()) return false;
  d.NormalizeOrZero();
  return Cos(angle * look_frame::kDegreesToRadians) < Dot3(d, activity::ForwardOf(instance));
}

namespace look_frame {
// One point's angle from the direction, moved by its weighted distance.
float ScoreAngle(const TargetAngleWeights& weights, const Vector3& direction, const Vector3& origin,
                 const Vector3& point) {
  Vector3 d = {point.x - origin.x, point.y - origin.y, point.z - origin.z, 0.0f};
  if (!d.IsNormalizable()) return 0.0f;
  const float length = std::sqrt(d.LengthSquared());
  d.NormalizeOrZero();
  const float angle = SafeAcos(Dot3(d, direction)) * kRadiansToDegrees;
  const float term = length * weights.factor / 100.0f;
  return weights.flag == 0 ? angle + term : angle - term;
}
}  // namespace look_frame

void ScoreTargetAngles(float* first, float* second, const TargetAngleWeights& weights, const Vector3& direction,
                       const Vector3& origin, const Vector3& firstPoint, const Vector3& secondPoint) {
  *first = look_frame::ScoreAngle(weights, direction, origin, firstPoint);
  *second = look_frame::ScoreAngle(weights, direction, origin, secondPoint);
}

}  // namespace zyn
