#include "game/player/grapple/RopeBlends.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/grapple/GrappleActivityState.h"
#include "game/player/grapple/GrappleLinks.h"
#include "game/player/grapple/GrappleWallProbes.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

using activity::NormalOrZero;
using activity::Sub;

// Tuning: the largest step of a blend input per frame; the playback speed ranges of the swing
// and the climb; the speed span both map over.
constexpr uint32_t kRopeBlendStep = 2632;
constexpr uint32_t kSwingSpeedLow = 2660, kSwingSpeedHigh = 2664;
constexpr uint32_t kClimbSpeedLow = 2668, kClimbSpeedHigh = 2672;
constexpr uint32_t kRopeSpeedSpanLow = 2700, kRopeSpeedSpanHigh = 2708;
// The horizontal grapple speed that gives a full-length velocity blend.
constexpr float kFullVelocityBlendSpeed = 25.0f;
constexpr uint32_t kRopeSwingLayer = 0, kRopeClimbLayer = 1;
constexpr uint32_t kRopeBlendFirst = 1, kRopeBlendSecond = 2;

float RopeVectorLength(const Vector3& v) { return std::sqrt(Dot3(v, v)); }

/// v held to [low, high], the upper bound winning should tuning give the bounds reversed.
float ClampByTuning(float v, float low, float high) { return std::min(std::max(v, low), high); }

/// The grapple with its attached instance, rope and both rope bodies; false when any is missing.
bool RopeWithBodies(const StateControl* ctx, GrappleLinks* g) {
  *g = FindGrapple(ctx);
  return g->attached != nullptr && g->rope != nullptr && g->rope->userBody != nullptr &&
         g->rope->rappelBody != nullptr;
}

/// The rope from the user body up to the rappel body, in the plane across the first target
/// slot's direction (that slot whatever its valid byte), normalised.
Vector3 RopeAcross(const GrappleRope& rope, const Vector3& n) {
  return NormalOrZero(PlaneComponentScaled(n, Sub(rope.rappelBody->position, rope.userBody->position)));
}

/// The speed mapped over the tuning's span into [low, high]. A zero span maps no speed.
float RopeMappedSpeed(const Player& player, float speed, uint32_t lowAt, uint32_t highAt) {
  const float low = activity::TuningFloat(player, lowAt), high = activity::TuningFloat(player, highAt);
  const float span = activity::TuningFloat(player, kRopeSpeedSpanHigh) - activity::TuningFloat(player, kRopeSpeedSpanLow);
  const float ratio = span != 0.0f ? speed / span : 0.0f;
  return ClampByTuning(low + ratio * (high - low), low, high);
}

StateAnimLayer* RopeBlendLayer(const StateControl* ctx, uint32_t index) {
  return GetStateControlOwner().Layer(*ctx->owner, index);
}

void StepRopeBlend(StateAnimLayer& layer, uint32_t which, float goal, float step) {
  layer.SetParameter(which, RopeBlend::StepToward(layer.Parameter(which), goal, step));
}

}  // namespace

float RopeBlend::StepToward(float current, float goal, float step) {
  return ClampByTuning(goal, current - step, current + step);
}

void GrappleSwing_RopeBlend_Update(StateControl* ctx) {
  GrappleLinks g;
  const Player* player = activity::PlayerOf(ctx);
  const GrappleActivityState* state = GetGrappleState(ctx);
  const LedgeActivityState* ledge = GetLedgeState(ctx);
  if (player == nullptr || state == nullptr || ledge == nullptr || !RopeWithBodies(ctx, &g)) return;
  StateAnimLayer* layer = RopeBlendLayer(ctx, kRopeSwingLayer);
  if (layer == nullptr) return;
  const Vector3& n = ledge->grapple[GrappleActivityState::kFirstSlot].direction;
  const Vector3 r = RopeAcross(*g.rope, n);
  Vector3 v = PlaneComponentScaled(n, state->velocity);
  const float speed = RopeVectorLength(v);
  v = NormalOrZero(v);
  // Along the rope gives 2 (clamped to 1) and across it 1; the side of the rope signs it.
  float b = (kPi - SafeAcos(Dot3(r, v))) / (kPi / 2.0f);
  if (Dot3(Cross(activity::Negate(n), r), v) < 0.0f) b = -b;
  StepRopeBlend(*layer, kRopeBlendFirst, std::clamp(b, -1.0f, 1.0f), activity::TuningFloat(*player, kRopeBlendStep));
  layer->SetChannelSpeed(RopeMappedSpeed(*player, speed, kSwingSpeedLow, kSwingSpeedHigh));
}

void GrappleClimb_RopeBlend_Update(StateControl* ctx) {
  GrappleLinks g;
  const Player* player = activity::PlayerOf(ctx);
  const GrappleActivityState* state = GetGrappleState(ctx);
  const LedgeActivityState* ledge = GetLedgeState(ctx);
  if (player == nullptr || state == nullptr || ledge == nullptr || !RopeWithBodies(ctx, &g)) return;
  StateAnimLayer* layer = RopeBlendLayer(ctx, kRopeClimbLayer);
  if (layer == nullptr) return;
  const Vector3& n = ledge->grapple[GrappleActivityState::kFirstSlot].direction;
  const Vector3 r = RopeAcross(*g.rope, n);
  const Vector3 f = NormalOrZero(PlaneComponentScaled(n, activity::ForwardOf(*ctx->owner)));
  float a = SafeAcos(Dot3(r, f)) / (kPi / 4.0f);
  if (Dot3(Cross(activity::Negate(n), r), f) < 0.0f) a = -a;
  StepRopeBlend(*layer, kRopeBlendFirst, std::clamp(a, -1.0f, 1.0f), activity::TuningFloat(*player, kRopeBlendStep));
  layer->SetChannelSpeed(RopeMappedSpeed(*player, RopeVectorLength(state->velocity), kClimbSpeedLow, kClimbSpeedHigh));
}

void GrappleSwing_VelocityBlend_Update(StateControl* ctx) {
  const GrappleLinks g = FindGrapple(ctx);
  const Player* player = activity::PlayerOf(ctx);
  const GrappleActivityState* state = GetGrappleState(ctx);
  if (player == nullptr || state == nullptr || g.attached == nullptr || g.rope == nullptr ||
      g.rope->userBody == nullptr) {
    return;
  }
  StateAnimLayer* layer = RopeBlendLayer(ctx, kRopeSwingLayer);
  if (layer == nullptr) return;
  Vector3 h = {state->velocity.x, state->velocity.y, 0.0f, 0.0f};
  const float s = RopeVectorLength(h);
  h = NormalOrZero(h);
  const Vector3 f = NormalOrZero(DirectionFromHeading(ctx->owner->rotation.z));
  const float a = SafeAcos(Dot3(f, h));
  const float k = std::clamp(s / kFullVelocityBlendSpeed, 0.0f, 1.0f);
  float x = -Sin(a) * k;
  const float y = Cos(a) * k;
  // Toward her left (f x h points up) the side input changes sign.
  if (Dot3(Cross(f, {0.0f, 0.0f, 1.0f, 0.0f}), h) < 0.0f) x = -x;
  const float step = activity::TuningFloat(*player, kRopeBlendStep);
  StepRopeBlend(*layer, kRopeBlendFirst, x, step);
  StepRopeBlend(*layer, kRopeBlendSecond, y, step);
}

}  // namespace zyn
