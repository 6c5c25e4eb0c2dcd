/*
 * Owns the dense tables of intro, stream and object components, and runs an object component's
 * birth and removal steps. Creation and lookup both use the slot and unique id of the instance's
 * handle, so a stale handle finds nothing. Handlers are installed on the object component before
 * OnBirth, which calls them between the registry's hooks and then settles the state flags.
 */
#include "engine/instance/componentcore/InstanceComponents.h"

#include "engine/instance/events/DefaultDispatchers.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/instance/streaming/StreamMembership.h"

namespace zyn {

ObjectComponent::~ObjectComponent() {
  owner = nullptr;
  familyId = 0;
}

void ObjectComponent::InstallDefaultHandlers() {
  handlers.query = &DefaultQueryDispatcher;
  handlers.message = &DefaultMessageDispatcher;
}

// A registered family replaces the whole handler set, including any defaults. An unregistered one
// leaves the current handlers in place, yet its id is still recorded.
void ObjectComponent::InstallFamilyHandlers(uint32_t family) {
  if (const ObjectFamilyHandlers* registered = FindObjectFamily(family)) handlers = *registered;
  familyId = family;
}

void ObjectComponent::InstallObjectFamilyHandlers() {
  InstallFamilyHandlers(owner != nullptr ? FamilyOfRecord(owner->objectRecord) : 0);
}

// The held flag survives when the object header asks for it; without an owner or object data the
// header counts as 0 and the flag is cleared.
void ObjectComponent::ClearFlag200() {
  const uint32_t header = owner != nullptr && owner->objectData != nullptr ? owner->objectData->headerFlags : 0;
  if ((header & kHeaderHeld) == 0) stateFlags &= ~kHeld;
}

// The order is pre-birth hook, soft body start, family birth handler, post-birth hook. The
// header's flags and the born flag are set last, so a hook or handler that clears them during this
// call has no lasting effect.
void ObjectComponent::OnBirth(void* frameTiming) {
  const ObjectRegistry& registry = GetObjectRegistry();
  if (registry.preBirthHook != nullptr) registry.preBirthHook(owner, frameTiming);
  if (owner != nullptr && owner->softBody != nullptr && registry.softBodyStartHook != nullptr)
    registry.softBodyStartHook(owner, frameTiming);
  if (handlers.birth != nullptr) handlers.birth(owner, frameTiming);
  // Read after the family's birth handler, so an intro record which that handler assigns still
  // counts, and the flag is cleared even if the handler set it.
  const IntroComponent* intro = owner != nullptr ? GetIntroComponent(owner) : nullptr;
  if (intro != nullptr && intro->introRecord != nullptr && (intro->introRecord->flags & IntroPlacement::kNoSavedState) != 0)
    stateFlags &= ~kLeavesPoolAtBirth;
  if (registry.postBirthHook != nullptr) registry.postBirthHook(owner, frameTiming);
  const uint32_t header = owner != nullptr && owner->objectData != nullptr ? owner->objectData->headerFlags : 0;
  if ((header & kHeaderHeld) != 0) stateFlags |= kHeld;
  if ((header & kHeaderSetsFlag800) != 0) stateFlags |= kHeaderFlag200;
  stateFlags |= kBorn;
}

// The family's handler runs before the registry's hook, the reverse of the start of birth.
void ObjectComponent::OnRemove(void* frameTiming) {
  if (handlers.removal != nullptr) handlers.removal(owner, frameTiming);
  if (const ObjectRegistryHook hook = GetObjectRegistry().removalHook) hook(owner, frameTiming);
}

void ObjectComponent::SaveState(StateWriter& writer) { writer.WriteU32(stateFlags); }

// Replaces the whole flag word, so the born and held bits also come from the saved state.
void ObjectComponent::LoadState(StateReader& reader) { reader.ReadU32(stateFlags); }

ComponentTable<IntroComponent>& IntroComponentTable() {
  static ComponentTable<IntroComponent> table;
  return table;
}

ComponentTable<StreamComponent>& StreamComponentTable() {
  static ComponentTable<StreamComponent> table;
  return table;
}

ComponentTable<ObjectComponent>& ObjectComponentTable() {
  static ComponentTable<ObjectComponent> table;
  return table;
}

// Construct first removes any components in use, so this belongs before instances are created.
void ConstructInstanceComponentTables() {
  IntroComponentTable().Construct("IntroComponentArray");
  StreamComponentTable().Construct("StreamComponentArray");
  ObjectComponentTable().Construct("ObjectComponentArray");
}

// Null when the slot already has an owner, even this same instance; use GetIntroComponent to reach
// an existing one.
IntroComponent* CreateIntroComponent(const Instance& instance) {
  return IntroComponentTable().Add(instance.handle.slotIndex, instance.handle.uniqueId);
}

StreamComponent* CreateStreamComponent(const Instance& instance) {
  StreamComponent* stream = StreamComponentTable().Add(instance.handle.slotIndex, instance.handle.uniqueId);
  if (stream != nullptr) ApplyStreamCreationRules(*stream, instance.objectData);
  return stream;
}

// The back pointer is set here because the table knows just the slot and id; the handlers and
// hooks are passed this owner.
ObjectComponent* CreateObjectComponent(Instance& instance) {
  ObjectComponent* component = ObjectComponentTable().Add(instance.handle.slotIndex, instance.handle.uniqueId);
  if (component != nullptr) component->owner = &instance;
  return component;
}

IntroComponent* GetIntroComponent(const Instance* instance) {
  return IntroComponentTable().Find(instance->handle.slotIndex, instance->handle.uniqueId);
}

StreamComponent* GetStreamComponent(const Instance* instance) {
  return StreamComponentTable().Find(instance->handle.slotIndex, instance->handle.uniqueId);
}

ObjectComponent* GetObjectComponent(const Instance* instance) {
  return ObjectComponentTable().Find(instance->handle.slotIndex, instance->handle.uniqueId);
}

IntroComponent* FindIntroComponent(uint32_t slotIndex, uint32_t uniqueId) {
  return IntroComponentTable().Find(slotIndex, uniqueId);
}

StreamComponent* FindStreamComponent(uint32_t slotIndex, uint32_t uniqueId) {
  return StreamComponentTable().Find(slotIndex, uniqueId);
}

ObjectComponent* FindObjectComponent(uint32_t slotIndex, uint32_t uniqueId) {
  return ObjectComponentTable().Find(slotIndex, uniqueId);
}

// The first instance carrying the record settles the result: if it is dying the answer is null,
// and later instances are not tried. A null record would match the first instance whose intro
// component has none, so pass a real one.
Instance* FindInstanceByIntroRecord(const IntroPlacement* record) {
  for (Instance* instance = FirstUsedInstance(); instance != nullptr; instance = NextUsedInstance(*instance)) {
    const IntroComponent* intro = GetIntroComponent(instance);
    if (intro != nullptr && intro->introRecord == record) return instance->IsDying() ? nullptr : instance;
  }
  return nullptr;
}

}  // namespace zyn
