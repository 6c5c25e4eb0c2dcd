/*
 * Lets the instance nodes treat a composite object as its first section, and gives them an
 * instance's frame and normalised angles. Nodes resolve an id first, then apply UseFirstSection,
 * and only then read or write the instance.
 */
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"

#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/uber/UberObjectSection.h"

namespace zyn::nodes {

bool IsCompositeOwner(const Instance& instance) {
  if ((instance.flags & Instance::kUberDriven) == 0) return false;
  const UberObjectComposite* composite = UberObjectComposite::FromInstance(&instance);
  return composite != nullptr && composite->owner == &instance;
}

bool UseFirstSection(Instance** instance) {
  // The null test comes first because IsCompositeOwner takes a reference. An ordinary instance
  // passes through unchanged.
  if (*instance == nullptr || !IsCompositeOwner(**instance)) return *instance != nullptr;
  *instance = UberObjectComposite::FromInstance(*instance)->GetSectionInstance(0);
  return *instance != nullptr;
}

UberObjectSection* GetInstanceObjectSection(Instance* instance) {
  return UseFirstSection(&instance) ? GetUberObjectSection(instance) : nullptr;
}

Matrix FrameOf(Instance& instance) {
  if (const TransformComponent* transform = TransformComponent::Of(&instance)) {
    if (const Matrix* root = transform->RootMatrix()) return *root;
  }
  Matrix frame;
  instance.GetWorldMatrix(frame);
  return frame;
}

Euler NormalizedEuler(const float* angles) {
  // Different angles can describe one rotation; going through the matrix reduces them to one form.
  const Euler given = {angles[0], angles[1], angles[2], kEulerOrderDefault};
  Matrix rotation;
  rotation.FromEuler(given);
  Euler normalized;
  MatrixToEulerXYZr(&normalized, rotation);
  return normalized;
}

}  // namespace zyn::nodes
