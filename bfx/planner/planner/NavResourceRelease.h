#pragma once
// Letting go of a navigation resource that markup or game code made: a link goes at once,
// an obstacle is handed to the planner's deferred removal.
//
//   bfx::ReleaseNavResource(link);        // the link and its half-links are gone

namespace bfx {

class ResourceHandle;

/// Destroys the handle's link, or passes its obstacle to the deferred removal; nothing for
/// an empty handle, a target already gone or any other kind of target. Under the lock.
void ReleaseNavResource(const ResourceHandle& resource);

}  // namespace bfx
