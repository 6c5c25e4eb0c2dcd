// The script manager: its thread set stepped over a snapshot, pausing and detaching, the
// re-entry guard, and the destroy queue.
#include <functional>
#include <string>
#include <vector>

#include "engine/script/values/ScriptValue.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/ScriptManagerImpl.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/execution/ScriptThread.h"
#include "tests/engine/script/types/ScriptTypeFixture.h"

namespace test {
namespace {

using zyn::ScriptManagerImpl;

// Thread that logs each call under its name, so a test can compare the order of calls across
// threads. Its public fields decide what it answers about being alive or pausable.
class FakeThread final : public zyn::ScriptThread {
 public:
  FakeThread(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  void Update(float) override {
    log_->push_back("update " + name_);
    // Runs after the log entry, so a thread's own update is listed before anything the hook
    // causes. Tests use it to change or re-enter the manager in the middle of a walk.
    if (onUpdate) onUpdate();
  }
  bool IsAlive() const override { return alive; }
  void Detach() override { log_->push_back("detach " + name_); }
  bool IsPausable() const override { return pausable; }
  void Pause() override { log_->push_back("pause " + name_); }
  void Resume() override { log_->push_back("resume " + name_); }

  bool alive = true;
  bool pausable = true;
  std::function<void()> onUpdate;

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

// Each test gets a manager of its own, so thread and queue counts start from zero. The log that
// the threads write to belongs to the base fixture and outlives them.
class ScriptManagerTest : public ScriptTypeTest {
 protected:
  FakeThread* Thread(const std::string& name) {
    auto* thread = new FakeThread(name, &log);
    // The fixture's own count keeps the thread readable after the manager has dropped it, and the
    // destructor releases it.
    thread->AddRef();
    owned.push_back(thread);
    return thread;
  }
  ~ScriptManagerTest() override {
    // The manager lets go first, while every thread still exists and can log its detach; the
    // releases after it then give back the fixture's counts.
    manager.DetachAllThreads();
    for (FakeThread* thread : owned) thread->Release();
  }

  ScriptManagerImpl manager;
  std::vector<FakeThread*> owned;
};

// In the first update the snapshot is a, b, c. While a runs it removes b and adds late, so b is
// passed over, c still gets its turn and late has to wait for the second update.
TEST_F(ScriptManagerTest, UpdateWalksASnapshotOfTheThreads) {
  FakeThread* a = Thread("a");
  FakeThread* b = Thread("b");
  FakeThread* c = Thread("c");
  FakeThread* late = Thread("late");
  manager.AddObjectThread(a);
  manager.AddObjectThread(b);
  manager.AddObjectThread(c);
  manager.AddObjectThread(a);
  EXPECT_EQ(manager.ThreadCount(), 3u) << "a thread is added once";
  a->onUpdate = [&] {
    manager.RemoveObjectThread(b);
    manager.AddObjectThread(late);
  };
  // Dead before the walk starts, c is still updated once: the manager looks at a thread's life
  // after its update and then detaches it.
  c->alive = false;
  manager.Update(0.1f);
  // There is no "detach b": removing a thread takes it out of the set without calling Detach on
  // it.
  EXPECT_EQ(log, (std::vector<std::string>{"update a", "update c", "detach c"}))
      << "removed threads are skipped, added ones wait for the next frame, dead ones go at once";
  EXPECT_FALSE(manager.HasThread(c));
  log.clear();
  a->onUpdate = nullptr;
  manager.Update(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"update a", "update late"}));
}

// Pausing asks IsPausable and passes over b, but resuming does not ask, so b is resumed without
// having been paused.
TEST_F(ScriptManagerTest, PauseResumeAndDetach) {
  FakeThread* a = Thread("a");
  FakeThread* b = Thread("b");
  b->pausable = false;
  manager.AddObjectThread(a);
  manager.AddObjectThread(b);
  manager.PauseThreads();
  manager.ResumeThreads();
  manager.DetachAllThreads();
  EXPECT_EQ(log, (std::vector<std::string>{"pause a", "resume a", "resume b", "detach a", "detach b"}));
  EXPECT_EQ(manager.ThreadCount(), 0u);
  // The one count left is the one the fixture took when it made the thread.
  EXPECT_EQ(a->GetRefCount(), 1) << "the manager's count was dropped";
}

TEST_F(ScriptManagerTest, ReenteringUpdateStopsTheProgram) {
  FakeThread* a = Thread("a");
  manager.AddObjectThread(a);
  a->onUpdate = [&] { manager.Update(0.0f); };
  // The death test runs the statement in a child process, so the manager in this process is never
  // updated and the fixture can still tear down normally. The outer update accounts for the lock
  // count of 1.
  EXPECT_DEATH(manager.Update(0.0f), "Re-entrant call to ScriptManager::Update!  Lock count is 1.");
}

TEST_F(ScriptManagerTest, AnObjectQueuedTwiceIsResetOnce) {
  LoadedScriptTypes types(Assemble("type queued 7401\n  package qpk \"test/queue\"\n  member int a 4 = 3\nend\n"));
  zyn::ScriptObject* object = types.Find(7401)->CreateObject();
  // Keeps the object alive through the reset, so its members can be checked afterwards.
  zyn::GCObjectRef held(object);
  manager.QueueDestroy(object);
  manager.QueueDestroy(object);
  manager.QueueDestroy(nullptr);
  EXPECT_TRUE(object->IsDestroyPending());
  // Queueing filters nothing: the repeat and the null each take an entry, and it is the processing
  // that has to cope with them.
  EXPECT_EQ(manager.QueuedCount(), 3u);
  manager.ProcessDestroyQueue();
  EXPECT_EQ(object->Members(), nullptr);
  EXPECT_EQ(manager.QueuedCount(), 0u);
}

TEST_F(ScriptManagerTest, ReinitialiseAllRebuildsEveryObject) {
  LoadedScriptTypes types(Assemble("type reinit 7402\n  package qpk \"test/queue\"\n  member int a 4 = 3\nend\n"));
  zyn::ScriptObject* object = types.Find(7402)->CreateObject();
  zyn::GCObjectRef held(object);
  // Overwrites the declared default of 3, so that reading 3 after the rebuild proves the member
  // was set up anew and not just left alone.
  zyn::StoreWord(object->Members() + 4, 40);
  zyn::ScriptObject* released = types.Find(7402)->CreateObject();
  zyn::GCObjectRef heldReleased(released);
  // Without members there is nothing to rebuild, and the pass must not give this object new ones.
  released->ReleaseMembers();
  manager.ReinitialiseAll();
  ASSERT_NE(object->Members(), nullptr);
  EXPECT_EQ(zyn::LoadWord(object->Members() + 4), 3u);
  EXPECT_EQ(released->Members(), nullptr) << "an object without members leaves the instance list instead";
}

}  // namespace
}  // namespace test
