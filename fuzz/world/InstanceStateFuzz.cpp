// An instance state record as the saved-state pool hands it back: any bytes load without
// reading past the record, whichever components the instance has. Input: 1 byte choosing
// the components present (rigid body, collide, drawable, sound, extra state), then the record.
#include <cstdint>

#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/InstancePhysicsWorld.h"
#include "engine/instance/InstanceStateParts.h"

namespace {

// A component whose state is a word, a byte and a float.
class SampleComponent final : public zyn::ISavableComponent {
 public:
  // Takes up to nine bytes: four, one, then four. The && chain stops at the first read that
  // returns false, so the later reads are not tried on a record that has run out.
  void LoadState(zyn::StateReader& r) override {
    uint32_t word;
    uint8_t byte;
    float value;
    if (r.ReadU32(word) && r.ReadU8(byte)) r.ReadF32(value);
  }
};

// Field order matters: the entry point fills this by position from bits 0 to 4 of the first input
// byte.
struct Present {
  bool rigidBody, collide, drawable, sound, extra;
};
// Shared by Parts and World, and changed during a load when a rigid body is created or removed, so
// it is set afresh for each input.
Present g_present = {};
// Slots: 0 collide, 1 drawable, 2 effects, 3 sound, 4 rigid body, 5 extra state.
SampleComponent g_components[6];

class Parts final : public zyn::InstanceStateParts {
 public:
  zyn::ISavableComponent* FindCollide(zyn::Instance&) override { return g_present.collide ? &g_components[0] : nullptr; }
  zyn::ISavableComponent* FindDrawable(zyn::Instance&) override {
    return g_present.drawable ? &g_components[1] : nullptr;
  }
  // Effects have no presence bit, so this component is found for every input.
  zyn::ISavableComponent* FindEffects(zyn::Instance&) override { return &g_components[2]; }
  // With create set, a component is returned even when the sound bit is clear; the bit itself
  // stays clear.
  zyn::ISavableComponent* FindSound(zyn::Instance&, bool create) override {
    return g_present.sound || create ? &g_components[3] : nullptr;
  }
};

class World final : public zyn::InstancePhysicsWorld {
 public:
  bool FindPhysicalDefinition(zyn::Instance&, uint32_t& flags) override {
    flags = kDefinitionDynamic;
    return true;
  }
  bool ClientHoldsBodies() override { return false; }
  void ReleaseInstanceBodies(zyn::Instance&) override {}
  zyn::ISavableComponent* FindRigidBody(zyn::Instance&) override {
    return g_present.rigidBody ? &g_components[4] : nullptr;
  }
  bool RigidBodyHasBody(zyn::Instance&) override { return g_present.rigidBody; }
  // The assignment is also the result: it returns true, and later FindRigidBody calls find the new
  // body.
  bool CreateRigidBody(zyn::Instance&) override { return g_present.rigidBody = true; }
  void AddInstanceBodies(zyn::Instance&) override {}
  void AddInstanceCollision(zyn::Instance&, bool) override {}
  void ReleaseNavigationObjects(zyn::Instance&) override {}
  int32_t RefreshCollide(zyn::Instance&) override { return 0; }
  void ReleaseJoints(zyn::Instance&) override {}
  int32_t RemoveRigidBody(zyn::Instance&) override { return g_present.rigidBody = false; }
};

void SaveExtra(zyn::Instance&, zyn::StateWriter&) {}
void LoadExtra(zyn::Instance&, zyn::StateReader& r) { g_components[5].LoadState(r); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Runs once per process. Every input loads into this same instance, so what one load leaves in
  // it is there for the next.
  static zyn::Instance* instance = [] {
    static Parts parts;
    static World world;
    zyn::InstanceStatePartsSlot().Install(parts);
    zyn::InstancePhysicsWorldSlot().Install(world);
    zyn::SetGameExtendedStateCallbacks(&SaveExtra, &LoadExtra);
    zyn::InitInstanceArray();
    zyn::ConstructInstanceComponentTables();
    zyn::Instance* crate = zyn::AllocateInstance();
    zyn::CreateObjectComponent(*crate);
    return crate;
  }();
  if (size < 1) return 0;
  // For example, 19 (16 + 2 + 1) gives rigid body, collide and extra state, without drawable or
  // sound. Bits 5 to 7 are ignored.
  g_present = {(data[0] & 1) != 0, (data[0] & 2) != 0, (data[0] & 4) != 0, (data[0] & 8) != 0, (data[0] & 16) != 0};
  zyn::SetGameExtendedStateCallbacks(g_present.extra ? &SaveExtra : nullptr, g_present.extra ? &LoadExtra : nullptr);
  zyn::StateReader reader(data + 1, static_cast<uint32_t>(size - 1));
  instance->LoadState(reader);
  // The record is size - 1 bytes long, so ending exactly at that position is allowed and one byte
  // more traps.
  if (reader.Position() > size - 1) __builtin_trap();
  return 0;
}
