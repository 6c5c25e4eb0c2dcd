#pragma once
// The projectile family's object data (stored layout, tag 0xB00B): its explosion, homing and
// curving limits, attachment and the spawn records it leaves behind.
//
//   zyn::ProjectileFamilyData tuning;
//   const char* why = nullptr;
//   if (!zyn::ReadProjectileFamilyData(bytes, &tuning, &why)) refuse the object (why says why);

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Ptr32.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/physics/families/spawning/SpawnRecord.h"

namespace zyn {

/// Spawn records a projectile can leave: 1, 2 and 3.
inline constexpr uint32_t kProjectileSpawnRecords = 3;

struct ProjectileFamilyData {
  ObjectFamilyTag head;
  uint8_t unread06[18];
  float explosionDamage;    ///< at the centre
  float explosionRadius;
  float knockBackStrength;  ///< handed on truncated to 16 bits
  float knockBackAngle;     ///< degrees, handed on truncated to 16 bits
  float edgeDamage;
  float edgeStrength;
  uint32_t noExplosion;
  uint32_t unread52;
  float curveForce;
  float homingForceLimit;
  float homingTurnLimit;    ///< degrees
  float homingPitchLimit;   ///< degrees
  uint8_t alignToVelocity;
  uint8_t unread73[131];
  uint8_t collisionOffWhileAttached;
  uint8_t unread205[3];
  float attachOffset;
  uint8_t unread212[28];
  Ptr32<const SpawnRecord> spawnRecords[kProjectileSpawnRecords];  ///< null: none
};

static_assert(sizeof(ProjectileFamilyData) == 252);
static_assert(offsetof(ProjectileFamilyData, explosionDamage) == 24);
static_assert(offsetof(ProjectileFamilyData, knockBackAngle) == 36);
static_assert(offsetof(ProjectileFamilyData, edgeStrength) == 44);
static_assert(offsetof(ProjectileFamilyData, noExplosion) == 48);
static_assert(offsetof(ProjectileFamilyData, curveForce) == 56);
static_assert(offsetof(ProjectileFamilyData, homingPitchLimit) == 68);
static_assert(offsetof(ProjectileFamilyData, alignToVelocity) == 72);
static_assert(offsetof(ProjectileFamilyData, collisionOffWhileAttached) == 204);
static_assert(offsetof(ProjectileFamilyData, attachOffset) == 208);
static_assert(offsetof(ProjectileFamilyData, spawnRecords) == 240);

/// Copies the record out of object data; false (with a reason, `out` untouched) when the bytes
/// are fewer than a record or do not carry the family tag.
bool ReadProjectileFamilyData(std::span<const std::byte> bytes, ProjectileFamilyData* out, const char** why);

}  // namespace zyn
