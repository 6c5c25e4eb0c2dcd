#include "online/feldra/core/ZThread.h"

#include <sys/resource.h>

namespace Feldra {
namespace {

constexpr size_t kThreadStackBytes = 65536;

}  // namespace

ZThread::~ZThread() { Join(); }

bool ZThread::Start(const char* name) {
  // The caller's nice value is inherited; a priority asked before the start is applied by the thread.
  return thread_.Start(name, &ZThread::Entry, this, {.stackBytes = kThreadStackBytes, .startSuspended = false});
}

void ZThread::Join() {
  if (thread_.IsRunning()) thread_.Join();
}

void ZThread::SetPriority(int32_t priority) {
  priority_.store(priority);
  if (threadId_.load() != 0) ApplyPriority();
}

void ZThread::ApplyPriority() {
  // On Linux a thread's nice value is its own; a lower priority is a higher nice value.
  // Raising one needs privileges the game does not have, and is then left as it is.
  const int32_t niceNow = getpriority(PRIO_PROCESS, threadId_.load());
  setpriority(PRIO_PROCESS, threadId_.load(), niceNow - priority_.exchange(0));
}

uint32_t ZThread::Entry(void* context) {
  auto* thread = static_cast<ZThread*>(context);
  thread->threadId_.store(platform::GetCurrentThreadId());
  if (thread->priority_.load() != 0) thread->ApplyPriority();
  thread->Run();
  return 0;
}

void SleepMicroseconds(uint32_t microseconds) { platform::SleepMs(microseconds / 1000); }

void SleepMilliseconds(uint32_t milliseconds) { platform::SleepMs(milliseconds); }

}  // namespace Feldra
