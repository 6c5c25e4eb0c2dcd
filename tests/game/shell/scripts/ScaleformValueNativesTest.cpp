/*
 * Drives the value natives by position against one value built in raw storage, then checks the
 * outcome through other natives or the C++ view of the same bytes. The fixture constructs the
 * value before a test and destroys it afterwards, ahead of freeing the script strings the test
 * made.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/script/gc/ScriptHeap.h"
#include "game/shell/scripts/natives/ScaleformValueNatives.h"
#include "game/ui/flash/NtScaleformValue.h"
#include "platform/flash/KitValueNode.h"
#include "tests/game/shell/scripts/NativeWords.h"

namespace zyn {
namespace {

class ScaleformValueNativesTest : public ::testing::Test {
 protected:
  ScaleformValueNativesTest() { type_.Construct(row_, nullptr); }
  ~ScaleformValueNativesTest() override {
    type_.Destroy(row_);
    for (void* block : blocks_) ScriptFree(block);
  }
  // A position that matches no native does nothing and leaves result as it was, which is why
  // callers fill result beforehand.
  void Call(uint16_t position, std::vector<uint32_t> args, void* result = nullptr) {
    for (const BuiltNative& native : ScaleformValueNatives())
      if (native.position == position) native.thunk(row_, static_cast<uint32_t>(args.size()), args.data(), result);
  }
  uint32_t Text(const char* text) {
    auto* copy = static_cast<char*>(ScriptAlloc(strlen(text) + 1));
    strcpy(copy, text);
    blocks_.push_back(copy);
    return Ptr32<char>(copy).Word();
  }
  // The text returned by native 6 belongs to the caller, so it is copied and then freed here. A
  // null answer becomes "<null>", which keeps it apart from an empty string.
  std::string ReadText() {
    uint32_t result[2] = {0, 0};
    Call(6, {}, result);
    const char* text = Ptr32<const char>::FromWord(result[0]).Get();
    std::string copy = text != nullptr ? text : "<null>";
    if (text != nullptr) ScriptFree(const_cast<char*>(text));
    return copy;
  }
  NtScaleformValue& Value() { return *ScaleformValueOfRow(row_); }

  ScaleformValueNativeType type_{0};
  alignas(4) uint8_t row_[kScaleformValueRowBytes + 4];
  std::vector<void*> blocks_;
};

TEST_F(ScaleformValueNativesTest, SettersMakeEachKindAndReadersAnswerIt) {
  EXPECT_TRUE(Value().IsUndefined());
  // Starting from all ones, a reader that wrote nothing would show 255 in the low byte instead of
  // 0.
  uint32_t result[2] = {0xFFFFFFFF, 0};
  Call(5, {}, result);
  EXPECT_EQ(result[0] & 0xFF, 0u);
  Call(7, {}, result);
  EXPECT_EQ(::test::WordFloat(result[0]), 0.0f);
  EXPECT_EQ(ReadText(), "");

  Call(2, {1});
  Call(5, {}, result);
  EXPECT_EQ(result[0] & 0xFF, 1u);
  Call(4, {::test::FloatWord(2.5f)});
  // 2.5 is exact both as float and as double, so plain equality holds after the widening.
  EXPECT_EQ(Value().GetNumber(), 2.5);
  Call(7, {}, result);
  EXPECT_EQ(::test::WordFloat(result[0]), 2.5f);
  EXPECT_EQ(ReadText(), "");  // a number holds no text
  Call(1, {});
  EXPECT_EQ(Value().GetKind(), flashkit::Value::kNull);
  Call(0, {});
  EXPECT_TRUE(Value().IsUndefined());
}

TEST_F(ScaleformValueNativesTest, AStringKeepsItsOwnCopyOfTheScriptsText) {
  const uint32_t word = Text("Hello");
  Call(3, {word});
  // "Gone!" has as many letters as "Hello", so it fits the six bytes Text allocated.
  std::strcpy(Ptr32<char>::FromWord(word).Get(), "Gone!");  // the script's text changes or goes
  EXPECT_EQ(ReadText(), "Hello");
  EXPECT_TRUE(Value().IsManaged());
  alignas(4) uint8_t copy[kScaleformValueRowBytes + 4];
  type_.Construct(copy, nullptr);
  type_.Assign(copy, row_);
  // Assign shares the node instead of duplicating the text: two values hold it now, and destroying
  // the copy brings the count back to 1.
  EXPECT_EQ(Value().Node()->RefCount(), 2);
  type_.Destroy(copy);
  EXPECT_EQ(Value().Node()->RefCount(), 1);
  Call(3, {0});  // no string: the empty text
  EXPECT_EQ(ReadText(), "");
}

}  // namespace
}  // namespace zyn
