// Proxy definitions and attach points over any bytes: a root and a chained proxy are made
// from them, updated with fuzzed frame steps, touched, masked, locked, chained and removed.
// Nothing may be left in the world afterwards.
//
// Input: 48 bytes of ProxyDef (its attach-point word is replaced by the first attach point),
// then two 40-byte attach points, then frame steps (float32 each) until the input ends.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "fuzz/LowBlock.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/physics/multibody/VN9MultibodyClient.h"

namespace {

// Builds a root and a chained proxy from one fuzzed definition, joins them, and drives both
// through up to 64 frames with a client step in each. The fixture is static and shared by all
// inputs, so each run must take down what it made, child first, before the final count of bodies,
// shapes and joints.
constexpr size_t kHead = sizeof(zyn::ProxyDef) + 2 * sizeof(zyn::ProxyAttachPoint);
constexpr uint32_t kMaxFrames = 64;

struct Fixture {
  Fixture() {
    zyn::InitInstanceArray();
    zyn::ConstructInstanceComponentTables();
    zyn::ConstructProxyComponentArray();
    zyn::MultibodyClientSlot().Install(client);
    client.Initialise();
  }
  zyn::VN9MultibodyClient client;
};

zyn::Instance* NewInstance(uint32_t id) {
  zyn::Instance* instance = zyn::AllocateInstance();
  instance->uniqueId = id;
  zyn::InsertUniqueId(*instance);
  return instance;
}

// Does not remove components, so the caller does that first. The id is erased while the slot is
// still held.
void Release(zyn::Instance* instance) {
  zyn::EraseUniqueId(*instance);
  zyn::FreeInstanceSlot(instance->handle.slotIndex);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture fixture;
  if (size < kHead) return 0;
  const fuzz::LowBlock points(data + sizeof(zyn::ProxyDef), 2 * sizeof(zyn::ProxyAttachPoint));
  const auto* first = reinterpret_cast<const zyn::ProxyAttachPoint*>(points.get());
  const auto* second = first + 1;
  zyn::ProxyDef rootDef;
  std::memcpy(&rootDef, data, sizeof(rootDef));
  rootDef.chained = 0;
  rootDef.defaultPoint = first;
  const fuzz::LowBlock rootBlock(&rootDef, sizeof(rootDef));
  // Copied after defaultPoint is set, so both definitions share the first attach point and differ
  // only in chained.
  zyn::ProxyDef childDef = rootDef;
  childDef.chained = 1;
  const fuzz::LowBlock childBlock(&childDef, sizeof(childDef));

  zyn::Instance* carrier = NewInstance(501);
  zyn::Instance* carried = NewInstance(502);
  zyn::ProxyComponent* root =
      zyn::CreateProxyComponent(*carrier, reinterpret_cast<const zyn::ProxyDef*>(rootBlock.get()));
  zyn::ProxyComponent* child =
      zyn::CreateProxyComponent(*carried, reinterpret_cast<const zyn::ProxyDef*>(childBlock.get()));
  // Creation has to succeed whatever the definition's bytes are.
  if (root == nullptr || child == nullptr) __builtin_trap();
  child->JoinRoot(carrier);
  // Both choices use the second point, so they differ from the definition's default.
  root->SetAttachChoice(zyn::ProxyComponent::kStanceChoiceProperty, 64, second);
  root->SetAttachChoice(zyn::ProxyComponent::kDefaultChoiceProperty, 69, second);
  uint32_t frame = 0;
  // One to three trailing bytes are ignored: 138 bytes leave 10 after the head, which makes two
  // frames. With none, the proxies are still made, joined and removed.
  for (size_t at = kHead; at + sizeof(float) <= size && frame < kMaxFrames; at += sizeof(float), ++frame) {
    float dt;
    // The step is taken as it comes, so it can be negative, infinite or NaN, and it also sets the
    // carrier's position and the contact's separation.
    std::memcpy(&dt, data + at, sizeof(dt));
    carrier->position = zyn::Vector3{dt, -dt, dt * 0.5f, 0.0f};
    root->Update(frame == 0, dt);
    child->Update(false, dt);
    zyn::ContactPoint contact{};
    contact.shape1 = root->shape;
    contact.shape2 = child->shape;
    contact.normal = zyn::Vector3{0.0f, 0.0f, 1.0f, 0.0f};
    contact.separation = dt;
    contact.softness = static_cast<float>(frame & 1);
    root->OnContacts(&contact, 1, dt);
    // The index runs from 0 to 32. Only frame 32 reaches 32, with false as the first argument,
    // since 32 & 2 is 0.
    root->SetMaskBit((frame & 2) != 0, frame % 33);
    root->SetLocked((frame & 4) != 0);
    root->AverageContactNormal(static_cast<zyn::ProxyComponent::ContactSet>(frame % 3));
    fixture.client.BeginFrame();
    fixture.client.AdvanceStepPhases(1.0f, 5);
    fixture.client.FinishStep();
  }
  // The child leaves while its root still exists; removing the carrier's proxy first would take
  // the root away from a joined child.
  child->LeaveRoot();
  zyn::RemoveProxyComponent(*carried);
  zyn::RemoveProxyComponent(*carrier);
  Release(carried);
  Release(carrier);
  zyn::PhysicsWorld& world = *fixture.client.World();
  if (world.BodyCount() != 0 || world.ShapeCount() != 0 || world.JointCount() != 0) __builtin_trap();
  return 0;
}
