// The eight built-in values bound on an instance: each answers by the name being read,
// from the sources in force.

#include <gtest/gtest.h>

#include "engine/anim/graph/AnimBuiltInValues.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/core/variables/VariableTable.h"

namespace test {
namespace {

/// One instance (slot 9, id 4) owning a table.
class OneOwner final : public zyn::VariableOwners {
 public:
  void OwnerWordsOf(const zyn::Instance&, uint32_t words[2]) const override {
    words[0] = 9;
    words[1] = 4;
  }
  zyn::VariableTable* FindTable(const uint32_t words[2], bool) const override {
    return words[0] == 9 && words[1] == 4 ? &table : nullptr;
  }
  mutable zyn::VariableTable table;
};

class ScriptedSources final : public zyn::AnimBuiltInSources {
 public:
  void TimeScaleFactors(float* first, float* second) const override {
    *first = 0.5f;
    *second = 0.8f;
  }
  bool LastDamage(const zyn::Instance*, zyn::AnimDamageView* out) const override {
    if (!hasHealth) return false;
    *out = damage;
    return true;
  }
  bool UsesSourceOverride(const zyn::Instance*) const override { return true; }
  bool hasHealth = true;
  zyn::AnimDamageView damage = {};
};

class BuiltIns : public ::testing::Test {
 protected:
  BuiltIns() : owners_(zyn::VariableOwnersSlot(), owner_), sources_(zyn::AnimBuiltInSourcesSlot(), scripted) {
    zyn::RegisterAnimBuiltInValues(&lookup);
  }
  zyn::VariableRef Ref(uint32_t index) {
    lookup.name = zyn::AnimBuiltInName(index);
    return zyn::VariableRef(zyn::VariableRef::kInstance, zyn::Symbol(lookup.name), 9, 4);
  }
  ScriptedSources scripted;
  zyn::AnimLookupContext lookup = {nullptr, 0, 9, 4};

 private:
  OneOwner owner_;
  zyn::ScopedService<zyn::VariableOwners> owners_;
  zyn::ScopedService<zyn::AnimBuiltInSources> sources_;
};

TEST_F(BuiltIns, EachNameAnswersItsValue) {
  scripted.damage.primitiveGroup = 3;
  scripted.damage.flags = 0x04;
  scripted.damage.direction = {1, 2, 3, 4};
  scripted.damage.directionAngle = 0.75f;
  scripted.damage.hasSource = true;
  scripted.damage.victimPosition = {0, 0, 0, 0};
  scripted.damage.sourcePosition = {0, -5, 0, 0};  // straight behind on -y
  scripted.damage.victimHeading = 1.5707964f;      // facing +y
  EXPECT_FLOAT_EQ(Ref(0).GetFloat(), 0.4f);
  EXPECT_FLOAT_EQ(Ref(1).GetFloat(), 0.8f);
  EXPECT_EQ(Ref(2).GetInt(), 3);
  EXPECT_EQ(Ref(3).GetInt(), 1);
  EXPECT_EQ(Ref(4).GetVector().y, 2.0f);
  EXPECT_FLOAT_EQ(Ref(5).GetFloat(), 0.75f);
  EXPECT_NEAR(Ref(6).GetFloat(), 180.0f, 1e-3f);  // wrapped into (-180, 180]
  EXPECT_EQ(Ref(7).GetInt(), 1);
}

TEST_F(BuiltIns, WithoutAHealthComponentTheDamageValuesAreNeutral) {
  scripted.hasHealth = false;
  EXPECT_EQ(Ref(2).GetInt(), -1);
  EXPECT_EQ(Ref(3).GetInt(), 0);
  EXPECT_EQ(Ref(5).GetFloat(), 0.0f);
  EXPECT_EQ(Ref(6).GetFloat(), 0.0f);
}

TEST_F(BuiltIns, AGetterAskedForANameItDoesNotServeAnswersItsNeutralValue) {
  const zyn::VariableRef primitive = Ref(2);
  lookup.name = zyn::AnimBuiltInName(0);  // the integer getter asked for a float name
  EXPECT_EQ(primitive.GetInt(), -1);
  const zyn::VariableRef speed = Ref(0);
  lookup.name = zyn::AnimBuiltInName(2);  // the float getter asked for an integer name
  EXPECT_EQ(speed.GetFloat(), 0.0f);
}

}  // namespace
}  // namespace test
