// The watchers natives leave running: the animated thread (waits for the animation of its
// owner's instance to end, then raises the owner's animation event once and tells the
// dispatchers; dropped without firing when its owner loses its instance) and the wait for
// an object to be loaded.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "engine/instance/objects/ObjectTable.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptSequenceWorld.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/natives/events/ScriptDispatcherManager.h"
#include "engine/script/natives/events/WatcherThreads.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn::test {
namespace {

using ::test::InstanceWorld;
using ::test::LoadedScriptTypes;

// Drives the script manager frame by frame against a faked animation layer, to see when a watcher
// fires and when it is dropped. The fake sits in the ScriptSequenceWorld slot, so flipping its
// flag is what a running thread sees at the next Update. The script types record the effects in
// their own members: the owner counts its events, the dispatcher keeps the two words it was
// handed. The load wait needs no Update; it is polled directly while the object's record changes
// state.
class EndingAnimations final : public ScriptSequenceWorld {
 public:
  bool AnimationLayerEnded(const Instance&) override { return ended; }
  Cinematic CurrentCinematic(const void*) override { return {}; }
  bool ended = false;
};

// The instance base with its natives 0-64, script methods 65-80 and the animation event
// (81) counting into a member; the dispatcher base whose animation event keeps its words.
std::string WatcherTypes() {
  std::string text = R"(
type corebase 7941
  package core "code/game/script/core/core"
end
type gamebase 7942
  package game "code/game/script/game/game"
  base 7941
end
type instance 7943
  package game "code/game/script/game/game"
  base 7942
  membersize 8
  member int animations 4
  handler OnAnimation
)";
  // The two loops give 65 + 16 = 81 empty methods, so OnAnimation, appended right after them,
  // takes index 81 counted from 0. Adding or removing a filler shifts it.
  for (int k = 0; k < 65; ++k) text += "  method N" + std::to_string(k) + " native\n  endmethod\n";
  for (int k = 65; k < 81; ++k) text += "  method S" + std::to_string(k) + "\n  endmethod\n";
  // The member's address is pushed first and stays under the sum until store.w uses it, so each
  // event adds 1 to the member at 4 whatever its argument is. In the dispatcher the new members
  // start at 8 because the base's 8 member bytes come first.
  text += R"(  method OnAnimation handler 0 locals 8
    arg int value 4
    member.addr 4
    member.w 4
    int 1
    iadd
    store.w
    ret
  endmethod
end
type dispatcherbase 7944
  package game "code/game/script/game/game"
  base 7943
  membersize 16
  member int owner 8
  member int record 12
  handler OnDone
  method OnDone handler 0 locals 12
    arg int owner 4
    arg int record 8
    member.addr 8
    local.w 4
    store.w
    member.addr 12
    local.w 8
    store.w
    ret
  endmethod
end
)";
  return text;
}

class WatcherThreadsTest : public ::test::ScriptTypeTest {
 protected:
  WatcherThreadsTest() {
    RegisterNativeScriptTypes();
    // An optional lets the loading wait until the native types are registered; a plain member
    // would be built before this body runs.
    types_.emplace(Assemble(WatcherTypes()));
    previous_ = CurrentDispatcherManager();
    SetCurrentDispatcherManager(&dispatchers_);
  }
  ~WatcherThreadsTest() override {
    // The order matters: the objects are reset and let go, and the last Update runs while
    // dispatchers_ is still current and the types are still loaded. Only then do the old manager
    // return, the types go and the collection run, with the native types unregistered last.
    for (GCObjectRef& object : held_) static_cast<ScriptObject*>(object.Get())->Reset();
    held_.clear();
    RealScriptManager().Update(0.0f);
    SetCurrentDispatcherManager(previous_);
    types_.reset();
    gc.FullCollect();
    UnregisterNativeScriptTypes();
  }
  // The returned pointer is borrowed; the reference in held_ keeps the object until teardown. An
  // unknown id records a failure and gives null.
  ScriptObject* Make(uint32_t typeId) {
    ScriptType* type = types_->Find(typeId);
    EXPECT_NE(type, nullptr) << typeId;
    if (type == nullptr) return nullptr;
    held_.emplace_back(type->CreateObject());
    return static_cast<ScriptObject*>(held_.back().Get());
  }
  // Offsets are bytes into the member block and must match the type text: 4 for the count, 8 and
  // 12 for the dispatcher's words.
  static int32_t Member(ScriptObject* object, uint32_t offset) {
    int32_t word = 0;
    memcpy(&word, object->Members() + offset, sizeof word);
    return word;
  }

  InstanceWorld world_;
  EndingAnimations animations_;
  ScopedService<ScriptSequenceWorld> useAnimations_{ScriptSequenceWorldSlot(), animations_};
  ScriptDispatcherManager dispatchers_;
  ScriptDispatcherManager* previous_ = nullptr;
  std::optional<LoadedScriptTypes> types_;
  std::vector<GCObjectRef> held_;
};

TEST_F(WatcherThreadsTest, TheAnimatedThreadFiresOnceWhenTheAnimationEnds) {
  auto* owner = dynamic_cast<NsInstance*>(Make(7943));
  ASSERT_NE(owner, nullptr);
  owner->BindInstance(&world_.Add(5101));
  ScriptObject* dispatcher = Make(7944);
  dispatcher->Init();
  const uint32_t threads = RealScriptManager().ThreadCount();
  {
    // This array is gone before the first Update, so the thread must not depend on the caller's
    // storage still being there.
    const uint32_t played[2] = {0xA1, 0xB2};  // a local of the native that started it
    StartAnimatedThread(owner, played);
  }
  RealScriptManager().Update(1.0f / 30);
  EXPECT_EQ(Member(owner, 4), 0) << "still playing";
  animations_.ended = true;
  RealScriptManager().Update(1.0f / 30);
  // The flag is still set in this second frame, so a thread that had stayed after firing would
  // raise the count to 2.
  RealScriptManager().Update(1.0f / 30);
  EXPECT_EQ(Member(owner, 4), 1) << "once";
  EXPECT_EQ(static_cast<uint32_t>(Member(dispatcher, 8)), Ptr32<ScriptObject>(owner).Word());
  EXPECT_NE(Member(dispatcher, 12), 0) << "the value's address";
  EXPECT_LE(RealScriptManager().ThreadCount(), threads + 1) << "the thread is dropped after firing";
}

TEST_F(WatcherThreadsTest, AnOwnerWithoutItsInstanceIsDroppedWithoutFiring) {
  auto* owner = dynamic_cast<NsInstance*>(Make(7943));
  ASSERT_NE(owner, nullptr);
  owner->BindInstance(&world_.Add(5102));
  const uint32_t played[2] = {1, 2};
  StartAnimatedThread(owner, played);
  // The instance goes before the first Update and the animation then reads as ended, so only the
  // missing instance can hold the event back.
  owner->BindInstance(nullptr);
  animations_.ended = true;
  RealScriptManager().Update(1.0f / 30);
  EXPECT_EQ(Member(owner, 4), 0);
}

TEST_F(WatcherThreadsTest, TheObjectLoadWaitEndsWhenTheObjectIsLoaded) {
  constexpr uint32_t kObject = 777;
  GCObjectRef held(new ScriptObjectRefIsNotLoadedSequence(kObject));
  auto* wait = static_cast<ScriptSequence*>(held.Get());
  EXPECT_TRUE(wait->IsPending()) << "unknown";
  ObjectRecord* record = CreateObjectRecord(kObject);
  ASSERT_NE(record, nullptr);
  record->state = kObjectLoading;
  EXPECT_TRUE(wait->IsPending()) << "loading";
  record->state = kObjectResident;
  EXPECT_FALSE(wait->IsPending());
  // Back to loading, so that the next false can only come from Stop and not from a resident
  // object.
  record->state = kObjectLoading;
  wait->Stop();
  EXPECT_FALSE(wait->IsPending()) << "stopped";
  EraseObjectRecord(kObject);
}

}  // namespace
}  // namespace zyn::test
