// Execution contexts over several steps: sleeping, waiting for latent natives and started
// children, forks sharing their frame's locals, state changes from a running frame, engine
// calls, and the nesting limit of contexts running inside contexts.
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/Ptr32.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/execution/ScriptExec.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/execution/ScriptStepPool.h"
#include "engine/script/values/ScriptValue.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"

namespace test {
namespace {

using zyn::GCObjectRef;
using zyn::LoadWord;
using zyn::ScriptExec;
using zyn::ScriptObject;

// Pending for a number of updates.
class Countdown final : public zyn::ScriptSequence {
 public:
  // The count is in calls of Update, not in seconds.
  explicit Countdown(int32_t updates) : left_(updates) {}
  bool IsPending() const override { return left_ > 0; }
  void Stop() override { left_ = 0; }
  // Ignores the time passed. The count may drop below zero without effect, since IsPending asks
  // only whether it is above zero.
  void Update(float) override { --left_; }

 private:
  int32_t left_;
};

// The count is 3 because the step that starts the wait already performs one update. With 3, the
// first step leaves 2, the second leaves 1 and the third reaches 0, so the waiting method goes on
// in the third step.
zyn::ScriptSequence* WaitTwo(void*, uint32_t, const uint32_t*) { return new Countdown(3); }
// State 1 is walking, the second state declared in kStepper. The change happens while the script
// frame that called this native is still in the middle of its code.
void SwitchToWalking(void* self, uint32_t, const uint32_t*, void*) {
  static_cast<ScriptObject*>(self)->GotoState(1);
}
// Only marks the object. The tests hold a reference, so its members can still be read afterwards.
void Doom(void* self, uint32_t, const uint32_t*, void*) { static_cast<ScriptObject*>(self)->SetDestroyPending(); }
// What a native sees of the context running it (set by the test).
ScriptExec* gProbed = nullptr;
// Written by Probe, which reads through gProbed without a null check. A test must therefore set
// gProbed before it runs a method that reaches Probe.
uint32_t gProbedFrames = 0;
const zyn::MethodRecord* gProbedMethod = nullptr;
void Probe(void*, uint32_t, const uint32_t*, void*) {
  gProbedFrames = gProbed->FrameCount();
  gProbedMethod = gProbed->TopFrame()->method;
}

// The place of Probe among the methods of kStepper, counted from 0. Natives are bound by position,
// so inserting a method earlier in the text shifts this number, the ones in Bind and the constants
// above the tests.
constexpr uint32_t kProbePosition = 20;

// The package and class name have to match those of the type in kStepper.
class ContextNatives final : public zyn::NativeScriptType {
 public:
  ContextNatives() : NativeScriptType("test/contexts", "stepper", false, false, 0, 0) {}
  // The base class binds first, then each native is attached to the position of its declaration.
  bool Bind(zyn::ScriptType* type) override {
    NativeScriptType::Bind(type);
    BindNative(0, &WaitTwo);
    BindNative(1, &SwitchToWalking);
    BindNative(11, &Doom);
    BindNative(kProbePosition, &Probe);
    return true;
  }
};

// The code also uses the words at 20, 24 and 28, for which no member is declared: Recurse counts
// at 20, Descend marks 24, and Switcher with its callees writes 28. A new member has to avoid
// these offsets.
constexpr const char* kStepper = R"(
type stepper 7301
  package cpk "test/contexts"
  membersize 40
  state idle entry Idle
  state walking entry Walk
  member int a 4
  member int b 8
  member int c 12
  member int walked 16
  member int other 32
  method Wait native kind 2
  endmethod
  method Switch native
  endmethod
  method Sleeper kind 2
    lit 0.5
    sleep
    member.addr 4
    int 1
    store.w
    ret
  endmethod
  method Waiter kind 2
    self
    waitnative Wait
    member.addr 8
    int 2
    store.w
    ret
  endmethod
  method Child kind 2
    yield
    member.addr 12
    int 3
    store.w
    ret
  endmethod
  method Parent kind 2
    start Child
    member.addr 4
    member.w 12
    store.w
    ret
  endmethod
  method Forker kind 2 locals 8
    forkgo after
    yield
    local.addr 4
    int 5
    store.w
    ret
  after:
    yield
    member.addr 8
    local.w 4
    store.w
    ret
  endmethod
  method Idle kind 2
    self
    native Switch
    member.addr 4
    int 99
    store.w
    ret
  endmethod
  method Walk kind 2
    member.addr 16
    int 7
    store.w
    yield
    ret
  endmethod
  method Dive kind 2
    start Dive
    ret
  endmethod
  method Spin kind 2
  again:
    jump again
  endmethod
  method Doom native
  endmethod
  method Outer
    call Inner
    member.addr 4
    int 1
    store.w
    ret
  endmethod
  method Inner
    self
    native Doom
    ret
  endmethod
  method Entry kind 2
    call Outer
    member.addr 8
    int 1
    store.w
    ret
  endmethod
  method Recurse
    call Recurse
    member.addr 20
    member.w 20
    int 1
    iadd
    store.w
    ret
  endmethod
  method Descend kind 2
    call Recurse
    member.addr 24
    int 1
    store.w
    ret
  endmethod
  method Switcher kind 2
    call Hop
    member.addr 28
    int 1
    store.w
    ret
  endmethod
  method Hop
    call LastHop
    member.addr 28
    member.w 28
    int 10
    iadd
    store.w
    ret
  endmethod
  method LastHop
    self
    native Probe
    self
    native Switch
    member.addr 28
    int 100
    store.w
    ret
  endmethod
  method Probe native
  endmethod
  method Across kind 2
    member.w 32
    callobj 0 Visit
    member.addr 4
    int 3
    store.w
    ret
  endmethod
  method Visit
    local int kept 8
    local.addr 8
    int 41
    store.w
    member.w 32
    callobj 0 LastVisit
    member.addr 8
    local.w 8
    store.w
    ret
  endmethod
  method LastVisit
    self
    native Probe
    member.addr 12
    int 5
    store.w
    ret
  endmethod
end
)";

class ScriptContextTest : public ScriptTypeTest {
 protected:
  // Members are built in the order they are declared, so the natives are registered before the
  // text is assembled and its types are loaded.
  ScriptContextTest() : registered(new ContextNatives()), types(Assemble(kStepper)) {
    type = types.Find(7301);
    EXPECT_NE(type, nullptr);
  }
  // The body of a destructor runs before the members are destroyed, so the deferred releases are
  // done while the script types are still loaded.
  ~ScriptContextTest() override { zyn::FlushDeferredReleases(); }

  // Points into the type's own record, so it is usable only as long as the types stay loaded.
  const zyn::MethodRecord* Method(uint32_t position) const { return &type->View().methods[position]; }
  uint32_t Member(const ScriptObject* object, uint32_t offset) const { return LoadWord(object->Members() + offset); }

  // Must stay ahead of types. Construction follows this order and destruction reverses it, so the
  // natives are there for as long as the types are.
  ScopedNative registered;
  LoadedScriptTypes types;
  zyn::ScriptType* type = nullptr;
};

// Positions in kStepper counted from 0, native declarations included.
constexpr uint32_t kSleeper = 2, kWaiter = 3, kParent = 5, kForker = 6, kDive = 9, kSpin = 10, kEntry = 14, kDescend = 16,
                   kSwitcher = 17, kLastHop = 19, kAcross = 21;

// The method sleeps for 0.5. The first step only starts the sleep, the next leaves 0.2 of it, and
// the third passes the end by 0.1 and runs the store.
TEST_F(ScriptContextTest, SleepingContextsWaitOutTheirTime) {
  ScriptObject* object = type->CreateObject();
  GCObjectRef held(object);
  auto* exec = new ScriptExec(object, Method(kSleeper), 0, nullptr, nullptr);
  GCObjectRef heldExec(exec);
  exec->Run(0.0f);
  EXPECT_TRUE(exec->IsPending());
  exec->Run(0.3f);
  EXPECT_EQ(Member(object, 4), 0u);
  exec->Run(0.3f);
  EXPECT_EQ(Member(object, 4), 1u);
  EXPECT_FALSE(exec->IsPending());
  EXPECT_EQ(exec->SleepTime(), 0.0f) << "an overslept time does not carry over";
  EXPECT_EQ(zyn::ScriptStepPool::Offset(), 0u) << "the step pool is given back between steps";
}

// Both kinds of waiting end in the same step as the thing waited for, so the code after the wait
// runs without a further step.
TEST_F(ScriptContextTest, LatentNativesAndChildrenAreWaitedFor) {
  ScriptObject* object = type->CreateObject();
  GCObjectRef held(object);
  auto* waiter = new ScriptExec(object, Method(kWaiter), 0, nullptr, nullptr);
  GCObjectRef heldWaiter(waiter);
  waiter->Run(0.0f);  // the sequence was updated once already
  EXPECT_EQ(waiter->WaitCount(), 1u);
  // The step length plays no part here, because the sequence counts updates: this one leaves 1 and
  // the next leaves 0.
  waiter->Run(1.0f);
  EXPECT_EQ(Member(object, 8), 0u);
  waiter->Run(1.0f);
  EXPECT_EQ(Member(object, 8), 2u);
  EXPECT_FALSE(waiter->IsPending());

  auto* parent = new ScriptExec(object, Method(kParent), 0, nullptr, nullptr);
  GCObjectRef heldParent(parent);
  parent->Run(0.0f);
  EXPECT_EQ(parent->WaitCount(), 1u) << "the child yielded";
  // The child resumes first, stores 3 at 12 and ends. The parent then copies that word to 4 within
  // the same step.
  parent->Run(0.1f);
  EXPECT_EQ(Member(object, 4), 3u) << "the parent went on once the child had ended";
}

// The block behind forkgo and the frame that goes on at "after" both yield once. In the second
// step the fork has to run before the frame, otherwise the frame would read the local before the 5
// is in it.
TEST_F(ScriptContextTest, AForkSharesTheLocalsOfItsFrame) {
  ScriptObject* object = type->CreateObject();
  GCObjectRef held(object);
  auto* exec = new ScriptExec(object, Method(kForker), 0, nullptr, nullptr);
  GCObjectRef heldExec(exec);
  exec->Run(0.0f);
  EXPECT_EQ(exec->WaitCount(), 1u);
  exec->Run(0.1f);
  EXPECT_EQ(Member(object, 8), 5u) << "the forked block wrote the local the frame then read";
  EXPECT_FALSE(exec->IsPending());
}

TEST_F(ScriptContextTest, StoppingTheParentLeavesTheForkItsLocals) {
  ScriptObject* object = type->CreateObject();
  GCObjectRef held(object);
  auto* exec = new ScriptExec(object, Method(kForker), 0, nullptr, nullptr);
  GCObjectRef heldExec(exec);
  exec->Run(0.0f);
  // Has to be made before Stop, while the context still has a top frame to copy. That frame is
  // waiting at the yield after the label, so the copy goes on from there and reads the local.
  auto* fork = new ScriptExec(*exec->TopFrame());  // a second holder of the same locals block
  GCObjectRef heldFork(fork);
  exec->Stop();
  EXPECT_FALSE(exec->IsPending());
  fork->Run(0.0f);  // reads the shared local under ASan: still allocated
  fork->Run(0.0f);
  EXPECT_FALSE(fork->IsPending());
}

// Idle would store 99 at 4 if it went on after the native. Walk stores 7 and then yields, which is
// why one context is still listed until the next update.
TEST_F(ScriptContextTest, GotoStateFromARunningFrameEndsIt) {
  ScriptObject* object = type->CreateObject();
  GCObjectRef held(object);
  object->Init();  // state 0's entry runs and switches to walking from inside a native
  EXPECT_EQ(object->Members()[0], 1);
  EXPECT_EQ(Member(object, 4), 0u) << "the switching frame ended after the native returned";
  EXPECT_EQ(Member(object, 16), 7u) << "the walking entry ran at once";
  EXPECT_EQ(object->ContextCount(), 1u);
  object->Update(0.1f);
  EXPECT_EQ(object->ContextCount(), 0u) << "finished contexts leave the list";
  // State 0 is set without running its entry, since Idle would have switched straight to state 1
  // again.
  object->Reset();
  EXPECT_EQ(object->Members()[0], 0);
  // Only states 0 and 1 exist in this type.
  object->SetStateChecked(5);
  EXPECT_EQ(object->Members()[0], 0) << "an unknown state is ignored";
}

// The natives run two function calls deep: they see the functions' frames, and the state
// change ends every frame on the object, the functions' and the latent one below alike.
TEST_F(ScriptContextTest, GotoStateFromAFunctionEndsEveryFrameBelowIt) {
  ScriptObject* object = type->CreateObject();
  GCObjectRef held(object);
  auto* exec = new ScriptExec(object, Method(kSwitcher), 0, nullptr, nullptr);
  GCObjectRef heldExec(exec);
  // Set before the run because LastHop calls Probe, and cleared afterwards so that no pointer to
  // this context remains.
  gProbed = exec;
  exec->Run(0.0f);
  gProbed = nullptr;
  // The frames are Switcher, Hop and LastHop. The native adds none of its own, so the top one is
  // still LastHop.
  EXPECT_EQ(gProbedFrames, 3u) << "a native sees every frame of its context";
  EXPECT_EQ(gProbedMethod, Method(kLastHop));
  EXPECT_EQ(object->Members()[0], 1);
  EXPECT_EQ(Member(object, 16), 7u) << "the walking entry ran";
  // Each frame would leave its own mark: LastHop 100, Hop 10 more, Switcher 1. Zero therefore
  // rules out all three.
  EXPECT_EQ(Member(object, 28), 0u) << "no frame went on after its call";
  EXPECT_FALSE(exec->IsPending());
  EXPECT_EQ(zyn::ScriptStepPool::Offset(), 0u);
}

// Functions called on one object and then on the other, a native at the far end: the frames
// the native makes visible go on afterwards on their own objects with their own locals.
TEST_F(ScriptContextTest, FramesCalledAcrossObjectsGoOnWithTheirOwnObjectsAfterANative) {
  ScriptObject* first = type->CreateObject();
  GCObjectRef heldFirst(first);
  ScriptObject* second = type->CreateObject();
  GCObjectRef heldSecond(second);
  // The member is declared as an int, so the test writes the object's word itself. The two
  // GCObjectRefs keep the objects alive, not these words.
  zyn::StoreWord(first->Members() + 32, zyn::Ptr32<ScriptObject>(second).Word());
  zyn::StoreWord(second->Members() + 32, zyn::Ptr32<ScriptObject>(first).Word());
  // Across runs on the first object, calls Visit on the second, and that calls LastVisit back on
  // the first.
  auto* exec = new ScriptExec(first, Method(kAcross), 0, nullptr, nullptr);
  GCObjectRef heldExec(exec);
  gProbed = exec;
  exec->Run(0.0f);
  gProbed = nullptr;
  EXPECT_EQ(gProbedFrames, 3u);
  EXPECT_EQ(Member(first, 12), 5u) << "the last function ran on the first object";
  // Visit puts 41 into its local before the call and copies it to member 8 after it, so both the
  // local and the object must survive the native at the far end.
  EXPECT_EQ(Member(second, 8), 41u) << "the middle function went on on the second object, its local kept";
  EXPECT_EQ(Member(first, 8), 0u);
  EXPECT_EQ(Member(first, 4), 3u) << "the latent frame went on";
  EXPECT_EQ(Member(second, 4) + Member(second, 12), 0u);
  EXPECT_FALSE(exec->IsPending());
  EXPECT_EQ(zyn::ScriptStepPool::Offset(), 0u);
}

TEST_F(ScriptContextTest, CallMethodRunsFunctionsToTheirEndAndKeepsWaitingMethods) {
  ScriptObject* object = type->CreateObject();
  GCObjectRef held(object);
  // The method sleeps, so the object keeps the context in its list. The update of 1.0 below
  // outlasts the 0.5 and lets it finish.
  object->CallMethod(Method(kSleeper), 0, nullptr, nullptr);
  EXPECT_EQ(object->ContextCount(), 1u);
  object->Update(1.0f);
  EXPECT_EQ(Member(object, 4), 1u);
  EXPECT_EQ(object->ContextCount(), 0u);
}

// The budget is static and shared by every context. Each jump of Spin spends from it, and without
// a limit that loop would never end.
TEST_F(ScriptContextTest, AStepBudgetEndsRunawayFrames) {
  ScriptObject* object = type->CreateObject();
  GCObjectRef held(object);
  ScriptExec::SetStepBudget(1000);
  object->CallMethod(Method(kSpin), 0, nullptr, nullptr);
  EXPECT_EQ(ScriptExec::StepBudget(), 0);
  EXPECT_EQ(object->ContextCount(), 0u) << "the spinning frame ended";
  // With 100 or more, the nested starts could meet the nesting limit first, and that ends the
  // whole program instead of a frame.
  ScriptExec::SetStepBudget(50);  // below the nesting limit
  object->CallMethod(Method(kDive), 0, nullptr, nullptr);  // starts nest until the budget is spent
  EXPECT_EQ(object->ContextCount(), 1u) << "each parent waits for its ended child";
  // The budget has not been refilled at this point, yet the chain of waiting parents still
  // finishes.
  object->Update(0.1f);
  EXPECT_EQ(object->ContextCount(), 0u);
  // Put back because the setting would otherwise carry over into tests that run later in the same
  // process.
  ScriptExec::SetStepBudget(std::numeric_limits<int64_t>::max());
}

// The budget of 300 allows that many frames of Recurse. The last is ended before its addition, and
// the other 299 add 1 each on their way back, after the budget is spent. The depth also exceeds a
// hundred, which plain calls within one context may do.
TEST_F(ScriptContextTest, ABudgetEndingADeepFunctionLetsEveryCallerFinish) {
  // Calls and returns switch frames inside one run: the frame the budget ends must not run
  // again, and each caller below it goes on after its call.
  constexpr int64_t kBudget = 300;
  ScriptObject* object = type->CreateObject();
  GCObjectRef held(object);
  ScriptExec::SetStepBudget(kBudget);
  object->CallMethod(Method(kDescend), 0, nullptr, nullptr);
  ScriptExec::SetStepBudget(std::numeric_limits<int64_t>::max());
  EXPECT_EQ(Member(object, 20), static_cast<uint32_t>(kBudget - 1)) << "every frame but the ended one returned";
  EXPECT_EQ(Member(object, 24), 1u) << "the latent caller went on";
  EXPECT_EQ(object->ContextCount(), 0u);
  EXPECT_EQ(zyn::ScriptStepPool::Offset(), 0u);
}

// Entry calls Outer, which calls Inner, which marks the object through the native. Outer would
// then store at 4 and Entry at 8, so two zeros show that neither went on. Only the frame of Entry
// is left.
TEST_F(ScriptContextTest, AFunctionWhoseObjectIsQueuedForDestructionEnds) {
  ScriptObject* object = type->CreateObject();
  GCObjectRef held(object);
  auto* exec = new ScriptExec(object, Method(kEntry), 0, nullptr, nullptr);
  GCObjectRef heldExec(exec);
  exec->Run(0.0f);
  EXPECT_EQ(Member(object, 4), 0u) << "the function refused to go on ended";
  EXPECT_EQ(Member(object, 8), 0u) << "the latent frame below waits, refused too";
  EXPECT_EQ(exec->FrameCount(), 1u);
  EXPECT_EQ(zyn::ScriptStepPool::Offset(), 0u) << "no pooled block outlives the step";
}

TEST_F(ScriptContextTest, ContextsNestedPastAHundredStopTheProgram) {
  ScriptObject* object = type->CreateObject();
  GCObjectRef held(object);
  // Dive starts itself without end, so the step budget has to be unlimited here for the nesting
  // limit to be reached first. The death test runs the call in a separate process, so the test
  // program itself goes on.
  EXPECT_DEATH(object->CallMethod(Method(kDive), 0, nullptr, nullptr), "Script callstack overflowed");
}

}  // namespace
}  // namespace test
