// Family-34 joint definitions and overrides: any bytes (after a byte giving the atom count)
// as the family data go through the reader; data it accepts makes its joints on an object,
// is stepped, steered by every joint message on every slot and axis, read by the joint
// queries, saved and restored, and freed. Nothing may be left afterwards.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/instance/Instance.h"
#include "fuzz/physics/RigidBodyFamilyFuzz.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectEvents.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::RigidBodyFamilyWorld family;
  if (size < 2) return 0;
  const int32_t atoms = data[0] % 5;
  std::vector<uint32_t> words((size - 1 + 3) / 4);
  std::memcpy(words.data(), data + 1, size - 1);
  const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(words.data()), size - 1);
  zyn::RigidBodyFamilyView view;
  if (!zyn::ReadRigidBodyFamilyData(bytes, &view)) return 0;

  zyn::Instance* object = family.NewObject(view, atoms);
  zyn::RigidBodyObjectState& state = *zyn::FindRigidBodyObjectState(object);
  family.Remember(state);
  zyn::RigidBodyObject::CreateAllJoints(*object);
  family.world.client.World()->Step(1.0f, false);
  const uint32_t setters[] = {zyn::kEvObjectRigidBodySetJointLimitMinMax, zyn::kEvObjectRigidBodySetJointMotorVelocity,
                              zyn::kEvObjectRigidBodySetJointMotorMaxForce, zyn::kEvObjectRigidBodyEnableJointLimit,
                              zyn::kEvObjectRigidBodyEnableJointMotor,
                              zyn::kEvObjectRigidBodyJointSetCollideConnected};
  for (int32_t index = -1; index <= static_cast<int32_t>(zyn::kRigidBodyMaxJoints); ++index) {
    for (int32_t axis = -1; axis <= 3; ++axis) {
      const zyn::RigidBodyJointMessage message{index, axis, 30, -30};
      for (uint32_t id : setters) zyn::RigidBodyObject::HandleMessage(*object, id, &message);
      const int32_t record[2] = {index, axis};
      for (uint32_t q = 302; q <= 307; ++q) zyn::Instance::QueryWithData(object, q, record);
      for (uint32_t q = 261; q <= 295; ++q) {
        zyn::Instance::QueryWithData(object, q, reinterpret_cast<const void*>(static_cast<intptr_t>(index)));
      }
    }
  }
  family.world.client.World()->Step(1.0f, false);
  // Save and restore the pose, then destroy every joint slot (and some that are not).
  const auto* blob = reinterpret_cast<const zyn::StateBlob*>(zyn::Instance::Query(object, 23));
  if (blob != nullptr) {
    std::vector<uint32_t> copy((blob->byteCount + 3) / 4);
    std::memcpy(copy.data(), blob->bytes, blob->byteCount);
    if (!zyn::RigidBodyObject::RestoreSaveData(*object, state, copy.data(), blob->byteCount)) __builtin_trap();
  }
  for (int32_t index = -2; index < 34; ++index) {
    zyn::RigidBodyObject::HandleMessage(*object, zyn::kEvObjectRigidBodyDestroyJoint, zyn::AsMessageData(index));
  }
  family.Release(object);
  return 0;
}
