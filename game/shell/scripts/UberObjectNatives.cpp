/*
 * Answers script calls on instances that are composites of sections, and on the sections
 * themselves. A native resolves the bound instance, looks up its composite, section or rigid body,
 * and stores an object word or a bool; the joint and physics natives change the instance instead,
 * and native 4 returns a sequence for the script to wait on. The two value types at the end supply
 * the section and joint numbers that these natives read as arguments, both loaded through an
 * address held in the initial value.
 */
#include "game/shell/scripts/UberObjectNatives.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/UberObjectComposite.h"
#include "engine/instance/UberObjectSection.h"
#include "engine/script/GeneralSequences.h"
#include "engine/script/ScriptAddress.h"
#include "engine/script/ScriptObject.h"
#include "engine/script/ScriptValue.h"
#include "engine/script/natives/NsInstance.h"
#include "engine/script/natives/NsUberObjectBase.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/shell/scripts/GameNativeArguments.h"
#include "game/shell/scripts/InstanceNatives.h"

namespace zyn {

namespace {

// Kept in a section id that got no initial record; UberSectionObject then answers with a null
// object.
constexpr int32_t kNoSection = -1;

// The object goes out as a 32-bit address word, zero for none; a null result place is skipped.
void StoreObjectResult(void* result, ScriptObject* object) {
  if (result != nullptr) StoreWord(static_cast<uint8_t*>(result), Ptr32<ScriptObject>(object).Word());
}

// An unreadable argument leaves the result untouched, while a missing composite or a section out
// of range stores a null object.
void UberSectionObject(void* self, uint32_t n, const uint32_t* a, void* result) {
  uint32_t index = 0;
  if (!ReadFirstWord(WordArgument(n, a, 0), index)) return;
  const UberObjectComposite* composite = CompositeOf(BoundInstance(self));
  // Read as signed so that the word 0xFFFFFFFF becomes -1 and fails the lower bound. With 3
  // sections, 0 to 2 pass and 3 gives a null object.
  const auto section = static_cast<int32_t>(index);
  ScriptObject* object = nullptr;
  if (composite != nullptr && section >= 0 && static_cast<size_t>(section) < composite->sections.size())
    object = ScriptObjectOfInstance(GetInstance(composite->sections[static_cast<size_t>(section)]));
  StoreObjectResult(result, object);
}

void UberMainObject(void* self, uint32_t, const uint32_t*, void* result) {
  const UberObjectComposite* composite = CompositeOf(BoundInstance(self));
  StoreObjectResult(result, composite != nullptr ? ScriptObjectOfInstance(composite->owner) : nullptr);
}

void UberIsNotSection(void* self, uint32_t, const uint32_t*, void* result) {
  StoreBoolResult(result, GetUberObjectSection(BoundInstance(self)) == nullptr);
}

void UberIsSection(void* self, uint32_t, const uint32_t*, void* result) {
  StoreBoolResult(result, GetUberObjectSection(BoundInstance(self)) != nullptr);
}

// A sequence is returned even with no bound instance; it is then made for id 0.
ScriptSequence* UberWaitForSections(void* self, uint32_t, const uint32_t*) {
  const Instance* instance = BoundInstance(self);
  return new WaitForAllSectionsBirthSequence(instance != nullptr ? instance->uniqueId : 0);
}

// The joint index of a joint value, when the instance has a composite.
UberObjectComposite* JointComposite(void* self, uint32_t n, const uint32_t* a, uint32_t& joint) {
  // The joint is written before the composite is looked up, so callers may use it only when the
  // returned pointer is not null.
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

void UberHasRigidBody(void* self, uint32_t, const uint32_t*, void* result) {
  StoreBoolResult(result, FindRigidbodyComponent(BoundInstance(self)) != nullptr);
}

// Plain instances only: an instance without a rigid body becomes dynamic, one with it static.
template <bool dynamic>
void UberSwitchPhysics(void* self, uint32_t, const uint32_t*, void*) {
  Instance* instance = BoundInstance(self);
  if (instance == nullptr || UberObjectComposite::FromInstance(instance) != nullptr) return;
  const bool hasBody = FindRigidbodyComponent(instance) != nullptr;
  // Already in the wanted state: native 21 on an instance with a body, or 22 on one without,
  // leaves the physics world alone.
  if (hasBody == dynamic) return;
  // The instance must leave the world in its old mode before it is added in the new one.
  instance->RemoveFromPhysicsWorld();
  instance->AddToPhysicsWorld(dynamic);
}

// Each entry carries its own number, so gaps such as 5 to 8 shift nothing. Entry 4 leaves the
// plain function null and fills the sequence slot instead.
constexpr BuiltNative kUberObjectNatives[] = {
    {0, &UberSectionObject},   {1, &UberMainObject},
    {2, &UberIsNotSection},    {3, &UberIsSection},
    {4, nullptr, &UberWaitForSections},
    {9, &UberCreateJoint},     {10, &UberDestroyJoint},
    {15, &UberHasRigidBody},   {21, &UberSwitchPhysics<true>},
    {22, &UberSwitchPhysics<false>},
};

}  // namespace

std::span<const BuiltNative> UberObjectNatives() { return kUberObjectNatives; }

void UberSectionIdNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  int32_t section = kNoSection;
  if (initialValue != nullptr) {
    const uint8_t* record = ScriptAddress(LoadWord(static_cast<const uint8_t*>(initialValue)));
    // The section is the second word of the record, at offset 4; a null address keeps -1.
    if (record != nullptr) section = static_cast<int32_t>(LoadWord(record + sizeof(uint32_t)));
  }
  StoreWord(value, static_cast<uint32_t>(section));
}

void UberJointNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  // Clearing first leaves joint 0 when no index is given, and keeps the type word at offset 4 zero
  // until Attach fills it.
  memset(value, 0, ValueSize());
  if (initialValue == nullptr) return;
  const uint8_t* index = ScriptAddress(LoadWord(static_cast<const uint8_t*>(initialValue)));
  if (index != nullptr) StoreWord(value, LoadWord(index));
}

// Writes the second word only, so the joint index from Construct survives.
void UberJointNativeType::Attach(uint8_t* value, ScriptObject* owner, const MethodRecord*) {
  if (value != nullptr && owner != nullptr) StoreWord(value + sizeof(uint32_t), Ptr32<ScriptType>(owner->Type()).Word());
}

}  // namespace zyn
