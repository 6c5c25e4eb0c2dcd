/*
 * Pins down the damage record on its own: the values it starts with, what a copy carries over, and
 * how instances are stored in it as handles. Each test builds its own records, so the tests share
 * no state and can run in any order.
 */
#include "engine/instance/components/health/DamageInfo.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "tests/support/InstanceFixtures.h"

namespace damage_info_test {

using zyn::DamageInfo;

TEST(DamageInfoRecord, DefaultsOfANewRecord) {
  const DamageInfo hit;
  EXPECT_EQ(hit.amount, 0);
  EXPECT_EQ(hit.damageType, -1);  // none
  EXPECT_EQ(hit.kind, DamageInfo::kPlain);
  EXPECT_EQ(hit.mode, 0u);
  EXPECT_EQ(hit.impactValue, -1.0f);
  EXPECT_EQ(hit.historyDurationMs, 300);
  EXPECT_EQ(hit.collisionGroup, -1);
  EXPECT_EQ(hit.partIndices[0], -1);
  EXPECT_EQ(hit.partIndices[1], -1);
  EXPECT_EQ(hit.sourceRecord, nullptr);
  EXPECT_EQ(hit.primitive, nullptr);
  EXPECT_EQ(hit.flags, DamageInfo::kCriticalHit);
  EXPECT_EQ(hit.source.slotIndex, 0u);
  EXPECT_EQ(hit.responsible.uniqueId, 0u);
}

TEST(DamageInfoRecord, ACopyTakesEveryFieldAndOnlyFlagBitsZeroToTen) {
  DamageInfo from;
  from.amount = 40;
  from.damageType = 17;
  from.kind = DamageInfo::kOncePerSource;
  from.mode = 3;
  from.impactValue = 2.5f;
  from.historyDurationMs = -1;
  from.collisionGroup = 1;
  // All sixteen low bits are set so that every bit let through shows. The copy takes 0xFFFF &
  // 0x7FF = 0x7FF, drops the sender's bits 11 to 15 and leaves the receiver's 0x1800, giving
  // 0x1FFF.
  from.flags = 0xFFFFu;
  DamageInfo to;
  to.flags = 0x1800u;  // bits 11 and 12: not the copy's to change
  to.CopyFrom(from);
  EXPECT_EQ(to.amount, 40);
  EXPECT_EQ(to.damageType, 17);
  EXPECT_EQ(to.kind, DamageInfo::kOncePerSource);
  EXPECT_EQ(to.mode, 3u);
  EXPECT_EQ(to.impactValue, 2.5f);
  EXPECT_EQ(to.historyDurationMs, -1);
  EXPECT_EQ(to.collisionGroup, 1);
  EXPECT_EQ(to.flags, 0x7FFu | 0x1800u);
}

TEST(DamageInfoRecord, SourceAndResponsibleTakeHandlesOrNone) {
  ::test::InstanceWorld world;
  zyn::Instance& shooter = world.Add(41);
  DamageInfo hit;
  hit.SetSourceInstance(&shooter);
  hit.SetResponsibleInstance(&shooter);
  EXPECT_EQ(hit.source.uniqueId, shooter.handle.uniqueId);
  EXPECT_EQ(hit.responsible.slotIndex, shooter.handle.slotIndex);
  // Null resets both halves of the handle, so nothing of the earlier shooter stays behind.
  hit.SetResponsibleInstance(nullptr);
  EXPECT_EQ(hit.responsible.slotIndex, 0u);
  EXPECT_EQ(hit.responsible.uniqueId, 0u);
}

}  // namespace damage_info_test
