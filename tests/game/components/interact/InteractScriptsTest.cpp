// The interact events reach the object's script through the script layer: each event runs the
// instance base's method of its number (start 131, end 132, volume entry 133 and exit 134,
// prompt show 135 and hide 136, interact check 137, advertisement start 138 and end 139,
// advertise query 140) in the version the
// object's state gives it; an instance without a script object has none and hears nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptObject.h"
#include "game/components/interact/InteractServices.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace interact_scripts_test {

constexpr uint32_t kInstanceType = 7981;

struct Event {
  InteractScriptEvent event;
  uint32_t method;
  const char* handler;
  int amount;  ///< what its handler adds, one bit per event
};
constexpr Event kEvents[] = {
    {InteractScriptEvent::kInteractStart, 131, "OnStart", 1},   {InteractScriptEvent::kInteractEnd, 132, "OnEnd", 2},
    {InteractScriptEvent::kVolumeEntry, 133, "OnEntry", 4},     {InteractScriptEvent::kVolumeExit, 134, "OnExit", 8},
    {InteractScriptEvent::kPromptShow, 135, "OnShow", 16},      {InteractScriptEvent::kPromptHide, 136, "OnHide", 32},
    {InteractScriptEvent::kInteractCheck, 137, "OnCheck", 64},  {InteractScriptEvent::kAdvertiseQuery, 140, "OnAdvertise", 128},
    {InteractScriptEvent::kAdvertiseStart, 138, "OnAdStart", 256}, {InteractScriptEvent::kAdvertiseEnd, 139, "OnAdEnd", 512},
};

// The instance base: natives 0-64, plain methods up to 140 but the ten interact events, each
// a handler adding its bit to the member.
std::string Types() {
  std::string text = R"(
type corebase 7979
  package core "code/game/script/core/core"
end
type gamebase 7980
  package game "code/game/script/game/game"
  base 7979
end
type instance 7981
  package game "code/game/script/game/game"
  base 7980
  membersize 8
  member int heard 4
)";
  for (const Event& event : kEvents) text += std::string("  handler ") + event.handler + "\n";
  for (uint32_t k = 0; k < 65; ++k) text += "  method N" + std::to_string(k) + " native\n  endmethod\n";
  for (uint32_t k = 65; k <= 140; ++k) {
    int row = 0;
    const Event* named = nullptr;
    for (const Event& event : kEvents) {
      if (event.method == k) named = &event;
      if (named == nullptr) ++row;
    }
    if (named != nullptr)
      text += ::test::CountingHandler(named->handler, row, named->amount);
    else
      text += "  method M" + std::to_string(k) + "\n  endmethod\n";
  }
  return text + "end\n";
}

class InteractScriptsTest : public ::test::ScriptTypeTest {
 protected:
  InteractScriptsTest()
      : types_((InstallBuiltNatives("NsInstance", {}), RegisterNativeScriptTypes(), Assemble(Types()))) {}
  ~InteractScriptsTest() override {
    scripted_.Release();
    gc.FullCollect();  // while their types live
    UnregisterNativeScriptTypes();
  }

  ::test::InstanceWorld world_;
  ::test::LoadedScriptTypes types_;
  ::test::ScriptedInstances scripted_;
};

TEST_F(InteractScriptsTest, EachEventRunsItsMethodOfTheObjectsScript) {
  Instance& door = world_.Add(3101);
  Instance& hero = world_.Add(3102);
  ScriptObject* script = scripted_.Attach(door, *types_.Find(kInstanceType));
  InteractServices& services = GetInteractServices();
  EXPECT_TRUE(services.HasScript(door));
  EXPECT_FALSE(services.HasScript(hero));
  int expected = 0;
  for (const Event& event : kEvents) {
    services.CallScript(door, event.event, hero, "open");
    expected += event.amount;
    EXPECT_EQ(::test::ScriptedInstances::Heard(script), expected) << event.handler;
  }
  services.CallScript(hero, InteractScriptEvent::kInteractStart, door, nullptr);  // no script: nothing
  EXPECT_EQ(::test::ScriptedInstances::Heard(script), expected);
}

}  // namespace interact_scripts_test
}  // namespace zyn
