#pragma once
// The script spline values' view of an instance's SplineComponent: its frames, flag word,
// clip, play mode, direction, repeat count and frame zones, and the script value its events
// carry (the component's listener word). Installed with the spline layer's instance parts.
//
//   zyn::SplinePlaybackSlot().Install(zyn::SplineComponentPlayback());   // InstallSplineInstanceParts

namespace zyn {

class SplinePlayback;

/// The playback over the instances' spline components; an instance without one is left alone.
SplinePlayback& SplineComponentPlayback();

}  // namespace zyn
