/*
 * Covers script-like variables from the single slot up to records. A slot holds a typed value or a
 * getter and converts on reading; a table maps symbols to slots; a reference combines a scope with
 * a name and finds its table through the global table or the installed owner service. Assignment
 * and condition records work on top of references. The global table must exist before global
 * references are used, which the fixture takes care of.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/statics/Service.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRecords.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/core/variables/VariableTable.h"

namespace {

using zyn::VariableSlot;

// One slot read in four ways, so a table row can state every conversion together.
struct Readings {
  int32_t integer;
  float real;
  bool truth;
  float vectorX;
};

Readings Read(const VariableSlot& slot) { return {slot.GetInt(), slot.GetFloat(), slot.GetBool(), slot.GetVector().x}; }

// The fourth component is deliberately not zero: a vector getter must not let it through as w.
float gGetterVector[4] = {-3.5f, 1.0f, 2.0f, 9.0f};

TEST(VariableSlotTest, EveryTypeConvertsToIntFloatTruthAndVector) {
  int context = 0;
  struct Case {
    const char* what;
    VariableSlot slot;
    Readings expected;
  };
  // A vector converts through x alone, so (0, 5, 6) is false. Truth is not taken from the
  // truncated integer: 0.5 reads as 0 yet is true. A truth getter counts only its low byte, so
  // 0x100 is false.
  const Case cases[] = {
      {"float 2.7", VariableSlot::Float(2.7f), {2, 2.7f, true, 2.7f}},
      {"truth 1", VariableSlot::Bool(1), {1, 1.0f, true, 1.0f}},
      {"integer -4", VariableSlot::Int(-4), {-4, -4.0f, true, -4.0f}},
      {"vector", VariableSlot::Vector(0.0f, 5.0f, 6.0f), {0, 0.0f, false, 0.0f}},
      {"quaternion", VariableSlot::Quaternion(1.5f, 0, 0, 1), {1, 1.5f, true, 1.5f}},
      {"vector getter", VariableSlot::VectorGetterSlot(&context, [](float*, void*) -> const float* { return gGetterVector; }),
       {-3, -3.5f, true, -3.5f}},
      {"integer getter", VariableSlot::IntGetterSlot(&context, [](void*) { return 7; }), {7, 7.0f, true, 7.0f}},
      {"float getter", VariableSlot::FloatGetterSlot(&context, [](void*) { return 0.5f; }), {0, 0.5f, true, 0.5f}},
      {"truth getter", VariableSlot::BoolGetterSlot(&context, [](void*) { return 0x100u; }), {0, 0.0f, false, 0.0f}},
  };
  for (const Case& test : cases) {
    const Readings got = Read(test.slot);
    EXPECT_EQ(got.integer, test.expected.integer) << test.what;
    EXPECT_FLOAT_EQ(got.real, test.expected.real) << test.what;
    EXPECT_EQ(got.truth, test.expected.truth) << test.what;
    EXPECT_FLOAT_EQ(got.vectorX, test.expected.vectorX) << test.what;
  }
  VariableSlot unknown = VariableSlot::Int(1);
  // A type the slot does not know reads as zero and false.
  unknown.type = 12;
  EXPECT_EQ(unknown.GetInt(), 0);
  EXPECT_FALSE(unknown.GetBool());
  // Read as a vector, a quaternion loses its w; only the four-component read keeps it.
  EXPECT_EQ(VariableSlot::Quaternion(1, 2, 3, 4).GetVector().w, 0.0f);
  EXPECT_EQ(VariableSlot::Quaternion(1, 2, 3, 4).GetVector4().w, 4.0f);
  EXPECT_EQ(VariableSlot::VectorGetterSlot(&context, [](float*, void*) -> const float* { return gGetterVector; })
                .GetVector4()
                .w,
            0.0f);
}

// A new global table for each test keeps stored names and entry counts from carrying over.
class VariableRefTest : public testing::Test {
 protected:
  void SetUp() override { zyn::CreateGlobalVariableTable(); }
  void TearDown() override { zyn::DestroyGlobalVariableTable(); }
  static zyn::VariableTable& Globals() { return *zyn::GetGlobalVariableTable(); }
};

TEST_F(VariableRefTest, TextPrefixesSetTheScopeAndGlobalAndOptionNames) {
  struct Case {
    const char* text;
    int32_t scope;
    const char* name;
  };
  // The prefix is matched without regard to case and removed from the name. Instance and intro
  // text sets only the scope and leaves the name empty, and text without a known prefix yields
  // neither scope nor name.
  const Case cases[] = {
      {"GLOBAL.Lever", zyn::VariableRef::kGlobal, "Lever"},  {"option.subtitles", zyn::VariableRef::kOption, "subtitles"},
      {"instance.hp", zyn::VariableRef::kInstance, nullptr}, {"Intro.spawned", zyn::VariableRef::kIntro, nullptr},
      {"lever", zyn::VariableRef::kNoScope, nullptr},
  };
  for (const Case& test : cases) {
    const zyn::VariableRef ref(test.text);
    EXPECT_EQ(ref.Scope(), test.scope) << test.text;
    const char* name = zyn::GetSymbolManager().Name(ref.Name().Id());
    if (test.name == nullptr) {
      EXPECT_EQ(ref.Name().Id(), 0) << test.text;
    } else {
      ASSERT_NE(name, nullptr) << test.text;
      EXPECT_STREQ(name, test.name) << test.text;
    }
  }
}

TEST_F(VariableRefTest, AMissingTruthValueReadsFalseAndLeavesAnEmptyEntry) {
  const zyn::VariableRef ref("global.never_set");
  EXPECT_FALSE(ref.GetBool());
  // The read itself added the entry, so a read can change the table's count.
  EXPECT_NE(Globals().Find(ref.Name()), nullptr);
  ref.SetBool(1);
  EXPECT_TRUE(ref.GetBool());
  ref.SetFloat(2.5f);
  // The stored float 2.5 is truncated for the integer read.
  EXPECT_EQ(ref.GetInt(), 2);
  EXPECT_EQ(ref.Remove(), 1u);
  // The entry made by the first read was reused by the writes, so one removal empties the table.
  EXPECT_EQ(Globals().Count(), 0u);
  EXPECT_EQ(Globals().BucketCount(), 1u) << "an emptied table keeps one bucket in use";
  EXPECT_EQ(zyn::VariableRef("intro.x").Remove(), 0u);
  EXPECT_FLOAT_EQ(zyn::VariableRef("option.x").GetQuaternion().w, 1.0f)
      << "a scope without a table reads the quaternion (0, 0, 0, 1)";
}

TEST_F(VariableRefTest, EveryReadOfAnAbsentNameAddsAFloatZeroSlot) {
  struct Case {
    const char* name;
    void (*read)(const zyn::VariableRef&);
  };
  // The quaternion row expects w = 0 because a global read adds a float zero slot and converts it.
  // The default with w = 1 appears only where the scope has no table.
  const Case cases[] = {
      {"global.absent_int", [](const zyn::VariableRef& ref) { EXPECT_EQ(ref.GetInt(), 0); }},
      {"global.absent_float", [](const zyn::VariableRef& ref) { EXPECT_EQ(ref.GetFloat(), 0.0f); }},
      {"global.absent_vector", [](const zyn::VariableRef& ref) { EXPECT_EQ(ref.GetVector().x, 0.0f); }},
      {"global.absent_quaternion", [](const zyn::VariableRef& ref) { EXPECT_EQ(ref.GetQuaternion().w, 0.0f); }},
  };
  for (const Case& test : cases) {
    const zyn::VariableRef ref(test.name);
    test.read(ref);
    // Find does not add, so a slot found here must come from the read.
    const VariableSlot* slot = Globals().Find(ref.Name());
    ASSERT_NE(slot, nullptr) << test.name;
    EXPECT_EQ(slot->type, VariableSlot::kFloat) << test.name;
    EXPECT_EQ(slot->GetFloat(), 0.0f) << test.name;
    // Removal returns the number of entries dropped and shows that a single slot was added.
    EXPECT_EQ(ref.Remove(), 1u) << test.name;
  }
}

TEST_F(VariableRefTest, FloatsTruncateTowardZeroAndSaturate) {
  const zyn::VariableRef ref("global.saturating");
  struct Case {
    float value;
    int32_t expected;
  };
  // The int32_t range ends at 2147483647, so 3.0e9 must be limited before the cast: converting an
  // out-of-range float or a NaN is undefined in C++. NaN becomes 0.
  const Case cases[] = {{-2.7f, -2},
                        {2.7f, 2},
                        {3.0e9f, std::numeric_limits<int32_t>::max()},
                        {-3.0e9f, std::numeric_limits<int32_t>::min()},
                        {std::nanf(""), 0},
                        {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()}};
  for (const Case& test : cases) {
    ref.SetFloat(test.value);
    EXPECT_EQ(ref.GetInt(), test.expected) << test.value;
  }
  ref.SetInt(5);
  EXPECT_TRUE(ref.GetBool());
  ref.SetInt(3);
  // A number read as a vector fills x and leaves the rest at 0.
  EXPECT_EQ(ref.GetVector().x, 3.0f);
  EXPECT_EQ(ref.GetVector().y, 0.0f);
  ref.SetQuaternion(1, 2, 3, 4);
  EXPECT_EQ(ref.GetQuaternion().w, 4.0f);
  EXPECT_EQ(ref.GetVector().w, 0.0f);
  // The slot now holds a function, and the next store must replace it instead of being hidden
  // behind it.
  ref.BindIntGetter([](void*) { return 7; }, nullptr);
  ref.SetFloat(1.5f);
  EXPECT_EQ(ref.GetFloat(), 1.5f) << "a store replaces a getter";
  ref.Remove();
}

// Instance scope through one owner whose table exists only while "room" is left.
class OneOwnerTable final : public zyn::VariableOwners {
 public:
  // Gives the same two words for any instance; they match the handle {7, 70} used below.
  void OwnerWordsOf(const zyn::Instance& /*instance*/, uint32_t words[2]) const override {
    words[0] = 7;
    words[1] = 70;
  }
  // A table appears only when creation is asked for and there is room. Once created it is returned
  // to reads as well, and other owner words get null.
  zyn::VariableTable* FindTable(const uint32_t words[2], bool create) const override {
    if (words[0] != 7 || words[1] != 70) return nullptr;
    if (create && room) created = true;
    return created ? &table : nullptr;
  }
  // FindTable is const in the interface but hands out a writable table and records its creation,
  // hence mutable.
  mutable zyn::VariableTable table;
  mutable bool created = false;
  bool room = true;
};

TEST_F(VariableRefTest, InstanceReferencesNameTheirOwnerByHandle) {
  OneOwnerTable owner;
  // Instance references find their table through this service, so the owner has to be installed
  // before the first read.
  zyn::ScopedService<zyn::VariableOwners> use(zyn::VariableOwnersSlot(), owner);
  const zyn::VariableRef ref(zyn::InstanceHandle{7, 70}, "instance_ref_speed");
  EXPECT_EQ(ref.Scope(), zyn::VariableRef::kInstance);
  EXPECT_EQ(ref.Owner(), (zyn::InstanceHandle{7, 70}));
  // Unlike a global read, this one does not ask for a table to be created.
  EXPECT_EQ(ref.GetInt(), 0) << "no table yet: nothing is added";
  EXPECT_FALSE(owner.created);
  owner.room = false;
  // Without room FindTable returns null even for a write, and SetInt has to cope with that.
  ref.SetInt(4);
  EXPECT_FALSE(owner.created) << "a full component array drops the write";
  owner.room = true;
  ref.SetInt(4);
  EXPECT_EQ(owner.table.Find(ref.Name())->GetInt(), 4);
  // Only the second word differs, and that is enough for FindTable to refuse it.
  const zyn::VariableRef stale(zyn::InstanceHandle{7, 71}, ref.Name());
  EXPECT_EQ(stale.GetInt(), 0) << "another unique id names another instance";
  EXPECT_EQ(stale.Remove(), 0u);
  const zyn::VariableRef parsed("instance.x");
  EXPECT_EQ(parsed.Scope(), zyn::VariableRef::kInstance);
  EXPECT_EQ(parsed.Name().Id(), 0);
}

// The rotation and truth binders store getter slots of types 6 and 9 in the scope's table,
// the owner's created on demand; a scope without a table takes nothing.
TEST_F(VariableRefTest, RotationAndTruthGettersAreBoundInTheTableOfTheScope) {
  OneOwnerTable owner;
  zyn::ScopedService<zyn::VariableOwners> use(zyn::VariableOwnersSlot(), owner);
  // Static, because the captureless getter returns a pointer to it that must stay valid after the
  // call.
  static const float kTurn[4] = {0.0f, 0.0f, 0.7071f, 0.7071f};
  const auto rotation = [](float*, void*) -> const float* { return kTurn; };
  // The getter reads one byte through the data pointer, so the bound flag must outlive the slot.
  const auto truth = [](void* data) -> uint32_t { return *static_cast<uint8_t*>(data); };
  uint8_t flag = 1;
  const zyn::VariableRef turn(zyn::InstanceHandle{7, 70}, "instance_ref_turn");
  turn.BindQuaternionGetter(rotation, nullptr);
  EXPECT_TRUE(owner.created) << "the owner's table is made for the binding";
  EXPECT_EQ(owner.table.Find(turn.Name())->type, zyn::VariableSlot::kQuaternionGetter);
  EXPECT_EQ(turn.GetQuaternion().w, 0.7071f);
  const zyn::VariableRef held("global.bound_truth");
  held.BindBoolGetter(truth, &flag);
  EXPECT_EQ(zyn::GetGlobalVariableTable()->Find(held.Name())->type, zyn::VariableSlot::kBoolGetter);
  EXPECT_TRUE(held.GetBool());
  flag = 0;
  EXPECT_FALSE(held.GetBool()) << "read through the getter every time";
  // Drops the slot while the local flag it points to still exists; the global table itself lives
  // until TearDown.
  held.Remove();
  const zyn::VariableRef intro("intro.bound");
  intro.BindQuaternionGetter(rotation, nullptr);
  // The binding was dropped, so the read falls back to the quaternion (0, 0, 0, 1).
  EXPECT_EQ(intro.GetQuaternion().w, 1.0f) << "intro scope holds nothing";
}

// Assigning from an intro reference copies the scope but not its empty name, so "first" survives.
// Assigning from an option reference replaces both.
TEST_F(VariableRefTest, AssignmentKeepsTheNameOfAnIntroReference) {
  zyn::VariableRef target("global.first");
  const uint16_t firstName = target.Name().Id();
  target = zyn::VariableRef("intro.other");
  EXPECT_EQ(target.Scope(), zyn::VariableRef::kIntro);
  EXPECT_EQ(target.Name().Id(), firstName);
  target = zyn::VariableRef("option.second");
  EXPECT_STREQ(zyn::GetSymbolManager().Name(target.Name().Id()), "second");
}

TEST_F(VariableRefTest, TablesHoldTheirNamesSymbolsUntilDestroyed) {
  uint16_t id = 0;
  {
    const zyn::VariableRef ref("global.counted_name");
    id = ref.Name().Id();
    ref.SetInt(1);
    // The inner block ends the reference's life, so the count must fall from 2 to the table's 1
    // afterwards.
    EXPECT_EQ(zyn::GetSymbolManager().Count(id), 2u) << "the reference and the table entry";
  }
  EXPECT_EQ(zyn::GetSymbolManager().Count(id), 1u);
  zyn::DestroyGlobalVariableTable();
  EXPECT_EQ(zyn::GetSymbolManager().Name(id), nullptr) << "a run-time symbol goes with its last reference";
  // Puts a table back so that TearDown meets the state SetUp left.
  zyn::CreateGlobalVariableTable();
}

TEST_F(VariableRefTest, AssignmentsInvertAndConditionsCompare) {
  struct Assign {
    int32_t kind;
    zyn::VariableRecordValue value;
    bool invert;
    int32_t expected;
  };
  // Inverting stores the logical opposite, not the negated number: 5 becomes 0 and 0 becomes 1.
  // The order matters, because the last row leaves 1 in "assigned" and the conditions below rely
  // on it.
  const Assign assigns[] = {
      {zyn::VariableAssignment::kInt, {.integer = 5}, true, 0},
      {zyn::VariableAssignment::kInt, {.integer = 0}, true, 1},
      {zyn::VariableAssignment::kInt, {.integer = 5}, false, 5},
      {zyn::VariableAssignment::kBool, {.byte = 1}, true, 0},
      {zyn::VariableAssignment::kFloat, {.real = 0.0f}, true, 1},
  };
  for (const Assign& test : assigns) {
    zyn::ApplyVariableAssignment({"assigned", zyn::VariableRef::kGlobal, test.kind, test.value}, nullptr, test.invert);
    EXPECT_EQ(zyn::VariableRef("global.assigned").GetInt(), test.expected) << test.kind;
  }

  // Scope 0 is the global scope here: the conditions below use it to read what was assigned under
  // kGlobal.
  zyn::ApplyVariableAssignment({"spot", 0, zyn::VariableAssignment::kVector, {.vector = {30, 30, 0}}}, nullptr, false);
  struct Condition {
    const char* name;
    int32_t kind, op;
    zyn::VariableRecordValue value;
    bool expected;
  };
  // Vectors are equal when close enough: (30, 30, 0) lies at squared distance 900 + 900 = 1800
  // from the origin and still counts as equal. Ordering operators are false for vectors, and so is
  // an operator number outside the known ones, here 6. The kind decides how the variable is read,
  // so one value serves integer, float and truth rows.
  const Condition conditions[] = {
      {"spot", zyn::VariableCondition::kVector, zyn::VariableCondition::kEqual, {.vector = {0, 0, 0}}, true},
      {"spot", zyn::VariableCondition::kVector, zyn::VariableCondition::kNotEqual, {.vector = {0, 0, 0}}, false},
      {"spot", zyn::VariableCondition::kVector, zyn::VariableCondition::kLess, {.vector = {0, 0, 0}}, false},
      {"assigned", zyn::VariableCondition::kInt, zyn::VariableCondition::kGreater, {.integer = 0}, true},
      {"assigned", zyn::VariableCondition::kInt, zyn::VariableCondition::kLessOrEqual, {.integer = 0}, false},
      {"assigned", zyn::VariableCondition::kFloat, zyn::VariableCondition::kEqual, {.real = 1.0f}, true},
      {"assigned", zyn::VariableCondition::kBool, zyn::VariableCondition::kEqual, {.byte = 1}, true},
      {"assigned", zyn::VariableCondition::kInt, 6, {.integer = 1}, false},
  };
  for (const Condition& test : conditions) {
    EXPECT_EQ(zyn::EvaluateVariableCondition({test.name, 0, test.kind, test.op, test.value}, nullptr), test.expected)
        << test.name << " kind " << test.kind << " op " << test.op;
  }
  // 1600 + 1600 = 3200 is beyond the tolerance that accepted 1800.
  zyn::ApplyVariableAssignment({"spot", 0, zyn::VariableAssignment::kVector, {.vector = {40, 40, 0}}}, nullptr, false);
  EXPECT_FALSE(zyn::EvaluateVariableCondition(
      {"spot", 0, zyn::VariableCondition::kVector, zyn::VariableCondition::kEqual, {.vector = {0, 0, 0}}}, nullptr))
      << "squared distance 3200";
}

}  // namespace

namespace {

TEST(VariableTableTest, ANameNeverStoredIsAddedAsFloatZeroAndClearReleasesEveryName) {
  zyn::VariableTable table;
  zyn::Symbol name;
  zyn::Symbol::FromName(name, "variable_table_never_stored", true);
  // The local symbol holds a reference too, so the test compares against a starting count instead
  // of a fixed number.
  const uint16_t referencesBefore = zyn::GetSymbolManager().Count(name.Id());
  // The returned reference points into the table and is not used after Clear.
  VariableSlot& slot = table.FindOrAdd(name);
  EXPECT_EQ(slot.type, VariableSlot::kFloat);
  EXPECT_EQ(slot.GetFloat(), 0.0f);
  EXPECT_EQ(slot.GetInt(), 0);
  EXPECT_FALSE(slot.GetBool());
  // The entry takes one reference of its own, which Clear has to give back or the symbol would
  // never be released.
  EXPECT_EQ(zyn::GetSymbolManager().Count(name.Id()), referencesBefore + 1);
  table.Clear();
  EXPECT_EQ(table.Count(), 0u);
  EXPECT_EQ(zyn::GetSymbolManager().Count(name.Id()), referencesBefore);
}

}  // namespace
