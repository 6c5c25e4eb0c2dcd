// evControlSaveData on a rigid-body object: any bytes as the saved blob of an object of three
// atoms and five joints (a spline drive among them). The first byte picks the byte count: odd,
// exactly the size the object takes (the input cut or zero-padded to it); even, the input's
// own size (refused unless it matches). The restore is stepped and saved again; nothing may
// be left afterwards.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "fuzz/physics/RigidBodyFamilyFuzz.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectEvents.h"

namespace {

// Three atoms; joints: hinge to the world, slider, ball, spline drive, nothing.
std::vector<uint32_t> FamilyData() {
  const uint32_t jointCount = 5;
  std::vector<uint32_t> words((sizeof(zyn::RigidBodyFamilyData) + jointCount * sizeof(zyn::RigidBodyObjectJointDef) +
                               sizeof(zyn::RigidBodyEngagement)) / 4);
  zyn::RigidBodyFamilyData head{};
  head.head = zyn::ObjectFamilyTag{0, zyn::kRigidBodyFamilyId, zyn::ObjectFamilyTag::kTag};
  head.jointDefCount = jointCount;
  head.jointDefOffset = sizeof(head);
  head.engagementCount = 1;
  head.engagementOffset = sizeof(head) + jointCount * sizeof(zyn::RigidBodyObjectJointDef);
  head.defaultEngagement = 0;
  auto* bytes = reinterpret_cast<std::byte*>(words.data());
  std::memcpy(bytes, &head, sizeof(head));
  const uint32_t types[jointCount] = {0, 2, 4, 10, 11};
  const int32_t atomA[jointCount] = {-1, 0, 1, -1, -1};
  const uint32_t atomB[jointCount] = {0, 1, 2, 2, 0};
  for (uint32_t i = 0; i < jointCount; ++i) {
    zyn::RigidBodyObjectJointDef def{};
    def.type = types[i];
    def.atomA = atomA[i];
    def.atomB = atomB[i];
    std::memcpy(bytes + head.jointDefOffset + i * sizeof(def), &def, sizeof(def));
  }
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::RigidBodyFamilyWorld family;
  static const std::vector<uint32_t> familyWords = FamilyData();
  if (size < 1) return 0;
  zyn::RigidBodyFamilyView view;
  const std::span<const std::byte> familyBytes(reinterpret_cast<const std::byte*>(familyWords.data()),
                                               familyWords.size() * 4);
  if (!zyn::ReadRigidBodyFamilyData(familyBytes, &view)) __builtin_trap();
  zyn::Instance* object = family.NewObject(view, 3);
  zyn::RigidBodyObjectState& state = *zyn::FindRigidBodyObjectState(object);
  family.Remember(state);
  zyn::RigidBodyObject::CreateAllJoints(*object);

  const uint32_t expected = static_cast<uint32_t>(zyn::RigidBodySaveSize(3, 5));
  const uint32_t count = (data[0] & 1) != 0 ? expected : static_cast<uint32_t>(size - 1);
  std::vector<uint8_t> blob(std::max<size_t>({count, size - 1, 1}), 0);
  if (size > 1) std::memcpy(blob.data(), data + 1, size - 1);
  // As a checkpoint restore sends it: the bytes as the message's payload, their count known
  // to the event manager, delivered through the object's message routine.
  zyn::InitEventSystem();
  zyn::ObjectComponent* routines = zyn::CreateObjectComponent(*object);
  routines->handlers.message = [](zyn::Instance* instance, uint32_t id, const void* bytes) {
    zyn::RigidBodyObject::HandleMessage(*instance, id, bytes);
  };
  zyn::ApplySavedData(*object, blob.data(), count, nullptr, 0);
  zyn::ObjectComponentTable().Remove(routines);
  zyn::UpdateEventSystem(0.0f, 0.0f);  // the payload copy goes back to its pool
  family.world.client.World()->Step(1.0f, false);
  zyn::Instance::Query(object, 23);
  family.Release(object);
  return 0;
}
