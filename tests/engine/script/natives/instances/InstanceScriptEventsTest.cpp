// Instance script events raised by name: the method of the name runs on the instance's script
// object in the version its class gives it, with the object argument given; an unknown name,
// a name no script uses, or an instance without a script object raise nothing.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/ScriptComponent.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/natives/instances/InstanceScriptEvents.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptObject.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn::test {
namespace instance_script_events_test {

// The tests raise events by name on instances and read what the handlers left in a script member.
// Script source for a weapon, a bow derived from it and a crate is assembled for each test, and
// the fixture attaches objects of these types to world instances. Weapon and bow handlers add
// different amounts, so the total shows which version ran, while the crate stores the argument it
// was given.
constexpr uint32_t kWeaponType = 7872;
constexpr uint32_t kBowType = 7873;
constexpr uint32_t kCrateType = 7874;

// A weapon class whose stow event adds 1 to a member; the bow class answers the same event by
// adding 100.
std::string Types() {
  // The bow's handler has another name but fills the same slot 0 of its base, so an event found as
  // OnWeaponStowed reaches it by slot. The crate keeps its counter's place, offset 4, for the
  // argument word, so the same reader serves both.
  return R"(
type corebase 7871
  package core "code/game/script/core/core"
end
type weaponbase 7872
  package game "code/game/script/game/game"
  membersize 8
  member int heard 4
  handler OnWeaponStowed
)" + ::test::CountingHandler("OnWeaponStowed", 0, 1) + R"(end
type bow 7873
  package game "code/game/script/game/game"
  base 7872
  membersize 8
  handler OnBowStowed
)" + ::test::CountingHandler("OnBowStowed", 0, 100) + R"(end
type crate 7874
  package game "code/game/script/game/game"
  base 7871
  membersize 8
  member int holder 4
  handler OnPortableReleased
  method OnPortableReleased handler 0
    arg int holder 4
    member.addr 4
    local.w 4
    store.w
    ret
  endmethod
end
)";
}

class InstanceScriptEventsTest : public ::test::ScriptTypeTest {
 protected:
  // The comma operator makes the native types register before the source is assembled.
  InstanceScriptEventsTest() : types_((RegisterNativeScriptTypes(), Assemble(Types()))) {}
  ~InstanceScriptEventsTest() override {
    // The scripted objects are let go first, so the collection can take them before the native
    // types are unregistered.
    scripted_.Release();
    gc.FullCollect();
    UnregisterNativeScriptTypes();
  }
  // The type id must be one that Types() declares, since the result of the lookup is dereferenced
  // unchecked.
  ScriptObject* Scripted(Instance& instance, uint32_t typeId) { return scripted_.Attach(instance, *types_.Find(typeId)); }
  static int32_t Heard(ScriptObject* object) { return ::test::ScriptedInstances::Heard(object); }

  ::test::InstanceWorld world_;
  ::test::LoadedScriptTypes types_;
  ::test::ScriptedInstances scripted_;
};

TEST_F(InstanceScriptEventsTest, TheNamedEventRunsInTheVersionOfTheObjectsClass) {
  Instance& knife = world_.Add(5001);
  Instance& bow = world_.Add(5002);
  ScriptObject* plain = Scripted(knife, kWeaponType);
  ScriptObject* bowScript = Scripted(bow, kBowType);
  RaiseInstanceScriptEvent(knife, "OnWeaponStowed");
  RaiseInstanceScriptEvent(knife, "OnWeaponStowed");
  RaiseInstanceScriptEvent(bow, "OnWeaponStowed");
  EXPECT_EQ(Heard(plain), 2);
  // The base handler alone would give 1, and both together 101; exactly 100 means that only the
  // override ran.
  EXPECT_EQ(Heard(bowScript), 100) << "the bow's own handler runs instead of the base's";
}

TEST_F(InstanceScriptEventsTest, TheEventTakesTheObjectGivenAsItsOneArgument) {
  Instance& crate = world_.Add(5005);
  Instance& holder = world_.Add(5006);
  ScriptObject* crateScript = Scripted(crate, kCrateType);
  ScriptObject* holderScript = Scripted(holder, kWeaponType);
  RaiseInstanceScriptEvent(crate, "OnPortableReleased", holderScript);
  // The member holds the argument's 32-bit address, so it is compared as unsigned with the holder
  // object's own word.
  EXPECT_EQ(static_cast<uint32_t>(Heard(crateScript)), Ptr32<const ScriptObject>(holderScript).Word());
}

TEST_F(InstanceScriptEventsTest, NamesWithoutAMethodAndInstancesWithoutScriptRaiseNothing) {
  Instance& knife = world_.Add(5003);
  Instance& bare = world_.Add(5004);
  ScriptObject* plain = Scripted(knife, kWeaponType);
  // OnBowStowed exists in the assembled types, but only on the bow; the knife's object is of the
  // base type, so the name is not found for it.
  for (const char* name : {"OnBowStowed", "OnWeaponFiredNowhere", ""}) RaiseInstanceScriptEvent(knife, name);
  EXPECT_EQ(Heard(plain), 0) << "a method of the subclass only, no such name, no name";
  // There is no object to read here; the check is that the call returns normally.
  RaiseInstanceScriptEvent(bare, "OnWeaponStowed");
}

}  // namespace instance_script_events_test
}  // namespace zyn::test
