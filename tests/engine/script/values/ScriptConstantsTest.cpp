// The script layer's constant keys: scoped, case-blind, and equal to the keys made at run
// time from the same texts.
#include "engine/script/values/ScriptConstants.h"

#include "engine/core/symbols/NumberedNameHash.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace zyn {
namespace {

// Compares the constant key tables with keys hashed from text at run time, so that a name written
// in code and the same name built from text select one key; the last test pins the order of the
// built-in type table.
TEST(ScriptConstantsTest, KeysIgnoreCaseAndMatchRunTimeKeys) {
  EXPECT_EQ(kThreatMoodKeys[kThreatMoodAlert], NameHash("ThreatMood", "Alert"));
  EXPECT_NE(kThreatMoodKeys[kThreatMoodAlert], NameHash("WeaponType", "alert")) << "the scope is part of the key";
  EXPECT_EQ(kScriptEventKeys.markupTouched, NameHash("event", "MarkupTouched"));

  char name[32];
  // Gives "ObjTrans_48"; hashing the whole text and hashing prefix and number apart must agree.
  snprintf(name, sizeof name, "%s%d", "ObjTrans_", 48);
  EXPECT_EQ(ObjectTransitionKeyOf(48), NameHash("event", name));
  EXPECT_EQ(ObjectTransitionKeyOf(48), NumberedNameHash("event", "ObjTrans_", 48));
  EXPECT_EQ(ObjectTransitionKeyOf(45), NameHash()) << "45 has no constant";
  // A null key falls back to the empty name within the given scope.
  EXPECT_EQ(KeyOrDefault(nullptr, "event"), NameHash("event", ""));
  EXPECT_EQ(KeyOrDefault(&kScriptEventKeys.shardSpawned, "event"), kScriptEventKeys.shardSpawned);
  EXPECT_EQ(std::size(kAmmoKeys), 18u);
  EXPECT_EQ(kAmmoLootSet3[5], NameHash("Ammo", "None"));
}

// Callers index this table by position, so reordering it changes which type they get.
TEST(ScriptConstantsTest, BuiltInValueTypesComeInTheirFixedOrder) {
  const ValueKind kinds[] = {ValueKind::kVoid, ValueKind::kBool, ValueKind::kInt,
                             ValueKind::kFloat, ValueKind::kByte, ValueKind::kString};
  for (size_t i = 0; i < std::size(kinds); ++i) EXPECT_EQ(kBuiltInValueTypes[i].Kind(), kinds[i]) << i;
}

}  // namespace
}  // namespace zyn
