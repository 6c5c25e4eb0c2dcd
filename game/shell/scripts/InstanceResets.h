#pragma once
// Resetting an instance: it is removed and born again from its intro. A reset asked for
// while script code runs (the instance's own script may be running the native) waits until
// the script step has returned; the frame runs the waiting ones right after the scripts.
// The instance is named by handle meanwhile, so one removed in between is skipped.
//
//   zyn::ResetInstance(*door);          // at once, or after the running step
//   zyn::RunPendingInstanceResets();    // the frame, after the script update

namespace zyn {

class Instance;

/// Resets the instance now, or queues it while script code runs.
void ResetInstance(Instance& instance);
/// Resets the queued instances that still live, in the order asked.
void RunPendingInstanceResets();

}  // namespace zyn
