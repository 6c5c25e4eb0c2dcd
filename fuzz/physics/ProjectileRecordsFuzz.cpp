// Projectile records over any bytes, each followed by the routines that use it on the ray
// world (a floor and two boxes on the real collision world):
// - bit 0 of the selector clear: the bytes as projectile family data; an accepted record (its
//   spawn-record words replaced by a record of the input's or null, as the loader would leave
//   real addresses) drives a projectile with a body through launch, homing, curving, alignment,
//   the side check, attachment, pinning, pending spawns and detonation;
// - bit 0 set: the bytes as a damage record; an accepted record's strike object is left where a
//   weapon ray from the input struck.
// Refused records must say why. The trailing floats place the instances and aim the ray.
//
// Input: a selector byte, the record's bytes, then eight floats.
#include <cstdint>
#include <cstring>
#include <span>

#include "engine/instance/Instance.h"
#include "fuzz/LowBlock.h"
#include "fuzz/physics/PhysicsComponentsFuzz.h"
#include "game/physics/families/projectiles/BulletStrike.h"
#include "game/physics/families/projectiles/BulletStrikeParts.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "game/physics/families/projectiles/ProjectileDamageRecord.h"
#include "game/physics/families/projectiles/ProjectileFamilyData.h"
#include "game/physics/families/spawning/SpawnParts.h"
#include "game/physics/families/projectiles/WeaponRay.h"
#include "tests/support/RayWorld.h"

namespace {

/// Strike effects are loaded and born in the fuzz world.
class FuzzStrikeParts final : public zyn::BulletStrikeParts, public zyn::SpawnParts {
 public:
  const zyn::ObjectData* LoadedObjectData(uint16_t) override { return &data; }
  bool MoveWeaponMarker(zyn::Instance&, const zyn::Vector3&) override { return false; }
  const zyn::ObjectData* FindObjectData(uint16_t) override { return &data; }
  bool SegmentMatrix(zyn::Instance&, int32_t, zyn::Matrix*) override { return false; }
  void WorldMatrix(zyn::Instance& source, zyn::Matrix* out) override { out->BuildTranslation(source.position); }
  uint16_t StreamUnit(zyn::Instance&) override { return 1; }
  bool CastUp(const zyn::Vector3&, const zyn::Vector3&, zyn::Vector3*) override { return false; }
  bool NetworkGameRunning() override { return false; }
  zyn::Instance* Birth(uint16_t, const zyn::Vector3& position, const zyn::Euler&, const zyn::ObjectData&,
                       const zyn::NetBirthRecord*) override {
    if (born != nullptr) return nullptr;  // one per input is enough
    born = world->NewInstance(975, position, false);
    return born;
  }
  void CopyNetReference(zyn::Instance&, zyn::Instance&) override {}
  bool NearestPlayerPosition(const zyn::Vector3&, zyn::Vector3*) override { return false; }
  zyn::SpawnMotion Velocity(zyn::Instance&) override { return {}; }
  void SetVelocity(zyn::Instance&, const zyn::SpawnMotion&) override {}
  std::vector<zyn::Instance*> UberSections(zyn::Instance&) override { return {}; }
  void AttachTo(zyn::Instance&, zyn::Instance&, uint8_t, int32_t) override {}

  fuzz::ComponentWorld* world = nullptr;
  zyn::ObjectData data;
  zyn::Instance* born = nullptr;
};

zyn::Vector3 At(const uint8_t* data, size_t size, size_t at) {
  return {fuzz::FloatAt(data, size, at), fuzz::FloatAt(data, size, at + 4), fuzz::FloatAt(data, size, at + 8), 0.0f};
}

void Fly(const zyn::ProjectileFamilyData& tuning, const uint8_t* data, size_t size, size_t floats,
         fuzz::ComponentWorld& world, zyn::Instance& quarry) {
  zyn::Instance* arrow = world.NewInstance(971, At(data, size, floats), true);
  zyn::ProjectileComponent projectile;
  projectile.owner = arrow;
  projectile.tuning = &tuning;
  projectile.kind = static_cast<int32_t>(tuning.noExplosion & 7);
  projectile.homingTarget = quarry.handle;
  projectile.hitTarget = quarry.handle;
  projectile.attachedTo = arrow->handle;
  projectile.homingMarker = tuning.unread52;
  if (zyn::PhysicsBody* body = projectile.Body()) body->SetLinearVelocity(At(data, size, floats + 12));
  projectile.SetLaunch(1, &quarry, arrow->position, quarry.position);
  projectile.SteerToTarget();
  projectile.CurveToTarget();
  projectile.AlignToVelocity();
  projectile.CheckAttachmentSide();
  projectile.flags = zyn::ProjectileComponent::kAttachPending | 0xE0;
  projectile.UpdateAttachment({quarry.position, 0}, true);
  projectile.Pin({quarry.position, {0, 0, 1, 0}, quarry.handle}, fuzz::FloatAt(data, size, floats + 24), 1.0f);
  for (int i = 0; i < 4; ++i) projectile.SpawnPending();
  projectile.Detonate();
  world.Release(arrow);
}

void Strike(const zyn::ProjectileDamageRecord& rec, const uint8_t* data, size_t size, size_t floats) {
  zyn::WeaponRayQuery query{};
  query.start = At(data, size, floats);
  query.end = At(data, size, floats + 12);
  query.maxLength = fuzz::FloatAt(data, size, floats + 24);
  query.mask = rec.impulse;
  query.firstPass = static_cast<uint8_t>(rec.damageKind & 1);
  zyn::CastWeaponRay(nullptr, &query);
  if (!(query.direction.IsFinite())) return;
  zyn::SpawnBulletStrike(nullptr, rec.strikeObjectId, query.hitPoint,
                         {-query.direction.x, -query.direction.y, -query.direction.z, 0.0f}, rec.strikeOffset,
                         nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ComponentWorld world;
  static FuzzStrikeParts parts;
  static bool installed = [] {
    parts.world = &world;
    zyn::SpawnPartsSlot().Install(parts);
    zyn::BulletStrikePartsSlot().Install(parts);
    return true;
  }();
  (void)installed;
  if (size < 1) return 0;
  const bool damage = (data[0] & 1) != 0;
  const std::span<const std::byte> input(reinterpret_cast<const std::byte*>(data) + 1, size - 1);

  ::test::RayWorld rays;
  zyn::Instance* quarry = world.NewInstance(970, {fuzz::FloatAt(data, size, size > 8 ? size - 8 : 0), 0, 1, 0}, false);
  zyn::Instance* crate = world.NewInstance(972, {0, 0, 0, 0}, false);
  rays.AddBox({10, 0, 1, 0}, {1, 1, 1, 0}, quarry, rays.Primitive(zyn::kPrimBox, {.group = data[0]}));
  rays.AddSphere({0, 10, 1, 0}, 1.0f, crate);
  rays.Settle();
  parts.born = nullptr;

  const char* why = nullptr;
  if (damage) {
    zyn::ProjectileDamageRecord rec{};
    if (zyn::ReadProjectileDamageRecord(input, &rec, &why)) {
      Strike(rec, data, size, 1 + zyn::ProjectileDamageRecord::kStoredSize);
    } else if (why == nullptr) {
      __builtin_trap();
    }
  } else {
    zyn::ProjectileFamilyData tuning{};
    if (zyn::ReadProjectileFamilyData(input, &tuning, &why)) {
      // The loader leaves real addresses in the spawn-record words: one record of the input's
      // (the bytes after the floats) or none.
      const size_t floats = 1 + sizeof(zyn::ProjectileFamilyData);
      const size_t spawnAt = floats + 32;
      zyn::SpawnRecord spawn{};
      if (size >= spawnAt + sizeof spawn) std::memcpy(&spawn, data + spawnAt, sizeof spawn);
      const fuzz::LowBlock block(&spawn, sizeof spawn);
      for (auto& word : tuning.spawnRecords) {
        word = word.Get() != nullptr ? reinterpret_cast<const zyn::SpawnRecord*>(block.get()) : nullptr;
      }
      Fly(tuning, data, size, floats, world, *quarry);
    } else if (why == nullptr) {
      __builtin_trap();
    }
  }
  if (parts.born != nullptr) world.Release(parts.born);
  world.Release(crate);
  world.Release(quarry);
  world.Finish();
  return 0;
}
