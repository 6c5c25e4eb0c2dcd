/*
 * Finds the bodies and marker frames that uber joints are built from, and ties a physics joint to
 * its composite by handle, not by pointer. The handle is packed into the joint's user word. When
 * the world removes the joint, the callback unpacks the word, looks the instance up again and
 * tells the composite's joint list, or does nothing if the lookup yields no composite.
 */
#include "game/physics/components/GameUberJointLinks.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "game/physics/components/PhysicsComponentParts.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"

namespace zyn {

namespace {

constexpr uint32_t kUberSlotShift = 32;

}  // namespace

PhysicsBody* UberSectionBody(const Instance* instance) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(const_cast<Instance*>(instance));
  return rigid != nullptr ? rigid->body : nullptr;
}

Matrix UberMarkerFrame(Instance& instance, uint32_t model, uint32_t marker) {
  Matrix world;
  world.SetIdentity();  // the instance keeps the matrix's last lane
  instance.GetWorldMatrix(world);
  Matrix local;
  if (!PhysicsComponentPartsSlot().Get().ModelMarker(instance, model, marker, &local)) return world;
  Matrix out;
  MatrixMultiply(&out, local, world);
  return out;
}

void* UberCompositeWord(const Instance& composite) {
  // The slot takes the high 32 bits and the unique id the low: slot 5 with id 9 packs to
  // 0x500000009, so the word needs a 64-bit pointer.
  const uint64_t word = (static_cast<uint64_t>(composite.handle.slotIndex) << kUberSlotShift) | composite.handle.uniqueId;
  return reinterpret_cast<void*>(static_cast<uintptr_t>(word));
}

UberObjectComposite* UberCompositeOfWord(void* word) {
  if (AreAllInstancesBeingFreed()) return nullptr;
  const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(word));
  const InstanceHandle handle{static_cast<uint32_t>(bits >> kUberSlotShift), static_cast<uint32_t>(bits)};
  return UberObjectComposite::FromInstance(GetInstance(handle));
}

void OnUberJointRemoved(void* user, PhysicsJoint* joint) {
  if (UberObjectComposite* composite = UberCompositeOfWord(user)) composite->joints.OnJointBroken(*composite, joint);
}

}  // namespace zyn
