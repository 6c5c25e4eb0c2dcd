/*
 * Keeps a space's transforms in step with its position and runs the components its modules make
 * during construction, which it deletes in reverse slot order.
 */
#include "bfx/runtime/system/Space.h"

namespace bfx {

Space::Space(int32_t id, const ModuleRegistry& modules)
    : id_(id), spaceToWorld_(IdentityMatrix()), worldToSpace_(IdentityMatrix()) {
  for (uint32_t slot = 0; slot < kModuleSlotCount; ++slot) {
    if (InstanceComponent* module = modules.GetInstance(slot)) module->CreateSpaceComponent(*this);
  }
}

Space::~Space() {
  for (uint32_t slot = kModuleSlotCount; slot-- > 0;) {
    delete components_[slot];
    components_[slot] = nullptr;
  }
}

void Space::SetComponent(uint32_t slot, SpaceComponent* component) {
  if (slot < kModuleSlotCount) components_[slot] = component;
}

void Space::Shift(const Vec3& offset) {
  position_ = position_ + offset;
  // Each line feeds the next, so the order matters. From the origin with identity orientation, an
  // offset of (-1000, 0, 0) puts world point (0, 0, 0) at local (1000, 0, 0).
  spaceToWorld_ = MatrixFromQuatPosition(orientation_, position_);
  worldToSpace_ = RigidInverse(spaceToWorld_);
  inverseOrientation_ = QuatFromMatrix(worldToSpace_);
}

void Space::Step(float dt) {
  // Two passes, so no component simulates before all have updated for this step.
  for (SpaceComponent* component : components_) {
    if (component != nullptr) component->Update(dt);
  }
  for (SpaceComponent* component : components_) {
    if (component != nullptr) component->Simulate(dt);
  }
}

}  // namespace bfx
