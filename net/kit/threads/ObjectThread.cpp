/*
 * Runs a subclass's Body on a platform thread and follows its life through atomic flags. Start
 * creates the thread and polls until one of the flags shows that it has begun or ended. On the new
 * thread, Entry records the object in the thread map, calls Body, and drops the thread's variables
 * before it sets finished_. Join polls that flag when it has a limit, then joins and destroys the
 * platform thread.
 */
#include "net/kit/threads/ObjectThread.h"

#include <new>

#include "engine/core/text/Utf16.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/ExceptionFilter.h"
#include "net/kit/memory/MemoryManager.h"
#include "net/kit/threads/ThreadVariable.h"
#include "platform/system/Clock.h"
#include "platform/threads/Thread.h"

namespace Corvane {

namespace {

constexpr uint32_t kStartPollMs = 10;
constexpr uint32_t kJoinPollMs = 1;
// Join divides by this, so waiting time is counted in whole milliseconds, rounded down.
constexpr uint64_t kJoinTicksPerMillisecond = platform::kMonotonicTicksPerSecond / 1000;
constexpr int kNameBytes = 64;

// The default is null, which is how GetCurrentKitThread answers null on a thread that did not come
// through Entry.
ThreadVariable<ObjectThreadRoot*>& ThreadMap() {
  static ThreadVariable<ObjectThreadRoot*> map(nullptr, kStaticThreadVariable);
  return map;
}

std::atomic<uint32_t> gRunning{0};
std::atomic<uint64_t> gAffinityMask{0};

}  // namespace

ObjectThreadRoot::ObjectThreadRoot(const char16_t* name) : name_(name) {}

// The derived part is already gone here, and its Body with it, so a derived class joins in its own
// destructor, as ObjectThread does. This call then finds no thread and returns at once.
ObjectThreadRoot::~ObjectThreadRoot() { Join(kInfinite); }

bool ObjectThreadRoot::Start() {
  if (thread_ != nullptr) {
    SignalErrorCode(kErrorInvalidOperation);
    return false;
  }
  // Cleared before the new thread exists; done later, it could wipe out that thread's MarkStarted.
  started_.store(false, std::memory_order_release);
  startRequested_ = true;
  void* block = MemoryManager::Allocate(MemoryManager::GetDefault(), sizeof(platform::Thread));
  if (block == nullptr) {
    SignalErrorCode(kErrorWin32Function);
    return false;
  }
  thread_ = new (block) platform::Thread;
  char name[kNameBytes] = "";
  // When the conversion returns 0 the buffer is emptied, and the thread starts with an empty name.
  if (!name_.IsNull() && zyn::Utf16ToUtf8(name_.GetText(), -1, name, kNameBytes) == 0) name[0] = '\0';
  if (!thread_->Start(name, &ObjectThreadRoot::Entry, this)) {
    // thread_ goes back to null so that Join sees no thread and a later Start is not refused.
    thread_->~Thread();
    MemoryManager::Free(MemoryManager::GetDefault(), thread_);
    thread_ = nullptr;
    SignalErrorCode(kErrorWin32Function);
    return false;
  }
  while (!HasStarted() && !HasFinished()) platform::SleepMs(kStartPollMs);
  return true;
}

bool ObjectThreadRoot::Join(uint32_t ms) {
  if (thread_ == nullptr) return true;
  if (ms != kInfinite) {
    const uint64_t start = platform::ReadMonotonicTicks();
    while (!HasFinished()) {
      // With ms 0 this holds on the first pass, so Join(0) on an unfinished thread returns false
      // without sleeping.
      if ((platform::ReadMonotonicTicks() - start) / kJoinTicksPerMillisecond >= ms) {
        SignalErrorCode(kErrorTimeout);
        return false;
      }
      platform::SleepMs(kJoinPollMs);
    }
  }
  // finished_ is set shortly before Entry returns, so the platform join is still needed before the
  // thread object is destroyed.
  thread_->Join();
  thread_->~Thread();
  MemoryManager::Free(MemoryManager::GetDefault(), thread_);
  thread_ = nullptr;
  return true;
}

uint32_t ObjectThreadRoot::Entry(void* self) {
  auto* thread = static_cast<ObjectThreadRoot*>(self);
  ThreadMap().Get() = thread;
  thread->threadId_.store(GetCurrentThreadID(), std::memory_order_release);
  thread->finished_.store(false, std::memory_order_release);
  gRunning.fetch_add(1, std::memory_order_relaxed);
  // A fault leaving the body goes on to the process unless fault reporting handles it;
  // then the thread ends as if its body had returned.
  try {
    thread->Body();
  } catch (...) {
    if (KitExceptionFilter::Filter(kCppException) == ExceptionAction::kContinueSearch) throw;
  }
  gRunning.fetch_sub(1, std::memory_order_relaxed);
  // Values first: Join may return and the object go once finished is seen.
  ThreadVariableRegistry::ReleaseCurrentThread();
  thread->finished_.store(true, std::memory_order_release);
  return 0;
}

ObjectThreadRoot* ObjectThreadRoot::GetCurrentKitThread() { return ThreadMap().Get(); }
uint32_t ObjectThreadRoot::GetRunningCount() { return gRunning.load(std::memory_order_relaxed); }
void ObjectThreadRoot::SetAffinityMask(uint64_t mask) { gAffinityMask.store(mask, std::memory_order_relaxed); }
uint64_t ObjectThreadRoot::GetAffinityMask() { return gAffinityMask.load(std::memory_order_relaxed); }

}  // namespace Corvane
