#include "net/kit/threads/CriticalSection.h"

#include "net/kit/threads/ThreadedMode.h"

namespace Corvane {

void CriticalSection::Enter() {
  if (!IsThreadedMode()) return;
  section_.Enter();
  ++lockedDepth_;  // under the lock
}

void CriticalSection::Leave() {
  if (lockedDepth_ == 0) return;  // not locked by a threaded-mode Enter
  --lockedDepth_;
  section_.Leave();
}

}  // namespace Corvane
