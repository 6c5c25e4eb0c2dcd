// Native core objects: created with their expansion by their descriptor, given a thread
// while their script runs, frozen during the full pause, their thread ended by Reset.

#include <gtest/gtest.h>

#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/ScriptType.h"
#include "engine/script/natives/NsCoreBase.h"
#include "engine/script/natives/ObjectThread.h"
#include "engine/script/natives/RegisterNativeScriptTypes.h"
#include "engine/script/natives/ScriptPauseState.h"
#include "tests/engine/script/ScriptTypeFixture.h"

namespace zyn::test {
namespace {

using ::test::LoadedScriptTypes;

class FixedPauseState final : public ScriptPauseState {
 public:
  uint32_t PauseState() const override { return state; }
  uint32_t state = 0;
};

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
    RealScriptManager().DetachAllThreads();
    gc.FullCollect();  // objects go before the descriptors their types are bound to
    UnregisterNativeScriptTypes();
  }
  ScriptManagerImpl& manager = RealScriptManager();
  FixedPauseState pause;
  ScopedService<ScriptPauseState> usePause{ScriptPauseStateSlot(), pause};
};

int32_t Woke(const ScriptObject* object) {
  int32_t woke = 0;
  memcpy(&woke, object->Members() + 4, sizeof woke);
  return woke;
}

TEST_F(NsCoreBaseTest, AnObjectWithRunningScriptGetsOneThreadUntilItsScriptEnds) {
  LoadedScriptTypes types(Assemble(kCoreTypes));
  ScriptType* napper = types.Find(7802);
  ASSERT_NE(napper, nullptr);
  ScriptObject* created = napper->CreateObject();
  auto* object = dynamic_cast<NsCoreBase*>(created);
  ASSERT_NE(object, nullptr) << "the base's descriptor made a native core object";
  NativeScriptType* core = GetScriptRegistry().FindNativeType("code/game/script/core/core", "corebase");
  EXPECT_EQ(napper->NativeType(), core) << "a derived class shares its base's descriptor";
  EXPECT_EQ(core->BoundType(), types.Find(7801)) << "and the descriptor stays bound to the base";
  auto* expansion = dynamic_cast<NeCoreBase*>(object->Expansion());
  ASSERT_NE(expansion, nullptr);
  EXPECT_EQ(expansion->Owner(), object);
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
  manager.Update(1.0f);
  EXPECT_EQ(Woke(object), 0) << "frozen during the full pause";
  pause.state = 1;
  manager.Update(1.0f);
  EXPECT_EQ(Woke(object), 1);
  EXPECT_EQ(object->Thread(), nullptr) << "the script ended: the manager detached the thread";
  EXPECT_EQ(manager.ThreadCount(), before);
}

TEST_F(NsCoreBaseTest, ObjectsWithoutScriptGetNoThreadAndResetEndsOneAtOnce) {
  LoadedScriptTypes types(Assemble(kCoreTypes));
  GCObjectRef idler(types.Find(7803)->CreateObject());
  auto* idle = static_cast<NsCoreBase*>(idler.Get());
  idle->Init();
  EXPECT_EQ(idle->Thread(), nullptr);

  GCObjectRef napper(types.Find(7802)->CreateObject());
  auto* napping = static_cast<NsCoreBase*>(napper.Get());
  napping->Init();
  ObjectThread* thread = napping->Thread();
  ASSERT_NE(thread, nullptr);
  napping->Reset();
  EXPECT_EQ(napping->Thread(), nullptr);
  EXPECT_FALSE(manager.HasThread(thread));
  EXPECT_EQ(napping->ContextCount(), 0u);
}

}  // namespace
}  // namespace zyn::test
