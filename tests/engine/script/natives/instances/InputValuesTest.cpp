// Input values: listed while they live when their holder listens to input, never as a
// method's local; their natives answer only for a holder with the input focus.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/natives/instances/InputValues.h"
#include "tests/engine/script/NativeRows.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"

namespace zyn::test {
namespace {

using ::test::LoadedScriptTypes;

// Action 7 is down and its state word has bit 2; focus and listening as set.
class FakeInput final : public ScriptInputHost {
 public:
  bool IsInputListener(const ScriptObject&) override { return listens; }
  bool HoldsInputFocus(const ScriptObject&) override { return focus; }
  bool IsButtonDown(uint32_t action) override { return action == 7; }
  uint32_t ButtonState(uint32_t action) override { return action == 7 ? 4u : 0u; }
  bool WasButtonPressed(uint32_t) override { return false; }
  bool AnyButtonPressed() override { return true; }
  bool listens = true;
  bool focus = false;
};

class InputValuesTest : public ::test::ScriptTypeTest {
 protected:
  InputValuesTest()
      : descriptor(NewTableNativeType(::test::NativeRowOf("NtInput"))),
        types_(Assemble("type holder 7891\n  package game \"code/game/script/game/game\"\nend\n")) {}
  // Runs before the members go, so the descriptor can still destroy the values and the input
  // service is still in place.
  ~InputValuesTest() override {
    for (uint8_t* value : values_) {
      descriptor->Destroy(value);
      ScriptFree(value);
    }
  }
  // Whether the value is listed is decided at the attach, from the holder and the method. The
  // fixture keeps the block and frees it at teardown.
  uint8_t* Attached(ScriptObject* holder, const MethodRecord* method = nullptr) {
    auto* value = static_cast<uint8_t*>(ScriptAlloc(4));
    descriptor->Construct(value, nullptr);
    descriptor->Attach(value, holder, method);
    values_.push_back(value);
    return value;
  }
  // The native takes the action by reference: the number sits in a heap word and the argument is
  // that word's address. The result starts at 9, which is neither false nor true, so an unwritten
  // answer shows.
  uint8_t Answer(uint32_t position, uint8_t* value, uint32_t action) {
    uint32_t* place = static_cast<uint32_t*>(ScriptAlloc(4));
    *place = action;
    const uint32_t word = Ptr32<uint32_t>(place).Word();
    uint8_t result = 9;
    ::test::NativeAt(InputNatives(), position)(value, 1, &word, &result);
    ScriptFree(place);
    return result;
  }

  FakeInput input;
  // Declared after the fake, so the service is withdrawn before the fake is destroyed.
  ScopedService<ScriptInputHost> useInput{ScriptInputHostSlot(), input};
  RCObjectRef<NativeScriptType> descriptor;
  LoadedScriptTypes types_;

 private:
  std::vector<uint8_t*> values_;
};

TEST_F(InputValuesTest, ListenersAreListedWhileTheyLiveAndAnswerOnlyWithTheFocus) {
  GCObjectRef held(types_.Find(7891)->CreateObject());
  auto* holder = static_cast<ScriptObject*>(held.Get());
  // The list is shared by all input values, so the test compares with the count at the start.
  const uint32_t before = CountInputListeners();
  uint8_t* member = Attached(holder);
  EXPECT_EQ(CountInputListeners(), before + 1);
  const MethodRecord* someMethod = reinterpret_cast<const MethodRecord*>(member);  // any non-null: a local's attach
  Attached(holder, someMethod);
  EXPECT_EQ(CountInputListeners(), before + 1) << "a local is never listed";
  // Action 7 is down in the fake, so this 0 comes from the missing focus and not from the button.
  EXPECT_EQ(Answer(1, member, 7), 0) << "no focus: false";
  input.focus = true;
  EXPECT_EQ(Answer(1, member, 7), 1);
  // The fake's state word for action 7 is 4, yet the answer is 1: the raw word is not passed
  // through.
  EXPECT_EQ(Answer(2, member, 7), 1);
  // With the focus held, action 8 is still false, so focus alone does not make the answer true.
  EXPECT_EQ(Answer(1, member, 8), 0);
  descriptor->Destroy(member);
  // The local is still alive here but was never listed, so the count falls right back to where it
  // began.
  EXPECT_EQ(CountInputListeners(), before);
}

}  // namespace
}  // namespace zyn::test
