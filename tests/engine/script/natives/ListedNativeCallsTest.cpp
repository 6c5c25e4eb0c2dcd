// Code of one class calling a native of a value type declared in another section (a listed
// type): linked to that type's method record and called on the value; words naming no
// listed type or no native are refused.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/variables/PersistentVariableStore.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"

namespace zyn::test {
namespace {

using ::test::LoadedScriptTypes;

constexpr const char* kStickyInt = R"(
type stickyint 7881
  package game "code/game/script/game/game"
  nativevalue
  method StickySet native locals 8
    arg int value 4
  endmethod
  method StickyGet native locals 4
    result int
  endmethod
  method Plain
  endmethod
end
)";

// Object types the counter may list before the value type, each with a member of its own.
std::string Fillers(uint32_t count) {
  std::string types;
  for (uint32_t i = 0; i < count; ++i)
    types += "type filler" + std::to_string(i) + " " + std::to_string(7890 + i) +
             "\n  package game \"code/game/script/game/game\"\n  membersize 4\nend\n";
  return types;
}
std::string FillerMembers(uint32_t count) {
  std::string members;
  for (uint32_t i = 0; i < count; ++i)
    members += "  member object@" + std::to_string(7890 + i) + " filler" + std::to_string(i) + " " +
               std::to_string(52 + 4 * i) + "\n";
  return members;
}

// A counter class: Bump reads its global sticky "bumps", adds one and stores it back. With
// fillers, the value type comes after that many other types in the counter's list.
std::string CounterSource(uint16_t name, const std::string& getCall, uint32_t fillers = 0) {
  return std::string(kStickyInt) + Fillers(fillers) + R"(
type counter 7882
  package game "code/game/script/game/game"
  membersize )" + std::to_string(52 + 4 * fillers) + "\n" + FillerMembers(fillers) + R"(
  member native@7881:stickyint bumps 4 = record()" + std::to_string(name) + R"(, 1)
  attach 7881 4
  method Bump locals 8
    local.addr 4
    member.addr 4
    native )" + getCall + R"(
    local.w 4
    int 1
    iadd
    member.addr 4
    native @7881:0
    ret
    local int seen 4
  endmethod
end
)";
}

class ListedNativeCallsTest : public ::test::ScriptTypeTest {
 protected:
  ListedNativeCallsTest() { RegisterNativeScriptTypes(); }
  ~ListedNativeCallsTest() override {
    RealScriptManager().DetachAllThreads();
    DestroyPersistentVariableStore();
    gc.FullCollect();
    UnregisterNativeScriptTypes();
  }
};

TEST_F(ListedNativeCallsTest, AClassCallsTheNativesOfAValueTypeItLists) {
  const uint16_t name = Id("bumps");
  LoadedScriptTypes types(Assemble(CounterSource(name, "@7881:1")));
  ScriptType* counter = types.Find(7882);
  ASSERT_NE(counter, nullptr);
  ASSERT_TRUE(counter->IsLinked());
  GCObjectRef held(counter->CreateObject());
  auto* object = static_cast<ScriptObject*>(held.Get());
  object->Init();
  const MethodRecord* bump = counter->FindMethod(Id("Bump"));
  ASSERT_NE(bump, nullptr);
  object->CallMethod(bump, 0, nullptr, nullptr);
  object->CallMethod(bump, 0, nullptr, nullptr);
  EXPECT_EQ(GetPersistentVariableStore().GetInt(PersistentVariableKey::Global(name)), 2);
}

// A listed-native word is odd like a container's built-in word: at list index 7 or 8 (the
// array and map kinds) it must still reach the value type's native, not a built-in method.
TEST_F(ListedNativeCallsTest, TheValueTypeCanBeAnyOfTheListedTypes) {
  const uint16_t name = Id("bumps");
  for (const uint32_t fillers : {6u, 7u, 8u, 9u}) {
    const int32_t before = GetPersistentVariableStore().GetInt(PersistentVariableKey::Global(name));
    LoadedScriptTypes types(Assemble(CounterSource(name, "@7881:1", fillers)));
    ScriptType* counter = types.Find(7882);
    ASSERT_NE(counter, nullptr) << fillers;
    ASSERT_TRUE(counter->IsLinked()) << fillers;
    ASSERT_EQ(counter->View().referencedTypes.Get()[fillers].Get(), types.Find(7881)) << fillers;
    GCObjectRef held(counter->CreateObject());
    auto* object = static_cast<ScriptObject*>(held.Get());
    object->Init();
    const MethodRecord* bump = counter->FindMethod(Id("Bump"));
    ASSERT_NE(bump, nullptr);
    object->CallMethod(bump, 0, nullptr, nullptr);
    object->CallMethod(bump, 0, nullptr, nullptr);
    EXPECT_EQ(GetPersistentVariableStore().GetInt(PersistentVariableKey::Global(name)), before + 2)
        << fillers << " types listed first";
  }
}

TEST_F(ListedNativeCallsTest, WordsNamingNoListedNativeAreRefused) {
  const uint16_t name = Id("bumps");
  for (const char* call : {"@7881:2", "@7881:9", "@7999:0"}) {
    LoadedScriptTypes types(Assemble(CounterSource(name, call)));
    const ScriptType* counter = types.Any(7882);
    ASSERT_NE(counter, nullptr) << call;
    EXPECT_FALSE(counter->IsLinked()) << call << ": a plain method, no such position, a type not loaded";
  }
}

}  // namespace
}  // namespace zyn::test
