// Script event listeners: engine events reach the owner's game-base events with their value;
// instance listeners hear their own instance only; owners that are not game objects hear
// nothing.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/events/EventWorld.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptOwnerKinds.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/natives/events/EventListenerValues.h"
#include "engine/script/natives/NativeTypeTable.h"
#include "engine/script/natives/ReferenceValues.h"
#include "engine/script/natives/world/ReferenceWorld.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "tests/engine/script/NativeRows.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"

namespace zyn::test {
namespace {

using ::test::LoadedScriptTypes;

// Two instances, intro ids 5 and 6, standing in by the address of a byte each.
uint8_t gInstanceBytes[2];
// Maps 5 to the first byte and 6 to the second, so the id must be one of these two. The pointer
// serves only as an identity; nothing may read an Instance through it.
Instance* FakeInstance(uint32_t introId) { return reinterpret_cast<Instance*>(&gInstanceBytes[introId - 5]); }

class TwoInstances final : public EventInstances {
 public:
  uint32_t IntroIdOf(const Instance& instance) const override {
    // The reverse of FakeInstance: the distance from the start of the array plus 5, so the second
    // byte gives 6.
    return static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(&instance) - gInstanceBytes) + 5;
  }
  // The id is checked before the address is formed, since any other id would point outside the two
  // bytes.
  Instance* FindInstanceByIntroID(uint32_t id) const override { return id == 5 || id == 6 ? FakeInstance(id) : nullptr; }
  bool AllowsAnyInstanceListeners(const Instance&) const override { return true; }
  Instance* FindInstance(uint32_t, uint32_t) const override { return nullptr; }
  void SendMessage(Instance&, EventId, const void*) override {}
};

// Only the live check tells ids apart: 5 and 6 exist, and an id such as 99 counts as gone. The
// remaining answers describe a world with no loaded units.
class LiveInstances final : public ScriptReferenceWorld {
 public:
  bool IsInstanceLive(int32_t id) override { return id == 5 || id == 6; }
  ScriptObject* InstanceScriptObject(int32_t) override { return nullptr; }
  int32_t FindIntroUnit(int32_t) override { return 0; }
  bool InstanceCurrentUnit(int32_t, int32_t*) override { return false; }
  bool IsIntroPendingInSave(int32_t) override { return false; }
  bool IntroSaveBit(int32_t) override { return false; }
  int32_t ResidentObjectState(int32_t) override { return -1; }
  bool IsClientBirthBlocked(int32_t) override { return false; }
  NetworkRole Role() override { return NetworkRole::kOffline; }
  void BirthIntro(int32_t, bool) override {}
  bool IsUnitLoaded(int32_t) override { return false; }
  const char* UnitName(int32_t) override { return nullptr; }
  bool IsUnitFullyRead(int32_t) override { return false; }
  void RequestUnit(int32_t) override {}
  void UnloadUnit(int32_t) override {}
  void MakeCurrentUnit(int32_t) override {}
  ScriptObject* UnitScriptObject(int32_t) override { return nullptr; }
};

// Game objects but the ones listed; the instance script object of intro 5 is `instanceOwner`.
class Owners final : public ScriptOwnerKinds {
 public:
  // While `notGame` is null it matches no object, so everything is a game object until a test
  // names an exception.
  bool IsGameObject(const ScriptObject& object) override { return &object != notGame; }
  // `*id` is written only for the chosen owner. With `instanceOwner` left null no object has an
  // intro id.
  bool InstanceIntroId(const ScriptObject& object, int32_t* id) override {
    if (&object != instanceOwner) return false;
    *id = 5;
    return true;
  }
  bool UnitId(const ScriptObject&, int32_t*) override { return false; }
  uint16_t DesignatedPackage() override { return 0; }
  const ScriptObject* notGame = nullptr;
  const ScriptObject* instanceOwner = nullptr;
};

// A game base whose received-event (62) and instance-event (63) functions count and keep the
// last event id.
std::string ListenerOwnerSource() {
  // Three counters of four bytes follow the first word: received events at 4, instance events at 8
  // and the last event id at 12. The tests read them by these offsets.
  std::string text = R"(
type any 7851
  package game "code/game/script/game/game"
  nativevalue
end
type gamebase 7852
  package game "code/game/script/game/game"
  membersize 16
  member int heard 4
  member int instanceHeard 8
  member int lastId 12
  handler OnReceived
  handler OnInstance
)";
  // Empty methods N0 to N61 fill positions 0 to 61, so the two methods added next land on 62 and
  // 63.
  for (int k = 0; k < 62; ++k) text += "  method N" + std::to_string(k) + "\n  endmethod\n";
  for (const char* name : {"OnReceived", "OnInstance"}) {
    const bool instance = name[2] == 'I';
    // The two bodies differ only in handler index and counter offset, 4 or 8. Each adds 1 to its
    // own counter, then stores the id argument at member 12, so the last event of either kind
    // leaves its id there.
    text += std::string("  method ") + name + " handler " + (instance ? "1" : "0") + R"( locals 40
    arg int id 4
    arg native@7851:any value 8
    member.addr )" + (instance ? "8" : "4") + R"(
    member.w )" + (instance ? "8" : "4") + R"(
    int 1
    iadd
    store.w
    member.addr 12
    local.w 4
    store.w
    ret
  endmethod
)";
  }
  return text + "end\n";
}

class EventListenerValuesTest : public ::test::ScriptTypeTest {
 protected:
  // The comma expression registers the native types before the script source is assembled and
  // loaded. This has to happen in the initialiser list, because `types_` is built before the
  // constructor body runs.
  EventListenerValuesTest() : types_((RegisterNativeScriptTypes(), Assemble(ListenerOwnerSource()))) {
    InitEventSystem();
    base_ = types_.Find(7852);
    plain_ = RCObjectRef<NativeScriptType>(NewTableNativeType(::test::NativeRowOf("NtEventListener")));
    instance_ = RCObjectRef<NativeScriptType>(NewTableNativeType(::test::NativeRowOf("NtInstanceEventListener")));
    // Seven bytes are needed, six letters and the terminator. The name lives in the script heap
    // because a listener's initial value holds it as a 32-bit address.
    name_ = static_cast<char*>(ScriptAlloc(8));
    strcpy(name_, "Opened");
  }
  ~EventListenerValuesTest() override {
    // Each value is destroyed through the descriptor that built it, while its owner is still held
    // and the name still exists.
    for (const auto& [descriptor, value] : values_) {
      descriptor->Destroy(value);
      ScriptFree(value);
    }
    ScriptFree(name_);
    UpdateEventSystem(1.0f / 30.0f, 0.0f);  // the listeners' registrations go
    // Dropping these references first lets the full collection below reclaim the owners while
    // their types are still registered.
    held_.clear();
    RealScriptManager().DetachAllThreads();
    gc.FullCollect();
    UnregisterNativeScriptTypes();
  }
  ScriptObject* NewOwner() {
    // The held reference keeps the object from being collected, so the raw pointer returned stays
    // good until teardown.
    held_.emplace_back(base_->CreateObject());
    auto* object = static_cast<ScriptObject*>(held_.back().Get());
    object->Init();
    return object;
  }
  // A listener value attached to `owner`, from an initialiser {name, intro id}.
  uint8_t* Listen(NativeScriptType* descriptor, ScriptObject* owner, int32_t introId = 0) {
    auto* value = static_cast<uint8_t*>(ScriptAlloc(16));
    const uint32_t initial[2] = {Ptr32<char>(name_).Word(), static_cast<uint32_t>(introId)};
    // Construct takes in the name and intro id, and Attach then supplies the owner, so the order
    // matters. With intro id 0 an instance listener uses its owner's id, 5 for `instanceOwner`; a
    // nonzero id names the instance directly.
    descriptor->Construct(value, initial);
    descriptor->Attach(value, owner, nullptr);
    values_.emplace_back(descriptor, value);
    return value;
  }
  static int32_t Member(ScriptObject* object, uint32_t offset) {
    int32_t word;
    memcpy(&word, object->Members() + offset, sizeof word);
    return word;
  }
  // A null target sends the event to no particular instance.
  static void Send(Instance* to) { GetEventManager()->SendWithoutPayloadByName("Opened", to, 0); }

  TwoInstances instances;
  ScopedService<EventInstances> useInstances{EventInstancesSlot(), instances};
  LiveInstances world;
  ScopedService<ScriptReferenceWorld> useWorld{ScriptReferenceWorldSlot(), world};
  Owners owners;
  ScopedService<ScriptOwnerKinds> useOwners{ScriptOwnerKindsSlot(), owners};
  LoadedScriptTypes types_;
  ScriptType* base_ = nullptr;
  RCObjectRef<NativeScriptType> plain_;
  RCObjectRef<NativeScriptType> instance_;
  char* name_ = nullptr;
  std::vector<GCObjectRef> held_;
  // The descriptor pointers do not own anything. `plain_` and `instance_` keep the descriptors
  // alive through the destructor body, where this list is used.
  std::vector<std::pair<NativeScriptType*, uint8_t*>> values_;
};

TEST_F(EventListenerValuesTest, AnEventReachesAGameObjectOwnerWithItsId) {
  ASSERT_NE(base_, nullptr);
  ScriptObject* owner = NewOwner();
  ScriptObject* stranger = NewOwner();
  // Set before Listen, because the kind of owner decides during the attach whether a listener is
  // made at all.
  owners.notGame = stranger;
  Listen(plain_.Get(), owner);
  EXPECT_EQ(ListenerOf(Listen(plain_.Get(), stranger)), nullptr) << "not a game object: no listener";
  Send(nullptr);
  EXPECT_EQ(Member(owner, 4), 1);
  EXPECT_EQ(static_cast<uint32_t>(Member(owner, 12)), MakeEventId("Opened"));
  EXPECT_EQ(Member(stranger, 4), 0);
}

TEST_F(EventListenerValuesTest, AnInstancesListenerHearsOnlyItsOwnInstance) {
  ASSERT_NE(base_, nullptr);
  ScriptObject* owner = NewOwner();
  // Must come before Listen, since the listener takes its intro id from the owner when no id is
  // given.
  owners.instanceOwner = owner;
  Listen(instance_.Get(), owner);
  // The event for the other instance goes first, so the counter must still be 0 before the
  // matching one raises it to 1.
  Send(FakeInstance(6));
  EXPECT_EQ(Member(owner, 8), 0);
  Send(FakeInstance(5));
  EXPECT_EQ(Member(owner, 8), 1);
  EXPECT_EQ(Member(owner, 4), 0) << "instance events go to the instance-event function";
}

TEST_F(EventListenerValuesTest, ListeningOnAGoneInstanceLeavesNoListener) {
  ASSERT_NE(base_, nullptr);
  ScriptObject* owner = NewOwner();
  // Names intro 6 outright. This owner has no intro id of its own, so the listener can only have
  // it from the initial value.
  uint8_t* value = Listen(instance_.Get(), owner, 6);
  ASSERT_NE(ListenerOf(value), nullptr);
  Send(FakeInstance(6));
  EXPECT_EQ(Member(owner, 8), 1);
  // The native receives the reference by its 32-bit address, so it is placed in the script heap
  // and not on the stack.
  auto* reference = static_cast<InstanceRefValue*>(ScriptAlloc(sizeof(InstanceRefValue)));
  *reference = InstanceRefValue{99, 0};
  const uint32_t argument = Ptr32<InstanceRefValue>(reference).Word();
  // Intro 99 is not live. The call also ends the earlier listening on 6, so the value is left with
  // no listener.
  InstanceEventListenerNatives()[0].thunk(value, 1, &argument, nullptr);
  EXPECT_EQ(ListenerOf(value), nullptr);
  // The argument word still holds the same address; only the id behind it changes, and the native
  // reads it anew on the next call.
  reference->introId = 5;
  InstanceEventListenerNatives()[0].thunk(value, 1, &argument, nullptr);
  Send(FakeInstance(5));
  // One event came from intro 6 before the switch and one from intro 5 after it. The same value
  // can listen again after it has lost its listener.
  EXPECT_EQ(Member(owner, 8), 2) << "now listening on intro 5";
  ScriptFree(reference);
}

}  // namespace
}  // namespace zyn::test
