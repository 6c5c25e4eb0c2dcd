// The script UI layer: screens answer fixed values and read the sticks of a given device;
// menu-state values compare and answer their identifier.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/types/NativeScriptType.h"
#include "engine/script/types/ScriptRegistry.h"
#include "game/shell/scripts/natives/GameNatives.h"
#include "game/shell/scripts/natives/UiScreenNatives.h"
#include "tests/engine/script/NativeRows.h"
#include "tests/game/shell/scripts/NativeWords.h"

namespace test {
namespace {

class FakeAxes final : public zyn::UiScreenAxes {
 public:
  float AxisValue(int32_t device, int32_t axis) override {
    // An axis nobody set reads as 0, like a stick at rest, so a test lists just the axes it moves.
    auto found = values.find({device, axis});
    return found != values.end() ? found->second : 0.0f;
  }
  std::map<std::pair<int32_t, int32_t>, float> values;
};

class UiScreenNativesTest : public ::testing::Test {
 protected:
  // The result starts as 0xAA, which would read as true, so a native that answers false has to
  // write its low byte. The bytes above are ignored.
  bool Bool(uint32_t position, std::vector<uint32_t> args) {
    uint32_t result = 0xAA;
    NativeAt(zyn::UiScreenNatives(), position)(nullptr, static_cast<uint32_t>(args.size()), args.data(), &result);
    return (result & 0xFF) != 0;
  }
  float Float(uint32_t position, std::vector<uint32_t> args) {
    float result = -99.0f;
    NativeAt(zyn::UiScreenNatives(), position)(nullptr, static_cast<uint32_t>(args.size()), args.data(), &result);
    return result;
  }
  bool Stick(int32_t stick, float radius, float threshold) {
    // The leading 1 is the device. The two floats travel as their bit patterns, since native
    // arguments are plain words.
    return Bool(27, {1, static_cast<uint32_t>(stick), FloatWord(radius), FloatWord(threshold)});
  }

  FakeAxes axes_;
  zyn::ScopedService<zyn::UiScreenAxes> useAxes_{zyn::UiScreenAxesSlot(), axes_};
};

TEST_F(UiScreenNativesTest, TheStickTestWantsTheStickOutsideTheRadiusAndPastTheThreshold) {
  // Radius and threshold are separate tests. With threshold -0.5, both 0.6 and -0.5 pass while 0.2
  // fails, so either side counts and reaching the threshold is enough. Y helps to leave the radius
  // (0, 0.2 passes at threshold 0) but not to reach the threshold (0, 0.9 fails at 0.5).
  const struct {
    float x, y, radius, threshold;
    bool passes;
  } cases[] = {
      {0.6f, 0.0f, 0.1f, -0.5f, true},   {-0.5f, 0.0f, 0.1f, -0.5f, true}, {0.2f, 0.0f, 0.1f, -0.5f, false},
      {0.05f, 0.0f, 0.1f, 0.0f, false},  {0.0f, 0.2f, 0.1f, 0.0f, true},   {0.9f, 0.0f, 0.1f, 1.5f, false},
      {0.0f, 0.9f, 0.1f, 0.5f, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(zyn::UiScreenStickTest(c.x, c.y, c.radius, c.threshold), c.passes)
        << c.x << ", " << c.y << " radius " << c.radius << " threshold " << c.threshold;
}

TEST_F(UiScreenNativesTest, SticksAndAxesAreTheDevicesOwn) {
  axes_.values[{1, 8}] = 0.7f;  // stick 1: axes 8 and 9
  axes_.values[{1, 2}] = 0.05f;  // stick 2: axes 2 and 3
  axes_.values[{2, 8}] = 0.9f;   // another device
  EXPECT_TRUE(Stick(1, 0.1f, 0.5f));
  // 0.05 lies inside the radius of 0.1, so stick 2 fails even with a threshold of 0.
  EXPECT_FALSE(Stick(2, 0.1f, 0.0f));
  EXPECT_FALSE(Stick(3, 0.0f, 0.0f)) << "no third stick";
  axes_.values[{1, 0}] = 0.1f, axes_.values[{1, 1}] = 0.2f, axes_.values[{1, 3}] = 0.3f, axes_.values[{1, 9}] = 0.4f;
  // Natives 21 to 26 read axes 0, 1, 2, 3, 8 and 9 in that order. The 0.05 and 0.7 are those set
  // for the stick checks above; the 0.9 of device 2 must not appear.
  const float expected[] = {0.1f, 0.2f, 0.05f, 0.3f, 0.7f, 0.4f};
  for (uint32_t native = 21; native <= 26; ++native) EXPECT_EQ(Float(native, {1}), expected[native - 21]) << native;
}

TEST_F(UiScreenNativesTest, ScreensAnswerFixedValuesAndAFreshPlaceholderEachTime) {
  EXPECT_EQ(Float(4, {}), 1.0f);
  EXPECT_TRUE(Bool(18, {}));
  for (uint32_t native : {8u, 17u, 19u, 36u, 42u, 44u, 46u}) EXPECT_FALSE(Bool(native, {})) << native;
  uint32_t first = 0, second = 0;
  // Each call returns the script address of a block that the caller then owns, so both are freed
  // below. Two live copies at once must have different addresses.
  NativeAt(zyn::UiScreenNatives(), 6)(nullptr, 0, nullptr, &first);
  NativeAt(zyn::UiScreenNatives(), 9)(nullptr, 0, nullptr, &second);
  ASSERT_NE(first, 0u);
  EXPECT_NE(first, second) << "a new copy each time";
  EXPECT_STREQ(reinterpret_cast<const char*>(zyn::ScriptAddress(first)), "blah");
  EXPECT_STREQ(reinterpret_cast<const char*>(zyn::ScriptAddress(second)), "blah");
  zyn::ScriptFree(zyn::ScriptAddress(first));
  zyn::ScriptFree(zyn::ScriptAddress(second));
  float zero = -1.0f;
  NativeAt(zyn::UiBitmapNatives(), 5)(nullptr, 0, nullptr, &zero);
  EXPECT_EQ(zero, 0.0f);
  const uint32_t debugText[2] = {0, 0};  // nothing stored: an empty copy
  uint32_t text = 0;
  // The object with nothing stored still yields a block of its own, not a null address, and it has
  // to be freed like the others. The const_cast is there because a native takes its object as a
  // mutable pointer.
  NativeAt(zyn::UiDebugTextNatives(), 35)(const_cast<uint32_t*>(debugText), 0, nullptr, &text);
  ASSERT_NE(text, 0u);
  EXPECT_STREQ(reinterpret_cast<const char*>(zyn::ScriptAddress(text)), "");
  zyn::ScriptFree(zyn::ScriptAddress(text));
}

TEST(UiMenuStateTest, MenuStatesCompareAndAnswerTheirIdentifier) {
  // The type can be found by package and name once the natives are installed and the types
  // registered, in that order; the end of the test undoes both in reverse.
  zyn::InstallGameNatives();
  zyn::RegisterNativeScriptTypes();
  zyn::NativeScriptType* type = zyn::GetScriptRegistry().FindNativeType(zyn::kGameScriptPackage, "uimenustate");
  ASSERT_NE(type, nullptr);
  // a starts as garbage, so a 0 after constructing without an initial value must have been
  // written.
  uint32_t a = 0xDEAD, b = 0, initial = 7;
  type->Construct(reinterpret_cast<uint8_t*>(&a), nullptr);
  EXPECT_EQ(a, 0u) << "no initial value: 0";
  type->Construct(reinterpret_cast<uint8_t*>(&b), &initial);
  EXPECT_EQ(b, 7u);
  // The identifier is read from a and not from b, so the 7 shows that the assignment carried the
  // state over the earlier 0.
  type->Assign(reinterpret_cast<uint8_t*>(&a), reinterpret_cast<const uint8_t*>(&b));
  int32_t id = 0;
  NativeAt(zyn::UiMenuStateNatives(), 1)(&a, 0, nullptr, &id);
  EXPECT_EQ(id, 7);
  zyn::UnregisterNativeScriptTypes();
  zyn::UninstallGameNatives();
}

}  // namespace
}  // namespace test
