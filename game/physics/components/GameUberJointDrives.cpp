// The game's uber joints that drive or watch: the motorised section-to-world joint (a target
// drive whose target the section's track gives each step), joint ranges (watches on the
// composite's rigid-body component) and the wind a composite's ropes meet.
#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/components/uberjoints/UberJointDefinition.h"
#include "engine/instance/components/uberjoints/UberMotorisedJoint.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/components/GameUberJointLinks.h"
#include "game/physics/components/GameUberJointParts.h"
#include "game/physics/multibody/MultibodyInstanceLinks.h"
#include "game/physics/components/PhysicsJointComponent.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"

namespace zyn {

namespace {

// A joint range record: +0 the joint kind it applies to, +4 u32 axis, +8 f32 low, +12 f32 high.
constexpr size_t kRangeAxis = 4;
constexpr size_t kRangeLow = 8;
constexpr size_t kRangeHigh = 12;
// A watch's user word B carries the section index (low half) and the range index (high half).
constexpr uint32_t kRangeIndexShift = 16;
constexpr uint32_t kSectionMask = 0xFFFF;

template <typename T>
T RangeWord(const void* range, size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const uint8_t*>(range) + offset, sizeof(T));
  return value;
}

uint32_t RangeWatchWord(const UberJointRangeKey& key) {
  return static_cast<uint32_t>(key.section) | (static_cast<uint32_t>(key.range) << kRangeIndexShift);
}

/// The composite's entry of a joint (null when the list holds it no longer).
UberJointEntry* MotorEntry(UberObjectComposite& composite, const PhysicsJoint* joint) {
  for (uint32_t i = 0; i < composite.joints.Count(); ++i) {
    const UberJointEntry* entry = composite.joints.At(i);
    if (entry->parts.joint == joint) return composite.joints.Find(entry->definitionIndex);
  }
  return nullptr;
}

/// The track step a motor's section takes after a physics step, and the joint it aims.
struct MotorAdvance {
  PhysicsJoint* joint;
  float step;
};

// After the step, on the main thread: the section the joint drives advances its track by the
// step and gives the target the joint aims at in the next step. Nothing when the composite,
// the joint's entry or the section is gone.
void AdvanceUberMotor(const InstanceHandle* handles, uint32_t, const void* payload) {
  const MotorAdvance& advance = *static_cast<const MotorAdvance*>(payload);
  UberObjectComposite* composite = UberObjectComposite::FromInstance(GetInstance(handles[0]));
  UberJointEntry* entry = composite != nullptr ? MotorEntry(*composite, advance.joint) : nullptr;
  if (entry == nullptr) return;
  Instance* section = composite->GetSectionInstance(entry->definition->sectionB);
  if (section == nullptr) return;
  entry->motorAim = RunSectionJointMotor(*section, *entry->definition, advance.joint, advance.step);
  entry->motorAimed = true;
}

// Each physics step, inside it (on the thread that steps the world, before the islands are
// solved): the joint takes the target its section gave after the last step, and the section's
// track step for this one is posted to run after it; game code never runs inside the step.
// A joint whose composite or section is gone keeps the target it had.
void OnUberMotorStep(JointTarget* target, PhysicsJoint* joint, float step) {
  UberObjectComposite* composite = UberCompositeOfWord(joint->user);
  const UberJointEntry* entry = composite != nullptr ? MotorEntry(*composite, joint) : nullptr;
  if (entry == nullptr) return;
  if (entry->motorAimed) {
    const UberMotorTarget& aim = entry->motorAim;
    target->position = aim.position;
    target->orientation = aim.rotation;
    target->direction = aim.hasAxis ? aim.axis : Vector3{};
    target->speed = aim.driveValue;
    target->lowerBound = aim.forceLow;
    target->upperBound = aim.forceHigh;
    // The definition's two drive limits bound the pull across the axis and the turn.
    target->maxForce = aim.driveLimitLow;
    target->maxTorque = aim.driveLimitHigh;
  }
  const MotorAdvance advance{joint, step};
  if (PhysicsWorld* world = JointWorld()) {
    world->Commands().PostGame(&AdvanceUberMotor, &composite->owner->handle, 1, &advance, sizeof advance);
  }
}

// A range's limit reached (entered) or left: the composite's list tells the section and itself.
void OnUberRangeWatch(uint32_t mode, uint32_t listIndex, uint32_t, uint32_t, uint32_t sectionAndRange,
                      uint32_t entered, uint32_t compositeSlot, uint32_t compositeId) {
  if (AreAllInstancesBeingFreed()) return;
  UberObjectComposite* composite = UberObjectComposite::FromInstance(FindInstance(compositeSlot, compositeId));
  if (composite == nullptr) return;
  const UberJointRangeKey key{static_cast<uint8_t>(mode), static_cast<uint16_t>(sectionAndRange & kSectionMask),
                              static_cast<uint16_t>(sectionAndRange >> kRangeIndexShift)};
  composite->joints.OnRangeReport(*composite, listIndex, key, entered != 0, mode);
}

}  // namespace

void* GameUberJointParts::CreateMotorisedJoint(Instance& composite, const UberJointDefinition& definition,
                                               Instance& sectionB) {
  PhysicsWorld* world = JointWorld();
  PhysicsBody* body = UberSectionBody(&sectionB);
  if (world == nullptr || body == nullptr) return nullptr;
  PhysicsJoint* joint = world->AllocJoint();
  if (joint == nullptr) return nullptr;
  Vector3 at = UberMarkerFrame(composite, definition.markerGroup, definition.markerIndex).GetTranslation();
  at.w = 0.0f;
  joint->SetupTargetDrive(body, at, &OnUberMotorStep);
  joint->user = UberCompositeWord(composite);
  joint->removalCallback = &OnUberJointRemoved;
  return joint;
}

// The key is the watch's mode, the list index its joint (the composite answers query 262 with
// the joint of a list index); the composite is named by handle, as the callback has no owner.
bool GameUberJointParts::EnableJointRange(Instance& composite, uint32_t listIndex, const void* range,
                                          const UberJointRangeKey& key) {
  RigidbodyComponent* rigid = FindRigidbodyComponent(&composite);
  if (rigid == nullptr || range == nullptr) return false;
  rigid->AddJointWatch(key.key, listIndex, 0, RangeWord<uint32_t>(range, kRangeAxis), RangeWord<float>(range, kRangeLow),
                       RangeWord<float>(range, kRangeHigh), RangeWatchWord(key), &OnUberRangeWatch,
                       composite.handle.slotIndex, composite.handle.uniqueId);
  return true;
}

void GameUberJointParts::DisableJointRange(Instance& composite, uint32_t listIndex, const void* range,
                                           const UberJointRangeKey& key) {
  RigidbodyComponent* rigid = FindRigidbodyComponent(&composite);
  if (rigid == nullptr || range == nullptr) return;
  rigid->RemoveJointWatches(key.key, listIndex, 0, RangeWord<uint32_t>(range, kRangeAxis), RangeWatchWord(key));
}

// The wind the composite's bodies meet in the multibody step, at the composite instance.
Vector3 GameUberJointParts::WindAt(const Instance& instance) {
  Instance& at = const_cast<Instance&>(instance);
  return MultibodyInstanceLinksSlot().Get().WindAt(at, at.position);
}

}  // namespace zyn
