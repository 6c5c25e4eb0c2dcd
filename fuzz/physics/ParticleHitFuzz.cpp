// Projectile damage records: any bytes through the reader, then a particle hit with that record
// on an instance (the hit's numbers, the particle id, difficulty and the range record from the
// input), and the hit's emitter's beam and indicator updates over the input's particle chain.
//
// Input: 4 control bytes, 12 floats, then the record's bytes.
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "engine/instance/components/health/DamageInfo.h"
#include "fuzz/physics/PhysicsComponentsFuzz.h"
#include "game/physics/effects/EffectGameParts.h"
#include "game/physics/effects/EffectHooks.h"
#include "game/physics/effects/EffectRecords.h"
#include "game/physics/families/projectiles/ProjectileDamageRecord.h"

namespace {

// Checks the damage record reader against its size rule, then hands the same bytes to the effect
// hooks through a parts object that is installed once. World and parts are static, so each input
// that passes the size check sets the parts' fields again before the hooks run. Shooter, victim,
// emitter and particles are built per input, and both instances are released before the world
// checks that it is empty.
constexpr size_t kControlBytes = 4;
constexpr size_t kFloats = 12;
constexpr int kParticles = 6;

// Fields set by the target steer the answers that should vary with the input; the rest are fixed,
// such as no primitive ray hits and no friendly teams. The record is a borrowed span, so its bytes
// must outlive the hook calls.
class FuzzEffectParts final : public zyn::EffectGameParts {
 public:
  // The weapon is copied out even when the answer is false, so only the return value tells whether
  // there is one.
  bool FindWeapon(zyn::Instance&, zyn::ShotWeapon* out) override {
    *out = weapon;
    return hasWeapon;
  }
  std::span<const std::byte> DamageRecord(zyn::Instance&, int32_t) override { return record; }
  const zyn::WeaponRangeRecord* RangeRecord(zyn::Instance&) override { return &range; }
  bool IsOnline() override { return online; }
  int32_t Difficulty() override { return difficulty; }
  void StopEffect(zyn::Instance&, int32_t) override {}
  void TellWeaponOfHit(zyn::Instance&, const zyn::Vector3&, zyn::Instance*) override {}
  bool MayHitPrimitive(zyn::Instance&, zyn::Instance&, const zyn::CollisionPrimRef*) override { return false; }
  zyn::HitZone EvaluateHitZone(zyn::HealthComponent&, const zyn::DamageInfo& d) override {
    return {d.partIndices[0], d.collisionGroup};
  }
  zyn::PrimitiveGroups GroupsOf(const zyn::CollisionPrimRef*) override { return {}; }
  size_t RayPrimitives(zyn::Instance&, const zyn::Vector3&, const zyn::Vector3&, const zyn::CollisionPrimRef*,
                       std::span<zyn::PrimitiveRayHit>) override {
    return 0;
  }
  bool IsFriendlyTeam(zyn::Instance&, zyn::Instance&) override { return false; }
  zyn::Instance* LocalPlayer() override { return player; }

  bool hasWeapon = true;
  zyn::ShotWeapon weapon;
  std::span<const std::byte> record;
  zyn::WeaponRangeRecord range;
  bool online = false;
  int32_t difficulty = 0;
  zyn::Instance* player = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ComponentWorld world;
  static FuzzEffectParts parts;
  static bool installed = [] {
    zyn::EffectGamePartsSlot().Install(parts);
    return true;
  }();
  (void)installed;
  const size_t head = kControlBytes + kFloats * sizeof(float);
  if (size < head) return 0;
  float f[kFloats];
  for (size_t i = 0; i < kFloats; ++i) f[i] = fuzz::FloatAt(data, size, kControlBytes + i * sizeof(float));
  // The copy is exactly as long as what follows the head, so an address sanitizer can catch reads
  // past a short record. A 52-byte input gives an empty one.
  const std::vector<std::byte> recordBytes(reinterpret_cast<const std::byte*>(data) + head,
                                           reinterpret_cast<const std::byte*>(data) + size);

  zyn::ProjectileDamageRecord rec;
  const char* why = nullptr;
  const bool read = zyn::ReadProjectileDamageRecord(recordBytes, &rec, &why);
  // Acceptance must depend on length alone, and a refusal must set why. A refused record does not
  // end the run: the hooks still get its bytes.
  if (read != (recordBytes.size() >= zyn::ProjectileDamageRecord::kStoredSize) || (!read && why == nullptr)) __builtin_trap();

  zyn::Instance* shooter = world.NewInstance(980, zyn::Vector3{f[0], f[1], f[2], 0.0f}, false);
  zyn::Instance* victim = world.NewInstance(981, zyn::Vector3{}, false);
  parts.record = recordBytes;
  parts.hasWeapon = (data[0] & 1) != 0;
  parts.online = (data[0] & 2) != 0;
  parts.weapon.followUp = (data[0] & 4) != 0;
  parts.weapon.owner = (data[0] & 8) != 0 ? shooter : nullptr;
  parts.weapon.multiplier = f[9];
  parts.weapon.shotCounter = data[1];
  // Control bytes are shared between fields: data[2] = 9 gives difficulty 1 here and first
  // particle 3 below.
  parts.difficulty = data[2] % 4;
  static const zyn::CurvePoint kCurve[] = {{0.0f, 1.0f}, {1.0f, 0.0f}};
  parts.range = {(data[0] & 16) != 0, f[10], f[11], kCurve, 2, data[3] % 3};
  parts.player = (data[0] & 32) != 0 ? victim : nullptr;
  if ((data[0] & 64) != 0) victim->flags |= zyn::Instance::kInCinematic;

  zyn::EffectDefinition definition;
  const zyn::EffectResponse responses[2] = {{zyn::EffectResponse::kStopsAtObstacle, 0.0f},
                                            {zyn::EffectResponse::kDisturbsWater, f[3]}};
  definition.responses = responses;
  definition.responseCount = 2;
  definition.count = data[3] % 3;
  if ((data[1] & 1) != 0) std::memcpy(definition.name, "dmgarw\0\0", 8);
  zyn::EffectParticle particles[kParticles];
  for (int i = 0; i < kParticles; ++i) {
    // The ids are always distinct, because the index added stays below the factor 37: with data[2]
    // = 3, particle 1 gets 3 * 37 + 1 = 112.
    particles[i].idWord = data[(i + 1) % kControlBytes] * 37u + static_cast<uint32_t>(i);
    particles[i].position = zyn::Vector3{f[i], f[(i + 4) % kFloats], 0.0f, 0.0f};
    // Links run from -1 to 6, so a chain can end, loop, or name index 6, one past the array: a
    // byte of 8 gives -1, a byte of 7 gives 6.
    particles[i].next = static_cast<int32_t>(data[i % kControlBytes] % (kParticles + 2)) - 1;
  }
  zyn::EffectEmitter emitter;
  emitter.flags = zyn::EffectEmitter::kGameProcessing;
  emitter.instance = zyn::HandleOf(shooter);
  emitter.definition = &definition;
  emitter.particles = particles;
  emitter.particleCount = kParticles;
  emitter.firstParticle = data[2] % kParticles;
  // The range is -1 to 5, and it may lie before firstParticle, as the two come from different
  // bytes.
  emitter.lastParticle = data[3] % (kParticles + 1) - 1;
  emitter.matrix.SetIdentity();

  zyn::ParticleHit hit;
  hit.projectileObjectId = data[1];
  hit.position = zyn::Vector3{f[3], f[4], f[5], 0.0f};
  hit.direction = zyn::Vector3{f[6], f[7], f[8], 0.0f};
  hit.rayStart = hit.position;
  // The direction's floats, not normalised, serve again as the ray's end point.
  hit.rayEnd = hit.direction;
  hit.victim = (data[0] & 128) != 0 ? victim : nullptr;
  zyn::OnParticleHit(&emitter, &particles[data[1] % kParticles], nullptr, &hit);
  zyn::OnParticleSpawned(&emitter);
  zyn::OnEmitterUpdated(&emitter);

  // Both instances must go before Finish, which delivers the queued events and then traps on any
  // body, shape or joint left.
  world.Release(victim);
  world.Release(shooter);
  world.Finish();
  return 0;
}
