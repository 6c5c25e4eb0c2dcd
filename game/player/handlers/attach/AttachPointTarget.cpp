/*
 * Works out where an attach move has to end and steers the player's animation there until arrival.
 * Compute turns the candidate parameter into a point, a normal and a rotation; ComputeTarget
 * corrects the point for the tuned offset and the animation's root travel, and its result goes to
 * the layer, the player's animation target or the animated component. The timer and the arrived
 * flag live in the ledge state: Enter has to run before Update, since it starts the timer that
 * Update counts down and clears the flag that AnimTarget_HasArrived sets.
 */
#include "game/player/handlers/attach/AttachPointTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/attach/AttachSetUps.h"
#include "game/player/handlers/BlendToTargetMove.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/handlers/markup/SharedTraversal.h"
#include "game/player/services/PlayerAnimRootMotion.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRecords.h"

namespace zyn {

namespace attach_point_target {

using namespace activity;

/// Tuning word of the bone whose offset from the root is predicted.
constexpr uint32_t kRootOffsetBone = 1116;
/// The layer's root target lies this many hundredths of a frame ahead per frame of the timer,
/// at least one frame.
constexpr float kTargetFrameHundredths = 100.0f;
/// The forward axis the attach rotation turns against the normal.
constexpr Vector3 kLocalForward = {0.0f, -1.0f, 0.0f, 0.0f};
constexpr Vector3 kAttachUp = {0.0f, 0.0f, 1.0f, 0.0f};
/// A state whose animation record plays an animation of her table.
constexpr uint16_t kPlaysAnimation = 1;
/// The animated component's values of the target.
constexpr const char* kTimeValue = "animtarget_time";
constexpr const char* kPositionValue = "animtarget_pos";
constexpr const char* kRotationValue = "animtarget_rot";
constexpr const char* kUserTransformValue = "animtarget_isusertransform";

// A name whose symbol id comes out as 0 is skipped silently, so one unresolved name does not keep
// the other values from being written.
void SetNamedValue(AnimatedComponent& component, const char* name, const TypedValue& value) {
  Symbol symbol;
  Symbol::FromName(symbol, name, false);
  if (symbol.Id() != 0) component.SetNamedValue(symbol.Id(), value);
}

}  // namespace attach_point_target

using namespace attach_point_target;

// The time goes out unclamped: it turns negative once the countdown has passed zero, unlike the
// frame handed to the layer, which stays at least one frame ahead.
void AttachAnimTarget::PublishInputs(Instance& owner, float time, const Vector3& p, const Quaternion& r) {
  AnimatedComponent* component = FindAnimatedComponent(owner);
  if (component == nullptr) return;
  TypedValue position, rotation;
  TypedValue::FromVector(&position, p.x, p.y, p.z);
  TypedValue::FromQuaternion(&rotation, r.x, r.y, r.z, r.w);
  SetNamedValue(*component, kTimeValue, TypedValue::Float(time));
  SetNamedValue(*component, kPositionValue, position);
  SetNamedValue(*component, kRotationValue, rotation);
  SetNamedValue(*component, kUserTransformValue, TypedValue::Bool(0));
}

// The outs are written after the last check has passed, so a false return leaves them alone. The
// fraction of the parameter places the point between the segment ends: 2.25 gives a quarter of the
// way from a to b.
bool AttachPoint::Compute(Quaternion* rotation, Vector3* normal, Instance& instance, Vector3* point) {
  const Player* player = Player::Of(&instance);
  const Markup* markup = player != nullptr ? TargetMarkup(*player) : nullptr;
  if (markup == nullptr || markup->segmentCount <= 0) return false;
  const float p = player->candidateTarget.parameter;
  const int32_t segment = MarkupGeometry::SegmentOf(p);
  Vector3 a, b;
  if (!MarkupGeometry::SegmentEnds(*markup, segment, &a, &b)) return false;
  *normal = markup->GetNormal(segment);
  // The normal points away from the markup, so facing the markup means turning forward onto its
  // negation. A normal of (0, 1, 0) gives (0, -1, 0), which is already her forward, and no turn
  // results.
  rotation->FromTwoVectors(kLocalForward, Negate(*normal));
  *point = AddScaled(a, Sub(b, a), p - std::floor(p));
  point->w = 0.0f;
  return true;
}

float AttachPoint::ComputeTarget(Instance& instance, Vector3* point, Quaternion* rotation, StateAnimLayer* layer) {
  const Player* player = Player::Of(&instance);
  Vector3 normal, p;
  Quaternion r;
  if (player == nullptr || !Compute(&r, &normal, instance, &p)) return 0.0f;
  p = AddScaled(p, normal, static_cast<float>(TuningI16(*player, kOffsetAlongNormal)));
  const float end = layer != nullptr ? layer->Length() : 0.0f;
  // The animation carries the root by this offset itself, so the target has to lie short of the
  // attach point by the same amount. With the point at z 200 and an offset of z 30, the target is
  // z 170.
  p = Sub(p, PredictAnimRootOffset(instance, layer, end));
  *point = p;
  *rotation = r;
  // Height difference alone, not the full distance: a target 300 units to the side and 40 above
  // her returns 40.
  return std::fabs(p.z - instance.position.z);
}

Vector3 PredictAnimRootOffset(Instance& instance, StateAnimLayer* layer, float span, Vector3* local) {
  const Player* player = Player::Of(&instance);
  if (layer == nullptr || player == nullptr) {
    if (local != nullptr) *local = {};
    return {};
  }
  // Sampled in her own frame and handed to `local` before the world matrix is applied, so both
  // results come from one reading of the layer.
  const Vector3 offset = layer->BoneOffsetAt(TuningInt(*player, kRootOffsetBone), span);
  if (local != nullptr) *local = offset;
  Matrix world;
  instance.GetWorldMatrix(world);
  return TransformVector(offset, world);
}

void AttachAnimTarget::MoveToAttachPoint(StateControl* ctx, bool firstRun) {
  const Player* player = PlayerOf(ctx);
  LedgeActivityState* ledge = GetLedgeState(ctx);
  if (player == nullptr || ledge == nullptr) return;
  StateAnimLayer* layer = ctx->Layer();
  Vector3 p;
  Quaternion r;
  const float d = AttachPoint::ComputeTarget(*ctx->owner, &p, &r, layer);
  float time;
  if (firstRun) {
    // AnimTarget_HasArrived sets this flag but does not clear it. Left over from an earlier move,
    // it would report arrival at once.
    ledge->attachArrived = 0;
    const float speed = TuningFloat(*player, AttachPoint::kAttachSpeed);
    // A tuned speed of zero or less gives time 0 instead of a division by it, and the arrival test
    // then sees the timer as run out.
    time = speed > 0.0f ? d / speed : 0.0f;
  } else {
    // Later runs ignore the fresh distance: a target that shifts changes the place she is led to,
    // not the moment of arrival.
    time = ledge->attachTime - FrameStep();
  }
  ledge->attachTime = time;
  if (layer != nullptr) {
    // The lower bound keeps the target frame ahead of the current one. At frame 200 a time of 15
    // gives 1700; a time of 0.5 would add 50, so 100 is added and the result is 300.
    layer->SetRootTarget(r, p, layer->CurrentFrame() + std::max(time * kTargetFrameHundredths, kTargetFrameHundredths));
  }
  PublishInputs(*ctx->owner, time, p, r);
}

void AttachAnimTarget::SetFromLocal(const Vector3& direction, const Vector3& local, StateControl* ctx, const Vector3& point) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  const Quaternion r = FacingRotation(direction);
  // Solves point = p + rotated local for p. With no turn, local (10, 0, 0) and point (100, 50, 0)
  // put the target at (90, 50, 0).
  Vector3 p = Sub(point, QuaternionRotate(r, local));
  p.w = 0.0f;
  player->SetAnimTarget(r, p);
}

void AttachSetups::LedgeFrame(StateControl* ctx, bool) {
  Player* player = PlayerOf(ctx);
  LedgeActivityState* ledge = GetLedgeState(ctx);
  if (player == nullptr || ledge == nullptr) return;
  GetPlayerJumpSearch().AcquireTarget(*ctx->owner, Vector3{});
  const Vector3 n = player->locomotion.attachNormal;
  // For n = (0, 1, 0) this gives (1, 0, 0), and Cross(a, n) gives (0, 0, 1). Nothing is normalised
  // here, so the rows have unit length for a unit, level normal.
  const Vector3 a = Cross(n, kAttachUp);
  ledge->attachFrame.Build(a, n, Cross(a, n), player->ledgeGrabPoint);
  // Her forward is local -y, so giving the y axis -n makes her face along n.
  const Vector3 side = Negate(player->locomotion.targetAxis), back = Negate(n);
  Matrix axes;
  axes.Build(side, back, Cross(side, back), Vector3{0.0f, 0.0f, 0.0f, 1.0f});
  Quaternion rotation;
  rotation.FromMatrix(axes);
  player->SetAnimTarget(rotation, player->ledgeGrabPoint);
}

void AttachSetups::MatchLayerSpeed(StateControl* ctx, bool) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  StateAnimLayer* layer = GetStateControlOwner().Layer(*ctx->owner, 0);
  const float rate = layer != nullptr ? GetCurrentAnimForwardRate(*layer) : 0.0f;
  // A missing layer also yields rate 0, so this one test guards both the division and the layer
  // pointer used below.
  if (rate != 0.0f) {
    Vector3 v = player->forceTable.GetBodyVelocity(PlayerForceTable::kFrameWorld);
    if (v.Length() == 0.0f) {
      // With no body velocity, the last frame's move stands in: 6 units over a step of 0.05 make a
      // speed of 120, and a rate of 100 then sets the channel to 1.2.
      v = Sub(ctx->owner->position, ctx->owner->previousPosition);
      const float step = FrameStep();
      if (step > 0.0f) v = Scale(v, 1.0f / step);
    }
    layer->SetChannelSpeed(v.Length() / rate);
  }
  const StateControlState* state = ctx->currentState;
  if (state == nullptr || state->animKind != kPlaysAnimation) return;
  Quaternion rootRotation;
  Vector3 rootTranslation;
  GetPlayerAnimRootMotion().RootMotion(*ctx->owner, state->animArgument, &rootRotation, &rootTranslation);
  AlignAnimEndPose(*player, FacingRotation(ForwardOf(*ctx->owner)), player->endPosition, rootRotation,
                   rootTranslation);
}

void AnimTarget_MoveToAttachPoint_Enter(StateControl* ctx) { AttachAnimTarget::MoveToAttachPoint(ctx, true); }
void AnimTarget_MoveToAttachPoint_Update(StateControl* ctx) { AttachAnimTarget::MoveToAttachPoint(ctx, false); }

void AnimTarget_PrepareAttachPoint(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Vector3 p;
  Quaternion r;
  AttachPoint::ComputeTarget(*ctx->owner, &p, &r, ctx->Layer());
  // The pose comes from the candidate parameter as it stands before AcquireTarget runs below.
  player->SetAnimTarget(r, p);
  const Vector3 offset = {0.0f, static_cast<float>(TuningI16(*player, AttachPoint::kOffsetAlongNormal)),
                          static_cast<float>(TuningI16(*player, AttachPoint::kAttachHeight)), 0.0f};
  GetPlayerJumpSearch().AcquireTarget(*ctx->owner, offset);
}

bool AnimTarget_HasArrived(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  if (!StateControl::CacheValid(ctx, cache)) {
    const Player* player = PlayerOf(ctx);
    LedgeActivityState* ledge = GetLedgeState(ctx);
    const uint8_t before = ledge != nullptr ? ledge->attachArrived : 0;
    // The cache takes the flag as it was before this evaluation. If she comes within range on tick
    // 5, that tick still answers with 0 and sets the flag; tick 6 caches 1.
    StateControl::FillCache(ctx, cache, before);
    if (player != nullptr && ledge != nullptr) {
      Vector3 p;
      Quaternion r;
      const float d = AttachPoint::ComputeTarget(*ctx->owner, &p, &r, ctx->Layer());
      // Either a height gap of at most one speed step or an expired timer counts as arrival.
      // ComputeTarget's 0 for a lost markup also passes the first test when the tuned speed is not
      // negative.
      if (d <= TuningFloat(*player, AttachPoint::kAttachSpeed) || ledge->attachTime <= 0.0f) ledge->attachArrived = 1;
    }
  }
  return cond->Negate(cache->value != 0);
}

}  // namespace zyn
