/*
 * Sets up a rigid-body object's state, fills its atom slots and gives checked access to atoms and
 * joints. The state hangs on the instance's user data, where the finder looks only at the head
 * entry and accepts it by its dynamic type. Until atoms are adopted the count is zero, so each
 * atom lookup gives null.
 */
#include "game/physics/families/rigidbodies/RigidBodyObjectState.h"

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/UserDataComponent.h"

namespace zyn {

RigidBodyObjectState::RigidBodyObjectState(Instance& object, const RigidBodyFamilyView& familyData)
    : data(familyData), origin(object.position) {
  stateFlags = kCreatedFlags;
  const uint32_t first = data.Head().defaultEngagement;
  if (first < data.EngagementCount()) engagement = data.EngagementAt(first);
}

bool RigidBodyObjectState::AdoptAtoms(Instance* const* list, int32_t count) {
  // Checked before anything is written, so a refused list leaves the earlier atoms and count
  // intact.
  if (count < 0 || count > static_cast<int32_t>(kRigidBodyMaxAtoms)) {
    Log("rigid-body object: %d atoms refused: the object has %u slots", static_cast<int>(count), kRigidBodyMaxAtoms);
    return false;
  }
  for (int32_t i = 0; i < count; ++i) atoms[i] = list[i];
  atomCount = count;
  return true;
}

Instance* RigidBodyObjectState::Atom(int64_t i) const { return i >= 0 && i < atomCount ? atoms[i] : nullptr; }

PhysicsJoint* RigidBodyObjectState::Joint(int64_t i) const {
  return i >= 0 && i < static_cast<int64_t>(kRigidBodyMaxJoints) ? joints[i] : nullptr;
}

RigidBodyObjectState* FindRigidBodyObjectState(const Instance* instance) {
  if (instance == nullptr || instance->userData == nullptr) return nullptr;
  return dynamic_cast<RigidBodyObjectState*>(instance->userData->head);
}

}  // namespace zyn
