/*
 * Checks the task queue through a log of starts, steps and deletions. The manager owns the tasks
 * it is given: it runs the front one, deletes it when its state is done and goes on to the next
 * within the same call. AddTask steps the queue too, so the expected logs depend on when tasks are
 * added.
 */
#include "game/shell/tasks/AsyncTaskManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zyn::AsyncTaskManager;

// A task that logs its calls and finishes after `steps` steps (0: inside Start).
class LoggingTask : public AsyncTaskManager::Task {
 public:
  LoggingTask(std::vector<std::string>* log, std::string name, int steps) : mLog(log), mName(std::move(name)), mSteps(steps) {}
  ~LoggingTask() override { mLog->push_back(mName + " deleted"); }
  void Start() override {
    mLog->push_back(mName + " start");
    if (mSteps == 0) state = AsyncTaskManager::kDone;
  }
  void Step() override {
    mLog->push_back(mName + " step");
    if (--mSteps <= 0) state = AsyncTaskManager::kDone;
  }

 private:
  std::vector<std::string>* mLog;
  std::string mName;
  int mSteps;
};

TEST(AsyncTaskManagerTest, ATaskFinishedByItsStartIsDeletedAndTheNextStartsInTheSameCall) {
  std::vector<std::string> log;
  AsyncTaskManager tasks;
  tasks.AddTask(new LoggingTask(&log, "a", 3));  // each AddTask steps the queue once
  tasks.AddTask(new LoggingTask(&log, "b", 0));
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "a step", "a step"}));
  log.clear();
  tasks.AddTask(new LoggingTask(&log, "c", 1));
  EXPECT_EQ(log, (std::vector<std::string>{"a step", "a deleted", "b start", "b deleted", "c start", "c step",
                                           "c deleted"}));
  EXPECT_EQ(tasks.GetTaskCount(), 0u);
}

TEST(AsyncTaskManagerTest, TasksRunStrictlyOneAfterTheOther) {
  std::vector<std::string> log;
  AsyncTaskManager tasks;
  // The two AddTask calls take two of a's three steps. The first frame ends a and gives b its
  // start and first step, the second ends b, and the last two find an empty queue.
  tasks.AddTask(new LoggingTask(&log, "a", 3));
  tasks.AddTask(new LoggingTask(&log, "b", 2));
  for (int frame = 0; frame < 4; ++frame) tasks.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "a step", "a step", "a step", "a deleted", "b start",
                                           "b step", "b step", "b deleted"}));
}

TEST(AsyncTaskManagerTest, AnEnumerationCompletesAtItsStart) {
  AsyncTaskManager::EnumerationResult result;
  AsyncTaskManager tasks;
  // The result belongs to the caller and outlives the task. The task's name is read before
  // AddTask, since that call finishes and deletes it.
  auto* task = new AsyncTaskManager::EnumerationTask(&result);
  EXPECT_EQ(result.state, 1u);
  EXPECT_STREQ(task->GetName(), "EnumerationTask");
  tasks.AddTask(task);
  EXPECT_EQ(result.state, 2u);
  EXPECT_EQ(result.count, 0u);
  EXPECT_EQ(tasks.GetTaskCount(), 0u);
}

}  // namespace
