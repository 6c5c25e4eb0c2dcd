#pragma once
// Gives a test instance the root matrix NPC code reads its facing from: the identity turned
// to the instance's position, so it faces -y. The transform table outlives the test's
// instances: a test that gives frames constructs the table again when it ends.
//
//   test::GiveRootFrame(*npc->instance);   // after TransformComponentTable().Construct(...)

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/TransformComponent.h"

namespace test {

inline void GiveRootFrame(zyn::Instance& instance) {
  zyn::TransformComponent* transform = zyn::TransformComponent::Of(&instance);
  if (transform == nullptr) transform = zyn::TransformComponent::Create(instance);
  if (transform->RootMatrix() == nullptr) transform->AllocateMatrices(1, false);
  transform->RootMatrix()->Build({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, instance.position);
}

}  // namespace test
