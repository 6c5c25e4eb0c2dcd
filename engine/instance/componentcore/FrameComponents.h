#pragma once
// The components the per-frame pass works on, created with an instance's slot and
// destroyed with it: the hierarchy component (its links in the attachment tree), the
// transform component (its matrices and activation distances), the mesh component (the
// model that sizes the matrices) and the drawable (what the scene draws).
//
//   birth:    zyn::CreateFrameComponents(*crate, {near, far, modelIndex});
//   removal:  zyn::DetachFromHierarchy(*crate);  ...  zyn::DestroyFrameComponents(*crate);

#include <cstdint>

namespace zyn {

class Instance;

/// What the transform starts with.
struct FrameComponentSettings {
  float nearActivation = 0.0f;
  float farActivation = 0.0f;
  int32_t modelIndex = 0;         ///< the object's model the mesh starts with
  uint32_t fallbackMatrices = 1;  ///< without that model: matrices (more than one: a root slot)
};

/// Creates the instance's hierarchy, transform and mesh components and drawable (those it
/// lacks); setting the model sizes the matrices and builds the rest pose.
void CreateFrameComponents(Instance& instance, const FrameComponentSettings& settings);
/// Detaches the instance's children and the instance itself from the attachment tree.
void DetachFromHierarchy(Instance& instance);
/// Destroys the instance's hierarchy, transform and mesh components and drawable.
void DestroyFrameComponents(Instance& instance);

}  // namespace zyn
