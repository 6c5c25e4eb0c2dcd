// The instance state record: what an instance's state looks like in the saved-state pool.

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/InstancePhysicsWorld.h"
#include "engine/instance/InstanceStateParts.h"
#include "engine/instance/streaming/StateStreams.h"

namespace zyn {

namespace {

// With these, a saved record holds a 0 presence byte for collide, drawable and sound, and nothing
// at all for effects.
class LeastInstanceStateParts final : public InstanceStateParts {
 public:
  ISavableComponent* FindCollide(Instance&) override { return nullptr; }
  ISavableComponent* FindDrawable(Instance&) override { return nullptr; }
  ISavableComponent* FindEffects(Instance&) override { return nullptr; }
  ISavableComponent* FindSound(Instance&, bool) override { return nullptr; }
};

// Used only as a pair: SaveState and LoadState both skip the game's extra state unless the two are
// set.
ExtendedStateSave g_extendedSave = nullptr;
ExtendedStateLoad g_extendedLoad = nullptr;

// A presence byte, then the component's state when present.
void SaveOptional(StateWriter& writer, ISavableComponent* component) {
  // A null component costs one byte, 0, which tells the reader that no state follows.
  writer.WriteU8(component != nullptr ? 1 : 0);
  if (component != nullptr) component->SaveState(writer);
}

// True when a presence byte is there and set.
bool ReadPresence(StateReader& reader) {
  uint8_t present = 0;
  // A record that has run out reads as "not present", the same as a stored 0.
  return reader.ReadU8(present) && present != 0;
}

}  // namespace

ServiceSlot<InstanceStateParts>& InstanceStatePartsSlot() {
  static LeastInstanceStateParts least;
  static ServiceSlot<InstanceStateParts> slot(least);
  return slot;
}

// Replaces the earlier pair; passing null for either one turns the extra state off.
void SetGameExtendedStateCallbacks(ExtendedStateSave save, ExtendedStateLoad load) {
  g_extendedSave = save;
  g_extendedLoad = load;
}

// Writes the fields in the exact order LoadState reads them, with no tags or lengths, so a change
// to one needs the same change in the other. Write errors are not checked step by step but
// reported once by the result.
bool Instance::SaveState(StateWriter& writer) {
  InstanceStateParts& parts = InstanceStatePartsSlot().Get();
  SaveOptional(writer, InstancePhysicsWorldSlot().Get().FindRigidBody(*this));
  writer.WriteU16(flags);
  // No presence byte is written here or for the effects, so the loading instance must have the
  // same of these two components as the saving one, or the reads after them shift.
  if (ObjectComponent* object = GetObjectComponent(this)) object->SaveState(writer);
  SaveOptional(writer, parts.FindCollide(*this));
  SaveOptional(writer, parts.FindDrawable(*this));
  if (ISavableComponent* effects = parts.FindEffects(*this)) effects->SaveState(writer);
  // Asks without create, so saving never makes a sound component.
  SaveOptional(writer, parts.FindSound(*this, false));
  const bool extended = g_extendedSave != nullptr && g_extendedLoad != nullptr;
  writer.WriteU8(extended ? 1 : 0);
  if (extended) g_extendedSave(*this, writer);
  return !writer.Failed();
}

// Brings the instance in line with the record, starting with its presence in the physics world,
// since the rigid body must exist before its state can be read into it.
void Instance::LoadState(StateReader& reader) {
  InstanceStateParts& parts = InstanceStatePartsSlot().Get();
  InstancePhysicsWorld& world = InstancePhysicsWorldSlot().Get();
  uint8_t hasRigidBody = 0;
  // An empty record ends here with the instance unchanged.
  if (!reader.ReadU8(hasRigidBody)) return;
  // Only the exact value 1 counts as present, whereas ReadPresence takes any nonzero byte.
  if (hasRigidBody == 1) {
    if (world.FindRigidBody(*this) == nullptr || !world.RigidBodyHasBody(*this)) AddToPhysicsWorld(true);
    // Looked up again because AddToPhysicsWorld may just have created it.
    if (ISavableComponent* body = world.FindRigidBody(*this)) body->LoadState(reader);
  } else if (world.RigidBodyHasBody(*this)) {
    // The record has no rigid body but the instance has one in the world, so it is taken out and
    // entered again with `false`.
    RemoveFromPhysicsWorld();
    AddToPhysicsWorld(false);
  }
  uint16_t loaded = 0;
  if (reader.ReadU16(loaded)) {
    // A saved queued flag would mark the instance dying without it being in the pending
    // set, so it would never be removed: the flag is not taken over.
    flags = static_cast<uint16_t>((loaded & ~kQueuedForRemoval) | (flags & kQueuedForRemoval));
  }
  // Cleared even when the flags could not be read, so the mark never survives a load.
  flags &= static_cast<uint16_t>(~kUnitRelocated);
  if (ObjectComponent* object = GetObjectComponent(this)) object->LoadState(reader);
  if (ReadPresence(reader)) {
    if (ISavableComponent* collide = parts.FindCollide(*this)) collide->LoadState(reader);
  }
  if (ReadPresence(reader)) {
    if (ISavableComponent* drawable = parts.FindDrawable(*this)) drawable->LoadState(reader);
  }
  if (ISavableComponent* effects = parts.FindEffects(*this)) effects->LoadState(reader);
  if (ReadPresence(reader)) {
    // Asks with create, so the saved sound state has a component to go to.
    if (ISavableComponent* sound = parts.FindSound(*this, true)) sound->LoadState(reader);
  }
  // The presence byte is read before the callbacks are checked. This block is the last of the
  // record, so leaving it unread shifts no other component.
  if (ReadPresence(reader) && g_extendedLoad != nullptr && g_extendedSave != nullptr) g_extendedLoad(*this, reader);
}

}  // namespace zyn
