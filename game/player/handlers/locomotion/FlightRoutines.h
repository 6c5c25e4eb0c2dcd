#pragma once
// The physics routines her jump and retarget activities share while she is in the air: the
// slide down a steep surface she touches, the velocity that keeps her flight on a moving
// target (or on the platform she stands on), and the direction of her movement stick.
//
//   if (framesSinceWallContact < 3) zyn::WallSlideProcess(ctx, true);
//   zyn::VelFromDynMarkupIfNeeded(ctx, velocity, player->candidateTarget.flightTime);

#include "engine/core/math/Vector.h"

namespace zyn {

class StateControl;

/// Against a steep surface (the contact normal's z below 0.95) the gravity slot takes the
/// change of velocity that slides her down along it: one frame of gravity without its part
/// along the normal, and three quarters of her speed into the surface turned down the slope.
/// The first layer's blend input 0 takes the steepness, 0 at 50 degrees to 1 at vertical
/// (0 for a zero normal). With `recordLaunch` the candidate record keeps her velocity as its
/// launch velocities and the heading into the surface as its facing heading.
void WallSlideProcess(StateControl* ctx, bool recordLaunch);

/// Flying toward a live dynamic target markup with flight time left, her body velocity is
/// replaced by the launch that meets the markup point where it will be once the flight time
/// has passed, held to the jump kind's tracking speed limit (PlayerTuning 4280 when the kind
/// is not listed or its limit is not positive); nothing when she already flies at the limit.
/// Without a live target markup, a live moving platform she stands on carries her: its
/// velocity at her, less the one it carried her with last frame, is added to `velocity`.
/// True when a moving target replaced her velocity (the candidate's world velocity holds it).
bool VelFromDynMarkupIfNeeded(StateControl* ctx, const Vector3& velocity, float flightTimeLeft);

/// Her movement stick's heading as its sine and cosine and wrapped into [0, 2 pi).
void GetMoveInputDirection(const StateControl* ctx, float* sine, float* cosine, float* heading);

}  // namespace zyn
