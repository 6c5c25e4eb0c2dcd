// The "any" value: a new one is the bool false without a string; its kind tests, payload
// reads and text follow what it holds; copies share the counted string and destruction
// lets it go, so the last holder frees it.

#include "engine/script/natives/events/PortValues.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/core/events/ActionGraphValue.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/types/ScriptRegistry.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptObject.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"

namespace zyn::test {
namespace {

NativeThunk AnyNative(uint32_t position) {
  for (const BuiltNative& native : AnyNatives())
    if (native.position == position) return native.thunk;
  ADD_FAILURE() << "no native " << position;
  return nullptr;
}

uint32_t PortFloatBits(float value) {
  uint32_t word = 0;
  memcpy(&word, &value, sizeof word);
  return word;
}

class PortValuesTest : public ::testing::Test {
 protected:
  PortValuesTest() {
    RegisterNativeScriptTypes();
    descriptor_ = GetScriptRegistry().FindNativeType(kGameScriptPackage, "any");
    values_ = static_cast<uint8_t*>(ScriptAlloc(2 * kScriptPortValueBytes));
    memset(values_, 0xCD, 2 * kScriptPortValueBytes);
  }
  ~PortValuesTest() override {
    ScriptFree(values_);
    UnregisterNativeScriptTypes();
  }
  uint8_t* Value(uint32_t at) { return values_ + at * kScriptPortValueBytes; }
  uint32_t Word(uint32_t position, uint8_t* value) {
    uint32_t result = 0xDEADBEEF;
    AnyNative(position)(value, 0, nullptr, &result);
    return result;
  }
  std::string Text(uint8_t* value) {
    uint32_t result = 0;
    AnyNative(13)(value, 0, nullptr, &result);
    const uint8_t* text = ScriptAddress(result);
    std::string answer = text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
    ScriptFree(const_cast<uint8_t*>(text));
    return answer;
  }

  NativeScriptType* descriptor_ = nullptr;
  uint8_t* values_ = nullptr;
};

TEST_F(PortValuesTest, ANewValueIsTheBoolFalseWithoutAString) {
  ASSERT_NE(descriptor_, nullptr);
  const uint32_t initial[8] = {AGValue::kInt, 5, 6, 7, 8, 9, 10, 11};
  descriptor_->Construct(Value(0), initial);  // the initialiser is not read
  EXPECT_EQ(PortValueAt(Value(0)).kind, kPortValueBool);
  for (uint32_t word = 1; word < kScriptPortValueBytes / 4; ++word) EXPECT_EQ(LoadWord(Value(0) + 4 * word), 0u) << word;
  EXPECT_EQ(Text(Value(0)), "") << "no string reference reads as the empty text";
  EXPECT_EQ(Word(1, Value(0)) & 0xFF, 1u);
  EXPECT_EQ(Word(6, Value(0)) & 0xFF, 0u) << "false";
  descriptor_->Destroy(Value(0));
}

TEST_F(PortValuesTest, KindTestsAndPayloadReadsFollowWhatTheValueHolds) {
  descriptor_->Construct(Value(0), nullptr);
  ScriptPortValue& value = PortValueAt(Value(0));
  struct Case {
    uint32_t kind;
    uint32_t trueTest;  // the one kind test of 0-5 that answers true; 6 for none
  };
  const Case cases[] = {{AGValue::kVariant, 6}, {AGValue::kSignal, 0},   {AGValue::kBool, 1},   {AGValue::kInt, 2},
                        {AGValue::kUnsigned, 2}, {AGValue::kFloat, 3},   {AGValue::kVector, 4}, {AGValue::kPosition, 4},
                        {AGValue::kString, 5},   {AGValue::kUnbound, 6}};
  for (const Case& c : cases) {
    value.kind = c.kind;
    for (uint32_t test = 0; test < 6; ++test)
      EXPECT_EQ(Word(test, Value(0)) & 0xFF, test == c.trueTest ? 1u : 0u) << "kind " << c.kind << ", test " << test;
  }
  // The payload is read as asked, whatever the kind says.
  value.kind = AGValue::kString;
  value.words[0] = PortFloatBits(1.5f);
  value.words[1] = PortFloatBits(-2.0f);
  value.words[2] = PortFloatBits(3.25f);
  EXPECT_EQ(Word(7, Value(0)), PortFloatBits(1.5f));
  EXPECT_EQ(Word(8, Value(0)), PortFloatBits(1.5f));
  EXPECT_EQ(Word(9, Value(0)), PortFloatBits(1.5f));
  EXPECT_EQ(Word(10, Value(0)), PortFloatBits(-2.0f));
  EXPECT_EQ(Word(11, Value(0)), PortFloatBits(3.25f));
  value.words[0] = 0x1200;  // the bool read takes the low byte only
  EXPECT_EQ(Word(6, Value(0)) & 0xFF, 0u);
  value.words[0] = 0x0102;
  EXPECT_EQ(Word(6, Value(0)) & 0xFF, 1u);
  uint32_t reference[2] = {0xDEAD, 0xBEEF};
  AnyNative(12)(Value(0), 0, nullptr, reference);
  EXPECT_EQ(reference[0], 0x0102u);
  EXPECT_EQ(reference[1], 0u);
  // Without a value (a missing receiver) the result stays as it was.
  uint32_t untouched = 7;
  for (uint32_t position = 0; position < 14; ++position) AnyNative(position)(nullptr, 0, nullptr, &untouched);
  EXPECT_EQ(untouched, 7u);
  descriptor_->Destroy(Value(0));
}

TEST_F(PortValuesTest, CopiesShareTheCountedStringAndTheLastHolderFreesIt) {
  descriptor_->Construct(Value(0), nullptr);
  descriptor_->Construct(Value(1), nullptr);
  AGValue source = AGValue::String("open");
  ScriptPortValue& first = PortValueAt(Value(0));
  first.kind = AGValue::kString;
  first.words[0] = 42;
  source.string->AddRef();
  first.stringWord = Ptr32<AGRCString>(source.string).Word();
  EXPECT_EQ(source.string->GetRefCount(), 2);
  EXPECT_EQ(Text(Value(0)), "open");

  descriptor_->Assign(Value(1), Value(0));
  EXPECT_EQ(PortValueAt(Value(1)).kind, AGValue::kString);
  EXPECT_EQ(PortValueAt(Value(1)).words[0], 42u);
  EXPECT_EQ(Text(Value(1)), "open");
  EXPECT_EQ(source.string->GetRefCount(), 3);
  descriptor_->Assign(Value(1), Value(1));  // onto itself: nothing changes
  descriptor_->Assign(Value(0), Value(1));  // the string already held
  EXPECT_EQ(source.string->GetRefCount(), 3);

  descriptor_->Destroy(Value(0));
  EXPECT_EQ(source.string->GetRefCount(), 2);
  EXPECT_EQ(Text(Value(0)), "");
  EXPECT_EQ(PortValueAt(Value(0)).kind, kPortValueBool);
  // A copy of a value without a string lets go of the string the target held.
  descriptor_->Assign(Value(1), Value(0));
  EXPECT_EQ(source.string->GetRefCount(), 1);
  EXPECT_EQ(Text(Value(1)), "");
  descriptor_->Destroy(Value(1));
  source.Release();
}


// Script code holds an "any" value and an ammunition type as members: the object's members
// start as the bool false and the initial word, the code reaches their natives through the
// value types it lists, and collecting the object destroys the values.
constexpr const char* kValueScripts = R"(
type any 7901
  package game "code/game/script/game/game"
  nativevalue
  method IsSignal native locals 4
    result bool
  endmethod
  method IsBool native locals 4
    result bool
  endmethod
end
type ammotype 7902
  package game "code/game/script/game/game"
  nativevalue
  method Same native locals 8
    arg native@7902:ammotype other 4
    result bool
  endmethod
  method Is native locals 8
    arg int type 4
    result bool
  endmethod
end
type holder 7903
  package game "code/game/script/game/game"
  membersize 48
  member native@7901:any port 4
  member native@7902:ammotype arrow 36 = record(3)
  attach 7902 36
  member bool portIsBool 40
  member bool arrowIsThree 41
  member bool arrowIsFour 42
  method Check locals 4
    member.addr 40
    member.addr 4
    native @7901:1
    member.addr 41
    int 3
    member.addr 36
    native @7902:1
    member.addr 42
    int 4
    member.addr 36
    native @7902:1
    ret
  endmethod
end
)";

class PortValueScriptsTest : public ::test::ScriptTypeTest {
 protected:
  PortValueScriptsTest() { RegisterNativeScriptTypes(); }
  ~PortValueScriptsTest() override {
    gc.FullCollect();
    UnregisterNativeScriptTypes();
  }
};

TEST_F(PortValueScriptsTest, ScriptCodeReadsItsPortAndAmmunitionMembersThroughTheirNatives) {
  ::test::LoadedScriptTypes types(Assemble(kValueScripts));
  ScriptType* holder = types.Find(7903);
  ASSERT_NE(holder, nullptr);
  ASSERT_TRUE(holder->IsLinked());
  GCObjectRef held(holder->CreateObject());
  auto* object = static_cast<ScriptObject*>(held.Get());
  object->Init();
  ASSERT_NE(object->Members(), nullptr);
  EXPECT_EQ(PortValueAt(object->Members() + 4).kind, kPortValueBool);
  EXPECT_EQ(LoadWord(object->Members() + 36), 3u);
  const MethodRecord* check = holder->FindMethod(Id("Check"));
  ASSERT_NE(check, nullptr);
  object->CallMethod(check, 0, nullptr, nullptr);
  EXPECT_EQ(object->Members()[40], 1) << "a new port value is a bool";
  EXPECT_EQ(object->Members()[41], 1) << "the arrow is type 3";
  EXPECT_EQ(object->Members()[42], 0);
}

}  // namespace
}  // namespace zyn::test
