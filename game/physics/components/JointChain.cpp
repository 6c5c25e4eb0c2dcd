/*
 * Walks the used instances, keeps those with at least one joint definition, sorts them by birth
 * and joins each to the link before it through joint 0. Links that already have that joint are
 * passed over but still serve as the next one's partner, so repeated calls only add what is
 * lacking.
 */
#include "game/physics/components/JointChain.h"

#include <algorithm>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/physics/components/JointDefs.h"
#include "game/physics/components/PhysicsJointComponent.h"
#include "game/physics/components/PhysicsJointComponentArray.h"

namespace zyn {

namespace {

constexpr uint16_t kChainJointIndex = 0;

}  // namespace

uint32_t JoinJointedInstancesIntoChain() {
  std::vector<Instance*> links;
  for (Instance* instance = FirstUsedInstance(); instance != nullptr; instance = NextUsedInstance(*instance)) {
    const PhysicsJointComponent* joints = FindPhysicsJointComponent(instance);
    if (joints != nullptr && joints->definitions != nullptr && joints->definitions->count > 0) links.push_back(instance);
  }
  // The walk's order need not be birth order, and the pairing below depends on it.
  std::sort(links.begin(), links.end(),
            [](const Instance* a, const Instance* b) { return a->birthSerial < b->birthSerial; });
  uint32_t made = 0;
  Instance* previous = nullptr;
  for (Instance* link : links) {
    PhysicsJointComponent* joints = FindPhysicsJointComponent(link);
    if (joints->FindJoint(kChainJointIndex) == nullptr) {
      // The other side's anchor is not read by the generic joints: the link's own definition places it.
      const JointAnchorSpec otherSide{};
      const JointRequest request{kChainJointIndex, 0, &otherSide};
      // Skipping leaves previous unchanged: with links A, B and C where B fails, C joins A and the
      // result is 2.
      if (!joints->CreateJoint(request, previous, nullptr, nullptr)) continue;
      ++made;
    }
    previous = link;
  }
  return made;
}

}  // namespace zyn
