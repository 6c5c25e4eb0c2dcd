#pragma once
// An attached instance let go as a physics object: off its parent, back among the world's
// geometries, its body moving on with the speed and spin its root segment had, bounded.
//
//   zyn::ReleaseInstanceAsPhysicsObject(*thrownTorch, 600.0f, -1.0f);   // spin bounded in step

namespace zyn {

class Instance;

/// Detaches the instance, refreshes its geometries in the collision world and, with a rigid
/// body, wakes it with the root segment's velocity and angular velocity: a speed above a
/// maximum that is not negative is scaled to it (a negative maximum spin then becomes the spin
/// scaled alike), a spin above a maximum spin that is not negative is scaled to it; values
/// that are not finite are left out. Group 1's primitives collide again.
void ReleaseInstanceAsPhysicsObject(Instance& instance, float maximumSpeed, float maximumSpin);

}  // namespace zyn
