#pragma once
// Two frame services of the render core the screen effects call at a point of a pass: run
// other passes of the current scene right there (so their drawables draw into the target
// bound at that point), and hand a per-frame target to the frame's list of targets used,
// which gives their memory back when the frame ends.
//
//   zyn::QueueExecutePasses(kObjectMotionPassMask, colourMask, 0.0f);
//   zyn::RegisterTargetUse(halfScene, kHalfSceneUse);

#include <cstdint>

namespace zyn {

class IRenderDrawable;
class IRenderSurface;

/// Queues into `passMask` a drawable that executes the current scene's passes of
/// `passesToRun` when it draws; null (nothing queued) without a device or a current scene.
IRenderDrawable* QueueExecutePasses(uint32_t passesToRun, uint32_t passMask, float sortKey);

/// The target joins the device's per-frame list of targets used; `useCode` says what for
/// (the render core keeps no more of it). A null target is ignored.
void RegisterTargetUse(IRenderSurface* target, uint32_t useCode);

}  // namespace zyn
