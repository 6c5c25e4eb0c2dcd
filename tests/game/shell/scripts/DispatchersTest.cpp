// Dispatchers and the game's script managers: dispatchers join the current manager at Init
// and leave at Reset and when collected, broadcasts reach their state's handlers in list
// order, the game's managers are made in order with its own dispatcher manager current,
// and the unit broadcasts reach the loaded units only.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/natives/events/NsDispatcherBase.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/natives/events/ScriptDispatcherManager.h"
#include "engine/world/units/UnitBecameCurrent.h"
#include "game/shell/scripts/GameScriptManagers.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/game/shell/scripts/NativeWords.h"

namespace test {
namespace {

// The dispatcher base whose three events store their two words (and count) in members; a
// subclass whose state has no handlers; the unit base with its hit (16) and notification
// (17) events counting into a member.
std::string DispatcherTypes() {
  // The number after each member is its byte offset. The tests read calls, first and second at 4,
  // 8 and 12 through Member, so the two must change together.
  std::string text = R"(
type corebase 7961
  package core "code/game/script/core/core"
end
type gamebase 7962
  package game "code/game/script/game/game"
  base 7961
end
type instance 7963
  package game "code/game/script/game/game"
  base 7962
end
type dispatcherbase 7964
  package game "code/game/script/game/game"
  base 7963
  membersize 16
  member int calls 4
  member int first 8
  member int second 12
  handler OnAnimation
  handler OnTouched
  handler OnReleased
)";
  // The three events share one body: add 1 to calls, then store the two arguments over the last
  // ones. After several broadcasts calls holds the total, but first and second hold only the
  // latest words.
  for (const char* name : {"OnAnimation", "OnTouched", "OnReleased"}) {
    // The handler row must match the order of the handler lines above: OnAnimation is 0, OnTouched
    // 1 and OnReleased 2.
    const std::string row = std::string(name) == "OnAnimation" ? "0" : std::string(name) == "OnTouched" ? "1" : "2";
    text += std::string("  method ") + name + " handler " + row + R"( locals 12
    arg int first 4
    arg int second 8
    member.addr 4
    member.w 4
    int 1
    iadd
    store.w
    member.addr 8
    local.w 4
    store.w
    member.addr 12
    local.w 8
    store.w
    ret
  endmethod
)";
  }
  // The subclass lists the three handler rows again as "-", which leaves its state without
  // handlers. It keeps the member size of 16, so the inherited calls member can still be read at
  // offset 4.
  text += R"(end
type deaf 7965
  package game "code/game/script/game/game"
  base 7964
  membersize 16
  handler -
  handler -
  handler -
end
type unit 7966
  package game "code/game/script/game/game"
  base 7962
  membersize 8
  member int heard 4
  handler OnHit
  handler OnNotice
)";
  // The sixteen empty methods U0 to U15 take the numbers 0 to 15, which puts OnHit at 16 and
  // OnNotice at 17. Adding or removing one would shift both events.
  for (int k = 0; k < 16; ++k) text += "  method U" + std::to_string(k) + "\n  endmethod\n";
  // OnHit adds 1 to heard and OnNotice adds its key, so a single member shows which of them ran:
  // key 5 and one hit make 6.
  text += R"(  method OnHit handler 0 locals 20
    arg int a 4
    arg int b 8
    arg float value 12
    arg int d 16
    member.addr 4
    member.w 4
    int 1
    iadd
    store.w
    ret
  endmethod
  method OnNotice handler 1 locals 8
    arg int key 4
    member.addr 4
    member.w 4
    local.w 4
    iadd
    store.w
    ret
  endmethod
end
)";
  return text;
}

// Makes its own manager current for each test and puts the previous one back at the end, so the
// dispatchers of one test are not heard by the next.
class DispatchersTest : public ScriptTypeTest {
 protected:
  DispatchersTest() {
    zyn::RegisterNativeScriptTypes();
    types_.emplace(Assemble(DispatcherTypes()));
    previous_ = zyn::CurrentDispatcherManager();
    zyn::SetCurrentDispatcherManager(&manager_);
  }
  // The order matters. Objects are reset while their manager is still current, then the references
  // go, and the collection runs while the native types are still registered. The manager is a
  // member and is destroyed after this body, so it is still there for dispatchers that leave when
  // collected.
  ~DispatchersTest() override {
    for (zyn::GCObjectRef& object : held_) static_cast<zyn::ScriptObject*>(object.Get())->Reset();
    held_.clear();
    zyn::SetCurrentDispatcherManager(previous_);
    zyn::ResetStreamUnits();
    types_.reset();
    gc.FullCollect();
    zyn::UnregisterNativeScriptTypes();
  }
  // Answers an object that has not had Init yet, so a dispatcher made here is not in any list. The
  // reference in held_ keeps it from being collected, which keeps the raw pointer valid for the
  // whole test.
  zyn::ScriptObject* Make(uint32_t typeId) {
    zyn::ScriptType* type = types_->Find(typeId);
    EXPECT_NE(type, nullptr) << typeId;
    if (type == nullptr) return nullptr;
    held_.emplace_back(type->CreateObject());
    return static_cast<zyn::ScriptObject*>(held_.back().Get());
  }
  static int32_t Member(zyn::ScriptObject* object, uint32_t offset) {
    int32_t word = 0;
    memcpy(&word, object->Members() + offset, sizeof word);
    return word;
  }

  zyn::ScriptDispatcherManager manager_;
  zyn::ScriptDispatcherManager* previous_ = nullptr;
  std::optional<LoadedScriptTypes> types_;
  std::vector<zyn::GCObjectRef> held_;
};

TEST_F(DispatchersTest, DispatchersJoinAtInitLeaveAtResetAndRejoinAtTheEnd) {
  zyn::ScriptObject* first = Make(7964);
  zyn::ScriptObject* second = Make(7964);
  EXPECT_NE(dynamic_cast<zyn::NsDispatcherBase*>(first), nullptr);
  EXPECT_EQ(manager_.Count(), 0u) << "nothing is heard before Init";
  first->Init();
  second->Init();
  EXPECT_EQ(manager_.At(0), first);
  first->Reset();
  EXPECT_EQ(manager_.Count(), 1u);
  first->Reset();
  EXPECT_EQ(manager_.Count(), 1u) << "a second removal does nothing";
  // The list goes from first, second to second alone, and then to second, first: joining again
  // appends and does not restore the old place.
  first->Init();
  EXPECT_EQ(manager_.At(0), second);
  EXPECT_EQ(manager_.At(1), first) << "re-initialised: after the ones that stayed";
}

TEST_F(DispatchersTest, BroadcastsReachEachDispatchersHandlerWithTheirWords) {
  zyn::ScriptObject* listener = Make(7964);
  zyn::ScriptObject* deaf = Make(7965);
  listener->Init();
  deaf->Init();
  manager_.BroadcastAnimationDone(11, 12);
  EXPECT_EQ(Member(listener, 4), 1);
  EXPECT_EQ(Member(listener, 8), 11);
  EXPECT_EQ(Member(listener, 12), 12);
  // These events add two calls to the one above, hence 3. Each overwrites the second word, so 34
  // is gone and 56 is left.
  manager_.BroadcastMarkupTouched(0, 34);
  manager_.BroadcastMarkupReleased(0, 56);
  EXPECT_EQ(Member(listener, 4), 3);
  EXPECT_EQ(Member(listener, 12), 56);
  EXPECT_EQ(Member(deaf, 4), 0) << "a state without handlers hears nothing, and nothing fails";
}

TEST_F(DispatchersTest, ACollectedDispatcherLeavesTheList) {
  zyn::ScriptType* type = types_->Find(7964);
  ASSERT_NE(type, nullptr);
  {
    // This is the only reference to the dispatcher. When the block ends, the object can be
    // collected but has not been yet.
    zyn::GCObjectRef dropped(type->CreateObject());
    static_cast<zyn::ScriptObject*>(dropped.Get())->Init();
  }
  // Dropping the reference does not take it off the list. The list does not keep it alive either,
  // or the collection below would leave the count at 1.
  EXPECT_EQ(manager_.Count(), 1u);
  gc.FullCollect();
  EXPECT_EQ(manager_.Count(), 0u) << "left when destroyed, without a reset";
}

TEST_F(DispatchersTest, TheGamesOwnDispatcherManagerIsCurrent) {
  // Clears the fixture's manager first, so the check below can only pass if creating the game's
  // managers sets the current one.
  zyn::SetCurrentDispatcherManager(nullptr);
  zyn::CreateGameScriptManagers();
  ASSERT_NE(zyn::GetVNDispatcherManager(), nullptr);
  ASSERT_NE(zyn::GetDispatcherManager(), nullptr);
  ASSERT_NE(zyn::GetVNScriptUnitManager(), nullptr);
  EXPECT_EQ(zyn::CurrentDispatcherManager(), zyn::GetVNDispatcherManager());
  EXPECT_EQ(&zyn::GetScriptUnitManager(), zyn::GetVNScriptUnitManager()) << "unit references register with the game's";
  // Gives the second unit a value other than 0, so the notice below is seen to clear it.
  zyn::GetVNScriptUnitManager()->SetSecondUnit(4);
  zyn::NotifyUnitBecameCurrent(12);
  EXPECT_EQ(zyn::GetVNScriptUnitManager()->CurrentUnit(), 12) << "the stream loader's notice reaches it";
  EXPECT_EQ(zyn::GetVNScriptUnitManager()->SecondUnit(), 0);
  zyn::ScriptObject* dispatcher = Make(7964);
  dispatcher->Init();
  EXPECT_TRUE(zyn::GetVNDispatcherManager()->Contains(dispatcher));
  EXPECT_FALSE(zyn::GetDispatcherManager()->Contains(dispatcher));
  // Reset while the game's manager is still current, before the fixture's is put back, so the
  // dispatcher leaves the manager it joined. The fixture's destructor resets it once more, which
  // does no harm.
  dispatcher->Reset();
  zyn::SetCurrentDispatcherManager(&manager_);
}

TEST_F(DispatchersTest, UnitBroadcastsReachLoadedUnitsOnly) {
  zyn::CreateGameScriptManagers();
  zyn::VNScriptUnitManager& units = *zyn::GetVNScriptUnitManager();
  units.BroadcastUnitEvent1(5);  // no unit loaded: nothing to call
  zyn::ScriptObject* loaded = Make(7966);
  zyn::ScriptObject* loading = Make(7966);
  zyn::StreamUnit* slots = zyn::GetStreamUnits();
  // The two slots hold objects of the same type and differ only in state, so the state alone
  // decides which one is called.
  slots[3].state = zyn::StreamUnit::kLoaded;
  slots[3].scriptObject = loaded;
  slots[5].state = zyn::StreamUnit::kLoading;
  slots[5].scriptObject = loading;
  units.BroadcastUnitEvent1(5);
  units.BroadcastUnitEvent4(1, 2, 0.5f, 0);
  EXPECT_EQ(Member(loaded, 4), 6) << "the notification's key, then one hit";
  EXPECT_EQ(Member(loading, 4), 0) << "a unit still loading is skipped";
  // The slots hold plain pointers. The fixture's destructor drops the objects before it resets the
  // stream units, so the slots must let go of them here.
  slots[3].scriptObject = nullptr;
  slots[5].scriptObject = nullptr;
}

}  // namespace
}  // namespace test
