#pragma once
// The physics activities of controller 0: the jump take-off (255) with its velocity and
// gravity, the jumps aimed at a target instance (44, 45), the velocity carried into and out of
// a fall (251), the bounce off a hit (252), the push of a landing on a moving body (250) and
// the height kept in water (245, 246), and the travel of a state's animation stretched by
// entry 218 (93). They write
// the body velocity and force slots of her force table and the grab link's jump velocity,
// headings and traversal type; the grab link's jump velocity (y forward-positive) is the
// hand-over between them.
//
//   records: {255, &Physics_ApplyJumpVelocity_Enter, nullptr, nullptr, nullptr, ...}

#include "engine/core/math/Vector.h"

namespace zyn {

class StateControl;

namespace PlayerPhysics {

/// The launch velocity from `from` that reaches `to` at the top of its arc under the gravity
/// `g` (negative); zero when `to` is not above `from`.
Vector3 LaunchToPoint(const Vector3& from, const Vector3& to, float g);
/// Aims the grab link's jump at the jump-target instance `drop` units below its position:
/// the point itself when it lies more than 50 units above her, else halfway to it.
void JumpToTarget(StateControl* ctx, float drop);

}  // namespace PlayerPhysics

/// Drops below the jump target of entries 44 and 45.
inline constexpr float kJumpTargetDrop44 = -200.0f;
inline constexpr float kJumpTargetDrop45 = -350.0f;

void JumpToTarget_Enter44(StateControl* ctx);               // 44 Enter, Continue
void JumpToTarget_Enter45(StateControl* ctx);               // 45 Enter, Continue
void Water_HoldDepth_Update(StateControl* ctx);             // 245
void Water_SinkToDepth_Update(StateControl* ctx);           // 246
void Anim_ExtendTravel_Enter(StateControl* ctx);            // 93
void Physics_LandingPush_Enter(StateControl* ctx);          // 250
void Physics_FallVelocity_Enter(StateControl* ctx);         // 251 Enter, Continue
void Physics_SetFallVelocity_Exit(StateControl* ctx);       // 251 Exit
void Physics_ApplyCollideForce_PreEnter(StateControl* ctx); // 252
void Physics_ApplyJumpVelocity_Enter(StateControl* ctx);    // 255

}  // namespace zyn
