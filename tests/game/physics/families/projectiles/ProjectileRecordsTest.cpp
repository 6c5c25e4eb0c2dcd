// The projectile's stored records read from object data: every field at its offset, short or
// untagged data refused with nothing written.
#include <gtest/gtest.h>

#include <string>

#include "game/physics/families/projectiles/ProjectileDamageRecord.h"
#include "game/physics/families/projectiles/ProjectileFamilyData.h"
#include "tests/support/ProjectileRecords.h"

namespace {

// Writes a different value at each tested byte offset of a valid record, reads the record once and
// compares field by field, so that a shifted or swapped offset shows up as a wrong number. The
// refusal tests after it use the same byte builder, but cut the data short or damage the tag.
TEST(ReadProjectileFamilyData, ReadsEachFieldAtItsOffset) {
  test::RecordBytes bytes = test::ProjectileTuningBytes();
  bytes.Put(24, 50.0f).Put(28, 300.0f).Put(32, 6.9f).Put(36, 45.5f).Put(40, 5.0f).Put(44, -1.0f);
  bytes.Put<uint32_t>(48, 1).Put(56, 12.0f).Put(60, 100.0f).Put(64, 10.0f).Put(68, 20.0f);
  // The reference at 244 is stored as four bytes and must come back as element 1 of spawnRecords,
  // with element 0 still null. An array read one element off would fail one of the two checks.
  bytes.Put<uint8_t>(72, 1).Put<uint8_t>(204, 1).Put(208, 2.5f).Put<uint32_t>(244, 0x1000);
  zyn::ProjectileFamilyData data{};
  const char* why = nullptr;
  ASSERT_TRUE(zyn::ReadProjectileFamilyData(bytes.Span(), &data, &why));
  EXPECT_EQ(data.head.familyId, 0x2F);
  EXPECT_EQ(data.explosionDamage, 50.0f);
  EXPECT_EQ(data.explosionRadius, 300.0f);
  EXPECT_EQ(data.knockBackStrength, 6.9f);
  EXPECT_EQ(data.knockBackAngle, 45.5f);
  EXPECT_EQ(data.edgeDamage, 5.0f);
  EXPECT_EQ(data.edgeStrength, -1.0f);
  EXPECT_EQ(data.noExplosion, 1u);
  EXPECT_EQ(data.curveForce, 12.0f);
  EXPECT_EQ(data.homingForceLimit, 100.0f);
  EXPECT_EQ(data.homingTurnLimit, 10.0f);
  EXPECT_EQ(data.homingPitchLimit, 20.0f);
  EXPECT_EQ(data.alignToVelocity, 1);
  EXPECT_EQ(data.collisionOffWhileAttached, 1);
  EXPECT_EQ(data.attachOffset, 2.5f);
  EXPECT_EQ(data.spawnRecords[0].Get(), nullptr);
  // The address is made up, so it is compared as a number and must not be dereferenced.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(data.spawnRecords[1].Get()), 0x1000u);
}

TEST(ReadProjectileFamilyData, RefusesShortOrUntaggedDataAndWritesNothing) {
  test::RecordBytes bytes = test::ProjectileTuningBytes();
  bytes.Put(24, 50.0f);
  zyn::ProjectileFamilyData data{};
  // A marker value that is not in the bytes, which hold 50 at that field. It is checked after all
  // three refusals, so a reader that copied first and validated later would be caught.
  data.explosionDamage = -3.0f;
  const char* why = nullptr;
  EXPECT_FALSE(zyn::ReadProjectileFamilyData(bytes.First(251), &data, &why));
  EXPECT_EQ(std::string(why), "projectile data: fewer bytes than a record");
  EXPECT_FALSE(zyn::ReadProjectileFamilyData({}, &data, &why));
  // Overwrites the two bytes at offset 4 that carry the family tag. The length is whole again
  // here, so the refusal must give the tag as its reason and not the size.
  bytes.Put<uint16_t>(4, 0xB00C);
  EXPECT_FALSE(zyn::ReadProjectileFamilyData(bytes.Span(), &data, &why));
  EXPECT_EQ(std::string(why), "projectile data: no family tag");
  EXPECT_EQ(data.explosionDamage, -3.0f);
}

TEST(ReadProjectileDamageRecord, ReadsEachFieldThroughTheLastByteAndRefusesOneByteLess) {
  test::RecordBytes bytes = test::ProjectileDamageBytes();
  bytes.Put(4, 20.0f).Put(8, 1.0f).Put(12, 2.0f).Put<int32_t>(16, 3).Put<int32_t>(20, 4).Put<uint32_t>(24, 500);
  bytes.Put(28, 0.5f).Put<uint16_t>(32, 901).Put<int32_t>(36, 3).Put<int32_t>(56, 2).Put<uint8_t>(61, 1);
  // Offset 508 holds the last stored byte, so a record needs 509 bytes. The value 0x81 has its top
  // bit set: read as a signed byte it would come back as -127 instead of 129.
  bytes.Put<uint8_t>(62, 1).Put<uint32_t>(68, 1).Put(72, 1500.0f).Put<uint8_t>(508, 0x81);
  zyn::ProjectileDamageRecord rec{};
  const char* why = nullptr;
  // The first 508 bytes cover offsets 0 to 507 and miss just the flag byte. This refusal runs
  // before the good read, while the record is still zero, so a partial write would show in
  // baseDamage as 20.
  EXPECT_FALSE(zyn::ReadProjectileDamageRecord(bytes.First(508), &rec, &why));
  EXPECT_EQ(std::string(why), "projectile damage record: fewer bytes than a record");
  EXPECT_EQ(rec.baseDamage, 0.0f) << "nothing written";
  ASSERT_TRUE(zyn::ReadProjectileDamageRecord(bytes.Span(), &rec, &why));
  EXPECT_EQ(rec.baseDamage, 20.0f);
  EXPECT_EQ(rec.bonusAtDifficulty0, 1.0f);
  EXPECT_EQ(rec.bonusAtDifficulty2, 2.0f);
  EXPECT_EQ(rec.damageType, 3);
  EXPECT_EQ(rec.secondTypeWord, 4);
  EXPECT_EQ(rec.impulse, 500u);
  EXPECT_EQ(rec.strikeOffset, 0.5f);
  EXPECT_EQ(rec.strikeObjectId, 901);
  EXPECT_EQ(rec.strikeEvery, 3);
  EXPECT_EQ(rec.damageKind, 2);
  EXPECT_EQ(rec.allowsCritical, 1);
  EXPECT_EQ(rec.criticalOnFirstShotOnly, 1);
  EXPECT_EQ(rec.stopsShooterEffect, 1u);
  EXPECT_EQ(rec.falloffRange, 1500.0f);
  EXPECT_EQ(rec.flagByte, 0x81);
  EXPECT_EQ(rec.unread509[0], 0) << "the padding past the stored bytes is zero";
}

}  // namespace
