/*
 * Checks that a kit thread runs a member function of an object, reports its state, names itself to
 * the log and cleans up when it ends. The usual course is Start, work on the new thread, then
 * Join, after which results written by the thread can be read. The running count, log context and
 * exception filter switches are shared by the process, so tests wait for their threads and undo
 * what they set.
 */
#include "net/kit/threads/ObjectThread.h"

#include <gtest/gtest.h>

#include <atomic>

#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/ExceptionFilter.h"
#include "net/kit/log/Log.h"
#include "net/kit/log/LogContext.h"
#include "net/kit/threads/EventPool.h"
#include "net/kit/threads/ThreadVariable.h"
#include "tests/net/kit/RecordingLogDevice.h"

namespace {

// A worker that keeps a thread variable and waits in the event pool until told to end.
struct Worker {
  // quit is registered in pool, so it relies on pool being declared, and so built, before it.
  explicit Worker(Corvane::ThreadVariable<int>& variable) : variable(variable), pool(1), quit(pool.Register(0, 0)) {}
  ~Worker() { pool.Unregister(quit); }
  void Run(int value) {
    // Gives this thread a value of its own, so the test can see it dropped when the thread ends.
    variable.Get() = value;
    self = Corvane::ObjectThreadRoot::GetCurrentKitThread();
    Corvane::EventPool::Waiter* woken = nullptr;
    // Waits without a limit: only a signal on quit lets Run return, so a test must send it before
    // joining without a limit.
    pool.Wait(Corvane::EventPool::kInfinite, woken);
  }
  Corvane::ThreadVariable<int>& variable;
  Corvane::EventPool pool;
  Corvane::EventPool::Waiter* quit;
  // Written on the worker's thread and read on the test's, hence atomic.
  std::atomic<Corvane::ObjectThreadRoot*> self{nullptr};
};

// Writes one line from the thread it runs on.
struct LineWriter {
  void Run(int) { log.Print(Corvane::kLogInfo, "%s", "from the thread"); }
  Corvane::EventLog& log;
};

TEST(KitObjectThreads, TheKitsLogContextNamesTheKitThreadThatWrites) {
  // A log of its own keeps the thread-name switch away from the shared event log. The context
  // installed below is shared, though, and is removed before the line count is asserted, since a
  // failing ASSERT leaves the test at once.
  Corvane::EventLog log;
  kit_test::ScopedLogRecording recording(log, Corvane::kLogInfo);
  log.GetOutputFormat()->SetThreadName(true);
  Corvane::InstallKitLogContext();
  LineWriter writer{log};
  Corvane::ObjectThread<LineWriter, int> thread(u"Transport Thread", &LineWriter::Run, &writer, 0);
  ASSERT_TRUE(thread.Start());
  ASSERT_TRUE(thread.Join(Corvane::ObjectThreadRoot::kInfinite));
  log.Print(Corvane::kLogInfo, "%s", "from the test");
  Corvane::RemoveKitLogContext();
  ASSERT_EQ(recording.Lines().size(), 2u);
  EXPECT_EQ(recording.Lines()[0], u"(Info|Th:Transport Thread) from the thread");
  EXPECT_EQ(recording.Lines()[1], u"(Info|Th:unknown) from the test");
}

TEST(KitObjectThreads, AThreadRunsItsMemberAndLeavesNoThreadValuesBehind) {
  Corvane::ThreadVariable<int> variable(0);
  // Declared between the variable it refers to and the thread that runs it, so destruction goes
  // thread, worker, variable.
  Worker worker(variable);
  Corvane::ObjectThread<Worker, int> thread(u"Kit Worker Thread Name Too Long", &Worker::Run, &worker, 42);
  EXPECT_TRUE(thread.Join(0));  // nothing started: nothing to wait for
  ASSERT_TRUE(thread.Start());
  EXPECT_TRUE(thread.HasStarted());
  EXPECT_EQ(thread.GetPriority(), Corvane::ObjectThreadRoot::kDefaultPriority);
  Corvane::SignalErrorCode(0);
  EXPECT_FALSE(thread.Start());  // already has a thread
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorInvalidOperation);
  Corvane::SignalErrorCode(0);
  // A timed-out Join leaves the thread running, and it can be joined again, as happens after the
  // signal.
  EXPECT_FALSE(thread.Join(5));  // still waiting in the pool
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorTimeout);
  EXPECT_EQ(Corvane::ObjectThreadRoot::GetRunningCount(), 1u);
  worker.pool.Signal(worker.quit);
  ASSERT_TRUE(thread.Join(Corvane::ObjectThreadRoot::kInfinite));
  EXPECT_TRUE(thread.HasFinished());
  EXPECT_EQ(worker.self.load(), &thread);
  EXPECT_NE(thread.GetThreadId(), 0u);
  // The worker set 42 for its own thread; the count of 0 shows that this entry went with the
  // thread and that the test's thread never made one.
  EXPECT_EQ(variable.GetThreadCount(), 0u);  // dropped as the thread ended
  EXPECT_EQ(Corvane::ObjectThreadRoot::GetRunningCount(), 0u);
  EXPECT_EQ(Corvane::ObjectThreadRoot::GetCurrentKitThread(), nullptr);  // not a kit thread
}

struct Faulting {
  void Run(int) { throw 7; }
};

TEST(KitObjectThreads, AFaultLeavingTheBodyEndsTheThreadWhileFaultsAreReported) {
  // Must be on before the thread starts: with it off the filter lets the exception go on, and one
  // that leaves a thread's function ends the process.
  Corvane::KitExceptionFilter::SetFaultReporting(true);
  Faulting faulting;
  Corvane::ObjectThread<Faulting, int> thread(u"Faulting", &Faulting::Run, &faulting, 0);
  ASSERT_TRUE(thread.Start());
  ASSERT_TRUE(thread.Join(Corvane::ObjectThreadRoot::kInfinite));
  EXPECT_TRUE(thread.HasFinished());
  EXPECT_EQ(Corvane::ObjectThreadRoot::GetRunningCount(), 0u);
  Corvane::KitExceptionFilter::SetFaultReporting(false);
}

TEST(KitExceptionFilter, FaultsGoOnUnlessReportedAndBreakpointsOnlyWhenAsked) {
  using Corvane::ExceptionAction;
  using Corvane::KitExceptionFilter;
  EXPECT_EQ(KitExceptionFilter::Filter(Corvane::kCppException), ExceptionAction::kContinueSearch);
  KitExceptionFilter::SetFaultReporting(true);
  EXPECT_EQ(KitExceptionFilter::Filter(Corvane::kCppException), ExceptionAction::kExecuteHandler);
  // Breakpoints have a switch of their own; reporting faults does not include them, so a debugger
  // can still receive them.
  EXPECT_EQ(KitExceptionFilter::Filter(Corvane::kBreakpointException), ExceptionAction::kContinueSearch);
  KitExceptionFilter::SetBreakpointReporting(true);
  EXPECT_EQ(KitExceptionFilter::Filter(Corvane::kBreakpointException), ExceptionAction::kExecuteHandler);
  KitExceptionFilter::SetBreakpointReporting(false);
  KitExceptionFilter::SetFaultReporting(false);
  KitExceptionFilter::FatalExit();  // off: nothing happens
  EXPECT_FALSE(KitExceptionFilter::IsExiting());
}

TEST(KitExceptionFilterDeathTest, TheFatalExitEndsTheProcessWithCodeOne) {
  // The threadsafe style starts the test program afresh for the child and does not just fork,
  // which matters in a process that may have run other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The statement runs in a child process, so the fatal exit it switches on stays off for the
  // other tests.
  EXPECT_EXIT(
      {
        Corvane::KitExceptionFilter::SetFatalExit(true);
        Corvane::KitExceptionFilter::FatalExit();
      },
      ::testing::ExitedWithCode(1), "");
}

}  // namespace
