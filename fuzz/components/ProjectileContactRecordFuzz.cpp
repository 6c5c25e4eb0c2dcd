// Arbitrary network contact records applied to a flying projectile. The input's first bytes
// pick the projectile data's responses and flags; the rest fill records field by field (raw
// float bits, so NaN, infinity and huge points come through), each naming no instance, the
// projectile itself, a crate with shapes, a stale handle or a made-up one. Each record is
// applied at once, then a frame runs with the contacts pass and the pin pull.

#include <cstdint>
#include <cstring>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/projectiles/ProjectileContacts.h"
#include "game/components/projectiles/ProjectileData.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"

namespace {

constexpr size_t kRecordBytes = 48;
constexpr size_t kMaxRecords = 64;

void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  zyn::InitEventSystem();
  zyn::InitInstanceArray();
  zyn::ConstructRigidbodyComponentArray();
  zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
}

// Reads the input in order; past its end every read gives zeros.
struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  template <typename T>
  T Get() {
    T value{};
    if (at + sizeof(T) <= size) std::memcpy(&value, data + at, sizeof(T));
    at += sizeof(T);
    return value;
  }
  zyn::Vector3 Vector() { return {Get<float>(), Get<float>(), Get<float>(), 0.0f}; }
};

zyn::ProjectileDataDefinition DefinitionFrom(Reader& in) {
  zyn::ProjectileDataDefinition definition{};
  zyn::ProjectileData& data = definition.block;
  for (uint32_t& response : data.responses) response = in.Get<uint8_t>() % 14;
  data.releaseMode = in.Get<uint8_t>() % 6;
  data.attachWithoutJoint = in.Get<uint8_t>() & 1;
  data.nearestContact = in.Get<uint8_t>() & 1;
  data.pinEnabled = in.Get<uint8_t>() & 1;
  data.maxPinDistance = in.Get<float>();
  data.maxPinAngle = in.Get<float>();
  data.pinSpeedScale = in.Get<float>();
  data.rangeLimited = in.Get<uint8_t>() & 1;
  data.maxDistance = in.Get<float>();
  data.announceLaunch = in.Get<uint8_t>() & 1;
  data.timers[0] = data.timers[1] = data.timers[2] = -1;
  for (zyn::ProjectileAnimEntry* entry : {&data.releaseAnim, &data.flightAnim, &data.attachedAnim, &data.stoppedAnim})
    entry->animation = zyn::kNoProjectileAnim;
  return definition;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  SetUpOnce();
  Reader in{bytes, size};
  const zyn::ProjectileDataDefinition definition = DefinitionFrom(in);
  zyn::Instance* arrow = zyn::AllocateInstance();
  zyn::Instance* crate = zyn::AllocateInstance();
  zyn::PhysicsBody body;
  body.Reset(nullptr);
  body.mass = 1.0f;
  body.inverseMass = 1.0f;
  zyn::CreateRigidbodyComponent(*arrow, nullptr)->body = &body;
  zyn::ProjectileComponent* projectile = zyn::CreateProjectileComponent(*arrow, &definition);
  if (projectile != nullptr) {
    zyn::LaunchProjectile(*projectile, {}, in.Vector(), nullptr);
    const zyn::InstanceHandle stale = {crate->handle.slotIndex, crate->handle.uniqueId + 1};
    for (size_t n = 0; n < kMaxRecords && in.at + kRecordBytes <= size; ++n) {
      zyn::PredictedContact record;
      const uint8_t pick = in.Get<uint8_t>();
      const zyn::InstanceHandle made = {in.Get<uint16_t>(), in.Get<uint32_t>()};
      const zyn::InstanceHandle choices[] = {{0, 0}, arrow->handle, crate->handle, stale, made};
      record.instance = choices[pick % 5];
      record.group = in.Get<uint8_t>();
      record.subGroup = in.Get<uint8_t>();
      record.hitsWorld = (pick & 0x80) != 0;
      record.worldSurface = in.Get<uint32_t>();
      record.point = in.Vector();
      record.normal = in.Vector();
      body.linearVelocity = in.Vector();
      record.velocity = body.linearVelocity;
      if ((pick & 0x40) != 0) projectile->extraFlags |= zyn::ProjectileComponent::kExtraPredictedContact;
      zyn::ApplyProjectileContactRecord(*projectile, record);
      zyn::UpdateProjectile(*projectile, {1.0f, static_cast<uint32_t>(n)});
      zyn::ProcessQueuedProjectileContacts();
    }
    zyn::RemoveProjectileComponent(*arrow);
  }
  zyn::ConstructRigidbodyComponentArray();
  zyn::FreeInstanceSlot(arrow->handle.slotIndex);
  zyn::FreeInstanceSlot(crate->handle.slotIndex);
  zyn::UpdateEventSystem(0.0f, 0.0f);
  return 0;
}
