/*
 * Measures how far the line between two elements of the downed player slopes and publishes it as
 * two instance variables, one in degrees and one as a quaternion. The update reads the two points,
 * hands them to the tilt computation and writes the results. If either point is missing or
 * inactive it writes nothing, so the variables keep their last values.
 */
#include "game/player/activities/movement/IncapacitatedTilt.h"

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/network/PlayerMatchServices.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace incapacitated_tilt {
constexpr const char* kTiltDegrees = "dbnd_apply_rot";
constexpr const char* kTiltOrientation = "dbnd_apply_rot_quat";
constexpr float kSteepest = 45.0f;
constexpr uint32_t kIndexBits = 16;
constexpr uint32_t kIndexMask = 0xFFFFu;
const Vector3 kWorldUp = {0.0f, 0.0f, 1.0f, 0.0f};

bool ActivePoint(Instance& owner, uint32_t index, Vector3* point) {
  PlayerFamilyElement element;
  if (!GetPlayerMatchServices().FamilyElement(owner, index, &element) || !element.active) return false;
  *point = element.end;
  return true;
}
}  // namespace incapacitated_tilt

using namespace incapacitated_tilt;

BodyTilt ComputeBodyTilt(const Vector3& a, const Vector3& b) {
  const Vector3 along = activity::Sub(b, a);
  const Vector3 f = activity::NormalOrZero(along);
  const Vector3 h = activity::NormalOrZero({along.x, along.y, 0.0f, 0.0f});
  // The angle between the line and its level projection, 0 to 90 degrees. From (0, 0, 0) to (1, 0,
  // 0.5) it is 26.6, then negated because b is higher. A vertical line or two equal points have a
  // zero projection, which gives 90 and so ends as 0.
  float degrees = SafeAcos(Dot3(f, h)) * activity::kDegreesPerRadian;
  if (degrees > kSteepest) {
    degrees = 0.0f;
  } else if (b.z > a.z) {
    degrees = -degrees;
  }
  // The axes are kept unit length so that they form a rotation.
  const Vector3 t = activity::NormalOrZero(Cross(f, kWorldUp));
  const Quaternion turn = Quaternion::FromAxisAngle(t, degrees * kRadiansPerDegree);
  // The rows are the level axis across the line, the line itself and their cross product, all
  // turned by the same rotation.
  const Vector3 rows[3] = {QuaternionRotate(turn, t), QuaternionRotate(turn, f), QuaternionRotate(turn, Cross(t, f))};
  Matrix m = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  for (int r = 0; r < 3; ++r) {
    m.m[r][0] = rows[r].x;
    m.m[r][1] = rows[r].y;
    m.m[r][2] = rows[r].z;
  }
  BodyTilt tilt{degrees, {0.0f, 0.0f, 0.0f, 1.0f}};
  tilt.orientation.FromMatrix(m);
  return tilt;
}

void Incapacitated_Update(StateControl* ctx) {
  if (ctx->owner == nullptr || !activity::HasValue(ctx, kEntryTiltElements)) return;
  Instance& owner = *ctx->owner;
  const auto pair = static_cast<uint32_t>(activity::ReadInt(ctx, kEntryTiltElements, 0));
  Vector3 a = {}, b = {};
  // A value of 0x00050002 takes element 2 as a and element 5 as b.
  if (!ActivePoint(owner, pair & kIndexMask, &a) || !ActivePoint(owner, pair >> kIndexBits, &b)) return;
  const BodyTilt tilt = ComputeBodyTilt(a, b);
  VariableRef::MakeInstanceVariable(owner, kTiltDegrees).SetVector(tilt.degrees, 0.0f, 0.0f);
  const Quaternion& q = tilt.orientation;
  VariableRef::MakeInstanceVariable(owner, kTiltOrientation).SetQuaternion(q.x, q.y, q.z, q.w);
}

}  // namespace zyn
