#pragma once
// The attach-point animation target: the point on the markup of her attach record where a
// traversal move must end (the segment point at the record's parameter, pushed out along the
// attach normal and less where her animation will carry her root), the rotation that faces
// the markup, and the timer that counts her arrival down. Entry 34 prepares it before the
// state is entered, entry 33 keeps the layer's root target on it every frame and condition 69
// turns true the tick after she has arrived.
//
//   zyn::Vector3 point;  zyn::Quaternion rotation;
//   const float height = zyn::AttachPoint::ComputeTarget(*hero, &point, &rotation, layer);
//   zyn::AttachAnimTarget::MoveToAttachPoint(ctx, true);      // entry 33 Enter

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class StateAnimLayer;
class StateControl;
struct StateControlCondition;
struct StateControlConditionCache;

namespace AttachPoint {

/// Tuning of the player record: the attach offset along the normal and the attach height
/// (16-bit units), the attach speed (units per 30 Hz frame).
inline constexpr uint32_t kOffsetAlongNormal = 854, kAttachHeight = 856, kAttachSpeed = 880;

/// The point at her attach record's parameter on its markup, the markup's attach normal of
/// that segment and the rotation that turns her forward (0, -1, 0) against it. False, with
/// nothing written, unless the record holds a markup whose owner is live.
bool Compute(Quaternion* rotation, Vector3* normal, Instance& instance, Vector3* point);
/// Compute, pushed out along the normal by the attach offset, less the offset her root will
/// take to the end of the layer's animation; the height between that point and her. 0 (the
/// outs untouched) without a live attach markup.
float ComputeTarget(Instance& instance, Vector3* point, Quaternion* rotation, StateAnimLayer* layer);

}  // namespace AttachPoint

/// Where the bone of her record's root-offset index (word 1116) lies from the root bone at
/// frame `span` of the animation the layer plays, turned into the world by her rotation;
/// zero without a layer. `local` (optional out) takes the same offset in her own frame.
Vector3 PredictAnimRootOffset(Instance& instance, StateAnimLayer* layer, float span, Vector3* local = nullptr);

namespace AttachAnimTarget {

/// Entry 33: the layer's root target follows the attach point, to be reached when the timer
/// (restarted on the first run from the distance over the attach speed, else counted down by
/// the frame step) runs out; the animated component's "animtarget_*" values follow it.
void MoveToAttachPoint(StateControl* ctx, bool firstRun);
/// Her animation target faces along `direction` and puts the local offset `local`, turned
/// with it, on `point`.
void SetFromLocal(const Vector3& direction, const Vector3& local, StateControl* ctx, const Vector3& point);
/// The animated component's "animtarget_time", "animtarget_pos", "animtarget_rot" and
/// "animtarget_isusertransform" (false); nothing without the component.
void PublishInputs(Instance& owner, float time, const Vector3& position, const Quaternion& rotation);

}  // namespace AttachAnimTarget

namespace AttachSetups {

/// Attach mode 601 (alias AttachSetup::LedgeFrame): her target acquired; the attach frame from her ledge normal N (rows
/// N x up, N, (N x up) x N and her grab point); her animation target at her grab point facing
/// the ledge, its rotation built from her ledge tangent and normal as they stand (her record's
/// grab-point computation, which would run first, is not built: the grab point itself).
void LedgeFrame(StateControl* ctx, bool modeFrom133);
/// Attach mode 615 (alias AttachSetup::MatchLayerSpeed): layer 0's channel plays at her speed (her body's, else her last frame's
/// move) over the forward rate of its animation (left alone for an animation without one);
/// for a state playing an animation, that animation's root motion ends at her stored end
/// position facing her forward direction.
void MatchLayerSpeed(StateControl* ctx, bool modeFrom133);

}  // namespace AttachSetups

/// Entry 33 Enter and Update, entry 34 PreEnter, condition 69.
void AnimTarget_MoveToAttachPoint_Enter(StateControl* ctx);
void AnimTarget_MoveToAttachPoint_Update(StateControl* ctx);
void AnimTarget_PrepareAttachPoint(StateControl* ctx);
/// True from the tick after the one that found her within the attach speed of the point (or
/// the timer run out); the evaluation itself answers the arrived flag as it stood before it.
bool AnimTarget_HasArrived(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

}  // namespace zyn
