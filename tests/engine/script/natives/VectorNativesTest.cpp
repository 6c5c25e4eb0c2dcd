// Position, rotation and vector natives: arithmetic on four lanes, the fast normal's
// error, print formats, degree adders, missing arguments, and the live-position list.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/instances/LivePositions.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/events/ScriptPrintLines.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn::test {
namespace {

// Captures debug text in place of a screen. Each line is copied into a string, so it outlives the
// caller's buffer; the second argument is ignored.
class ShownLines final : public ScriptDebugText {
 public:
  void Show(const char* line, int32_t) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// Searches by the stored position, because a native's index in the table need not equal its
// position. A position that is absent records a failure and returns null.
NativeThunk NativeAt(std::span<const BuiltNative> natives, uint32_t position) {
  for (const BuiltNative& native : natives)
    if (native.position == position) return native.thunk;
  ADD_FAILURE() << "no native " << position;
  return nullptr;
}

// Four-float values in the game heap, where value arguments must live.
class VectorNativesTest : public ::testing::Test {
 protected:
  // The body runs before the members are destroyed, so the print lines are cleared while `shown`
  // is still installed.
  ~VectorNativesTest() override {
    ClearPrintLines();
    for (float* value : values_) ScriptFree(value);
  }
  // The fixture owns the block and frees it at the end, so tests must not free it themselves.
  float* Value(float x, float y, float z, float w) {
    auto* value = static_cast<float*>(ScriptAlloc(4 * sizeof(float)));
    const float lanes[4] = {x, y, z, w};
    memcpy(value, lanes, sizeof lanes);
    values_.push_back(value);
    return value;
  }
  static uint32_t Word(float* value) { return Ptr32<float>(value).Word(); }
  // Gives the bit pattern of the float, the form in which a float argument travels in a 32-bit
  // word.
  static uint32_t FloatWord(float value) {
    uint32_t word = 0;
    memcpy(&word, &value, sizeof word);
    return word;
  }

  ShownLines shown;
  ScopedService<ScriptDebugText> useShown{ScriptDebugTextSlot(), shown};
  std::vector<float*> values_;
};

TEST_F(VectorNativesTest, VectorArithmeticWorksOnAllFourLanes) {
  float* a = Value(1.0f, 2.0f, 3.0f, 4.0f);
  float* b = Value(4.0f, 5.0f, 6.0f, 7.0f);
  const uint32_t argument = Word(b);
  float* result = Value(9.0f, 9.0f, 9.0f, 9.0f);
  // Position 11 adds lane by lane: 1+4, 2+5, 3+6 and 4+7.
  NativeAt(VectorNatives(), 11)(a, 1, &argument, result);
  EXPECT_EQ(std::vector<float>(result, result + 4), (std::vector<float>{5, 7, 9, 11}));
  // Position 10 takes the argument away from the value, so 1-4 gives -3. The other order would
  // give 3.
  NativeAt(VectorNatives(), 10)(a, 1, &argument, result);
  EXPECT_EQ(std::vector<float>(result, result + 4), (std::vector<float>{-3, -3, -3, -3}));
  // The cross product: 2*6-3*5 = -3, 3*4-1*6 = 6 and 1*5-2*4 = -3, with 0 in the fourth lane.
  NativeAt(VectorNatives(), 15)(a, 1, &argument, result);
  EXPECT_EQ(std::vector<float>(result, result + 4), (std::vector<float>{-3, 6, -3, 0}));
  float dot = 0.0f;
  // 1*4 + 2*5 + 3*6 = 32. Including the fourth lane would add 28 and give 60.
  NativeAt(VectorNatives(), 14)(a, 1, &argument, &dot);
  EXPECT_EQ(dot, 32.0f) << "x, y and z only";

  // A missing argument leaves the result as it was.
  float* untouched = Value(8.0f, 8.0f, 8.0f, 8.0f);
  const uint32_t missing = 0;
  for (uint32_t position : {10u, 11u, 15u}) {
    NativeAt(VectorNatives(), position)(a, 1, &missing, untouched);
    EXPECT_EQ(untouched[0], 8.0f) << position;
  }
  float unchanged = 5.0f;
  NativeAt(VectorNatives(), 14)(a, 1, &missing, &unchanged);
  EXPECT_EQ(unchanged, 5.0f);
}

TEST_F(VectorNativesTest, TheFastNormalStaysWithinItsError) {
  // The length is 5, so the exact normal is 0.6, 0.8, 0.
  float* v = Value(3.0f, 4.0f, 0.0f, 0.0f);
  float* result = Value(0, 0, 0, 0);
  NativeAt(VectorNatives(), 13)(v, 0, nullptr, result);
  // The bound is relative, about 0.000366, so it is scaled by each expected lane: near 0.6 the
  // result may be off by about 0.00022.
  const float bound = 1.5f * std::ldexp(1.0f, -12);
  EXPECT_NEAR(result[0], 0.6f, 0.6f * bound);
  EXPECT_NEAR(result[1], 0.8f, 0.8f * bound);
  float* zero = Value(0, 0, 0, 0);
  NativeAt(VectorNatives(), 13)(zero, 0, nullptr, result);
  // A zero vector yields not-a-number, which compares unequal even to itself, so isnan is used in
  // place of an equality check.
  EXPECT_TRUE(std::isnan(result[0])) << "zero times infinity";
}

TEST_F(VectorNativesTest, PrintFormatsDifferByType) {
  float* v = Value(1.0f, 2.5f, -3.0f, 0.0f);
  // All three natives get the same two words, a float's bits and a plain integer, so any
  // difference in the output comes from the type.
  const uint32_t screen[] = {FloatWord(1.0f), 1};
  NativeAt(VectorNatives(), 17)(v, 2, screen, nullptr);
  NativeAt(PositionNatives(), 10)(v, 2, screen, nullptr);
  NativeAt(RotationNatives(), 17)(v, 2, screen, nullptr);
  // Only the vector puts a space after each comma. Whole numbers print without a decimal point,
  // and the fourth lane is left out. The order of the lines follows the order of the calls.
  EXPECT_EQ(shown.lines, (std::vector<std::string>{"{1, 2.5, -3}", "{1,2.5,-3}", "{1,2.5,-3}"}));
}

TEST_F(VectorNativesTest, RotationsAddDegreesRoundedAndTurnVectorsByTheirAxes) {
  float* rotation = Value(0.0f, 0.0f, 0.0f, 0.0f);
  const uint32_t half = FloatWord(180.0f);
  NativeAt(RotationNatives(), 12)(rotation, 1, &half, nullptr);
  // 180 degrees is stored in radians as the float nearest to pi. The comparison is exact, so a
  // change in how the conversion rounds would fail here.
  EXPECT_EQ(rotation[0], 3.1415927410125732f);
  float* identity = Value(0, 0, 0, 0);
  // The zero rotation keeps x, y and z as they are. The 9 in the fourth lane shows that it is not
  // carried over: the result has 0 there.
  float* v = Value(1.0f, 2.0f, 3.0f, 9.0f);
  const uint32_t argument = Word(v);
  float* result = Value(0, 0, 0, 0);
  NativeAt(RotationNatives(), 15)(identity, 1, &argument, result);
  EXPECT_EQ(std::vector<float>(result, result + 4), (std::vector<float>{1, 2, 3, 0}));
}

TEST_F(VectorNativesTest, PositionsAreLiveUntilDestroyedAndCopyOnlyTheirPoint) {
  const auto rows = NativeTypeRows();
  uint32_t row = 0;
  while (strcmp(rows[row].className, "NtPosition") != 0) ++row;
  RCObjectRef<NativeScriptType> descriptor(NewTableNativeType(row));
  // The list of live positions is shared by the whole process, so counts are compared with the one
  // taken at the start.
  const uint32_t before = LivePositionCount();
  float* a = Value(1.0f, 2.0f, 3.0f, 0.0f);
  float* b = Value(7.0f, 8.0f, 9.0f, 0.0f);
  descriptor->Construct(reinterpret_cast<uint8_t*>(a), nullptr);
  // Constructing with no initial value leaves the floats already in the block: the 7 that `a`
  // receives from `b` below was put there before this call.
  descriptor->Construct(reinterpret_cast<uint8_t*>(b), nullptr);
  EXPECT_EQ(LivePositionCount(), before + 2);
  uint32_t linkOfA = 0;
  // The fourth word is a list link and not a number, so its bits are copied out unchanged.
  memcpy(&linkOfA, a + 3, sizeof linkOfA);
  descriptor->Assign(reinterpret_cast<uint8_t*>(a), reinterpret_cast<uint8_t*>(b));
  uint32_t linkAfter = 0;
  memcpy(&linkAfter, a + 3, sizeof linkAfter);
  EXPECT_EQ(a[0], 7.0f);
  EXPECT_EQ(linkAfter, linkOfA) << "the target keeps its own link";
  // Moves every live position: x of `a` goes from 7 to 17 and z of `b` from 9 to 8.
  const float shift[3] = {10.0f, 0.0f, -1.0f};
  ShiftLivePositions(shift);
  EXPECT_EQ(a[0], 17.0f);
  EXPECT_EQ(b[2], 8.0f);
  descriptor->Destroy(reinterpret_cast<uint8_t*>(a));  // the older one: found by searching
  descriptor->Destroy(reinterpret_cast<uint8_t*>(b));
  EXPECT_EQ(LivePositionCount(), before);
}

TEST_F(VectorNativesTest, HeapPositionsCopyTheirArgumentsPointAndJoinTheListFirst) {
  const auto rows = NativeTypeRows();
  uint32_t row = 0;
  while (strcmp(rows[row].className, "NtPosition") != 0) ++row;
  RCObjectRef<NativeScriptType> descriptor(NewTableNativeType(row));
  const uint32_t before = LivePositionCount();
  const float* source = Value(4.0f, 5.0f, 6.0f, 99.0f);
  // NewValue allocates the block itself, so the value is released with DeleteValue and is not
  // added to the fixture's list.
  auto* copy = static_cast<float*>(descriptor->NewValue(source));
  // With no source the point starts at zero, unlike Construct on an existing block, which leaves
  // the floats there.
  auto* blank = static_cast<float*>(descriptor->NewValue(nullptr));
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(LivePositionCount(), before + 2);
  EXPECT_EQ(copy[0], 4.0f);
  EXPECT_EQ(copy[2], 6.0f);
  EXPECT_EQ(blank[1], 0.0f);
  uint32_t link = 0;
  memcpy(&link, copy + 3, sizeof link);
  EXPECT_NE(link, 99u) << "the source's fourth word is not copied: it is the value's link";
  const float shift[3] = {1.0f, 1.0f, 1.0f};
  // The shift adds 1 to each axis: `copy` goes from 4 to 5 and `blank` from 0 to 1, while `source`
  // was never constructed as a position and stays at 4.
  ShiftLivePositions(shift);
  EXPECT_EQ(copy[0], 5.0f);
  EXPECT_EQ(blank[2], 1.0f);
  EXPECT_EQ(source[0], 4.0f) << "the argument is not live";
  descriptor->DeleteValue(copy);
  descriptor->DeleteValue(blank);
  // Deleting null is allowed and does not change the count.
  descriptor->DeleteValue(nullptr);
  EXPECT_EQ(LivePositionCount(), before);
}

}  // namespace
}  // namespace zyn::test
