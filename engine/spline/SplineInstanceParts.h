#pragma once
// The spline layer's side of the instance seams: births give a placement that rides a path
// its SplineComponent (from the save's play state when there is one), the per-frame update
// plays it, removal deletes it; a motorised uber joint's track is its composite's path; and
// the script spline values drive the components.
//
//   zyn::InstallSplineInstanceParts();   // instance system set-up

namespace zyn {

class InstanceSplineParts;
class UberTrackParts;

/// The spline layer's parts (tests install them scoped).
InstanceSplineParts& SplineLayerInstanceParts();
UberTrackParts& SplineLayerTrack();
/// Logs how many live instances ride a path and the frame of the first of them.
void LogSplineRiders();
/// Installs the spline layer's InstanceSplineParts, UberTrackParts and SplinePlayback (for good).
void InstallSplineInstanceParts();

}  // namespace zyn
