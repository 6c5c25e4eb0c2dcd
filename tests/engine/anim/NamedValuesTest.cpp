// Named values as typed values, and the array of per-instance named-value components.

#include <gtest/gtest.h>

#include "engine/anim/graph/NamedValueComponent.h"
#include "engine/anim/graph/NamedValues.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableTable.h"

namespace test {
namespace {

class GlobalNamedValues : public ::testing::Test {
 protected:
  GlobalNamedValues() {
    created_ = zyn::GetGlobalVariableTable() == nullptr;
    zyn::CreateGlobalVariableTable();
  }
  ~GlobalNamedValues() override {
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
  EXPECT_EQ(asTruth.byte, 1);

  const zyn::VariableRef vector = Global("nv_test_vector");
  vector.SetVector(1, 2, 3);
  const zyn::TypedValue asVector = zyn::GetTypedValue(vector);
  EXPECT_EQ(asVector.kind, zyn::TypedValue::kVector);
  EXPECT_EQ(asVector.floats[2], 3.0f);

  const zyn::VariableRef quaternion = Global("nv_test_quat");
  quaternion.SetQuaternion(0, 0, 0.6f, 0.8f);
  const zyn::TypedValue asQuaternion = zyn::GetTypedValue(quaternion);
  EXPECT_EQ(asQuaternion.kind, zyn::TypedValue::kQuaternion);
  EXPECT_EQ(asQuaternion.floats[3], 0.8f);

  const zyn::VariableRef integer = Global("nv_test_int");
  integer.SetInt(-4);
  EXPECT_EQ(zyn::GetTypedValue(integer).floats[0], -4.0f);

  const zyn::VariableRef computed = Global("nv_test_getter");
  int calls = 0;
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
  zyn::NamedValueComponentArray array;
  for (uint32_t slot = 1; slot <= zyn::NamedValueComponentArray::kCapacity; ++slot) {
    ASSERT_NE(array.FindOrAdd(slot, slot * 10), nullptr);
  }
  EXPECT_EQ(array.Count(), zyn::NamedValueComponentArray::kCapacity);
  EXPECT_EQ(array.FindOrAdd(501, 5010), nullptr);
  EXPECT_EQ(array.FindOrAdd(501, 5010), nullptr);
  EXPECT_EQ(array.DroppedStores(), 2u);
  EXPECT_NE(array.FindOrAdd(7, 70), nullptr);  // a present component is still found
  EXPECT_EQ(array.Find(7, 71), nullptr);       // another id in the same slot is not it
  EXPECT_EQ(array.Alloc(7, 70), nullptr);      // the slot is taken
  array.Free(7);
  EXPECT_NE(array.FindOrAdd(501, 5010), nullptr);
  zyn::Symbol name;
  zyn::Symbol::FromName(name, "nv_test_component", true);
  array.Find(501, 5010)->Table().FindOrAdd(name) = zyn::VariableSlot::Float(2.0f);
  array.Clear();
  EXPECT_EQ(array.Count(), 0u);
  EXPECT_EQ(array.DroppedStores(), 0u);
}

}  // namespace
}  // namespace test
