#pragma once
// A projectile object's damage record (stored layout), found through the shooter's weapon: how
// much a hit takes, of which type, the push it gives, the strike object it leaves and how the
// damage falls off with distance.
//
//   zyn::ProjectileDamageRecord rec;
//   const char* why = nullptr;
//   if (!zyn::ReadProjectileDamageRecord(bytes, &rec, &why)) refuse the hit (why says why);

#include <cstddef>
#include <cstdint>
#include <span>

namespace zyn {

struct ProjectileDamageRecord {
  uint32_t unread0;
  float baseDamage;
  float bonusAtDifficulty0;
  float bonusAtDifficulty2;
  int32_t damageType;
  int32_t secondTypeWord;
  uint32_t impulse;
  float strikeOffset;      ///< along the surface normal
  uint16_t strikeObjectId; ///< 0: none
  uint16_t unread34;
  int32_t strikeEvery;     ///< a strike every n-th particle (1 or less: every one)
  uint8_t unread40[16];
  int32_t damageKind;
  uint8_t unread60;
  uint8_t allowsCritical;        ///< allows damage flag 0x200
  uint8_t criticalOnFirstShotOnly;  ///< clears that allowance after the first shot
  uint8_t unread63[5];
  uint32_t stopsShooterEffect;
  float falloffRange;      ///< the distance the damage curve spans (0: no scaling)
  uint8_t unread76[432];
  uint8_t flagByte;        ///< bit 0: damage flag 0x80
  uint8_t unread509[3];

  /// Bytes a record takes in object data (through its last field).
  static constexpr size_t kStoredSize = 509;
};

static_assert(sizeof(ProjectileDamageRecord) == 512);
static_assert(offsetof(ProjectileDamageRecord, baseDamage) == 4);
static_assert(offsetof(ProjectileDamageRecord, damageType) == 16);
static_assert(offsetof(ProjectileDamageRecord, impulse) == 24);
static_assert(offsetof(ProjectileDamageRecord, strikeObjectId) == 32);
static_assert(offsetof(ProjectileDamageRecord, strikeEvery) == 36);
static_assert(offsetof(ProjectileDamageRecord, damageKind) == 56);
static_assert(offsetof(ProjectileDamageRecord, allowsCritical) == 61);
static_assert(offsetof(ProjectileDamageRecord, criticalOnFirstShotOnly) == 62);
static_assert(offsetof(ProjectileDamageRecord, stopsShooterEffect) == 68);
static_assert(offsetof(ProjectileDamageRecord, falloffRange) == 72);
static_assert(offsetof(ProjectileDamageRecord, flagByte) == 508);

/// Copies the record's stored bytes out of object data (the padding after the last field
/// zeroed); false (with a reason, `out` untouched) when the bytes are fewer than that.
bool ReadProjectileDamageRecord(std::span<const std::byte> bytes, ProjectileDamageRecord* out, const char** why);

}  // namespace zyn
