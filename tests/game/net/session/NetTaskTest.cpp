// Network tasks and the lists that step them: ids that skip -1, registration refused while a
// task is under way, serial tasks one at a time in order, parallel ones all at once, the
// completion callbacks a step later, and deletion of the tasks flagged for it.

#include "game/net/session/NetTaskLists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/callbacks/Callback.h"
#include "game/net/services/NetShellServices.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetTask.h"

namespace zyn {
namespace {

/// A task that finishes with `result` after `polls` polls (0: at its start), logging its steps.
class ScriptedTask final : public NetTask {
 public:
  // A count of 0 makes Start return the result itself, so such a task is never polled. The log is
  // held by reference and the name as a bare pointer, so neither is copied.
  ScriptedTask(std::vector<std::string>& log, const char* name, uint32_t polls, uint32_t result = kResultSuccess)
      : log_(log), name_(name), polls_(polls), result_(result) {}
  ~ScriptedTask() override { log_.push_back(std::string(name_) + " deleted"); }
  const char* GetName() const override { return name_; }
  uint32_t Start() override {
    log_.push_back(std::string(name_) + " start");
    return polls_ == 0 ? result_ : kResultRunning;
  }
  uint32_t Poll() override {
    log_.push_back(std::string(name_) + " poll");
    // The count drops before the test: with 1 the first poll finishes the task, with 2 the first
    // poll still reports running and the second returns the result.
    return --polls_ == 0 ? result_ : kResultRunning;
  }
  void OnCompleted(uint32_t result) override { log_.push_back(std::string(name_) + " done " + std::to_string(result)); }

 private:
  std::vector<std::string>& log_;
  const char* name_;
  uint32_t polls_;
  uint32_t result_;
};

// Records completion callbacks in the same log as the tasks' own steps, so one comparison checks
// their order. The callback is bound to this object's address, so the object must stay in place
// while a task can still call it.
struct Completions {
  void OnDone(NetTask* task) { log->push_back(std::string(task->GetName()) + " callback"); }
  std::vector<std::string>* log;
  Callback1P<Completions, void, NetTask*> callback{this, &Completions::OnDone};
};

TEST(NetTaskTest, IdsCountUpAndSkipMinusOne) {
  NetTaskLists lists;
  std::vector<std::string> log;
  auto* first = new ScriptedTask(log, "a", 1);
  auto* second = new ScriptedTask(log, "b", 1);
  // As a signed id 0xFFFFFFFE is -2. Counting on would give 0xFFFFFFFF, which is -1, so that value
  // is passed over and the second task gets 0.
  lists.SetNextId(0xFFFFFFFEu);
  EXPECT_EQ(lists.Add(first, false), static_cast<int32_t>(0xFFFFFFFEu));
  EXPECT_EQ(lists.Add(second, false), 0) << "after 0xFFFFFFFE the next id is 0, never -1";
  EXPECT_EQ(first->GetStatus(), NetTask::kStatusPending);
  EXPECT_EQ(lists.Add(nullptr, true), NetTask::kNoId);
}

TEST(NetTaskTest, ATaskUnderWayIsRefusedAndLeftAsItIs) {
  // Declared before the lists, so it is destroyed after them and can still take the line a task
  // writes when the lists delete it.
  std::vector<std::string> log;
  NetTaskLists lists;
  auto* task = new ScriptedTask(log, "a", 3);
  const int32_t id = lists.Add(task, true);
  // The statuses are set by hand, with no step run, to cover each stage between registration and
  // completion. A refused Add must leave both the status and the id from the first registration
  // untouched.
  for (uint32_t status : {NetTask::kStatusPending, NetTask::kStatusInProgress, NetTask::kStatusCallbackPending}) {
    task->SetStatus(status);
    EXPECT_EQ(lists.Add(task, false), NetTask::kNoId) << status;
    EXPECT_EQ(task->GetStatus(), status);
    EXPECT_EQ(task->GetId(), id);
  }
  task->SetStatus(NetTask::kStatusPending);
  // The refused calls asked for the parallel list, so a count of 1 also shows that the task did
  // not end up in both lists.
  EXPECT_EQ(lists.GetTaskCount(), 1u);
}

TEST(NetTaskTest, SerialTasksRunOneAfterAnotherAndParallelOnesTogether) {
  std::vector<std::string> log;
  Completions completions{&log};
  {
    NetTaskLists lists;
    // s1 needs two polls, so s2 has to wait behind it, while p needs one and can finish earlier.
    // Only s1 gets a callback, which lets the log show a completion with one and two without.
    auto* first = new ScriptedTask(log, "s1", 2);
    auto* second = new ScriptedTask(log, "s2", 1, NetTask::kResultFailure);
    auto* parallel = new ScriptedTask(log, "p", 1);
    first->SetCallback(&completions.callback);
    lists.Add(first, true);
    lists.Add(second, true);
    lists.Add(parallel, false);

    // The step that starts a task does not poll it as well; its first poll comes in the next step.
    lists.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"s1 start", "p start"})) << "the second serial task waits";
    log.clear();
    lists.Step();
    // Without a callback to wait for, p is completed and deleted within the same step. The number
    // after "done" is the result: 1 for success, 2 for failure.
    EXPECT_EQ(log, (std::vector<std::string>{"s1 poll", "p poll", "p done 1", "p deleted"}));
    log.clear();
    lists.Step();
    // The first finishes, so the walk goes on to the second; the first's callback comes at
    // the end of the step.
    EXPECT_EQ(log, (std::vector<std::string>{"s1 poll", "s1 done 1", "s2 start", "s1 callback", "s1 deleted"}));
    log.clear();
    lists.Step();
    // A failed serial task is completed and removed just like a successful one, so it would not
    // block tasks queued behind it.
    EXPECT_EQ(log, (std::vector<std::string>{"s2 poll", "s2 done 2", "s2 deleted"}));
    EXPECT_EQ(lists.GetTaskCount(), 0u);
  }
}

TEST(NetTaskTest, ATaskThatFinishesAtItsStartLetsTheNextSerialOneStartAndAKeptTaskMayRunAgain) {
  std::vector<std::string> log;
  NetTaskLists lists;
  ScriptedTask kept(log, "k", 0);
  // This task lives on the stack, so the lists must not delete it. The flag has to be cleared
  // before the first step, because with no polls the task finishes in that very step.
  kept.SetDeleteWhenDone(false);
  auto* next = new ScriptedTask(log, "n", 0);
  lists.Add(&kept, true);
  lists.Add(next, true);
  lists.Step();
  // Neither task needs a poll, so one step walks through the whole serial list. There is no "k
  // deleted" line, since the kept task is only dropped from the list.
  EXPECT_EQ(log, (std::vector<std::string>{"k start", "k done 1", "n start", "n done 1", "n deleted"}));
  EXPECT_EQ(kept.GetStatus(), NetTask::kStatusDone);
  EXPECT_EQ(kept.GetResult(), NetTask::kResultSuccess);
  const int32_t id = kept.GetId();
  EXPECT_EQ(lists.Add(&kept, false), id) << "a done task may be registered again, keeping its id";
  lists.Step();
  // The kept task is destroyed before the lists are, so they must have let go of it by now.
  EXPECT_EQ(lists.GetTaskCount(), 0u);
}

/// A manager whose task lists the tasks register with, as the game's does.
class TaskManager final : public NetManagerBase {
 public:
  // StartTask finds its lists through the current manager instance, so the manager puts itself in
  // force for its lifetime. The destructor body runs before the members go, so the instance is
  // already cleared when the lists delete their tasks.
  TaskManager() { SetInstance(this); }
  ~TaskManager() override { SetInstance(nullptr); }
  int32_t AddTask(NetTask* task, bool serial) override { return lists.Add(task, serial); }
  NetTaskLists lists;
};

TEST(NetTaskTest, StartTaskRegistersInTheSerialListAndTheDebugLineNamesTheTask) {
  std::vector<std::string> log;
  auto* task = new ScriptedTask(log, "probe", 1);
  // A failed start leaves the task with the caller and undeleted, which is why the same object can
  // be started again below.
  EXPECT_FALSE(StartTask(task)) << "no manager";
  {
    TaskManager manager;
    EXPECT_TRUE(StartTask(task));
    EXPECT_EQ(manager.lists.Serial().size(), 1u);
    int32_t y = 10;
    task->DebugLine(4, y);
    EXPECT_EQ(std::string(task->GetDebugText()), std::to_string(task->GetId()) + " (0.00) - probe - Status_Pending");
    EXPECT_EQ(y, 10 + LeastNetShellServices::kDebugLineHeight);
    // Starts at 0, a valid id, so that the check below proves Register wrote the no-id value on
    // refusal.
    int32_t id = 0;
    EXPECT_FALSE(task->Register(&id, false)) << "pending already";
    EXPECT_EQ(id, NetTask::kNoId);
    NetManagerBase base;
    EXPECT_EQ(base.AddTask(task, true), NetTask::kNoId) << "the base keeps no task lists";
  }
  // The task was never stepped, so its deletion is the only line. It comes from the lists going
  // away with the manager at the end of the block.
  EXPECT_EQ(log, std::vector<std::string>{"probe deleted"}) << "the lists delete what they hold";
}

}  // namespace
}  // namespace zyn
