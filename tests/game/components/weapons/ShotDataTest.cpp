// The shot records' load checks: a shot record inside its section with a known kind, a shot
// pattern and its damage curve inside the section within their limits, and a weapon record
// whose pattern or value curve lies outside.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "game/components/weapons/ShotData.h"
#include "game/components/weapons/WeaponData.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/ShotDataWriter.h"
#include "tools/packer/objects/combat/WeaponDataWriter.h"

namespace shot_data_test {

TEST(ShotData, AShotRecordNeedsAKnownKindInsideItsSection) {
  // The last two values are the first number past the known kinds and the largest 32-bit number,
  // so a check that only refused 3, or that compared as signed, would show up here.
  for (const uint32_t kind : {zyn::kShotHitscan, zyn::kShotProjectile, zyn::kShotPellets, 3u, 0xFFFFFFFFu}) {
    zyn::AmmunitionData ammo = {};
    ammo.shotKind = kind;
    packer::ByteLayout layout;
    packer::AppendAmmunitionData(layout, ammo);
    ::test::PlacedLayout placed(layout);
    const char* why = "";
    EXPECT_EQ(zyn::AmmunitionDataFits(placed.data(), placed.data(), placed.size(), &why), kind <= 2) << kind;
    // One byte short of the record is enough to be refused, for known kinds as well, so the bounds
    // check must cover the whole record and not only the kind.
    EXPECT_FALSE(zyn::AmmunitionDataFits(placed.data(), placed.data(), placed.size() - 1, &why));
  }
}

TEST(ShotData, AShotPatternIsCheckedWithItsWeapon) {
  struct Case {
    uint32_t projectiles;
    size_t curvePoints;
    bool fits;
  };
  // Both limits are inclusive: the second row sits exactly on them and loads. The two refused rows
  // each go over one limit by one and keep the other value ordinary, so each limit is tested
  // alone.
  const Case cases[] = {
      {8, 2, true},
      {zyn::kMaxShotProjectiles, zyn::kMaxShotCurvePoints, true},
      {zyn::kMaxShotProjectiles + 1, 2, false},
      {8, zyn::kMaxShotCurvePoints + 1, false},
  };
  for (const Case& c : cases) {
    packer::WeaponDataContents weapon;
    packer::ShotPatternContents pattern;
    pattern.fields.projectilesPerShot = c.projectiles;
    pattern.damageCurve.assign(c.curvePoints, zyn::CurvePoint{0.5f, 1.0f});
    weapon.shotPattern = pattern;
    packer::ByteLayout layout;
    packer::AppendWeaponData(layout, weapon);
    ::test::PlacedLayout placed(layout);
    const char* why = "";
    EXPECT_EQ(zyn::WeaponDataFits(placed.As<zyn::WeaponData>(0), placed.data(), placed.size(), &why), c.fits)
        << c.projectiles << " " << c.curvePoints << " " << why;
  }
}

TEST(ShotData, APatternOrCurveOutsideTheSectionIsRefused) {
  packer::WeaponDataContents weapon;
  packer::ShotPatternContents pattern;
  pattern.damageCurve = {{0.0f, 1.0f}, {1.0f, 0.5f}};
  weapon.shotPattern = pattern;
  weapon.valueCurve = {{0.0f, 1.0f}, {1.0f, 2.0f}};
  packer::ByteLayout layout;
  packer::AppendWeaponData(layout, weapon);
  ::test::PlacedLayout placed(layout);
  auto* data = placed.As<zyn::WeaponData>(0);
  const char* why = "";
  // Proves the untouched layout loads, so that every refusal below comes from the one thing
  // changed before it.
  ASSERT_TRUE(zyn::WeaponDataFits(data, placed.data(), placed.size(), &why)) << why;
  // The section ends before the curve points the writer put last.
  EXPECT_FALSE(zyn::WeaponDataFits(data, placed.data(), placed.size() - 8, &why));
  // Still positive as a signed 32-bit number but far beyond this small section. The full size is
  // passed again below, so only the overwritten field can cause the refusal, and the reason text
  // has to name the pattern.
  const uint32_t far = 0x7FFFFF00;
  std::memcpy(placed.At(offsetof(zyn::WeaponData, shotPattern)), &far, sizeof far);
  EXPECT_FALSE(zyn::WeaponDataFits(data, placed.data(), placed.size(), &why));
  EXPECT_STREQ(why, "shot pattern: the record lies outside the section");
}

}  // namespace shot_data_test
