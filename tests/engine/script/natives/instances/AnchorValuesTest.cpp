// Anchor values: a null value works on the zero pose, copies clone, a value assigned to
// itself keeps its anchor, and the rows come from the anchor's rotation.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/instance/hierarchy/InstanceAnchor.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/instances/AnchorValues.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "tests/engine/script/NativeRows.h"

namespace zyn::test {
namespace {

// A fixed pose; counts its live copies.
class FixedAnchor final : public IAnchor {
 public:
  FixedAnchor(float x, float turn) : x_(x), turn_(turn) { ++live; }
  ~FixedAnchor() override { --live; }
  // Goes through the counting constructor, so a clone raises the live count like any other anchor.
  IAnchor* Clone() const override { return new FixedAnchor(x_, turn_); }
  // Only x and the third angle vary between anchors, so differences show up in those two
  // components alone.
  void GetPosition(Vector3* out) override { *out = Vector3{x_, 2.0f, 3.0f, 1.0f}; }
  void GetRotation(Euler* out) override { *out = Euler{0.0f, 0.0f, turn_, 0}; }
  uint32_t GetStreamUnitID() override { return 0; }
  void AttachKeepingPosition(Instance*) override {}
  void Attach(Instance*) override {}
  static inline int live = 0;

 private:
  float x_, turn_;
};

class AnchorValuesTest : public ::testing::Test {
 protected:
  AnchorValuesTest() : descriptor(NewTableNativeType(::test::NativeRowOf("NtAnchor"))) {}
  ~AnchorValuesTest() override {
    // Destroying a value must also delete its anchor; the count below is zero only if each anchor
    // and clone has gone.
    for (uint8_t* value : values_) {
      descriptor->Destroy(value);
      ScriptFree(value);
    }
    EXPECT_EQ(FixedAnchor::live, 0);
  }
  // The value takes over the anchor, which the tests never delete themselves. Construct comes
  // first because the allocated word is raw memory.
  uint8_t* NewValue(IAnchor* anchor = nullptr) {
    auto* value = static_cast<uint8_t*>(ScriptAlloc(4));
    descriptor->Construct(value, nullptr);
    SetAnchorValue(value, anchor);
    values_.push_back(value);
    return value;
  }
  static void Call(uint32_t position, uint8_t* self, const uint8_t* argument, float* result) {
    // An argument is passed as the address of the other value; without one the argument count is
    // 0.
    const uint32_t word = Ptr32<const uint8_t>(argument).Word();
    for (const BuiltNative& native : AnchorNatives())
      if (native.position == position) native.thunk(self, argument != nullptr ? 1 : 0, &word, result);
  }
  RCObjectRef<NativeScriptType> descriptor;

 private:
  std::vector<uint8_t*> values_;
};

TEST_F(AnchorValuesTest, ANullValueWorksOnTheZeroPose) {
  uint8_t* none = NewValue();
  float out[4] = {9, 9, 9, 9};
  Call(0, none, nullptr, out);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[3], 0.0f);
  const float identity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  for (uint32_t row = 0; row < 3; ++row) {
    // Positions 4 to 6 give the three rotation rows; zero angles turn them into the identity, with
    // a zero fourth column.
    Call(4 + row, none, nullptr, out);
    for (uint32_t column = 0; column < 4; ++column) EXPECT_EQ(out[column], identity[row][column]) << row << "," << column;
  }
}

TEST_F(AnchorValuesTest, DifferencesCopiesAndSelfAssignment) {
  uint8_t* here = NewValue(new FixedAnchor(1.0f, 0.5f));
  uint8_t* there = NewValue(new FixedAnchor(4.0f, 1.5f));
  float out[4] = {};
  Call(2, here, here, out);
  EXPECT_EQ(out[0], 0.0f) << "the same anchor: no offset";
  // The offset runs from the receiver to the argument: 4 - 1 = 3 in x, and for the angle below 1.5
  // - 0.5 = 1.
  Call(2, here, there, out);
  EXPECT_EQ(out[0], 3.0f);
  EXPECT_EQ(out[3], 0.0f);
  Call(3, here, there, out);
  EXPECT_FLOAT_EQ(out[2], 1.0f);
  float untouched[4] = {7, 7, 7, 7};
  Call(2, here, nullptr, untouched);
  EXPECT_EQ(untouched[0], 7.0f) << "a missing argument does nothing";

  IAnchor* kept = AnchorOfValue(here);
  // Deleting the target's anchor before cloning the source's would destroy the very anchor to be
  // copied, so the pointer must stay the same.
  descriptor->Assign(here, here);
  EXPECT_EQ(AnchorOfValue(here), kept);
  uint8_t* copy = NewValue();
  descriptor->Assign(copy, there);
  EXPECT_NE(AnchorOfValue(copy), AnchorOfValue(there)) << "a copy clones the anchor";
  EXPECT_EQ(FixedAnchor::live, 3);
  // Assigning a null value deletes the clone the target held, which brings the live count from 3
  // back to 2.
  descriptor->Assign(copy, NewValue());
  EXPECT_EQ(AnchorOfValue(copy), nullptr);
  EXPECT_EQ(FixedAnchor::live, 2);
}

}  // namespace
}  // namespace zyn::test
