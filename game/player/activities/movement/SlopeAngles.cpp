#include "game/player/activities/movement/SlopeAngles.h"

#include <cmath>

#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/world/PlayerWorldGravity.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace slope_angles {

/// Past this horizontal step the motion sample's own sine replaces the normal's.
constexpr float kSampleSineStep = 5.0f;
/// Slope sines and horizontal gravity (squared) below this count as none.
constexpr float kSmallestSine = 0.01f;
constexpr float kSmallestTiltSquared = 0.01f;
/// Her second ground normal: that of her last ground contact's second probe.
constexpr uint32_t kSecondGroundNormal = 1;

inline float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

/// Steps the motion samples from her position; true when she has stepped (a new sample, or
/// a traversal lock that holds her). Afterwards `*d` is the samples' difference B - A.
bool StepSamples(const Player& player, const Instance& owner, SlopeSamples& s, Vector3* d) {
  const Vector3& pos = owner.position;
  bool stepped = false;
  if (player.IsTraversalLocked()) {
    s.a = s.b = pos;
    stepped = true;
  } else {
    const Vector3 fromB = activity::Sub(pos, s.b);
    stepped = std::fabs(fromB.z) > activity::TuningFloat(player, PlayerRecordField::kSlopeSampleVerticalStep) ||
              Dot(activity::ForwardOf(owner), fromB) >
                  activity::TuningFloat(player, PlayerRecordField::kSlopeSampleForwardStep);
    if (stepped) {
      s.a = s.b;
      s.b = pos;
    } else if (s.a.IsNearZero()) {
      s.a = s.b = pos;
    }
  }
  *d = activity::Sub(s.b, s.a);
  return stepped;
}

/// The front-back sine: the normal's t, or the motion sample's e where she moved far enough
/// and the two agree in sign (the steeper one), or the normal's alone where it is level.
float FrontBack(float t, float e, bool normalOnly) {
  if (normalOnly) return t;
  if (std::fabs(t) < kSmallestSine) return e;
  if (t * e <= 0.0f) return t;
  return t < 0.0f ? std::fmin(t, e) : std::fmax(t, e);
}

float Degrees(float sine) { return SafeAsin(sine) * activity::kDegreesPerRadian; }

float DropSmall(float sine) { return std::fabs(sine) < kSmallestSine ? 0.0f : sine; }

}  // namespace slope_angles

void SlopeAngles_Reset(StateControl* ctx) {
  if (ctx->owner == nullptr) return;
  SlopeSamples& s = ctx->work.slopeSamples;
  s.a = s.b = ctx->owner->position;
}

void SlopeAngles_Update(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr) return;
  const Instance& owner = *ctx->owner;
  SlopeSamples samples = ctx->work.slopeSamples;
  Vector3 d;
  const bool stepped = slope_angles::StepSamples(*player, owner, samples, &d);

  const Vector3& n = player->locomotion.groundNormals[slope_angles::kSecondGroundNormal];
  const Vector3 x = activity::RightOf(owner);
  const Vector3 y = activity::Negate(activity::ForwardOf(owner));
  const float speed = player->forceTable.GetBodyVelocity(PlayerForceTable::kFrameWorld).Length();

  const float t = slope_angles::Dot(n, y);
  const float v = slope_angles::Dot(n, x);
  const float f = std::fabs(slope_angles::Dot(y, d));
  const float e = f > slope_angles::kSampleSineStep ? d.z / std::sqrt(f * f + d.z * d.z) : t;
  const bool normalOnly =
      !stepped && activity::TuningFloat(*player, PlayerRecordField::kSlopeNormalOnlySpeed) > speed;
  float front = slope_angles::FrontBack(t, e, normalOnly);
  float left = v;

  Vector3 g = GetPlayerWorldGravity().Gravity();
  g.z = 0.0f;
  float gFront = 0.0f, gLeft = 0.0f;
  if (g.LengthSquaredXY() > slope_angles::kSmallestTiltSquared) {
    gFront = slope_angles::Dot(g, y);
    gLeft = slope_angles::Dot(g, x);
    front += gFront;
    left += gLeft;
  }
  front = slope_angles::DropSmall(front);
  left = slope_angles::DropSmall(left);

  activity::SetOwnerFloat(owner, "groundslope_frontback", -slope_angles::Degrees(front));
  activity::SetOwnerFloat(owner, "groundslope_leftright", slope_angles::Degrees(left));
  activity::SetOwnerFloat(owner, "gravity_frontback", -slope_angles::Degrees(gFront));
  activity::SetOwnerFloat(owner, "gravity_leftright", slope_angles::Degrees(gLeft));
  ctx->work.slopeSamples = samples;
}

void SlopeAngles_Exit21(StateControl* ctx) {
  SlopeAngles_Reset(ctx);
  SlopeAngles_Update(ctx);
}

}  // namespace zyn
