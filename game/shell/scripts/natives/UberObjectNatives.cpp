/*
 * Turns script calls on an instance into calls on its uber composite, its joints and its physics.
 * A native first finds the instance bound to self, then usually its composite, and reads the words
 * of its argument value before handing them to the composite's joint list or to the joint parts
 * service. The native types at the end write those argument values: Construct fills the data words
 * and Attach adds the holder's script type, so the word order there and the offsets read in the
 * joint natives must change together. Nothing is cached here between calls, so a joint is looked
 * up anew whenever a script names it.
 */
#include "game/shell/scripts/natives/UberObjectNatives.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/instance/drawing/InstanceAnimations.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/uber/UberObjectSection.h"
#include "engine/instance/components/uberjoints/UberJointDefinition.h"
#include "engine/instance/components/uberjoints/UberJointParts.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/script/values/GeneralSequences.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/natives/instances/NsUberObjectBase.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/shell/scripts/natives/GameNativeArguments.h"
#include "game/shell/scripts/natives/InstanceNatives.h"

namespace zyn {

namespace {

// Held by a section value that was given no record. It is negative so that the range check in
// UberSectionObject turns it into a null object.
constexpr int32_t kNoSection = -1;
constexpr int32_t kAllMotorAxes = -1;
// Joint limit and motor values keep the initialiser's second and third words, range
// profiles its second to fourth; the holder's script type follows the data words.
constexpr uint32_t kRecordInitialiserSkip = 1;

// Script results hold objects as 32-bit words, so the pointer goes through Ptr32 and not straight
// into the result. A caller that wants no result passes null and nothing is written.
void StoreObjectResult(void* result, ScriptObject* object) {
  if (result != nullptr) StoreWord(static_cast<uint8_t*>(result), Ptr32<ScriptObject>(object).Word());
}

// An unreadable argument leaves the result unwritten, while a readable index outside the sections
// stores a null object. The word is taken as signed: 0xFFFFFFFF becomes -1 and fails the check for
// section >= 0 before it can index the list.
void UberSectionObject(void* self, uint32_t n, const uint32_t* a, void* result) {
  uint32_t index = 0;
  if (!ReadFirstWord(WordArgument(n, a, 0), index)) return;
  const UberObjectComposite* composite = CompositeOf(BoundInstance(self));
  const auto section = static_cast<int32_t>(index);
  ScriptObject* object = nullptr;
  if (composite != nullptr && section >= 0 && static_cast<size_t>(section) < composite->sections.size())
    object = ScriptObjectOfInstance(GetInstance(composite->sections[static_cast<size_t>(section)]));
  StoreObjectResult(result, object);
}

// Goes from any instance that CompositeOf can resolve to the composite's owner; without a
// composite the result is a null object.
void UberMainObject(void* self, uint32_t, const uint32_t*, void* result) {
  const UberObjectComposite* composite = CompositeOf(BoundInstance(self));
  StoreObjectResult(result, composite != nullptr ? ScriptObjectOfInstance(composite->owner) : nullptr);
}

// Shares its lookup with UberIsSection, so the two answers are opposites for the same instance.
void UberIsNotSection(void* self, uint32_t, const uint32_t*, void* result) {
  StoreBoolResult(result, GetUberObjectSection(BoundInstance(self)) == nullptr);
}

void UberIsSection(void* self, uint32_t, const uint32_t*, void* result) {
  StoreBoolResult(result, GetUberObjectSection(BoundInstance(self)) != nullptr);
}

// The sequence gets the instance's unique id and not a pointer, so the wait itself holds no
// reference to the instance. With no bound instance the id is 0.
ScriptSequence* UberWaitForSections(void* self, uint32_t, const uint32_t*) {
  const Instance* instance = BoundInstance(self);
  return new WaitForAllSectionsBirthSequence(instance != nullptr ? instance->uniqueId : 0);
}

// The joint index of a joint value, when the instance has a composite.
UberObjectComposite* JointComposite(void* self, uint32_t n, const uint32_t* a, uint32_t& joint) {
  // Null means either that the argument could not be read or that the instance has no composite;
  // callers treat both as nothing to do and use joint only after a non-null answer.
  if (!ReadFirstWord(WordArgument(n, a, 0), joint)) return nullptr;
  return UberObjectComposite::FromInstance(BoundInstance(self));
}

void UberCreateJoint(void* self, uint32_t n, const uint32_t* a, void*) {
  uint32_t joint = 0;
  if (UberObjectComposite* composite = JointComposite(self, n, a, joint)) composite->joints.Add(*composite, joint);
}

void UberDestroyJoint(void* self, uint32_t n, const uint32_t* a, void*) {
  uint32_t joint = 0;
  if (UberObjectComposite* composite = JointComposite(self, n, a, joint)) composite->joints.Destroy(*composite, joint);
}

// The live entry of a joint value's joint, or null.
UberJointEntry* JointEntry(void* self, uint32_t n, const uint32_t* a) {
  uint32_t joint = 0;
  UberObjectComposite* composite = JointComposite(self, n, a, joint);
  return composite != nullptr ? composite->joints.Find(joint) : nullptr;
}

// Wakes the instance's rigid body before its joints change.
void WakeBoundBody(void* self) {
  if (Instance* instance = BoundInstance(self)) UberJointPartsSlot().Get().WakeBody(*instance);
}

// Motors are switched by the joint's position in the live list, not by the joint index that the
// script gives, hence the IndexOf step. A negative position means the joint is not live and no
// motor is switched, though the body has been woken by then.
template <bool enabled>
void UberJointMotors(void* self, uint32_t n, const uint32_t* a, void*) {
  uint32_t joint = 0;
  UberObjectComposite* composite = JointComposite(self, n, a, joint);
  if (composite == nullptr) return;
  WakeBoundBody(self);
  const int32_t listIndex = composite->joints.IndexOf(joint);
  if (listIndex >= 0) composite->joints.SetMotorEnabled(static_cast<uint32_t>(listIndex), kAllMotorAxes, enabled);
}

// An entry can be in the list without a physics joint behind it, so both the entry and its joint
// part are checked before the service is called.
template <bool engaged>
void UberEngageJoint(void* self, uint32_t n, const uint32_t* a, void*) {
  const UberJointEntry* entry = JointEntry(self, n, a);
  if (entry != nullptr && entry->parts.joint != nullptr) UberJointPartsSlot().Get().SetEngaged(entry->parts.joint, engaged);
}

// A limit or motor value: {joint index, record index} of the object data's table.
template <UberJointRecordKind kind>
void UberJointRecord(void* self, uint32_t n, const uint32_t* a, void*) {
  // The two words read here are the ones UberJointRecordNativeType::Construct copied. An
  // initialiser {x, 3, 7} leaves {3, 7, type} in the value, so joint 3 gets record 7. The record
  // index is cut to 16 bits.
  const uint8_t* value = ScriptAddress(WordArgument(n, a, 0));
  UberObjectComposite* composite = UberObjectComposite::FromInstance(BoundInstance(self));
  if (value == nullptr || composite == nullptr) return;
  WakeBoundBody(self);
  composite->joints.SetRecord(*composite, LoadWord(value), kind, static_cast<uint16_t>(LoadWord(value + sizeof(uint32_t))));
}

// A range-profile value: {value, joint index, profile index}; the range is switched for the
// section that the joint moves (its section B, else A).
template <bool start>
void UberRangeProfile(void* self, uint32_t n, const uint32_t* a, void*) {
  // Word 0 is the range value, word 1 the joint and word 2 the profile: an initialiser {x, 1, 3,
  // 2} acts on joint 3 with value 1 and profile 2. Only the low 8 bits of the value and the low 16
  // of the profile are passed on. The joint must be live, because its definition supplies the
  // section.
  const uint8_t* value = ScriptAddress(WordArgument(n, a, 0));
  UberObjectComposite* composite = UberObjectComposite::FromInstance(BoundInstance(self));
  if (value == nullptr || composite == nullptr) return;
  const uint32_t joint = LoadWord(value + sizeof(uint32_t));
  const UberJointEntry* entry = composite->joints.Find(joint);
  if (entry == nullptr || entry->definition == nullptr) return;
  const int32_t section = entry->definition->sectionB != UberJointDefinition::kNoSection ? entry->definition->sectionB
                                                                                          : entry->definition->sectionA;
  composite->joints.SetRange(*composite, joint, static_cast<uint8_t>(LoadWord(value)), static_cast<uint16_t>(section),
                             static_cast<uint16_t>(LoadWord(value + 2 * sizeof(uint32_t))), start);
}

// The lengths of a live joint's two state measures (linear, angular); 0 when not live.
template <bool angular>
void UberJointMeasure(void* self, uint32_t n, const uint32_t* a, void* result) {
  // A null argument address leaves the result unwritten, unlike a joint that is not live, which
  // stores 0. Measure fills both lengths at once and the template flag picks the one to store.
  if (ScriptAddress(WordArgument(n, a, 0)) == nullptr) return;
  const UberJointEntry* entry = JointEntry(self, n, a);
  float linearMeasure = 0.0f;
  float angularMeasure = 0.0f;
  if (entry != nullptr && entry->parts.joint != nullptr)
    UberJointPartsSlot().Get().Measure(entry->parts.joint, linearMeasure, angularMeasure);
  StoreFloatResult(result, angular ? angularMeasure : linearMeasure);
}

void UberIsAnimated(void* self, uint32_t, const uint32_t*, void* result) {
  const Instance* instance = BoundInstance(self);
  StoreBoolResult(result, instance != nullptr && FindAnimatedComponent(*instance) != nullptr);
}

// Both directions go through the shared animation list; with no bound instance the call does
// nothing.
template <bool enable>
void UberSwitchAnimation(void* self, uint32_t, const uint32_t*, void*) {
  Instance* instance = BoundInstance(self);
  if (instance == nullptr) return;
  if (enable) GetInstanceAnimations().Enable(*instance);
  else GetInstanceAnimations().Disable(*instance);
}

void UberHasRigidBody(void* self, uint32_t, const uint32_t*, void* result) {
  StoreBoolResult(result, FindRigidbodyComponent(BoundInstance(self)) != nullptr);
}

// Plain instances only: an instance without a rigid body becomes dynamic, one with it static.
template <bool dynamic>
void UberSwitchPhysics(void* self, uint32_t, const uint32_t*, void*) {
  // Having a rigid body stands for being dynamic. If that already matches the request, the call
  // returns early and the instance keeps its place in the physics world. Otherwise it is taken out
  // first and added again in the new mode. Instances with a composite are left alone.
  Instance* instance = BoundInstance(self);
  if (instance == nullptr || UberObjectComposite::FromInstance(instance) != nullptr) return;
  const bool hasBody = FindRigidbodyComponent(instance) != nullptr;
  if (hasBody == dynamic) return;
  instance->RemoveFromPhysicsWorld();
  instance->AddToPhysicsWorld(dynamic);
}

// The first field is the native's number. Number 4 leaves the plain function null and fills the
// sequence function instead, because it answers with a wait. Paired natives share one template,
// and the order of a pair varies: 5 starts a range and 6 ends it, but 7 turns motors off and 8
// turns them on.
constexpr BuiltNative kUberObjectNatives[] = {
    {0, &UberSectionObject},   {1, &UberMainObject},
    {2, &UberIsNotSection},    {3, &UberIsSection},
    {4, nullptr, &UberWaitForSections},
    {5, &UberRangeProfile<true>},
    {6, &UberRangeProfile<false>},
    {7, &UberJointMotors<false>},
    {8, &UberJointMotors<true>},
    {9, &UberCreateJoint},     {10, &UberDestroyJoint},
    {11, &UberEngageJoint<true>},
    {12, &UberEngageJoint<false>},
    {13, &UberJointRecord<UberJointRecordKind::kLimit>},
    {14, &UberJointRecord<UberJointRecordKind::kMotor>},
    {15, &UberHasRigidBody},
    {16, &UberJointMeasure<false>},
    {17, &UberJointMeasure<true>},
    {18, &UberIsAnimated},
    {19, &UberSwitchAnimation<true>},
    {20, &UberSwitchAnimation<false>},
    {21, &UberSwitchPhysics<true>},
    {22, &UberSwitchPhysics<false>},
};

}  // namespace

std::span<const BuiltNative> UberObjectNatives() { return kUberObjectNatives; }

// The initialiser's first word is a script address, and the section is read from the record found
// there: a record {9, 2} gives section 2. Starting from kNoSection means a missing initialiser or
// a null address still stores a defined value.
void UberSectionIdNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  int32_t section = kNoSection;
  if (initialValue != nullptr) {
    const uint8_t* record = ScriptAddress(LoadWord(static_cast<const uint8_t*>(initialValue)));
    if (record != nullptr) section = static_cast<int32_t>(LoadWord(record + sizeof(uint32_t)));
  }
  StoreWord(value, static_cast<uint32_t>(section));
}

// The initialiser holds the address of the index, not the index itself. The value is cleared
// first, so the index reads 0 without an initialiser and the type word stays 0 until Attach runs.
void UberJointNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  memset(value, 0, ValueSize());
  if (initialValue == nullptr) return;
  const uint8_t* index = ScriptAddress(LoadWord(static_cast<const uint8_t*>(initialValue)));
  if (index != nullptr) StoreWord(value, LoadWord(index));
}

// Writes the second word only, so the joint index in the first word survives.
void UberJointNativeType::Attach(uint8_t* value, ScriptObject* owner, const MethodRecord*) {
  if (value != nullptr && owner != nullptr) StoreWord(value + sizeof(uint32_t), Ptr32<ScriptType>(owner->Type()).Word());
}

// Here the data words lie in the initialiser itself, with no address to follow. One word of the
// value is kept back for the type: a 12-byte value copies 12 / 4 - 1 = 2 words and a 16-byte one
// copies 3. ValueSize must therefore be at least one word, and the initialiser must hold one word
// more than is copied.
void UberJointRecordNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  memset(value, 0, ValueSize());
  if (initialValue == nullptr) return;
  const uint32_t dataWords = ValueSize() / sizeof(uint32_t) - 1;
  memcpy(value, static_cast<const uint8_t*>(initialValue) + kRecordInitialiserSkip * sizeof(uint32_t),
         dataWords * sizeof(uint32_t));
}

// The type goes in the last word, at offset 8 of a 12-byte value or 12 of a 16-byte one, just past
// the words Construct copied.
void UberJointRecordNativeType::Attach(uint8_t* value, ScriptObject* owner, const MethodRecord*) {
  if (value != nullptr && owner != nullptr)
    StoreWord(value + ValueSize() - sizeof(uint32_t), Ptr32<ScriptType>(owner->Type()).Word());
}

}  // namespace zyn
