/*
 * Drains the list of drawables with pending scene work, turning each one's pending bits, flags and
 * unit state into a single update for its scene entity. An entity that is missing is created on
 * the way, once the instance's unit is loaded. Pending state is cleared only after the sync, which
 * reads it to decide what to send.
 */
#include "engine/world/drawing/DrawableSync.h"

#include "engine/instance/drawing/DrawableRender.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/componentcore/TransformComponent.h"

namespace zyn {

namespace {

// Object header bit (first word): the object is never drawn.
constexpr uint32_t kHeaderNotDrawn = 0x80000;

uint64_t g_syncedDrawables = 0;
uint64_t g_boxBoundedDrawables = 0;

// Looks for a loaded slot that holds the instance's current unit and is not a sub-unit. An
// instance without a stream component is never ready, so syncing creates no entity for it and
// hides one it already has.
bool IsUnitReady(const Instance& instance) {
  const StreamComponent* stream = GetStreamComponent(&instance);
  if (stream == nullptr) return false;
  StreamUnit* units = GetStreamUnits();
  for (int slot = 0; slot < kStreamUnitSlots; ++slot) {
    const StreamUnit& unit = units[slot];
    if (unit.GetState() == StreamUnit::kLoaded && unit.unitId == stream->currentUnitId && unit.isSubUnit == 0) return true;
  }
  return false;
}

void SyncOne(InstanceDrawable& drawable) {
  Instance* instance = drawable.owner;
  if (instance == nullptr) return;
  const bool ready = IsUnitReady(*instance);
  if (instance->spatialEntry == nullptr && ready) CreateDrawableEntity(*instance);
  DrawableSceneUpdate update;
  if ((drawable.pendingBits & InstanceDrawable::kPendingTransform) != 0) {
    // The root matrix of the transform component takes precedence; the instance's own world matrix
    // serves when there is no component or no current matrices.
    if (TransformComponent* transform = TransformComponent::Of(instance); transform != nullptr && transform->current != nullptr) {
      update.matrix = *transform->RootMatrix();
    } else {
      instance->GetWorldMatrix(update.matrix);
    }
    update.flags |= DrawableSceneUpdate::kHasMatrix;
    // The entity is placed by its bounds, which follow the matrix.
    drawable.GetBoundingVolume(update.bounds);
    if (update.bounds.kind == BoundingVolume::kBox) ++g_boxBoundedDrawables;
  }
  const uint32_t header = instance->objectData != nullptr ? instance->objectData->headerFlags : 0;
  const bool notDrawn = (drawable.flags & InstanceDrawable::kDrawingDisabled) != 0 || (header & kHeaderNotDrawn) != 0;
  update.flags |= DrawableSceneUpdate::kHasVisibility;
  // Hidden drawables and unready units stay invisible whatever the effects say. Effects can only
  // override the not-drawn state, and are asked only when that decides the result: a disabled
  // drawable in a ready unit shows if they force it.
  if ((drawable.flags & InstanceDrawable::kHidden) != 0 || !ready ||
      (notDrawn && !DrawableEffectsSlot().Get().ForcesDraw(*instance))) {
    update.visible = false;
  } else {
    update.visible = true;
    update.moves = (update.flags & DrawableSceneUpdate::kHasMatrix) != 0 || (header & kHeaderNotDrawn) != 0 ||
                   (drawable.flags & InstanceDrawable::kLargeSkeleton) != 0;
    if ((drawable.pendingBits & InstanceDrawable::kPendingAnimation) != 0) update.flags |= DrawableSceneUpdate::kAnimationChanged;
    if ((drawable.pendingBits & InstanceDrawable::kPendingVisibility) != 0) update.flags |= DrawableSceneUpdate::kVisibilityChanged;
  }
  // The entry is still null when the unit is not ready; the update is then dropped, though the
  // caller clears the pending state all the same.
  if (instance->spatialEntry != nullptr) DrawableSceneSlot().Get().UpdateEntity(instance->spatialEntry, update);
}

}  // namespace

void CreateDrawableEntity(Instance& instance) {
  InstanceDrawable* drawable = InstanceDrawable::Of(&instance);
  if (drawable == nullptr) return;
  // Replaces the entry without looking at the old one, which is why SyncOne calls this only while
  // it is null.
  instance.spatialEntry = DrawableSceneSlot().Get().CreateEntity(instance, *drawable);
}

void SyncPendingDrawables() {
  while (InstanceDrawable* drawable = PendingDrawablesTail()) {
    SyncOne(*drawable);
    // This must also take the drawable off the tail, or the loop would get the same one again.
    drawable->ClearPending();
    ++g_syncedDrawables;
  }
}

uint64_t GetSyncedDrawableCount() { return g_syncedDrawables; }

void ResetSyncedDrawableCount() {
  g_syncedDrawables = 0;
  g_boxBoundedDrawables = 0;
}

uint64_t GetBoxBoundedDrawableCount() { return g_boxBoundedDrawables; }

}  // namespace zyn
