#include "game/player/grapple/RopePull.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/grapple/GrappleActivityState.h"
#include "game/player/grapple/GrappleLinks.h"
#include "game/player/grapple/HeldPull.h"
#include "game/player/grapple/RopeHandlers.h"
#include "game/player/grapple/RopePullForce.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/stick/PlayerStickInput.h"

namespace zyn {

namespace {

using activity::NormalOrZero;
using activity::Sub;

// The steady lift on the rope body that keeps it from sagging under its own weight.
constexpr Vector3 kRopeLift = {0.0f, 0.0f, 0.9492f, 0.0f};
// Tuning: the pull speed for the full playback speed change and the playback speed range;
// the pull scale (also the speed of a full blend input); the pull limit per unit of mass; the
// two angle bands (degrees) whose halves give the push/pull and turn limits.
constexpr uint32_t kPullFullSpeed = 4456, kPullSpeedLow = 4460, kPullSpeedHigh = 4464;
constexpr uint32_t kPullScale = 4468, kPullMassLimit = 4472;
constexpr uint32_t kPushBand = 4484, kTurnBand = 4488;
constexpr uint32_t kRopePullLayer = 0;
constexpr uint32_t kPullBlendFirst = 1, kPullBlendSecond = 2;
// Below this speed across the ground the layer plays at its own speed.
constexpr float kLeastPullSpeed = 1.0f;

Vector3 PullBodyRotated(const PhysicsBody& body, const Vector3& local) { return QuaternionRotate(body.orientation, local); }

/// The stick as a vector of her stick's magnitude, turned to its camera-relative heading.
Vector3 StickVector(const Player& player) {
  const float heading = player.stickInput != nullptr ? player.stickInput->current->stickHeading : 0.0f;
  return RotateVectorAboutZ({0.0f, -player.stickMagnitude, 0.0f, 0.0f}, heading);
}

/// a / b, 0 for a zero b (a zero tuning span moves nothing).
float PullRatio(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

/// The held body's motion at the pull point as layer 0's blend inputs and playback speed.
void Rope_PullBlend(StateControl* ctx, const Player& player, RopePullRecord& pull, const Vector3& at) {
  Vector3 v;
  pull.heldBody->GetPointVelocity(&v, at);
  const Vector3 f = DirectionFromHeading(ctx->owner->rotation.z);
  const Vector3 s = Cross({0.0f, 0.0f, 1.0f, 0.0f}, f);
  const float full = activity::TuningFloat(player, kPullScale);
  pull.blend[0] = std::clamp(PullRatio(-Dot3(v, s), full), -1.0f, 1.0f);
  pull.blend[1] = std::clamp(PullRatio(-Dot3(v, f), full), -1.0f, 1.0f);
  StateAnimLayer* layer = GetStateControlOwner().Layer(*ctx->owner, kRopePullLayer);
  if (layer == nullptr) return;
  layer->SetParameter(kPullBlendFirst, pull.blend[0]);
  layer->SetParameter(kPullBlendSecond, pull.blend[1]);
  const float m = std::sqrt(v.x * v.x + v.y * v.y);
  float speed = 1.0f;
  if (m > kLeastPullSpeed) {
    const float low = activity::TuningFloat(player, kPullSpeedLow);
    const float high = activity::TuningFloat(player, kPullSpeedHigh);
    speed = low + (high - low) * std::clamp(PullRatio(m, activity::TuningFloat(player, kPullFullSpeed)), 0.0f, 1.0f);
  }
  layer->SetChannelSpeed(speed);
}

}  // namespace

RopePullRecord* GetRopePull(const StateControl* ctx) {
  PlayerActivityData* data = GetActivityData(ctx);
  return data != nullptr ? &data->ropePull : nullptr;
}

void Rope_Pull_Enter(StateControl* ctx) { ctx->SetStateCallback(&Rope_FollowAttachPoint); }

void Rope_Pull_Update(StateControl* ctx) {
  RopePullRecord* pull = GetRopePull(ctx);
  const GrappleActivityState* grapple = GetGrappleState(ctx);
  Player* player = activity::PlayerOf(ctx);
  if (pull == nullptr || grapple == nullptr || player == nullptr || grapple->ropeBody == nullptr) return;
  grapple->ropeBody->AddForce(kRopeLift);
  const Vector3 f = DirectionFromHeading(ctx->owner->rotation.z);
  const Vector3 side = Cross(f, {0.0f, 0.0f, 1.0f, 0.0f});
  const float x = Rope::SignedAngleXY(f, side, StickVector(*player));
  const float push = 0.5f * activity::TuningFloat(*player, kPushBand);
  const float turn = 180.0f - 0.5f * activity::TuningFloat(*player, kTurnBand);
  const HeldPullLimits limits = {push, -push, turn, -turn};

  PhysicsBody* body = pull->heldBody;
  if (body == nullptr) return;
  const float multiplier = player->grapple.pullMultiplier;
  float scale = activity::TuningFloat(*player, kPullScale) * multiplier;
  const float perMass = activity::TuningFloat(*player, kPullMassLimit);
  if (perMass > 0.0f && body->mass > 0.0f) scale = std::min(scale, multiplier * perMass / body->mass);
  Vector3 at;
  body->LocalToWorldPoint(&at, pull->pullPoint);
  const Vector3 d = activity::Negate(PullBodyRotated(*body, pull->pullDirection));
  const int32_t band = HeldPull_ClassifyAmount(x, limits);
  const Vector3 force = HeldPull_ForceVector(*player, x, scale, band, d, limits);
  Rope::ApplyPullForce(ctx->owner, body, at, force);
  Rope_PullBlend(ctx, *player, *pull, at);
}

void Rope_FollowAttachPoint(StateControl* ctx) {
  const RopePullRecord* pull = GetRopePull(ctx);
  Player* player = activity::PlayerOf(ctx);
  if (pull == nullptr || player == nullptr || pull->attachBody == nullptr) return;
  Vector3 p;
  pull->attachBody->LocalToWorldPoint(&p, pull->attachPoint);
  const Vector3 move = Sub(p, ctx->owner->position);
  player->AddSourceVector(move, kGrappleTurnSource);
  player->MoveBy(move, kGrappleTurnSource);
  Vector3 d = PullBodyRotated(*pull->attachBody, pull->attachDirection);
  d.z = 0.0f;
  d = NormalOrZero(d);
  // A rope straight up or down gives no heading to face.
  if (d.IsZero()) return;
  const Euler& r = ctx->owner->rotation;
  player->RotateBy({0.0f, 0.0f, HeadingOf(d) - r.z, kEulerOrderDefault}, kGrappleTurnSource);
}

}  // namespace zyn
