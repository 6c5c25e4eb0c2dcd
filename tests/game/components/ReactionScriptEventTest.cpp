// A fired reaction's script event reaches the script object of its instance: the instance
// base's event of that number runs in the version the object's current class gives it; a
// number naming a native method, no method or none at all raises nothing, and an instance
// without a script object is left alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/ScriptComponent.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/natives/instances/InstanceMethods.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptType.h"
#include "game/components/ModifiableStateCore.h"
#include "game/physics/families/reactions/ReactionCore.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace reaction_script_event_test {

constexpr uint32_t kInstanceType = 7961;
constexpr uint32_t kCrateType = 7962;
constexpr int16_t kReactionEvent = 71;
constexpr uint16_t kCountedNative = 3;

// A native of the instance base that counts its calls.
int g_nativeCalls = 0;
void CountingNative(void*, uint32_t, const uint32_t*, void*) { ++g_nativeCalls; }
const BuiltNative kInstanceNatives[] = {{kCountedNative, &CountingNative}};

// The instance base: natives 0-64, plain methods 65-70, then event 71, whose handler adds 1
// to the member; the crate class answers the same event by adding 100.
std::string Types() {
  std::string text = R"(
type corebase 7959
  package core "code/game/script/core/core"
end
type gamebase 7960
  package game "code/game/script/game/game"
  base 7959
end
type instance 7961
  package game "code/game/script/game/game"
  base 7960
  membersize 8
  member int heard 4
  handler OnReaction
)";
  for (int k = 0; k < 65; ++k) text += "  method N" + std::to_string(k) + " native\n  endmethod\n";
  for (int k = 65; k < kReactionEvent; ++k) text += "  method M" + std::to_string(k) + "\n  endmethod\n";
  text += ::test::CountingHandler("OnReaction", 0, 1) + R"(end
type crate 7962
  package game "code/game/script/game/game"
  base 7961
  membersize 8
  handler OnCrateReaction
)";
  return text + ::test::CountingHandler("OnCrateReaction", 0, 100) + "end\n";
}

class ReactionScriptEventTest : public ::test::ScriptTypeTest {
 protected:
  ReactionScriptEventTest()
      : types_((InstallBuiltNatives("NsInstance", kInstanceNatives), RegisterNativeScriptTypes(), Assemble(Types()))) {
    g_nativeCalls = 0;
  }
  ~ReactionScriptEventTest() override {
    scripted_.Release();
    gc.FullCollect();  // while their types live
    UnregisterNativeScriptTypes();
    InstallBuiltNatives("NsInstance", {});
  }

  // A script object of the class, held by the instance's script component.
  ScriptObject* Script(Instance& instance, uint32_t typeId) { return scripted_.Attach(instance, *types_.Find(typeId)); }
  static int32_t Heard(ScriptObject* object) { return ::test::ScriptedInstances::Heard(object); }

  ReactionCore& core = ModifiableStateCore();
  ::test::InstanceWorld world_;
  ::test::LoadedScriptTypes types_;
  ::test::ScriptedInstances scripted_;
};

TEST_F(ReactionScriptEventTest, TheEventRunsInTheVersionOfTheObjectsClass) {
  Instance& barrel = world_.Add(3001);
  Instance& crate = world_.Add(3002);
  ScriptObject* plain = Script(barrel, kInstanceType);
  ScriptObject* crateScript = Script(crate, kCrateType);
  core.RaiseScriptEvent(barrel, kReactionEvent);
  core.RaiseScriptEvent(barrel, kReactionEvent);
  core.RaiseScriptEvent(crate, kReactionEvent);
  EXPECT_EQ(Heard(plain), 2);
  EXPECT_EQ(Heard(crateScript), 100) << "the crate's own handler runs instead of the base's";
}

TEST_F(ReactionScriptEventTest, NumbersNamingNoEventRaiseNothing) {
  Instance& barrel = world_.Add(3003);
  ScriptObject* plain = Script(barrel, kInstanceType);
  const struct {
    int16_t event;
    const char* why;
  } cases[] = {
      {-1, "no event"},
      {kCountedNative, "a native method of the base, not an event"},
      {100, "past the methods the base declares"},
      {2000, "past every method of the instance base"},
  };
  for (const auto& c : cases) {
    core.RaiseScriptEvent(barrel, c.event);
    EXPECT_EQ(Heard(plain), 0) << c.event << ": " << c.why;
  }
  EXPECT_EQ(g_nativeCalls, 0);
  CallInstanceMethod(plain, kCountedNative, 0, nullptr);
  EXPECT_EQ(g_nativeCalls, 1) << "the native is there: a reaction only raises events";
}

TEST_F(ReactionScriptEventTest, AnInstanceWithoutAScriptObjectIsLeftAlone) {
  Instance& rock = world_.Add(3004);
  core.RaiseScriptEvent(rock, kReactionEvent);
  Instance& barrel = world_.Add(3005);
  ScriptComponent* empty = AddScriptComponent(barrel.handle.slotIndex, barrel.handle.uniqueId);
  ASSERT_NE(empty, nullptr);
  core.RaiseScriptEvent(barrel, kReactionEvent);
  RemoveScriptComponent(barrel.handle.slotIndex);
}

}  // namespace reaction_script_event_test
}  // namespace zyn
