// The eight built-in values bound on an instance: each answers by the name being read,
// from the sources in force; and the animated component's named-value map over them.

#include <gtest/gtest.h>

#include "engine/anim/graph/components/AnimBuiltInValues.h"
#include "engine/anim/graph/components/AnimNamedValueMap.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/core/variables/VariableTable.h"
#include "tests/engine/anim/AnimGraphTestSupport.h"

namespace test {
namespace {

// Stands in for the game's sources. The tests write the two public fields, and the overrides hand
// them back or answer constants, so each expected number can be traced to this class.
class ScriptedSources final : public zyn::AnimBuiltInSources {
 public:
  // The factors differ so that the answers can be told apart: index 0 reads 0.4, which is 0.5 *
  // 0.8, and index 1 reads 0.8, the second factor alone.
  void TimeScaleFactors(float* first, float* second) const override {
    *first = 0.5f;
    *second = 0.8f;
  }
  bool LastDamage(const zyn::Instance*, zyn::AnimDamageView* out) const override {
    // On false, out is left unwritten, so the neutral answers have to come from the getters
    // themselves.
    if (!hasHealth) return false;
    *out = damage;
    return true;
  }
  bool UsesSourceOverride(const zyn::Instance*) const override { return true; }
  bool hasHealth = true;
  zyn::AnimDamageView damage = {};
};

// Member order matters here: scripted, lookup and owner_ are constructed before the two scoped
// services that refer to them, and the services are destroyed first.
class BuiltIns : public ::testing::Test {
 protected:
  BuiltIns() : owners_(zyn::VariableOwnersSlot(), owner_), sources_(zyn::AnimBuiltInSourcesSlot(), scripted) {
    // The getters are bound with the address of lookup, not a copy, so a later change of
    // lookup.name changes what an existing reference answers.
    zyn::RegisterAnimBuiltInValues(&lookup);
  }
  // Writes lookup.name as a side effect, so a reference has to be read before the next call to
  // Ref, or the getter sees the other name. The 9 and 4 match those in lookup.
  zyn::VariableRef Ref(uint32_t index) {
    lookup.name = zyn::AnimBuiltInName(index);
    return zyn::VariableRef(zyn::VariableRef::kInstance, zyn::Symbol(lookup.name), 9, 4);
  }
  ScriptedSources scripted;
  zyn::AnimLookupContext lookup = {nullptr, 0, 9, 4};

 private:
  OwnedVariables owner_;
  zyn::ScopedService<zyn::VariableOwners> owners_;
  zyn::ScopedService<zyn::AnimBuiltInSources> sources_;
};

TEST_F(BuiltIns, EachNameAnswersItsValue) {
  scripted.damage.primitiveGroup = 3;
  // Index 3 answers 1 for these flags, not the raw 4.
  scripted.damage.flags = 0x04;
  scripted.damage.direction = {1, 2, 3, 4};
  scripted.damage.directionAngle = 0.75f;
  scripted.damage.hasSource = true;
  scripted.damage.victimPosition = {0, 0, 0, 0};
  scripted.damage.sourcePosition = {0, -5, 0, 0};  // straight behind on -y
  // The bearing from victim to source is -90 degrees and the heading is 90, so the plain
  // difference is a half turn, and the positive end of the range is expected.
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
  // -1 rather than 0, so that a missing group can't be mistaken for group 0.
  EXPECT_EQ(Ref(2).GetInt(), -1);
  EXPECT_EQ(Ref(3).GetInt(), 0);
  EXPECT_EQ(Ref(5).GetFloat(), 0.0f);
  EXPECT_EQ(Ref(6).GetFloat(), 0.0f);
}

TEST_F(BuiltIns, AGetterAskedForANameItDoesNotServeAnswersItsNeutralValue) {
  const zyn::VariableRef primitive = Ref(2);
  lookup.name = zyn::AnimBuiltInName(0);  // the integer getter asked for a float name
  EXPECT_EQ(primitive.GetInt(), -1);
  // Ref(0) sets lookup.name back to the float name, so the mismatch has to be made again after it.
  const zyn::VariableRef speed = Ref(0);
  lookup.name = zyn::AnimBuiltInName(2);  // the float getter asked for an integer name
  EXPECT_EQ(speed.GetFloat(), 0.0f);
}

class NamedValueMap : public ::testing::Test {
 protected:
  // Construction follows declaration order: the owner, then its service, then the map. The map is
  // therefore destroyed first, while the owner still exists.
  NamedValueMap() : owners_(zyn::VariableOwnersSlot(), owner), map(nullptr, 9, 4) {}
  // Reaches a variable the way a script would, under the same 9 and 4 the map was given, so both
  // sides name the same owner.
  zyn::VariableRef Script(uint16_t name) {
    return zyn::VariableRef(zyn::VariableRef::kInstance, zyn::Symbol(name), 9, 4);
  }

  OwnedVariables owner;

 private:
  zyn::ScopedService<zyn::VariableOwners> owners_;

 protected:
  zyn::AnimNamedValueMap map;
};

TEST_F(NamedValueMap, TableKindsAreSharedWithScriptsAndOtherKindsStayInTheMap) {
  const uint16_t speed = 301, aim = 302, flag = 303, turn = 304, bones = 305;
  map.SetNamedValue(speed, zyn::TypedValue::Float(2.5f));
  EXPECT_FLOAT_EQ(Script(speed).GetFloat(), 2.5f);  // scripts see the component's value
  Script(aim).SetVector(1, 2, 3);                   // the component reads what scripts set
  EXPECT_EQ(map.GetNamedValue(aim, zyn::TypedValue::kVector).floats[1], 2.0f);
  map.SetNamedValue(flag, zyn::TypedValue::Float(1.0f));
  EXPECT_TRUE(Script(flag).GetBool());
  zyn::TypedValue quaternion;
  zyn::TypedValue::FromQuaternion(&quaternion, 0, 0, 0.6f, 0.8f);
  map.SetNamedValue(turn, quaternion);
  EXPECT_EQ(map.GetNamedValue(turn, zyn::TypedValue::kQuaternion).floats[3], 0.8f);
  // A name never set reads as float 0 and is created in the table.
  EXPECT_EQ(map.GetNamedValue(306, zyn::TypedValue::kFloat).floats[0], 0.0f);
  // The entry exists because of the read just above: asking for a table kind is not free of side
  // effects.
  EXPECT_NE(owner.table.Find(zyn::Symbol(306)), nullptr);
  // Another kind: missing reads float 0 without an entry; stored stays in the map.
  EXPECT_EQ(map.GetNamedValue(bones, zyn::TypedValue::kBoneSet).kind, zyn::TypedValue::kFloat);
  // Counted after the missing read. Had that read left an entry, the store below would reuse it
  // and the count would not grow by one.
  const uint32_t entries = map.Count();
  const uint32_t words[4] = {9, 0, 0, 0};
  map.SetNamedValue(bones, zyn::TypedValue::Make(zyn::TypedValue::kBoneSet, words));
  EXPECT_EQ(map.Count(), entries + 1);
  EXPECT_EQ(map.GetNamedValue(bones, zyn::TypedValue::kBoneSet).words[0], 9u);
  EXPECT_EQ(owner.table.Find(zyn::Symbol(bones)), nullptr);
}

TEST_F(NamedValueMap, ComputedEntriesCallTheirGetterWithTheLookupContext) {
  // The getter has no captures, so its state travels through the data pointer, and half has to
  // stay alive until the read.
  float half = 0.5f;
  map.BindGetter(
      310,
      [](const zyn::AnimLookupContext* lookup, void* data) {
        return zyn::TypedValue::Float(static_cast<float>(lookup->name) + *static_cast<float*>(data));
      },
      &half);
  // The requested kind does not turn the getter's answer into something else: the float 310 + 0.5
  // comes back although a pointer was asked for.
  zyn::TypedValue value = map.GetNamedValue(310, zyn::TypedValue::kPointer);
  EXPECT_EQ(value.floats[0], 310.5f);
}

TEST_F(NamedValueMap, BuiltInsAreBoundOnTheOwner) {
  map.RegisterBuiltInValues();
  // This fixture installs no sources, so the neutral values answer: the integer -1 read as a
  // float, and a speed of 1.
  EXPECT_EQ(map.GetNamedValue(zyn::AnimBuiltInName(2), zyn::TypedValue::kFloat).floats[0], -1.0f);
  EXPECT_EQ(map.GetNamedValue(zyn::AnimBuiltInName(0), zyn::TypedValue::kFloat).floats[0], 1.0f);
}

}  // namespace
}  // namespace test
