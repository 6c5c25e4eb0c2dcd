#pragma once
// Keeps the scene entities of instances in step with their drawables: every drawable with
// pending scene work (InstanceDrawable.h) is taken from the update list once a frame and
// its entity gets the world matrix with the drawable's bounds, the visible state and what
// changed.
//
//   zyn::CreateDrawableEntity(*crate);     // at birth, or later when its unit is ready
//   per frame:  zyn::SyncPendingDrawables();

#include <cstdint>

namespace zyn {

class Instance;

/// Creates and places the instance's scene entity for its drawable (nothing without one).
void CreateDrawableEntity(Instance& instance);
/// Takes every pending drawable from the tail of the update list: a missing entity is
/// created once the instance's unit is ready (loaded, not a sub-unit); the entity gets the
/// matrix and the drawable's bounds when the transform changed, hidden while the drawable is hidden, its unit is not
/// ready or it is not drawn and the effects do not force it, else shown with whether it
/// moves and the animation and visibility changes; then the drawable's pending state is
/// cleared.
void SyncPendingDrawables();
/// Drawables synced since the count was last reset (the main job logs it).
uint64_t GetSyncedDrawableCount();
/// Of those given a matrix, the ones whose bounds were a box rather than a sphere.
uint64_t GetBoxBoundedDrawableCount();
/// Resets both counts.
void ResetSyncedDrawableCount();

}  // namespace zyn
