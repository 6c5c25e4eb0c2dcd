#pragma once
// The components the per-frame pass works on, created with an instance's slot and
// destroyed with it: the hierarchy component (its links in the attachment tree) and the
// transform component (its matrices and activation distances).
//
//   birth:    zyn::CreateFrameComponents(*crate, {near, far, 1});
//   removal:  zyn::DetachFromHierarchy(*crate);  ...  zyn::DestroyFrameComponents(*crate);

#include <cstdint>

namespace zyn {

class Instance;

/// What the transform starts with.
struct FrameComponentSettings {
  float nearActivation = 0.0f;
  float farActivation = 0.0f;
  uint32_t matrixCount = 1;  ///< more than one: the root gets a slot of its own
};

/// Creates the instance's hierarchy and transform components (those it lacks).
void CreateFrameComponents(Instance& instance, const FrameComponentSettings& settings);
/// Detaches the instance's children and the instance itself from the attachment tree.
void DetachFromHierarchy(Instance& instance);
/// Destroys the instance's hierarchy and transform components.
void DestroyFrameComponents(Instance& instance);

}  // namespace zyn
