// Native core objects: created with their expansion by their descriptor, given a thread
// while their script runs, frozen during the full pause, their thread ended by Reset.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/ScriptType.h"
#include "engine/script/natives/NsCoreBase.h"
#include "engine/script/natives/NtClock.h"
#include "engine/script/natives/ObjectThread.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/natives/ScriptPauseState.h"
#include "tests/engine/script/ScriptTypeFixture.h"

namespace zyn::test {
namespace {

using ::test::LoadedScriptTypes;

// Pause state that a test changes between two updates, to freeze and release the same thread; it
// starts at 0.
class FixedPauseState final : public ScriptPauseState {
 public:
  uint32_t PauseState() const override { return state; }
  uint32_t state = 0;
};

// The napper's state enters Nap, which sleeps for 0.5 and then stores 1 in the member at offset 4,
// so that member tells whether the script got past its sleep. The idler adds no state, and so has
// no script to run.
constexpr const char* kCoreTypes = R"(
type corebase 7801
  package core "code/game/script/core/core"
end
type napper 7802
  package core "code/game/script/core/core"
  base 7801
  membersize 8
  state idle entry Nap
  member int woke 4
  method Nap kind 2
    lit 0.5
    sleep
    member.addr 4
    int 1
    store.w
    ret
  endmethod
end
type idler 7803
  package core "code/game/script/core/core"
  base 7801
end
)";

// Registers the native descriptors before a test assembles its types, so that a type such as
// corebase can find its descriptor when it loads. The manager is the program's shared one, not a
// fresh one for each test.
class NsCoreBaseTest : public ::test::ScriptTypeTest {
 protected:
  NsCoreBaseTest() { RegisterNativeScriptTypes(); }
  ~NsCoreBaseTest() override {
    // A thread keeps its object alive, so the threads must go first; otherwise the collection
    // below would leave their objects in place.
    RealScriptManager().DetachAllThreads();
    gc.FullCollect();  // objects go before the descriptors their types are bound to
    UnregisterNativeScriptTypes();
  }
  ScriptManagerImpl& manager = RealScriptManager();
  FixedPauseState pause;
  ScopedService<ScriptPauseState> usePause{ScriptPauseStateSlot(), pause};
};

// Reads the napper's woke member at offset 4. The object must still have its members, since a
// reset object may have none.
int32_t Woke(const ScriptObject* object) {
  int32_t woke = 0;
  memcpy(&woke, object->Members() + 4, sizeof woke);
  return woke;
}

// Follows one object from creation to the end of its script: Init starts the thread, a frozen
// update leaves it asleep, and the next update runs it to its end.
TEST_F(NsCoreBaseTest, AnObjectWithRunningScriptGetsOneThreadUntilItsScriptEnds) {
  LoadedScriptTypes types(Assemble(kCoreTypes));
  ScriptType* napper = types.Find(7802);
  ASSERT_NE(napper, nullptr);
  // No reference holds this object until Init gives it a thread, so no collection may run before
  // that.
  ScriptObject* created = napper->CreateObject();
  auto* object = dynamic_cast<NsCoreBase*>(created);
  ASSERT_NE(object, nullptr) << "the base's descriptor made a native core object";
  NativeScriptType* core = GetScriptRegistry().FindNativeType("code/game/script/core/core", "corebase");
  EXPECT_EQ(napper->NativeType(), core) << "a derived class shares its base's descriptor";
  EXPECT_EQ(core->BoundType(), types.Find(7801)) << "and the descriptor stays bound to the base";
  auto* expansion = dynamic_cast<NeCoreBase*>(object->Expansion());
  ASSERT_NE(expansion, nullptr);
  EXPECT_EQ(expansion->Owner(), object);
  // The manager is shared, so the test compares against this count rather than against zero.
  const uint32_t before = manager.ThreadCount();
  object->Init();
  ObjectThread* thread = object->Thread();
  ASSERT_NE(thread, nullptr);
  EXPECT_TRUE(manager.HasThread(thread));
  object->StartObjectThread();
  EXPECT_EQ(object->Thread(), thread) << "a second start keeps the one thread";
  EXPECT_EQ(manager.ThreadCount(), before + 1);

  gc.FullCollect();  // only the thread holds the object
  pause.state = kScriptFrozenPauseState;
  // The step of 1.0 is longer than the 0.5 sleep, so a 0 here can only come from the freeze; the
  // same step wakes the script once the state changes.
  manager.Update(1.0f);
  EXPECT_EQ(Woke(object), 0) << "frozen during the full pause";
  pause.state = 1;
  manager.Update(1.0f);
  // With the thread gone nothing holds the object any more, so these reads must come before the
  // next collection.
  EXPECT_EQ(Woke(object), 1);
  EXPECT_EQ(object->Thread(), nullptr) << "the script ended: the manager detached the thread";
  EXPECT_EQ(manager.ThreadCount(), before);
}

TEST_F(NsCoreBaseTest, ObjectsWithoutScriptGetNoThreadAndResetEndsOneAtOnce) {
  LoadedScriptTypes types(Assemble(kCoreTypes));
  // This object never gets a thread to keep it alive, so the test holds it by a reference.
  GCObjectRef idler(types.Find(7803)->CreateObject());
  auto* idle = static_cast<NsCoreBase*>(idler.Get());
  idle->Init();
  EXPECT_EQ(idle->Thread(), nullptr);

  GCObjectRef napper(types.Find(7802)->CreateObject());
  auto* napping = static_cast<NsCoreBase*>(napper.Get());
  napping->Init();
  // Kept so the manager can be asked about it after Reset. From then on it is only an address to
  // look up, as the thread itself may be gone.
  ObjectThread* thread = napping->Thread();
  ASSERT_NE(thread, nullptr);
  // No update follows: Reset itself must take the thread from the object and the manager and leave
  // no script context behind.
  napping->Reset();
  EXPECT_EQ(napping->Thread(), nullptr);
  EXPECT_FALSE(manager.HasThread(thread));
  EXPECT_EQ(napping->ContextCount(), 0u);
}


// The core base with its natives up to 27, the message event (28) and the clock event (29),
// and a clock member whose expiry counts into another member.
std::string ClockOwnerSource() {
  // The empty natives N0 to N27 fill positions 0 to 27, so both handlers must stay behind them,
  // OnMessage before OnClock, to land on 28 and 29. Members take 12 bytes: the clock value at 4,
  // which the attach line names, and rang at 8. OnClock pushes the address of rang, adds 1 to its
  // value and stores it.
  return R"(
type clock 7811
  package core "code/game/script/core/core"
  nativevalue
end
type corebase 7812
  package core "code/game/script/core/core"
  membersize 12
  member native@7811:clock timer 4
  member int rang 8
  attach 7811 4
  handler OnClock
  handler OnMessage
)" + std::string(R"(  method N0 native
  endmethod
  method N1 native
  endmethod
  method N2 native
  endmethod
  method N3 native
  endmethod
  method N4 native
  endmethod
  method N5 native
  endmethod
  method N6 native
  endmethod
  method N7 native
  endmethod
  method N8 native
  endmethod
  method N9 native
  endmethod
  method N10 native
  endmethod
  method N11 native
  endmethod
  method N12 native
  endmethod
  method N13 native
  endmethod
  method N14 native
  endmethod
  method N15 native
  endmethod
  method N16 native
  endmethod
  method N17 native
  endmethod
  method N18 native
  endmethod
  method N19 native
  endmethod
  method N20 native
  endmethod
  method N21 native
  endmethod
  method N22 native
  endmethod
  method N23 native
  endmethod
  method N24 native
  endmethod
  method N25 native
  endmethod
  method N26 native
  endmethod
  method N27 native
  endmethod
)") + R"(  method OnMessage handler 1
  endmethod
  method OnClock handler 0 locals 8
    arg native@7811:clock which 4
    member.addr 8
    member.w 8
    int 1
    iadd
    store.w
    ret
  endmethod
end
)";
}

// Checks the whole path from the manager's update through the clock to the script handler, whose
// only trace is the rang member.
TEST_F(NsCoreBaseTest, AnExpiredClockRaisesItsOwnersClockEvent) {
  LoadedScriptTypes types(Assemble(ClockOwnerSource()));
  ScriptType* core = types.Find(7812);
  ASSERT_NE(core, nullptr);
  GCObjectRef held(core->CreateObject());
  auto* object = static_cast<ScriptObject*>(held.Get());
  object->Init();
  // Offset 4 is where the type source places the timer; ClockOf leads from that value to the clock
  // instance behind it.
  uint8_t* timer = object->Members() + 4;
  NtClockInst* clock = ClockOf(timer);
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->Owner(), object->TableIndex()) << "attached to the object that holds it";
  // The duration equals one update step, so each update brings the clock to its expiry. With
  // repeat set it rings again on the second one, and rang goes 0, 1, 2.
  clock->duration = 1.0f;
  clock->repeat = 1;
  clock->state = NtClockInst::kRunning;
  manager.Update(1.0f);
  manager.Update(1.0f);
  int32_t rang = 0;
  memcpy(&rang, object->Members() + 8, sizeof rang);
  EXPECT_EQ(rang, 2);
}

}  // namespace
}  // namespace zyn::test
