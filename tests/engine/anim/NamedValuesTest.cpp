// Named values as typed values, the array of per-instance named-value components, and
// instance-scope variables, which live in those components.

#include <gtest/gtest.h>

#include "engine/anim/graph/components/NamedValueComponent.h"
#include "engine/anim/graph/components/NamedValues.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRecords.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/core/variables/VariableTable.h"
#include "engine/instance/InstanceArray.h"
#include "tests/support/InstanceFixtures.h"

namespace test {
namespace {

// Gives each test a global variable table to work in and undoes what it did there: the names used
// are removed, and the table is destroyed only if this fixture created it. A table that was there
// before the test stays in place for whoever made it.
class GlobalNamedValues : public ::testing::Test {
 protected:
  GlobalNamedValues() {
    // The pointer has to be checked before the create call. Afterwards it could no longer tell a
    // table made here from one that already existed, and the destructor depends on that
    // difference.
    created_ = zyn::GetGlobalVariableTable() == nullptr;
    zyn::CreateGlobalVariableTable();
  }
  ~GlobalNamedValues() override {
    // A test that uses a new name must add it to this list. When the table outlives the fixture, a
    // slot left behind would carry its type and value into later tests. Removal comes before the
    // table can be destroyed.
    for (const char* name :
         {"nv_test_never", "nv_test_bool", "nv_test_vector", "nv_test_quat", "nv_test_int", "nv_test_getter"}) {
      zyn::VariableRef(zyn::VariableRef::kGlobal, Name(name)).Remove();
    }
    if (created_) zyn::DestroyGlobalVariableTable();
  }
  static zyn::Symbol Name(const char* text) {
    zyn::Symbol symbol;
    zyn::Symbol::FromName(symbol, text, true);
    return symbol;
  }
  static zyn::VariableRef Global(const char* text) { return zyn::VariableRef(zyn::VariableRef::kGlobal, Name(text)); }

 private:
  bool created_;
};

TEST_F(GlobalNamedValues, EachSlotTypeReadsAsItsKind) {
  const zyn::VariableRef never = Global("nv_test_never");
  // Reading an absent global has a side effect: it creates the slot, which the Find below then
  // sees. An instance-scope read adds nothing, as a later test checks.
  const zyn::TypedValue unset = zyn::GetTypedValue(never);
  EXPECT_EQ(unset.kind, zyn::TypedValue::kFloat);
  EXPECT_EQ(unset.floats[0], 0.0f);
  ASSERT_NE(zyn::GetGlobalVariableTable()->Find(never.Name()), nullptr);  // created as float 0
  EXPECT_EQ(zyn::GetGlobalVariableTable()->Find(never.Name())->type, zyn::VariableSlot::kFloat);

  const zyn::VariableRef truth = Global("nv_test_bool");
  truth.SetBool(1);
  EXPECT_EQ(truth.GetFloat(), 1.0f);  // the slot's float reading
  const zyn::TypedValue asTruth = zyn::GetTypedValue(truth);
  EXPECT_EQ(asTruth.kind, zyn::TypedValue::kBool);
  // A bool arrives in the byte member, not in floats, so a reader has to look at kind first.
  EXPECT_EQ(asTruth.byte, 1);

  const zyn::VariableRef vector = Global("nv_test_vector");
  vector.SetVector(1, 2, 3);
  const zyn::TypedValue asVector = zyn::GetTypedValue(vector);
  EXPECT_EQ(asVector.kind, zyn::TypedValue::kVector);
  EXPECT_EQ(asVector.floats[2], 3.0f);

  const zyn::VariableRef quaternion = Global("nv_test_quat");
  // The components go in as x, y, z, w, so floats[3] is w. The length is 1, since 0.36 + 0.64 = 1.
  quaternion.SetQuaternion(0, 0, 0.6f, 0.8f);
  const zyn::TypedValue asQuaternion = zyn::GetTypedValue(quaternion);
  EXPECT_EQ(asQuaternion.kind, zyn::TypedValue::kQuaternion);
  EXPECT_EQ(asQuaternion.floats[3], 0.8f);

  const zyn::VariableRef integer = Global("nv_test_int");
  integer.SetInt(-4);
  EXPECT_EQ(zyn::GetTypedValue(integer).floats[0], -4.0f);

  const zyn::VariableRef computed = Global("nv_test_getter");
  int calls = 0;
  // The getter runs once per read, so the counter gives 1 and then 2. The slot refers to the local
  // counter, so this binding must not be read after the test body ends; the int getter bound below
  // replaces it.
  computed.BindFloatGetter([](void* data) { return static_cast<float>(++*static_cast<int*>(data)); }, &calls);
  EXPECT_EQ(zyn::GetTypedValue(computed).floats[0], 1.0f);
  EXPECT_EQ(zyn::GetTypedValue(computed).floats[0], 2.0f);
  computed.BindIntGetter([](void*) { return 7; }, nullptr);
  EXPECT_EQ(zyn::GetTypedValue(computed).floats[0], 7.0f);
}

TEST(NamedValues, AReferenceWithoutATableReadsFloatZero) {
  zyn::Symbol name;
  zyn::Symbol::FromName(name, "nv_test_owned", true);
  const zyn::VariableRef owned(zyn::VariableRef::kInstance, name, 5, 6);  // no instance owns a table here
  const zyn::TypedValue value = zyn::GetTypedValue(owned);
  EXPECT_EQ(value.kind, zyn::TypedValue::kFloat);
  EXPECT_EQ(value.floats[0], 0.0f);
  owned.SetFloat(3.0f);  // nowhere to store: nothing happens
  EXPECT_EQ(zyn::GetTypedValue(owned).floats[0], 0.0f);
}

TEST(NamedValueComponentArray, The501stInstanceIsDroppedAndCounted) {
  zyn::ResetNamedValueComponents();
  const uint32_t capacity = zyn::kNamedValueComponentCapacity;
  for (uint32_t slot = 1; slot <= capacity; ++slot) {
    // Ids are ten times the slot number, so a mix-up of slot and id would show.
    ASSERT_NE(zyn::FindOrAddNamedValueComponent(slot, slot * 10), nullptr);
  }
  EXPECT_EQ(zyn::NamedValueComponentArray().Count(), capacity);
  // This literal relies on a capacity of 500. With a larger one, the loop above would already have
  // added slot 501 with id 5010, and the call would find it instead of returning null.
  EXPECT_EQ(zyn::FindOrAddNamedValueComponent(501, 5010), nullptr);
  EXPECT_EQ(zyn::FindOrAddNamedValueComponent(501, 5010), nullptr);
  // The same slot and id failed twice and both are counted, so the number is of refused calls, not
  // of distinct instances.
  EXPECT_EQ(zyn::DroppedNamedValueStores(), 2u);
  EXPECT_NE(zyn::FindOrAddNamedValueComponent(7, 70), nullptr);  // a present component is still found
  EXPECT_EQ(zyn::FindNamedValueComponent(7, 71), nullptr);       // another id in the same slot is not it
  EXPECT_EQ(zyn::NamedValueComponentArray().Add(7, 70), nullptr);  // the slot is taken
  // Removing slot 7 frees room that slot 501 can take: the capacity is shared, not reserved per
  // slot number.
  zyn::NamedValueComponentArray().Remove(7);
  EXPECT_NE(zyn::FindOrAddNamedValueComponent(501, 5010), nullptr);
  zyn::Symbol name;
  zyn::Symbol::FromName(name, "nv_test_component", true);
  zyn::FindNamedValueComponent(501, 5010)->Table().FindOrAdd(name) = zyn::VariableSlot::Float(2.0f);
  // The reset clears the components, one of them holding a variable here, and also the drop
  // counter.
  zyn::ResetNamedValueComponents();
  EXPECT_EQ(zyn::NamedValueComponentArray().Count(), 0u);
  EXPECT_EQ(zyn::DroppedNamedValueStores(), 0u);
}

TEST(InstanceVariablesTest, InstanceScopeVariablesLiveInTheInstancesNamedValueComponent) {
  ::test::InstanceWorld world;
  zyn::Instance& npc = world.Add(300);
  zyn::Symbol mood;
  zyn::Symbol::FromName(mood, "mood", true);
  // The reference carries a slot index and a unique id, not a pointer to a component. It can
  // therefore be made before the component exists and still be used after the instance is freed.
  const zyn::VariableRef ref(zyn::VariableRef::kInstance, mood, npc.handle.slotIndex, npc.handle.uniqueId);
  EXPECT_FALSE(ref.GetBool());
  EXPECT_EQ(zyn::FindNamedValueComponent(npc.handle.slotIndex, npc.handle.uniqueId), nullptr)
      << "a read adds nothing";
  const zyn::SymbolIntPair pairs[] = {{mood.Id(), 3}};
  zyn::SetIntVariables(npc, pairs, 1);
  ASSERT_NE(zyn::FindNamedValueComponent(npc.handle.slotIndex, npc.handle.uniqueId), nullptr)
      << "the named-value component is added";
  EXPECT_EQ(ref.GetInt(), 3);
  EXPECT_TRUE(zyn::EvaluateVariableCondition(
      {"mood", zyn::VariableRef::kInstance, zyn::VariableCondition::kInt, zyn::VariableCondition::kEqual, {.integer = 3}},
      &npc));
  zyn::ApplyVariableAssignment({"mood", zyn::VariableRef::kInstance, zyn::VariableAssignment::kInt, {.integer = 8}},
                               &npc, false);
  EXPECT_EQ(ref.GetInt(), 8);
  zyn::RemoveNamedValueComponent(npc);
  EXPECT_EQ(zyn::NamedValueComponentArray().Count(), 0u);
  // Stores 3 again so that there is a value when the slot is freed. Without this the read below
  // would give false merely because the component had been removed.
  zyn::SetIntVariables(npc, pairs, 1);
  zyn::FreeInstanceSlot(npc.handle.slotIndex);
  EXPECT_FALSE(ref.GetBool()) << "an owner that is gone reads false";
  // The component array is shared by all tests, so it is emptied here rather than left for the
  // next one.
  zyn::ResetNamedValueComponents();
}

TEST(InstanceVariablesTest, ATableLeftByTheSlotsFormerInstanceMakesWayForTheLiveOne) {
  ::test::InstanceWorld world;
  zyn::Instance& npc = world.Add(301);
  const uint32_t slot = npc.handle.slotIndex;
  const uint32_t formerId = npc.handle.uniqueId + 1;  // no live instance has it
  ASSERT_NE(zyn::FindOrAddNamedValueComponent(slot, formerId), nullptr);
  // The slot is held by an id that no live instance has, so the live instance's request replaces
  // that component. The count below therefore stays 1 rather than 2.
  zyn::NamedValueComponent* live = zyn::FindOrAddNamedValueComponent(slot, npc.handle.uniqueId);
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(zyn::FindNamedValueComponent(slot, formerId), nullptr);
  EXPECT_EQ(zyn::NamedValueComponentArray().Count(), 1u);
  // The same conflict the other way round: the holder is now the live instance, so the call
  // returns null and the live component keeps its address.
  EXPECT_EQ(zyn::FindOrAddNamedValueComponent(slot, formerId), nullptr) << "a stale handle takes nothing from it";
  EXPECT_EQ(zyn::FindNamedValueComponent(slot, npc.handle.uniqueId), live);
  zyn::ResetNamedValueComponents();
}

}  // namespace
}  // namespace test
