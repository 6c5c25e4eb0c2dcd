// A fuzzed "ProjectileComponent" definition as an object's section carries it: the input is
// the section, placed in one low block, the definition at its start; a word with its top bit
// set becomes an address in (or a little past) the block. The load-time check runs; a block it
// accepts makes the projectile component of an instance with a rigid body, which is launched,
// driven through every state with a few frames and its messages each, and removed.

#include <cstdint>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "fuzz/LowBlock.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/projectiles/ProjectileData.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"

namespace {

constexpr size_t kMaxSection = 1 << 12;
constexpr int kFramesPerState = 3;

void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  zyn::InitEventSystem();
  zyn::InitInstanceArray();
  zyn::ConstructRigidbodyComponentArray();
  zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
}

void Messages(zyn::ProjectileComponent& projectile) {
  const zyn::ProjectileMessage messages[] = {
      {zyn::kMsgProjectileContacts, nullptr},
      {zyn::kMsgProjectileRelease, reinterpret_cast<const void*>(zyn::kReleaseMessageWord)},
      {zyn::kMsgAnimHoldEnd, nullptr},
      {zyn::kMsgBodyWake, reinterpret_cast<const void*>(uintptr_t{1})},
      {zyn::kMsgAnimationDone, nullptr},
      {zyn::kMsgProjectileTimeout, nullptr},
  };
  for (const zyn::ProjectileMessage& message : messages) zyn::HandleProjectileMessage(projectile, message);
}

void Exercise(const void* definition, uint8_t order) {
  SetUpOnce();
  zyn::Instance* instance = zyn::AllocateInstance();
  zyn::PhysicsBody body;
  body.Reset(nullptr);
  body.mass = 1.0f;
  body.inverseMass = 1.0f;
  zyn::CreateRigidbodyComponent(*instance, nullptr)->body = &body;
  if (zyn::ProjectileComponent* projectile = zyn::CreateProjectileComponent(*instance, definition)) {
    zyn::LaunchProjectile(*projectile, {}, zyn::Vector3{0.0f, 2.0f, 0.0f, 0.0f}, nullptr);
    for (uint32_t step = 0; step < 7; ++step) {
      const auto state = static_cast<zyn::ProjectileState>((step + order) % 7);
      zyn::SetProjectileState(*projectile, state);
      for (int frame = 0; frame < kFramesPerState; ++frame) {
        instance->position.y += 3.0f;
        zyn::UpdateProjectile(*projectile, {1.0f, static_cast<uint32_t>(frame)});
      }
      Messages(*projectile);
    }
    zyn::RemoveProjectileComponent(*instance);
  }
  zyn::ConstructRigidbodyComponentArray();
  zyn::FreeInstanceSlot(instance->handle.slotIndex);
  zyn::UpdateEventSystem(0.0f, 0.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(zyn::ProjectileDataDefinition) || size > kMaxSection) return 0;
  const size_t sectionSize = size & ~size_t{3};
  const fuzz::LowBlock block(data, sectionSize);
  block.RelocateMarkedWords(sectionSize);
  const char* why = nullptr;
  if (!zyn::ProjectileDataFits(block.get(), block.get(), sectionSize, &why)) return 0;
  Exercise(block.get(), data[size - 1]);
  return 0;
}
