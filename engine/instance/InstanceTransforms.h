#pragma once
// The per-frame rebuild of instance matrices: the root from rotation, scale and position;
// the bones from the animation, a cinematic or the model's rest pose; then, once the bones
// are final, the attachment correction that makes a child follow its parent's segment and
// the write-back of the root into the instance.
//
//   zyn::UpdateTransformTree(root, /*recurse=*/true);   // a root and everything below it
//
// Inside the frame pass (deferred mode) the finishing step waits for the pass's end, when
// the animation jobs have been flushed:
//   zyn::BeginDeferredTransformFinish();  ... UpdateTransformTree ...
//   zyn::FinishDeferredTransforms();
//
// Main thread only.

#include <cstdint>

namespace zyn {

class HierarchyComponent;
class Instance;
class ObjectComponent;
class TransformComponent;

/// True when the instance's matrices must be rebuilt this frame (see the rules in the .cpp).
bool NeedsTransformRebuild(Instance& instance);
/// Builds the root and the bones into the current array, then finishes (or, in deferred
/// mode, lists the instance for the finishing step).
void RebuildMatrices(Instance& instance);
/// The attachment correction, the root's write-back into the instance, the previous-array
/// copy and the attached body's update.
void FinishTransformUpdate(Instance& instance);
/// Rebuilds the instance when it needs it (marking it rebuilt) and, with recurse, its
/// children in list order. Suspended instances and hidden ones without collision are
/// skipped with their subtree.
void UpdateTransformTree(Instance& instance, bool recurse);
/// UpdateTransformTree for a caller that has already found the instance's components (the
/// frame pass): each as its table holds it for the instance, null when it has none.
void UpdateTransformTree(Instance& instance, bool recurse, TransformComponent* transform,
                         const HierarchyComponent* links, const ObjectComponent* object);
/// UpdateTransformTree with recurse for each child of `parent`, in list order.
void UpdateChildTransforms(Instance& parent);
/// The rest pose: the root from rotation, scale and position, each bone its parent's
/// matrix moved by the bone's rest offset (birth and model changes).
void BuildRestPoseMatrices(Instance& instance);

/// Enters deferred mode: rebuilt instances are listed, not finished.
void BeginDeferredTransformFinish();
/// True in deferred mode.
bool IsTransformFinishDeferred();
/// Finishes every listed instance that still exists, in list order, and leaves deferred mode;
/// answers how many were listed (the instances rebuilt since BeginDeferredTransformFinish).
uint32_t FinishDeferredTransforms();

}  // namespace zyn
