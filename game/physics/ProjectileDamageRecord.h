#pragma once
// The damage record of a projectile object, found through the shooter's weapon: what a
// particle of that projectile deals and pushes, the strike objects it leaves, and how damage
// falls off with distance. Read from object data through a reader that refuses short bytes.
//
//   zyn::ProjectileDamageRecord rec;
//   if (!zyn::ReadProjectileDamageRecord(bytes, &rec, &why)) ...

#include <cstddef>
#include <cstdint>
#include <span>

namespace zyn {

struct ProjectileDamageRecord {
  uint8_t unused0[4];
  float baseDamage;
  float easyBonus;  ///< added at difficulty 0
  float hardBonus;  ///< added at difficulty 2
  int32_t damageType;
  int32_t secondType;
  uint32_t impulse;
  float strikeOffset;  ///< along the surface normal
  uint16_t strikeObjectId;
  uint8_t unused1[2];
  int32_t strikeEvery;  ///< every n-th particle leaves a strike (n <= 1: every one)
  uint8_t unused2[16];
  int32_t damageKind;
  uint8_t unused3;
  uint8_t allowsCritical;
  uint8_t repeatsClearCritical;  ///< no critical allowance once the shot counter is above 1
  uint8_t unused4[5];
  uint32_t stopsShooterEffect;
  float falloffRange;
  uint8_t unused5[432];
  uint8_t flags;  ///< bit 0: the damage gets flag 0x80
};
static_assert(offsetof(ProjectileDamageRecord, baseDamage) == 4);
static_assert(offsetof(ProjectileDamageRecord, damageType) == 16);
static_assert(offsetof(ProjectileDamageRecord, impulse) == 24);
static_assert(offsetof(ProjectileDamageRecord, strikeObjectId) == 32);
static_assert(offsetof(ProjectileDamageRecord, strikeEvery) == 36);
static_assert(offsetof(ProjectileDamageRecord, damageKind) == 56);
static_assert(offsetof(ProjectileDamageRecord, allowsCritical) == 61);
static_assert(offsetof(ProjectileDamageRecord, repeatsClearCritical) == 62);
static_assert(offsetof(ProjectileDamageRecord, stopsShooterEffect) == 68);
static_assert(offsetof(ProjectileDamageRecord, falloffRange) == 72);
static_assert(offsetof(ProjectileDamageRecord, flags) == 508);

/// Bytes of the stored record (its last field is the byte at 508).
inline constexpr size_t kProjectileDamageRecordBytes = offsetof(ProjectileDamageRecord, flags) + 1;

/// Copies the record; false with a reason (and `out` untouched) for fewer than 509 bytes.
bool ReadProjectileDamageRecord(std::span<const std::byte> bytes, ProjectileDamageRecord* out, const char** why);

}  // namespace zyn
