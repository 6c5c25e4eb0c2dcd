#pragma once
// The benchmark's arrow: at level start the sample arrow over the quay is shot at the ground
// with a fixed request; each frame after the contacts pass its state is watched, and once it
// settles (or the watch runs out) one log line gives the states it passed through and the
// contact applied.
//
//   ShootSampleArrow();    // the level start, once
//   WatchSampleArrow();    // each frame, after the projectiles' post-step pass

namespace zyn {

/// The object id of the sample arrow.
inline constexpr unsigned kSampleArrowObject = 24;

/// Shoots the first sample arrow of the level; nothing without one.
void ShootSampleArrow();
/// Notes the shot arrow's state; logs its line once it has settled.
void WatchSampleArrow();

}  // namespace zyn
