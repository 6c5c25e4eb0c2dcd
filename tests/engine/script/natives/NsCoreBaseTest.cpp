// Native core objects: created with their expansion by their descriptor, given a thread
// while their script runs, frozen during the full pause, their thread ended by Reset.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/natives/game/GameGlobals.h"
#include "engine/script/natives/NsCoreBase.h"
#include "engine/script/natives/NtClock.h"
#include "engine/script/natives/NtMessageChannel.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/world/MessageChannel.h"
#include "engine/script/natives/events/ObjectThread.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/natives/events/ScriptPauseState.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"

namespace zyn::test {
namespace {

// `count` native method records N0, N1 ... as the core base's native positions need them.
std::string NativeMethodStubs(int count) {
  // Methods get their positions in the order written, so a count of 28 gives N0 to N27 and puts
  // the next two methods at 28 and 29, where the message and clock events are expected.
  std::string text;
  for (int k = 0; k < count; ++k) text += "  method N" + std::to_string(k) + " native\n  endmethod\n";
  return text;
}

using ::test::LoadedScriptTypes;

// A pause state that the tests set by hand. The manager reads it through the service slot, so a
// change to the field takes effect at the next update.
class FixedPauseState final : public ScriptPauseState {
 public:
  uint32_t PauseState() const override { return state; }
  uint32_t state = 0;
};

// Nap is the entry method of napper's state: it sleeps for 0.5 and then stores 1 in the member at
// offset 4. One unfrozen update of 1.0 is therefore enough to finish it. The idler has no state
// and so no script to run.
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

class NsCoreBaseTest : public ::test::ScriptTypeTest {
 protected:
  NsCoreBaseTest() { RegisterNativeScriptTypes(); }
  ~NsCoreBaseTest() override {
    // Threads go first because each holds its object, which would otherwise survive the collection
    // and outlive its descriptor.
    RealScriptManager().DetachAllThreads();
    gc.FullCollect();  // objects go before the descriptors their types are bound to
    UnregisterNativeScriptTypes();
  }
  ScriptManagerImpl& manager = RealScriptManager();
  FixedPauseState pause;
  // Declared after the pause object it refers to, so the service is withdrawn before that object
  // is destroyed.
  ScopedService<ScriptPauseState> usePause{ScriptPauseStateSlot(), pause};
};

int32_t Woke(const ScriptObject* object) {
  int32_t woke = 0;
  // Offset 4 is where the assembly places woke. The bytes are copied because Members() is plain
  // storage and not an int32_t.
  memcpy(&woke, object->Members() + 4, sizeof woke);
  return woke;
}

TEST_F(NsCoreBaseTest, AnObjectWithRunningScriptGetsOneThreadUntilItsScriptEnds) {
  LoadedScriptTypes types(Assemble(kCoreTypes));
  ScriptType* napper = types.Find(7802);
  ASSERT_NE(napper, nullptr);
  // Kept as a plain pointer on purpose: the later collection is meant to show that the thread
  // alone keeps the object alive.
  ScriptObject* created = napper->CreateObject();
  auto* object = dynamic_cast<NsCoreBase*>(created);
  ASSERT_NE(object, nullptr) << "the base's descriptor made a native core object";
  NativeScriptType* core = GetScriptRegistry().FindNativeType("code/game/script/core/core", "corebase");
  EXPECT_EQ(napper->NativeType(), core) << "a derived class shares its base's descriptor";
  EXPECT_EQ(core->BoundType(), types.Find(7801)) << "and the descriptor stays bound to the base";
  auto* expansion = dynamic_cast<NeCoreBase*>(object->Expansion());
  ASSERT_NE(expansion, nullptr);
  EXPECT_EQ(expansion->Owner(), object);
  // The manager is shared, so its thread count is compared with this starting value and not with a
  // fixed number.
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
  // A step of 1.0 is longer than the sleep of 0.5, so only the freeze can keep woke at 0.
  manager.Update(1.0f);
  EXPECT_EQ(Woke(object), 0) << "frozen during the full pause";
  // Another pause state that is not 0, showing that scripts stop for the frozen state and not for
  // every pause.
  pause.state = 1;
  manager.Update(1.0f);
  EXPECT_EQ(Woke(object), 1);
  EXPECT_EQ(object->Thread(), nullptr) << "the script ended: the manager detached the thread";
  EXPECT_EQ(manager.ThreadCount(), before);
}

TEST_F(NsCoreBaseTest, ObjectsWithoutScriptGetNoThreadAndResetEndsOneAtOnce) {
  LoadedScriptTypes types(Assemble(kCoreTypes));
  // Held by a reference because this object never gets a thread to keep it alive.
  GCObjectRef idler(types.Find(7803)->CreateObject());
  auto* idle = static_cast<NsCoreBase*>(idler.Get());
  idle->Init();
  EXPECT_EQ(idle->Thread(), nullptr);

  GCObjectRef napper(types.Find(7802)->CreateObject());
  auto* napping = static_cast<NsCoreBase*>(napper.Get());
  napping->Init();
  // Remembered now because Thread() returns null after Reset, and the manager still has to be
  // asked about this one.
  ObjectThread* thread = napping->Thread();
  ASSERT_NE(thread, nullptr);
  napping->Reset();
  EXPECT_EQ(napping->Thread(), nullptr);
  EXPECT_FALSE(manager.HasThread(thread));
  EXPECT_EQ(napping->ContextCount(), 0u);
}


TEST_F(NsCoreBaseTest, TheGlobalsReferenceAnswersTheHeldGameGlobalsObject) {
  // A failed creation returns false and must leave the holder empty, which the next line checks.
  EXPECT_FALSE(CreateGameGlobalsObject(GameGlobalsHolder(), 0x7FFFFFF0u)) << "no such section loaded";
  EXPECT_EQ(GameGlobalsObject(), nullptr);
  LoadedScriptTypes types(Assemble(kCoreTypes));
  // The type does not matter here. The native returns whatever object the holder has, as an
  // address word.
  GameGlobalsHolder().Assign(types.Find(7803)->CreateObject());
  uint32_t answer = 0;
  GlobalsRefNatives()[0].thunk(nullptr, 0, nullptr, &answer);
  EXPECT_EQ(answer, Ptr32<ScriptObject>(GameGlobalsObject()).Word());
  EXPECT_NE(answer, 0u);
  // The holder outlives the test, so it is emptied before the types of its object unload.
  GameGlobalsHolder().Assign(nullptr);
}

// The core base with its natives up to 27, the message event (28) and the clock event (29),
// and a clock member whose expiry counts into another member.
std::string ClockOwnerSource() {
  // The clock sits at offset 4 and the attach line names that offset, while rang sits at 8.
  // OnClock loads rang, adds 1 and stores it back, so the member counts expiries.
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
)" + NativeMethodStubs(28) + R"(  method OnMessage handler 1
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

TEST_F(NsCoreBaseTest, AnExpiredClockRaisesItsOwnersClockEvent) {
  LoadedScriptTypes types(Assemble(ClockOwnerSource()));
  ScriptType* core = types.Find(7812);
  ASSERT_NE(core, nullptr);
  GCObjectRef held(core->CreateObject());
  auto* object = static_cast<ScriptObject*>(held.Get());
  object->Init();
  uint8_t* timer = object->Members() + 4;
  // The raw member bytes only lead to the clock's record, which is where the settings below are
  // made.
  NtClockInst* clock = ClockOf(timer);
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->Owner(), object->TableIndex()) << "attached to the object that holds it";
  // The clock is started by writing its fields directly. Each update of 1.0 uses up the whole
  // duration once, and repeat keeps it running for the second, so rang ends at 2.
  clock->duration = 1.0f;
  clock->repeat = 1;
  clock->state = NtClockInst::kRunning;
  manager.Update(1.0f);
  manager.Update(1.0f);
  int32_t rang = 0;
  memcpy(&rang, object->Members() + 8, sizeof rang);
  EXPECT_EQ(rang, 2);
}


// Objects whose message event adds the message to a member.
std::string ListenerSource() {
  // OnMessage adds the message number to heard, so the member holds a running sum: 5 followed by 7
  // reads as 12. The channel argument and the data are not used.
  return R"(
type messagechannel 7821
  package core "code/game/script/core/core"
  nativevalue
end
type corebase 7822
  package core "code/game/script/core/core"
  membersize 8
  member int heard 4
  handler OnClock
  handler OnMessage
)" + NativeMethodStubs(28) + R"(  method OnMessage handler 1 locals 32
    arg native@7821:messagechannel which 12
    arg int message 4
    arg int data 8
    member.addr 4
    member.w 4
    local.w 4
    iadd
    store.w
    ret
  endmethod
  method OnClock handler 0
  endmethod
end
)";
}

// A channel member of the world's own that destroys a script value when it hears anything.
class DestroyingMember final : public IMessageChannelReferrer {
 public:
  void Receive(uint32_t, void*) override {
    // The victim is cleared after the first message, so later ones destroy nothing.
    if (victim != nullptr) descriptor->Destroy(victim);
    victim = nullptr;
  }
  MessageChannelMode GetMode() const override { return MessageChannelMode::kReceiveOnly; }
  NativeScriptType* descriptor = nullptr;
  uint8_t* victim = nullptr;
};

class MessageChannelTest : public NsCoreBaseTest {
 protected:
  // Runs before the base destructor, while the channel descriptor is still registered. A test may
  // already have destroyed some of these values, so Destroy has to accept a value twice. The
  // storage is freed only here.
  ~MessageChannelTest() override {
    for (uint8_t* value : values_) {
      channel->Destroy(value);
      ScriptFree(value);
    }
  }
  ScriptObject* Listener() {
    auto* object = static_cast<ScriptObject*>(types.Find(7822)->CreateObject());
    // The reference keeps the listener alive for the whole test, since it is otherwise known only
    // by plain pointers.
    held_.emplace_back(object);
    object->Init();
    return object;
  }
  uint8_t* Value(int32_t mode, const char* name, ScriptObject* owner) {
    auto* value = static_cast<uint8_t*>(ScriptAlloc(20));
    // The initial form is a 4-byte mode followed by the name with its terminator, so "doors" takes
    // 4 + 5 + 1 = 10 bytes. The buffer is gone when this function returns.
    std::vector<uint8_t> initial(4 + strlen(name) + 1);
    memcpy(initial.data(), &mode, 4);
    memcpy(initial.data() + 4, name, strlen(name) + 1);
    channel->Construct(value, initial.data());
    channel->Attach(value, owner, nullptr);
    values_.push_back(value);
    return value;
  }
  static void Send(uint8_t* from, uint32_t message) {
    // The message comes first and the data second, here 0.
    const uint32_t arguments[2] = {message, 0};
    NativeAt(2)(from, 2, arguments, nullptr);
  }
  static NativeThunk NativeAt(uint32_t position) {
    // Looks for the declared position, because the index in the list need not equal it. Returns
    // null if there is none.
    for (const BuiltNative& native : MessageChannelNatives())
      if (native.position == position) return native.thunk;
    return nullptr;
  }
  static int32_t Heard(const ScriptObject* object) {
    int32_t heard = 0;
    memcpy(&heard, object->Members() + 4, sizeof heard);
    return heard;
  }

  // Declared before the held references, so those are released before the types unload.
  LoadedScriptTypes types{Assemble(ListenerSource())};
  NativeScriptType* channel = GetScriptRegistry().FindNativeType("code/game/script/core/core", "messagechannel");
  std::vector<GCObjectRef> held_;
  std::vector<uint8_t*> values_;
};

TEST_F(MessageChannelTest, ModesDecideWhoHearsASend) {
  ScriptObject* sender = Listener();
  ScriptObject* receiver = Listener();
  ScriptObject* own = Listener();
  ScriptObject* mute = Listener();
  // As used here, mode 0 only sends, 1 only listens, 2 sends and hears others, and 3 also hears
  // itself.
  uint8_t* sending = Value(2, "doors", sender);
  Value(1, "doors", receiver);
  uint8_t* hearsItself = Value(3, "doors", own);
  uint8_t* sendOnly = Value(0, "doors", mute);
  Value(1, "windows", mute);
  Send(sending, 5);
  EXPECT_EQ(Heard(sender), 0) << "mode 2 does not hear itself";
  EXPECT_EQ(Heard(receiver), 5);
  EXPECT_EQ(Heard(own), 5);
  EXPECT_EQ(Heard(mute), 0) << "send-only, and another channel";
  Send(hearsItself, 7);
  EXPECT_EQ(Heard(own), 12) << "mode 3 hears its own";
  EXPECT_EQ(Heard(sender), 7);
  Send(sendOnly, 1);
  // The receiver has heard all three sends: 5 + 7 + 1 = 13.
  EXPECT_EQ(Heard(receiver), 13);
  uint8_t same = 9;
  const uint32_t other = Ptr32<uint8_t>(sendOnly).Word();
  NativeAt(3)(sending, 1, &other, &same);
  EXPECT_EQ(same, 1) << "one channel record for one name";
}

TEST_F(MessageChannelTest, AValueDestroyedDuringADeliveryIsSkippedAndTheChannelLastsUntilItEnds) {
  ScriptObject* first = Listener();
  ScriptObject* later = Listener();
  uint8_t* sender = Value(0, "gate", first);
  DestroyingMember destroyer;
  destroyer.descriptor = channel;
  MessageChannel* gate = ChannelOfValue(sender);
  // The destroyer joins before the victim so that its turn in the delivery comes first. In the
  // other order the victim would already have heard the message.
  JoinMessageChannel("gate", &destroyer);
  destroyer.victim = Value(1, "gate", later);
  Send(sender, 4);
  EXPECT_EQ(Heard(later), 0) << "destroyed before its turn";
  // The two left are the sender and the destroyer.
  EXPECT_EQ(GetMessageChannelMemberCount(gate), 2u) << "its link left after the delivery";
  // The destroyer is a local object, so it must leave before it goes out of scope. That also makes
  // the sender the last member.
  LeaveMessageChannel(gate, &destroyer);
  const uint32_t channels = GetMessageChannelCount();
  channel->Destroy(sender);  // the last member: the channel goes
  EXPECT_EQ(GetMessageChannelCount(), channels - 1);
  Value(1, "gate", later);
  EXPECT_EQ(GetMessageChannelCount(), channels) << "a later member makes a fresh one";
}

}  // namespace
}  // namespace zyn::test
